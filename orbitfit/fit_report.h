// The result screen of the fit: after every cycle a band with the cycle's
// sigma and the fitted parameters beside the osculating elements; the
// covariance and correlation files "CovMat.DAT" and "CovarExt.dat", the
// formal errors and the finite-difference increments of the next cycle; and,
// when the run stops (or after a jump to a date), the full report with every
// error, the derived quantities, the geocentric block, the run files and the
// run menu.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/report_values.h"

namespace platform {
class Console;
}

// The covariance files and the formal errors ParamError(i) = sqrt|Cov(i,i)|
// CovarianceScale. Nothing in cycle 0 or in JumpMode.
void WriteCovarianceFiles(FitState& s);

// The finite-difference increments of a cycle from the last solution: 0.25
// ParamIncrementScale sqrt(|correction| error) with error = sqrt|Cov(i,i)|
// scale (1e-9 when that is 0), at most 0.25 (9 for the impulse time). The
// cycle's sets and its normal equations both use them.
void SetNextIncrements(FitState& s, Ext scale);

// The report of the cycle (see the head of this file). fullReport is
// cleared by the run menu's keys that continue the fit; absMag is the mean
// absolute magnitude of the cycle.
void PrintOut(FitState& s, platform::Console& con, int32_t& fullReport, int32_t converged,
              const ReportStates& st, Ext epoch, Ext absMag);
