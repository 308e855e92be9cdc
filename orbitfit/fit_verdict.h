// Whether a run that ended is a fit at all. The convergence test only sees
// that the sigma stopped changing; a run from a poor start also settles, on
// residuals of tens of degrees or on an orbit no body of the solar system
// has, or never settles, or is stopped while its residuals are still far
// off. Such a run is told as a failed fit, with what to try next.
#pragma once

#include <string>

#include "orbitfit/fit_state.h"
#include "orbitfit/report_values.h"

// The largest RMS of a fit, in degrees: 1 arcminute, far beyond the error
// of any astrometric observation.
inline constexpr Ext kLargestFitSigma = 1.0L / 60;
// The largest eccentricity of a fitted orbit: the interstellar bodies seen
// so far came in at 1.2 and 3.4.
inline constexpr Ext kLargestEccentricity = 10;

// Given the state after the last cycle of a run (Sigma, degrees) and the
// report's values of its orbit (E(1) the eccentricity); returns why it is no
// fit, or "" when it is one.
std::string FitFailure(const FitState& s, const ReportValues& v);

// The starting distance (AU) that suits a main-belt asteroid.
inline constexpr Ext kMainBeltDistance = 2;

// Given why a run is no fit and the starting distance (AU) it started from;
// returns the text that tells a failed fit, that its formal errors mean
// nothing, and what to try: another starting distance (the one that suits a
// main-belt asteroid, or others when that one was in use), a new first
// guess, a shorter arc, a start from known elements.
std::string FailedFitAdvice(const std::string& failure, Ext startingDistance);
