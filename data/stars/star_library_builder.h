// Builds the star library files from their sources: "STARS3D.BIN" (the
// stars of stars.dat and the deep-sky objects of nebulae.tsv, faintest
// first), "STNAMS3D.BIN" and "STDES3D.BIN" (names and designations of
// names.tsv matched to the stars by position and brightness, and the
// deep-sky objects' own), "COSTLAB.DAT" and "COSTBND.BIN" (constellation
// labels, and the boundaries with one label point before each of them).
// Every record written is decoded again and checked against its source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StarLibraryInputs {
  std::string StarsDat, NamesTsv, NebulaeTsv, ConstellationNames, Boundaries;
};

struct StarLibraryReport {
  int32_t Stars = 0, DeepSky = 0, Names = 0, Designations = 0;
  int32_t NamesMatched = 0, NamesUnmatched = 0;
  int32_t Labels = 0, BoundaryPoints = 0;
  std::vector<std::string> Notes;  // values bent to fit the record fields
  std::string Error;               // empty on success
};

// Writes the five files into binFolder and ascFolder (each ending in "/").
// False with report.Error set when a source is missing or a record fails
// its check (nothing is then left half written under the final names).
bool BuildStarLibrary(const StarLibraryInputs& in, const std::string& binFolder,
                      const std::string& ascFolder, StarLibraryReport& report);

// The scale code of a star whose position is known to the resolution of the
// source (0.01 s of RA, 0.1" of Dec): q = 10 log2(sigma), sigma in mas the
// standard deviation of that rounding at declination dec (radians).
int32_t StarScaleFromResolution(double dec);

// The scale code of a deep-sky object: its major axis in units of 10",
// at most 255.
int32_t ObjectScaleFromSize(double majorAxisArcmin);
