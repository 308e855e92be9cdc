// The sky-coordinate ephemeris of an output epoch: for every body as seen
// from the observing body the direction (right ascension and declination,
// ecliptic longitude and latitude, or azimuth and altitude), the true
// distance, the rates of the two angles and the position angle of the
// motion; with horizontal coordinates also phase, magnitude, elongations
// and the times of rise, transit and set. Shown as a coloured table on the
// console or written as records into the files of a file-output run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "output/output_state.h"
#include "output/sky_records.h"

// The titles of the columns for the options, with the given degree sign.
SkyTitles MakeSkyTitles(const OptionFlags& opt, const std::string& degree);

// Given the new-files flag, the file mode (0: console table; non-zero:
// records into the run's files), the last body index N, the time (days from
// J2000.0, TT), the output-frame positions and velocities (velocity times
// the signed step; entry N + 2 is the observer entry), the true distances
// (Gm) and the epoch's date and time texts: lists every body but the
// observing one (at most bodies 0 to 2039). rows, when given, receives the
// computed values. With Horizon on the observer values of run are those of
// the epoch on return and LocalSiderealAngle is put back.
void WriteSkyEphemeris(OutputContext& ctx, int32_t newFiles, int32_t fileMode, int32_t n,
                       Ext time, std::span<const double> X, std::span<const double> Y,
                       std::span<const double> Z, std::span<const double> trueDistance,
                       std::span<const double> VX, std::span<const double> VY,
                       std::span<const double> VZ, const std::string& dateText,
                       const std::string& timeText, std::vector<SkyRow>* rows = nullptr);
