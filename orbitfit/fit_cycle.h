// The iterated Newton-Gauss fit: cycles of one nominal integration and one
// integration per free parameter (run side by side on the set pool), the
// residuals and the report after the nominal set, the convergence test, the
// normal equations and the limited corrections; the run keys, the report's
// menu and the jump to a date decide when a run stops or starts again.
#pragma once

#include <cstdint>
#include <string>

#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}
class FitSetPool;

enum class RunOutcome {
  kOptions,             // back to the options (M, a cut, a failure: FailureMessage)
  kQuit,                // end of the program
  kReloadObservations,  // continuous random runs with random exclusion
};

// Runs the fit from the prepared state (run_preparation.h) until the run
// goes back to the options, is quit, or asks for a new load of the
// observations. A restart (R) prepares the run's start again and goes on.
RunOutcome RunFit(FitState& s, platform::Console& con, FitSetPool& pool);

// The start of a run from the prepared state: the run's start and frame
// epochs, cycle -1, the sigmas 90, 180 and 360, no errors.
void StartRun(FitState& s);

// One cycle's integration sets without the console: the nominal values of
// the cycle applied to s (corrections added), every set integrated on the
// pool, the computed observations in s.Calc. Result: empty, or the failure
// of a set. Used by the cycle and by tests.
std::string IntegrateCycleSets(FitState& s, FitSetPool& pool);

// The correction step of a cycle without the console: the normal equations
// and the limits. Result: empty, or why the solution failed.
std::string SolveCycle(FitState& s);

// The residual statistics of the nominal set into s (Sigma, FitRms, ...),
// with "RESID.DAT" and "CALCD.DAT" written; the mean absolute magnitude.
void ResidualStep(FitState& s);
