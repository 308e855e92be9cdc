/*
 * Judges an ended run by its residuals first and its eccentricity second, and words the first
 * reason found in lower case without a full stop, because the advice text capitalizes it and adds
 * the stop.
 */
#include "orbitfit/fit_verdict.h"

#include <cctype>
#include <cmath>

#include "common/number_text.h"

std::string FitFailure(const FitState& s, const ReportValues& v) {
  // Negated <= rather than >, so that a NaN sigma, which compares false with everything, also
  // counts as a failure; the eccentricity test works the same way.
  if (!(s.Sigma <= kLargestFitSigma))
    return "the RMS," + FormatUsing("##.####^^^^", s.Sigma) + " deg, is far beyond any astrometric error";
  const Ext e = v.E[1];
  if (!(e <= kLargestEccentricity))
    return "the orbit found (e =" + FormatUsing("##.####^^^^", e) + ") is no solar-system orbit";
  return {};
}

std::string FailedFitAdvice(const std::string& failure, Ext startingDistance) {
  std::string text = failure;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  // The distance that suits a main-belt asteroid, unless it is the one the
  // run started from.
  const std::string distance =
      startingDistance == kMainBeltDistance
          ? "Try another starting distance than the 2 AU in use: 1 AU suits a body near the Earth, "
            "4 AU or more a distant one"
          : "Try another starting distance: 2 AU suits a main-belt asteroid";
  return text + ". Its formal errors mean nothing. " + distance +
         " (R in a run, D in the options); or M and Enter for a new first guess; or a shorter arc; "
         "or a start from STARTING.DAT (U off).";
}
