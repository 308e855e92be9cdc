// Import of AstDyS/NeoDys observation files (".RWO") into the program's
// positions file (".POS") and magnitudes file (".MAG"), with the service's
// own residuals written to "MILRESID.DAT" in the working folder.
//
// The file's header runs to its "END_OF_HEADER" line; the column headings
// that follow it (lines beginning with "!") are skipped. Optical records
// follow; a line beginning with "!" starts the radar section, whose first
// two lines are headings.
//
// Optical record columns (from 1): 14 "S" satellite (a second line
// follows); 18-21, 23-24, 26-35 the UTC date; 51-52, 54-55, 57-62 right
// ascension h m s; 76-82 its RMS; 87-93 its catalogue bias; 95-102 the
// service's residual; 104 the declination's sign; 105-106, 108-109, 111-115
// declination d m s; 129-135 its RMS; 140-146 its bias; 148-155 the
// residual; 157-160 magnitude; 181-183 observatory code ("247" and "270"
// roving: a second line follows); 195 selection flag (0 rejected). RMS,
// bias and residual are arcseconds on the sky: the right ascension's carry
// the factor cos(declination), as the service's debiasing tables give them.
//
// Radar record columns: 12 "R" range, else Doppler; 18-21, 23-24, 26-27
// date; 29-30, 32-33, 35-36 UTC clock; 38-52 the measurement (km, or the
// Doppler value); 64-72 its RMS; 90-98 the residual; 100-102 the
// transmitting and 104-106 the receiving station's code.
//
// An observation whose observatory (or radar station) code is not in the
// observatory table is left out, counted and told with its line number:
// no site can be given for it ("500" is the geocentre).
#pragma once

#include <cstdint>
#include <string>

#include "orbitfit/observation_import.h"

struct TimeScaleTable;

// Given the ".RWO" file's name and the two options; writes the ".POS" and
// ".MAG" files beside it, sorted by time, and "MILRESID.DAT" in the working
// folder, and replaces fileName by the ".POS" name. A missing input leaves
// fileName as it was and writes nothing.
void ImportAstDys(std::string& fileName, int32_t DiscardPoorObs, int32_t CatalogBiasCorrection,
                  const ImportSettings& settings, ImportReport& report);

// The same on the file's text; returns the three files' contents.
void ConvertAstDysText(const std::string& text, const std::string& fileName,
                       int32_t DiscardPoorObs, int32_t CatalogBiasCorrection,
                       const StationTable& stations, const TimeScaleTable& timeScale,
                       bool universalTime, std::string& pos, std::string& mag,
                       std::string& milresid, ImportReport& report);
