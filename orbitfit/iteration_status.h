// The status of a running fit on the console: the epoch line and the
// headings of the orbit block at the top, and at the right the positions
// file, the pause counter or the Monte Carlo run number, the starting
// distance and the run keys (P pause, I ignore pause, S stop after the
// cycle, R restart, M main menu), which also answer a left click on their
// line.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// Draws the status for cycle `cycle` (compact while fullReport is set: the
// epoch line, the headings and the file name only) after a pending pause
// (pause set and ignorePause not: "Program Paused" until a key), shifted 11
// rows down in JumpMode; epoch in days from J2000.0. Then reads the run keys
// once (CheckRunKeys) unless the display is compact.
void ShowIterationStatus(FitState& s, platform::Console& con, int32_t cycle, int32_t& pause,
                         int32_t& ignorePause, int32_t fullReport, int32_t pauseCycles, Ext epoch);

// Reads one key or click without waiting and sets the run flags: P pause, I
// ignore the pauses, S StopAfterCycle (and no more continuous runs), R
// RestartRequest (asking for a new starting distance with AngularOnly), M
// MenuRequest. A left click in columns 58..76 on a key line acts as its key.
void CheckRunKeys(FitState& s, platform::Console& con, int32_t& pause, int32_t& ignorePause);
