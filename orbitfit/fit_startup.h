// Start-up of the orbit-fit program: the constants and option defaults, the
// planetary model's constants and polynomial table, and the data folders (the
// integrator's tables are filled with the state, fit_state.h).
#pragma once

#include <cstdint>
#include <string>

#include "orbitfit/fit_state.h"

// The model constants ModelConstants(1..16): set A for MinorPlanetSet -1, B
// for 0, C for 1 or 2, D for any other value or whenever EarthSatellite is on;
// (15) and (16) are copies of (3) and (4).
void SetModelConstants(FitModel& model, int32_t minorPlanetSet, int32_t earthSatellite);

// The per-model polynomial table of a model choice: "PMQNULL.PAR" (rows 0..6
// for set A, 0..7 for set C), "PMQSN.PAR" (rows 0..7, set B), none for set D
// (empty name).
struct ModelPolynomialFile {
  std::string Name;
  int32_t Rows = 0;
};
ModelPolynomialFile ModelPolynomialFileFor(int32_t minorPlanetSet, int32_t earthSatellite);

// Clears the polynomial table and reads the file's rows of eight numbers from
// the text folder. Result: empty, or a message for a missing file (the table
// then stays 0).
std::string ReadModelPolynomials(FitModel& model, const std::string& ascFolder,
                                 const ModelPolynomialFile& file);

// The option defaults of a first start, the run values and the local
// settings of the main procedure (increments, base steps, cycle limit);
// parameters 1..6 fitted, 7..12 not.
void SetStartupDefaults(FitState& s);

// Folders from the command line (spaces trimmed at both ends, its case kept):
// a command line that names a folder (an absolute path or a drive form
// "X:\...") is changed to first; then the data prefix is "../" when the
// command line or the current folder ends in USERDATA, otherwise the home
// folder, changing into a USERDATA folder where there is one.
FitFolders FindFitFolders(const std::string& commandLine);

// Options that cannot run together: an Earth satellite with bodies added
// from the starting body set (the satellite's geocentric field would act on
// them). Result: empty, or the message.
std::string CheckOptionConflicts(const FitOptions& o);

// One pass of the options loop after the options are accepted, up to the
// observation load: the satellite base step, BestSigma and BestCycle, the
// model constants and polynomial table, the planetary files with MoonIndex,
// EarthIndex and the partials' increments, the index of the planetary state
// file (EphemerisIndex, sized from the file), the line count of the positions
// file and the load arrays sized for it. Result: empty, or a message when the
// options conflict, the planetary set does not exist or its state file cannot
// be indexed (the
// caller goes back to the options then). A missing model table or positions
// file leaves zeros and is not fatal: it is reported in `note`.
std::string PrepareOptionsPass(FitState& s, std::string& note);

// Number of lines of a text file (a last line without its line end counts);
// 0 for a missing or empty file.
int32_t CountFileLines(const std::string& path);
