// The body-set file grammar that its readers and writers share: the
// name field with its colour code BBGGRR, the name key, the list field of the
// parameter line and the 80-bit state records of "FINSTAT.BIN".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/extended.h"

// A name field as read: the body name (first 9 characters, "/" replaced by
// "_", trailing blanks cut before and after the cut) and the colour code (0 when there is none: the
// field must be longer than 10 characters and its last 6 characters must
// read as a number greater than 5).
struct NameField {
  std::string Name;
  int32_t ColorCode = 0;
};
NameField ParseNameField(const std::string& field);

// RGB colour (red + 256 green + 65536 blue) of a colour code BBGGRR: each
// pair 0..99 times 2.575758, rounded.
int32_t ColorFromCode(int32_t code);

// The six digits BBGGRR written for an RGB colour (each component divided by
// 2.575758, rounded to two digits, blue first).
std::string ColorCodeText(int32_t rgb);

// The first four characters of a name as a little-endian 32-bit integer
// (zero bytes for missing characters).
int32_t NameKeyOf(const std::string& name);

// Splits the list field of a parameter line (numbers separated by blanks)
// into list; entries 1 to 3 are 0 when not given. Returns the number of
// entries found, or -1 when the field holds more than list.size() numbers
// (nothing is written past the list).
int ParseNumberList(std::string text, std::array<double, 9>& list);

// One body's state in "FINSTAT.BIN": six 10-byte little-endian extended
// reals x, y, z, vx, vy, vz.
constexpr size_t kStateRecordBytes = 60;
// The 10-byte values are written and read with EncodeExtended/DecodeExtended.

// What a body of the solar system can be, in the units of the files: a state
// within about a hundred light years (Gm) and slower than light (km/s), a
// mass (10^24 kg) of at most about 500 Suns. Anything else is a malformed
// file or a failed integration.
constexpr Ext kFarthestGm = 1e15L;
constexpr Ext kFastestKms = 299792.458L;
constexpr Ext kHeaviestMass = 1e9L;
// The longest integration step of a full set, days (about 270 years).
constexpr Ext kLongestFileStep = 1e5L;

// True when x, y, z (Gm) and vx, vy, vz (km/s) lie within those bounds
// (a value that is not a number does not).
bool IsBodyState(const Ext state[6]);
// True when the mass lies between 0 and kHeaviestMass.
bool IsBodyMass(Ext mass);
