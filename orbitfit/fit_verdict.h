// Whether a fit whose sigma has settled is a fit at all. The convergence
// test only sees that the sigma stopped changing; a run from a poor start
// also settles, on residuals of tens of degrees or on an orbit no body of
// the solar system has. Such a run is told as a failed fit, with what to
// try next.
#pragma once

#include <string>
#include <vector>

#include "orbitfit/fit_report.h"
#include "orbitfit/fit_state.h"

// The largest RMS of a fit, in degrees: 1 arcminute, far beyond the error
// of any astrometric observation.
inline constexpr Ext kLargestFitSigma = 1.0L / 60;
// The largest eccentricity of a fitted orbit: the interstellar bodies seen
// so far came in at 1.2 and 3.4.
inline constexpr Ext kLargestEccentricity = 10;

// Given the state after a settled cycle (Sigma, degrees) and the report's
// values of its orbit (E(1) the eccentricity); returns why it is no fit, or
// "" when it is one.
std::string FitFailure(const FitState& s, const ReportValues& v);

// The lines (at most 78 characters each) that tell a failed fit and what to
// try: a shorter arc, another starting distance, a start from known
// elements.
std::vector<std::string> FailedFitAdvice(const std::string& failure);
