// Building the library files from the element sources: the asteroid library
// "ASTEREL2.BIN" with its difference file "MIBODIF2.BIN" and the covariance
// files "CHOLESKY.BIN" and "ALPHA.BIN", and the comet library "COMETS.BIN".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/asteroid_library.h"
#include "core/comet_library.h"
#include "data/libraries/minor_body_sources.h"
#include "data/libraries/orbit_covariance.h"

// What a build did, for the tool's report.
struct LibraryReport {
  double EpochJd = 0;
  int32_t Asteroids = 0;      // records written
  int32_t OtherEpoch = 0;     // asteroids left out: elements at another epoch
  int32_t Duplicates = 0;     // a number given twice: the first at the epoch kept
  int32_t Covariances = 0;
  int32_t Comets = 0;
  int32_t CometsRefused = 0;
  std::vector<std::string> Notes;
};

// The epoch most asteroids share (the later one of a tie).
double CommonEpoch(const std::vector<AsteroidSource>& sources);

// The values of a library record: the diameter from H and an albedo of 0.15
// where the source gives none; density class 0 (1.8 g/cm^3) for an albedo
// below 0.1, 1 (2.4 g/cm^3) for a higher one, 3 (2 g/cm^3) when the albedo is
// unknown; the uncertainty fields from the MPC's uncertainty parameter U (a
// drift of e^(1.5 U) arcseconds a decade along the orbit, in km a year, and
// as much at the epoch), 1 km when none is given.
AsteroidValues ValuesOfSource(const AsteroidSource& s);

struct CovarianceOfAsteroid {
  int32_t Number = 0;
  Matrix6 C{};  // at the library epoch, library parameter order
};

// Writes the asteroid files into binFolder: the asteroids at the common
// epoch as records of their numbers (numbers missing from the sources are
// empty records), zero differences (one source only), and the covariance
// blocks of the asteroids given (their uncertainty fields then come from
// the covariance). False with error set when a file cannot be written.
bool WriteAsteroidFiles(const std::string& binFolder, const std::vector<AsteroidSource>& sources,
                        const std::vector<CovarianceOfAsteroid>& covariances, LibraryReport& report,
                        std::string& error);

// The comet records of the sources: designations packed to 9 characters (a
// comet whose designation cannot be packed, or packs like an earlier one, is
// refused with a note), states at the epoch of the elements.
std::vector<CometRecord> CometRecordsOf(const std::vector<CometSource>& sources, LibraryReport& report);

// Writes the comet library into binFolder; false with error set on failure.
bool WriteCometFile(const std::string& binFolder, const std::vector<CometRecord>& records,
                    std::string& error);
