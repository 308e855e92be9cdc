// The two steps of a fit cycle around its solution: the convergence test
// after the nominal integration's residuals, and the limits put on the
// corrections the normal equations give before the next cycle applies them.
#pragma once

#include <string>

#include "orbitfit/fit_state.h"

// The cycles a run is given to settle, counted from SettleFrom: a run
// whose RMS is still beyond any astrometric error after them (a poor first
// guess, observations of two bodies) is given up rather than left to cycle
// without end; one that has come that close gets as many again.
inline constexpr int32_t kMostCyclesToSettle = 64;

// The cycles the run in s is given to settle: CycleLimit in continuous
// runs; else kMostCyclesToSettle, twice that while Sigma is within
// kLargestFitSigma.
int32_t CyclesToSettle(const FitState& s);

// Compares Sigma with the two previous cycles' values (absolute 2.75e-9,
// relative 1e-5): two small changes in a row (one in continuous runs) raise
// FullReport and Converged. A run that has not settled after its cycles
// (CyclesToSettle, counted from SettleFrom) gives up: FullReport, Converged
// and FailFlag. Moves the sigmas down by one cycle, forces the pause every
// 32 cycles and sets CycleDone.
void ConvergenceTest(FitState& s);

// Shrinks the corrections by factors 0.7 until the position, velocity,
// angle, eccentricity and mass limits hold and an impulse stays between the
// third and the third-last observation. Result: empty, or a message when a
// correction is not a finite number (the solution has failed; nothing is
// changed then).
std::string LimitCorrections(FitState& s);
