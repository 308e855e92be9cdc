// The result screen of the fit: after every cycle a band with the cycle's
// sigma and the fitted parameters beside the osculating elements; the
// covariance and correlation files "CovMat.DAT" and "CovarExt.dat", the
// formal errors and the finite-difference increments of the next cycle; and,
// when the run stops (or after a jump to a date), the full report with every
// error, the derived quantities, the geocentric block, the run files and the
// run menu.
#pragma once

#include <array>
#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// The states the report is given: bodies 0..NBodies at Epoch, positions in
// Gm and velocities in km/s (the cycle start arrays after a cycle, the state
// at the date after a jump).
struct ReportStates {
  const Ext *X, *Y, *Z, *VX, *VY, *VZ;
};
ReportStates CycleStartStates(const FitState& s);

// The working values of one report: the fitted body's state relative to the
// Sun (its own in satellite mode) d(1..6), the parameter values P(1..12)
// and the elements E(1..10): e, i, w, node, a, M (degrees, AU), mean motion
// (degrees/day), q, longitude of perihelion, time to perihelion (days).
struct ReportValues {
  std::array<Ext, 7> d{};
  std::array<Ext, 13> P{};
  std::array<Ext, 11> E{};
  Ext PeriodYears = 0;      // 0 for an open orbit or a held parabola
  Ext DistanceScale = 1;    // 1000 AuInGm in satellite mode (Mm), else 1
  Ext PeriodScale = 1;      // hours per year in satellite mode, else 1
  Ext PerihelionTimeFactor = 0;  // 1 / (k DegPerRad sqrt(1 + m))
};
ReportValues ComputeReportValues(const FitState& s, const ReportStates& st);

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
