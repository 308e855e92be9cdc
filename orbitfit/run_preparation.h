// The N-body system of a fit run, built between the options and the first
// cycle: the observations as vectors, the planets (or the full state of
// "STARTING.QVF") carried to the start, the bodies of "STARTING.QVX" added,
// the fitted body's first guess, the Monte Carlo run's synthetic errors, the
// "LIB0" and "FIRST0" body sets, and the values and increments of the free
// parameters.
#pragma once

#include <string>

#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// The first part: observation vectors, span and direction, the bodies at
// the start epoch (from the planetary files or "STARTING.QVF"), the slot of
// the fitted body and the added bodies. Result: empty, or why the run
// cannot start (the caller goes back to the options): no observations,
// fewer measured values than fitted parameters (with the number of
// observations needed), observations out of time order, a planetary record
// too far from the first
// observation, a file that cannot be read, an integration that failed.
std::string PrepareRunBodies(FitState& s, platform::Console* con);

// The second part, also the restart of a run: work observations (with
// synthetic errors in the later runs of a Monte Carlo series), the
// integrator's settings, the fitted body's start, the cycle start arrays and
// the parameters. Result: empty, or why no start could be made.
std::string PrepareRunStart(FitState& s, platform::Console* con);
