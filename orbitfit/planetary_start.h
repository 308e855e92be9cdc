// The planets' start state of a fit: the Sun, planets and Moon (and, in some
// sets, large minor planets) from one of the suite's planetary state file
// pairs. CheckEphemerisFiles indexes the record dates of the binary state
// file; GetStart loads the record nearest a wanted epoch with the bodies'
// constants and leaves the span from that record to the epoch for the
// integrator.
//
// State file (little-endian): a 16-bit body count N, then records of 36 N + 4
// bytes: a 32-bit date (days from J2000.0 minus 0.5), then per body x, y, z,
// vx, vy, vz, each a 16-bit integer part and a 32-bit fraction word.
// Constants file (free format): the Sun's mass, its correction of the Sun's
// attraction and name (the suite's files put the Sun's radius and a 0 before
// the name: the number just before the name is the correction); then per
// body its mass, radius, correction, magnitude code, position and velocity
// divisors and name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// The file pair and body indices of a planetary set.
struct FitPlanetaryFiles {
  std::string StateFile;      // in the binary folder
  std::string ConstantsFile;  // in the text folder
  int32_t MoonIndex = 0, EarthIndex = 0;
  Ext PositionIncrement = 0, VelocityIncrement = 0;  // Gm and km/s, of the fit's partials
};

// Given MinorPlanetSet and EarthSatellite; fills the set's files. With the
// satellite off, a set outside -1..2 has no files: false.
bool ChoosePlanetaryFiles(int32_t minorPlanetSet, int32_t earthSatellite, FitPlanetaryFiles& files);

// Given the binary folder and the state file's name; returns the number of
// whole records, the first and last years served (the record dates' years
// widened by four on each side) and the record dates in index(1..count),
// sized from the file. Result: empty, or a message naming a file that is
// missing, unreadable or holds no record (count 0 then).
std::string CheckEphemerisFiles(const std::string& binFolder, const std::string& stateFile,
                                int32_t& count, Ext& firstYear, Ext& lastYear,
                                std::vector<int32_t>& index);

// Given the set's files and folders, the wanted epoch (days from J2000.0
// minus 0.5), the record count and index of CheckEphemerisFiles; loads the
// record nearest the epoch (an exact date wins, ties to the earlier record):
// epoch becomes the record's date, span the wanted epoch minus it, n the
// number of bodies after the Sun. Writes BodyMass, SolarAttractionCorrection,
// BodyName and the states (Gm, km/s; the Sun at the origin) of bodies 0..n,
// and makes body n + 1 the empty slot "Body" of the fitted body. Result:
// empty, or a message for a missing or unreadable file, a record or body the
// files do not hold, or a set too large for the body table (nothing written
// then).
std::string GetStart(FitDynamics& d, const FitPlanetaryFiles& files, const std::string& binFolder,
                     const std::string& ascFolder, Ext& epoch, Ext& span, int16_t& n,
                     int32_t count, const std::vector<int32_t>& index);

// Given the set's files and the text folder; returns the names of the
// bodies its constants file lists (the Sun first), 9 characters each, or
// nothing when the file cannot be read.
std::vector<std::string> PlanetarySetBodyNames(const FitPlanetaryFiles& files, const std::string& ascFolder);
