// The convergence test and the limits on the corrections: two small sigma
// changes in a row end a run (one in continuous runs), a continuous run
// gives up after cycle 30 and any other run after 64 cycles (128 when its
// RMS is within an arcminute), and the corrections are shrunk into their limits
// in a bounded number of steps, a correction that is not a finite number
// being a failed solution.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "orbitfit/fit_corrections.h"
#include "orbitfit/fit_startup.h"

namespace {

TEST(ConvergenceTest, SmallChangesEndTheRun) {
  struct Case {
    int32_t cycle, continuous;
    Ext sigma, previous, beforePrevious;
    int32_t converged, failed;
    int32_t settleFrom = 0;
  } cases[] = {
      {0, 0, 89.9999L, 180, 360, 0, 0},                 // the first cycle's start values
      {1, 0, 1, 1.000001L, 1.3L, 0, 0},                 // one small change
      {2, 0, 1, 1.000001L, 1.000005L, -1, 0},           // two in a row
      {1, 0, 1, 1.000001L, 1.000005L, 0, 0},            // ... not before cycle 2
      {3, 0, 1e-10L, 2e-10L, 3e-10L, -1, 0},            // absolute change below 2.75e-9
      {5, -1, 1, 1.000001L, 2, -1, 0},                  // continuous runs: one is enough
      {31, -1, 1, 2, 3, -1, -1},                        // a continuous run gives up
      {30, -1, 1, 2, 3, 0, 0},
      {65, 0, 42, 41, 43, -1, -1},                      // so does any run far off, later
      {64, 0, 42, 41, 43, 0, 0},
      {100, 0, 42, 41, 43, 0, 0, 40},                   // counted from the last report
      {105, 0, 42, 41, 43, -1, -1, 40},
      {65, 0, 1e-4L, 1.1e-4L, 0.9e-4L, 0, 0},           // one that came close gets more
      {129, 0, 1e-4L, 1.1e-4L, 0.9e-4L, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycle);
    auto s = std::make_unique<FitState>();
    SetStartupDefaults(*s);
    s->Cycle = c.cycle;
    s->SettleFrom = c.settleFrom;
    s->ContinuousRuns = c.continuous;
    s->Sigma = c.sigma;
    s->SigmaPrevious = c.previous;
    s->SigmaBeforePrevious = c.beforePrevious;
    ConvergenceTest(*s);
    EXPECT_EQ(s->Converged, c.converged);
    EXPECT_EQ(s->FullReport, c.converged);
    EXPECT_EQ(s->FailFlag, c.failed);
    EXPECT_EQ(s->SigmaPrevious, c.sigma);
    EXPECT_EQ(s->SigmaBeforePrevious, c.previous);
    EXPECT_EQ(s->CycleDone, -1);
  }
}

// A fitted body 2 AU from the Sun, six state parameters free.
std::unique_ptr<FitState> Corrections() {
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->NBodies = 2;
  s->StartPosX[2] = 2 * s->AuInGm;
  s->ReferenceBody = 0;
  s->SizeLoadArrays(10);
  s->LastObs = 9;
  for (int32_t k = 0; k <= 9; ++k) s->ObsTime[k] = 100 * k;
  return s;
}

TEST(LimitCorrections, ShrinksIntoTheLimitsAndRefusesNonFiniteOnes) {
  auto s = Corrections();
  // Position limit r / 2 = 149.6 Gm, velocity limit 5 + 100 / sqrt(149.6).
  s->ParamCorrection[1] = 1e6L;
  s->ParamCorrection[4] = 3;
  ASSERT_EQ(LimitCorrections(*s), "");
  EXPECT_LE(std::fabs(s->ParamCorrection[1]), s->AuInGm);
  EXPECT_GT(std::fabs(s->ParamCorrection[1]), 0.7L * s->AuInGm);
  EXPECT_EQ(s->ParamCorrection[4], 3);  // the position step shrinks positions only
  s->ParamCorrection[5] = 1e30L;        // a velocity step shrinks all of them
  ASSERT_EQ(LimitCorrections(*s), "");
  EXPECT_LE(std::fabs(s->ParamCorrection[5]), 5 + 100 / std::sqrt(s->AuInGm));
  EXPECT_LT(s->ParamCorrection[1], 1e-20L);

  for (const Ext bad : {std::numeric_limits<Ext>::infinity(), std::numeric_limits<Ext>::quiet_NaN()}) {
    auto t = Corrections();
    t->ParamCorrection[2] = bad;
    t->ParamCorrection[1] = 1e6L;
    EXPECT_NE(LimitCorrections(*t).find("not a finite number"), std::string::npos);
    EXPECT_EQ(t->ParamCorrection[1], 1e6L);
  }
}

TEST(LimitCorrections, TheImpulseStaysInsideTheObservationsAndTheStepEnds) {
  auto s = Corrections();
  s->ImpulseMode = -1;
  s->FitParamFlags[10] = -1;
  s->ImpulseEpoch = 450;           // between observations 2 (200) and 7 (700)
  s->ParamCorrection[10] = -400;   // would move it to 850
  ASSERT_EQ(LimitCorrections(*s), "");
  const Ext t = s->ImpulseEpoch - s->ParamCorrection[10];
  EXPECT_GT(t, 200);
  EXPECT_LT(t, 700);
  // An epoch that is not a number, or already outside, or too few
  // observations for a window: the step still ends.
  for (int variant = 0; variant < 3; ++variant) {
    auto u = Corrections();
    u->ImpulseMode = -1;
    u->FitParamFlags[10] = -1;
    u->ParamCorrection[10] = 50;
    u->ImpulseEpoch = variant == 0 ? std::numeric_limits<Ext>::quiet_NaN() : variant == 1 ? 5000 : 450;
    if (variant == 2) u->LastObs = 3;
    EXPECT_EQ(LimitCorrections(*u), "");
    EXPECT_EQ(u->ParamCorrection[10], 50);
  }
}

}  // namespace
