// Import of astrometric observations in the published 80-column MPC format
// into the program's positions file (".POS") and magnitudes file (".MAG").
//
// Record columns (from 1): 15 the observation type ("S" satellite, "V"
// roving, "R"/"r" radar: each followed by a second record), 16-32 the UTC
// date with the day's fraction, 33-44 right ascension h m s, 45-56
// declination with its sign, 66-69 magnitude, 78-80 observatory code ("247"
// and "270" roving observers). A record of more than 80 characters holding a
// record and its second record joined is split.
//
// A record is left out, counted and told with its line number when it is
// shorter than 80 characters, when its date, right ascension, declination or
// code field is not what the format says (a calendar date, hh mm ss.sss
// below 24 h, sdd mm ss.ss up to 90 degrees, three letters or digits), when
// its observatory code is not in the observatory table ("500" is the
// geocentre), or when a second record it needs is missing or unreadable;
// the import goes on with the next record. Blank lines are passed over. The
// observations are written in time order.
//
// Roving observer's second record: 35-44 longitude (degrees east), 46-55
// geodetic latitude (degrees), 57-61 height (metres). Satellite's second
// record: 33 the unit ("2" AU, else km) and the geocentric X, Y, Z (AU:
// columns 35-45, 47-57, 59-69 with sign; km: sign in 35, 47, 59 and values
// 36-46, 48-58, 60-70).
//
// Radar records are not positions: they and their second record are skipped
// and counted.
#pragma once

#include <cstdint>
#include <string>

#include "orbitfit/observation_import.h"

// Given the MPC file's name; writes the ".POS" and ".MAG" files beside it
// and replaces fileName by the ".POS" name. A missing input leaves fileName
// as it was and writes nothing. DiscardPoorObs is set to 0 (the option is
// the AstDyS importer's).
void ImportMpc(std::string& fileName, const ImportSettings& settings, int32_t& DiscardPoorObs,
               ImportReport& report);

// The same on the file's text; returns the ".POS" and ".MAG" contents.
void ConvertMpcText(const std::string& text, const std::string& fileName,
                    const StationTable& stations, const struct TimeScaleTable& timeScale,
                    bool universalTime, std::string& pos, std::string& mag,
                    ImportReport& report);
