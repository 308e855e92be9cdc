#include "orbitfit/fit_verdict.h"

#include <cmath>

#include "common/number_text.h"

std::string FitFailure(const FitState& s, const ReportValues& v) {
  if (!(s.Sigma <= kLargestFitSigma))
    return "the RMS," + FormatUsing("##.####^^^^", s.Sigma) + " deg, is far beyond any astrometric error";
  const Ext e = v.E[1];
  if (!(e <= kLargestEccentricity))
    return "the orbit found (e =" + FormatUsing("##.####^^^^", e) + ") is no solar-system orbit";
  return {};
}

std::vector<std::string> FailedFitAdvice(const std::string& failure) {
  return {"Failed fit: " + failure + ".",
          "Try a shorter arc (one opposition), another starting distance (R here, or D",
          "in the options), or a start from known elements in STARTING.DAT (U off)."};
}
