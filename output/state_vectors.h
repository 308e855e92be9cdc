// The state-vector listing of an output epoch: positions and velocities of
// every body relative to the centre of the output, on the console or, in a
// file-output run, in one ".OUT" file per body and the common log
// "OUTPUT.LOG". In the angular views it makes the epoch's date and time
// texts and hands the epoch to the sky-coordinate ephemeris.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/output_state.h"

// Given the file mode (0: console), the span integrated since the last
// listing (days), the labels of the time units, the new-files flag (set to 0
// on return), the last body index N, the time (days from J2000.0, TT), the
// seconds that span took to integrate, the output-frame positions (Gm;
// entry N + 2 is the observer entry), the true distances and the velocities
// (times the signed step): lists the epoch. When the files are created the
// header texts are rebuilt from the current options.
void WriteStateVectors(OutputContext& ctx, int32_t fileMode, double jumpSpan,
                       std::span<const std::string> unitLabels, int32_t& newFiles, int32_t n,
                       Ext time, double jumpSeconds, std::span<const double> X,
                       std::span<const double> Y, std::span<const double> Z,
                       std::span<const double> trueDistance, std::span<const double> VX,
                       std::span<const double> VY, std::span<const double> VZ);
