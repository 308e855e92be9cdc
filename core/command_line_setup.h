// Start-up of the main program: the command line, the home folder and the
// five data folders, the time zone, the body capacity and the creation of the
// per-body tables. Everything here runs once, before the start menu.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/run_tables.h"
#include "services/home_folder.h"

// Sizes and console values fixed at start-up.
struct StartupValues {
  int32_t StepOption = 0;     // count of command-line letters X (0..8)
  int32_t Capacity = 16200;   // highest body number the tables hold
  int32_t ArrayBound = 16202, ArrayBoundCopy = 16200;
  int32_t StarCapacity = 10, StarNameCount = 0, StarDesigCount = 0;
  int32_t TextRows = 27, TextWidth = 108, StartWidth = 81;
  int32_t GfxCols = 88, GfxRows = 26, MaxTextRows = 2048;
  int32_t BoundaryCapacity = 13046, GeoSiteCapacity = 24000;
  double BoundaryAngleUnit = 1.0 / 200000000.0;  // radians per boundary angle code
  int32_t SearchFirstBody = -1;
  double TimeZone = 0;  // hours east, summer time included
};

// Hours east of Greenwich for the moment now under the process's time zone:
// the standard offset, plus the summer-time shift in months 4 to 10 when the
// zone has summer time (the rule the program has always applied).
double ComputeTimeZone(std::time_t now);

// Approximate bytes the per-body tables take for one body.
constexpr int64_t BytesPerBody = 1024;

// Sizes the per-body tables for Capacity bodies and sets the bounds in
// values. A capacity whose tables would not fit in the machine's memory, or
// that cannot be allocated, is refused: false and a message, the tables left
// as they were.
bool CreateBodyTables(BodyTable& bodies, StartupValues& values, int64_t capacity,
                      std::string& message);

// Star library sizes from the lengths of "STARS3D.BIN" (26 bytes a star),
// "STNAMS3D.BIN" and "STDES3D.BIN" (16 bytes an entry) in bin_folder; a
// missing file counts as length 0.
void ReadStarLibrarySizes(const std::string& bin_folder, StartupValues& values);

// Restores the capacity that a geocentric body set lowered to 500: the
// start menu calls it on every pass.
void RestoreCapacity(BodyTable& bodies);

// Start-up steps 2 to 7: time zone, command line, folders, star library
// sizes and the per-body tables. False with a message when the command line
// asks for a capacity that cannot be held.
bool StartUp(const std::string& raw_command_line, std::time_t now, StartupValues& values,
             DataFolders& folders, BodyTable& bodies, std::string& message);
