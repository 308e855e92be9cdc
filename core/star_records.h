// The record layouts of the star library files: the 26-byte star records of
// "STARS3D.BIN", the 16-character name and designation records of
// "STNAMS3D.BIN" and "STDES3D.BIN", and the 13-byte constellation boundary
// points of "COSTBND.BIN". All binary fields are little-endian. The data
// tool writes these records and the program reads them with the same code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kStarRecordBytes = 26;
constexpr int kStarTextBytes = 16;
constexpr int kBoundaryRecordBytes = 13;

// Largest magnitude of a 24-bit split field: high byte 255, low part 32767.
constexpr int32_t kSplitFieldLimit = 255 * 32768 + 32767;

// Angle scale of the position fields: radians times 5e8.
constexpr double kStarAngleScale = 5e8;

// The fields of one star record as they are stored.
struct StarRecordFields {
  int32_t RaField = 0;   // right ascension, radians x 5e8, -pi..pi
  int32_t DecField = 0;  // |field|: declination + 90 deg in radians x 5e8; sign: the flag
  int32_t DistCode = 0;  // 0..kSplitFieldLimit
  int32_t RateX = 0, RateY = 0, RateZ = 0;  // -kSplitFieldLimit..kSplitFieldLimit
  uint16_t ClassMagWord = 0;  // class code x 512 + magnitude code (0..511)
  int32_t IndexWord = 0;      // |X|: scale x 8388608 + designation x 1024 + name; sign: second flag
};

// Given a rate r (|r| <= kSplitFieldLimit); returns the value nearest to r
// that the split field can hold: a low part of 0 decodes as 0 whatever the
// high byte, so a non-zero multiple of 32768 is moved one unit toward zero.
int32_t StorableRate(int32_t r);

// Given the fields (rates already storable, every field in its range); writes
// the 26 bytes of the record into out. False, out untouched, when a field is
// out of range or a rate is not storable.
bool EncodeStarRecord(const StarRecordFields& f, unsigned char* out);

// Given the 26 bytes of a record; returns its fields.
StarRecordFields DecodeStarRecord(const unsigned char* in);

// Given a 16-bit signed low part and an unsigned high byte; returns the rate
// SGN(low) x 32768 x high + low.
int32_t DecodeSplitRate(int16_t low, uint8_t high);

// The parts of the index word: name number, designation number, scale code
// and the second flag.
struct StarIndexParts {
  int32_t Name = 0, Designation = 0, Scale = 0;
  bool SecondFlag = false;
};
StarIndexParts SplitIndexWord(int32_t x);
// Given name (0..1023), designation (0..8191) and scale (0..255) numbers and
// the second flag; returns the index word.
int32_t MakeIndexWord(int32_t name, int32_t designation, int32_t scale, bool secondFlag);

// A 16-character text record: text cut or padded with blanks.
std::string StarTextRecord(std::string_view text);

// One point of the constellation boundary file.
struct BoundaryRecord {
  int32_t X = 0, Y = 0, Z = 0;  // unit direction x 2e9
  uint8_t Code = 0;             // number of the constellation label (1..88)
};
void EncodeBoundaryRecord(const BoundaryRecord& r, unsigned char* out);
BoundaryRecord DecodeBoundaryRecord(const unsigned char* in);
