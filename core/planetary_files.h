// Planetary state file sets: the shipped states of the Sun, the planets, the
// Moon and some large asteroids at many dates, with their per-body constants
// and colours. ScanPlanetaryFile indexes the record dates of a set and the
// years it serves; OpenPlanetaryEphemeris loads the record nearest a date into
// the body table.
//
// State file (little-endian): a signed 16-bit body count N, then records of a
// signed 32-bit date (days from Julian Date 2451545.5, TT) followed, per body
// in file order, by x, y, z, vx, vy, vz, each a signed 16-bit integer part and
// a signed 32-bit fraction count (see DecodeFixedPoint). Positions are
// heliocentric (the Moon relative to the Earth), equator and equinox of J2000,
// in Gm; velocities in km/s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "common/fixed_point.h"
#include "engine/run_tables.h"

// Most records a state file is indexed for; Dates holds records 1..4095.
constexpr int32_t MaxPlanetRecords = 4095;

// File names of one set (1 to 10): state file in the binary folder, constants
// and colour files in the text folder.
struct PlanetarySetFiles {
  const char* StateFile;
  const char* ConstantsFile;
  const char* ColourFile;
};

// The names of set 1..10, or nullptr for any other number.
const PlanetarySetFiles* PlanetarySetNames(int32_t set);

// The names of the bodies of set 1..10 (the Sun first, then the file's
// bodies in file order), 9 characters each, from its constants file in
// ascFolder; nothing when the file cannot be read.
std::vector<std::string> PlanetarySetBodyNames(const std::string& ascFolder, int32_t set);

// Bytes of one record of a state file with n bodies.
inline int64_t PlanetRecordSize(int32_t n) { return 36 * static_cast<int64_t>(n) + 4; }

// Body index of file body j (1-based) of a set. Sets 1, 2, 6 and 7 (unless
// noMoonModel is on) store the Moon as file body 13 and put it at index 10:
// file bodies 1-9 go to 1-9, 10-12 to 11-13, 13 to 10, 14 on to 14 on. The
// other sets keep file order.
int32_t PlanetarySlot(int32_t set, int32_t fileBody, int32_t noMoonModel);

// Indexes the record dates of a set's state file in binFolder (ending in "/").
// Given: set 1..10. Returns: recordCount (records indexed, at most 4095),
// firstYear and lastYear (the years of the first and last record counted from
// 2000, widened by 14 years on each side; a start date is accepted only inside
// them), dates (index 1..recordCount; index 0 unused).
// Result: empty when the set was indexed; otherwise a message naming the file
// that is missing or unreadable, with recordCount -1 and firstYear above
// lastYear. The caller must not go on to the date prompt with such a set.
std::string ScanPlanetaryFile(const std::string& binFolder, int32_t set, int32_t& recordCount,
                              double& firstYear, double& lastYear, std::vector<int32_t>& dates);

// Loads the constants and colours of a set and the states of its record
// nearest epoch into the body table.
// Given: the set, epoch (days from Julian Date 2451545.5), recordCount and
// dates from ScanPlanetaryFile, keepRecord (-1 when the "/L" switch was typed).
// Returns: epoch (the chosen record's date), jumpSpan (days from that record
// to the epoch asked for; 0 with keepRecord, which is then cleared), n (bodies
// per record). Writes for the Sun and each loaded body BodyMass, BodyRadius,
// AttractionTerm, BodyName, NameKey, RadiusFlag (0), BodyColor, and for the
// bodies MagnitudeParam and the states PosX..VelZ (Gm and km/s; the Sun's is
// 0); MoonIndex in sets 3, 8 and 10. With MoonTidalAccel non-zero the record
// nearest date 0 is taken.
// Result: empty on success; otherwise a message naming the file that is
// missing, unreadable or too short, and the body table is left unchanged.
std::string OpenPlanetaryEphemeris(BodyTable& bodies, const OptionFlags& options,
                                   const std::string& binFolder, const std::string& ascFolder,
                                   int32_t set, double& epoch, double& jumpSpan, int16_t& n,
                                   int32_t recordCount, const std::vector<int32_t>& dates,
                                   int32_t& keepRecord);
