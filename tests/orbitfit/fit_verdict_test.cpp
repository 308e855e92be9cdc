// The verdict on a settled fit: residuals within what astrometry can be off
// and an orbit a body of the solar system can have make a fit; anything
// else is told as a failed fit, with what to try.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "orbitfit/fit_verdict.h"

namespace {

TEST(FitVerdict, SettledRunsThatAreNoFitAreTold) {
  struct Case {
    long double sigmaDeg, e;
    const char* failure;  // "" for a fit
  } cases[] = {
      {0.679L / 3600, 0.2L, ""},
      {59.0L / 3600, 3.4L, ""},  // a poor fit of an interstellar body is still a fit
      {1.0L / 60, 10, ""},
      {42.554L, 0.3L, "the RMS, 4.2554E+01 deg, is far beyond any astrometric error"},
      {61.0L / 3600, 0.2L, "the RMS, 1.6944E-02 deg, is far beyond any astrometric error"},
      {0.5L / 3600, 523, "the orbit found (e = 5.2300E+02) is no solar-system orbit"},
      {0.5L / 3600, std::numeric_limits<long double>::quiet_NaN(),
       "the orbit found (e ="},
      {std::numeric_limits<long double>::quiet_NaN(), 0.1L, "the RMS,"},
  };
  auto s = std::make_unique<FitState>();
  ReportValues v;
  for (const Case& c : cases) {
    s->Sigma = c.sigmaDeg;
    v.E[1] = c.e;
    const std::string failure = FitFailure(*s, v);
    if (*c.failure == 0) {
      EXPECT_EQ(failure, "") << static_cast<double>(c.sigmaDeg);
      continue;
    }
    EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    // Told with what to try, beginning as a sentence.
    const std::string advice = FailedFitAdvice(failure, 1);
    EXPECT_EQ(advice.rfind("T", 0), 0u) << advice;
    EXPECT_NE(advice.find("2 AU suits a main-belt asteroid"), std::string::npos) << advice;
  }
}

// The advice never proposes the starting distance the failed run started
// from: after a start from 2 AU it proposes others.
TEST(FitVerdict, AdviceProposesADistanceOtherThanTheOneInUse) {
  const struct {
    long double distance;
    const char* proposed;
  } cases[] = {
      {1, "Try another starting distance: 2 AU suits a main-belt asteroid"},
      {2.8L, "Try another starting distance: 2 AU suits a main-belt asteroid"},
      {2, "Try another starting distance than the 2 AU in use: 1 AU suits a body near the Earth, "
          "4 AU or more a distant one"},
  };
  for (const auto& c : cases) {
    const std::string advice = FailedFitAdvice("the run did not settle within 64 cycles", c.distance);
    EXPECT_NE(advice.find(c.proposed), std::string::npos) << advice;
    if (c.distance == 2) {
      EXPECT_EQ(advice.find("2 AU suits"), std::string::npos) << advice;
    }
  }
}

}  // namespace
