#include "orbitfit/fit_verdict.h"

#include <cctype>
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

std::string FailedFitAdvice(const std::string& failure) {
  std::string text = failure;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + ". Its formal errors mean nothing. Try another starting distance: 2 AU suits a "
                "main-belt asteroid (R in a run, D in the options); or M and Enter for a new first "
                "guess; or a shorter arc; or a start from STARTING.DAT (U off).";
}
