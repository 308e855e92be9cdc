// The working values of a report of the fit: the fitted body's state, the
// fitted parameters and the osculating elements, computed once from the
// states the report is given and read by the report's screen, its error
// propagation, its verdict and the files it writes.
#pragma once

#include <array>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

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

// The fitted body's mass in units of the Sun's (0 when the Sun has none).
Ext FittedMassRatio(const FitState& s);

// Given the fitted body's state d(1..6) relative to the Sun (its own centre
// in satellite mode; Gm, km/s); returns its elements E(1..10) as in
// ReportValues.
std::array<Ext, 11> FittedBodyElements(const FitState& s, const std::array<Ext, 7>& d);
