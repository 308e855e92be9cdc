// The comet library "COMETS.BIN": records of 100 bytes (little-endian, no
// header), each a comet's designation and name, the epoch of its state, two
// photometric parameters, its heliocentric state on the J2000 equator (Gm,
// km/s) and its three non-gravitational parameters. The program reads it;
// the data tools write it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kCometRecordBytes = 100;
inline constexpr size_t kCometDesignationLength = 9;
inline constexpr size_t kCometNameLength = 23;

struct CometRecord {
  std::string Designation;  // up to 9 characters (packed, see PackCometDesignation)
  std::string Name;         // up to 23 characters
  int32_t EpochDay = 0;     // the epoch is the Julian Date EpochDay - 0.5
  int16_t Slope100 = 0;     // first photometric parameter (coefficient of log r) times 100
  int16_t Magnitude100 = 0; // second photometric parameter (absolute magnitude) times 100
  std::array<double, 6> State{};  // x, y, z (Gm), vx, vy, vz (km/s)
  std::array<float, 3> A{};       // A1, A2, A3 in the scale form of the body-set files
};

// Given a record; writes its 100 bytes at out (texts padded with blanks).
void EncodeCometRecord(const CometRecord& r, unsigned char* out);
// Given 100 bytes; returns the record (trailing blanks of the texts removed).
CometRecord DecodeCometRecord(const unsigned char* in);

// A comet designation fitted to the 9-character field by a rule that keeps
// different designations different: one of 9 characters or fewer stays as
// it is; a longer one loses the blank after the year ("C/2021 A10" becomes
// "C/2021A10"), then, while it is still too long, its four-digit year becomes
// a century letter and two digits ("C/1882 R1-A" becomes "C/I82R1-A", A for
// 10.., K for 20..), then its fragment hyphen and then its "/" are dropped.
// A designation that no step brings to 9 characters gives "" (the builders
// refuse such a comet with a message).
std::string PackCometDesignation(const std::string& designation);

// The text of "COMET.TMP" for a record: the epoch, the body line (a negative
// radius marks the comet type; a negative first photometric parameter is
// written as 0, since a negative first number would end the body set),
// the state and the parameter line in the scale form. Every "/" in the
// designation and the name becomes "_".
std::string CometFileText(const CometRecord& r);

// Finds the comet of an entry among the records: a number (as "1P") takes
// the record whose designation is exactly the entry; an entry whose value
// from its third character on is not 0 (as "C/1995 O1") is compared with the
// designations (packed as the library packs them), any other with the
// names; in both, a record equal to it first, else the first that contains
// it. Returns the index (from 0), or -1 when none matches.
int32_t FindComet(const std::vector<CometRecord>& records, const std::string& entry);

// Reads all records of a library file; false when it cannot be read.
bool ReadCometLibrary(const std::string& path, std::vector<CometRecord>& records);
// Writes records as a library file; false when it cannot be written.
bool WriteCometLibrary(const std::string& path, const std::vector<CometRecord>& records);
