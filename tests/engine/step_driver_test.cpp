#include "engine/step_driver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "integrator_fixture.h"

namespace {

double FixedClock() { return 0; }

TEST(StepDriverRulesTest, RejectionAndGrowthExponents) {
  const double tol = 5e-17;
  EXPECT_EQ(RejectionExponent(1.01 * tol, tol), 1);
  EXPECT_EQ(RejectionExponent(65536 * tol, tol), 2);
  EXPECT_EQ(RejectionExponent(65535 * tol, tol), 1);
  EXPECT_EQ(GrowthExponent(tol / 65536, tol), 1);
  EXPECT_EQ(GrowthExponent(tol / 65535, tol), 0);
  EXPECT_EQ(GrowthExponent(tol / 4294967296.0, tol), 2);
}

TEST(StepDriverRulesTest, StepsBetweenTwoAndThreeDaysWithTheMoon) {
  IntegratorFixture f;
  f.bodies.MoonIndex = 10;
  const struct {
    int32_t n;
    Ext step, expected;
  } cases[] = {{10, 2.5L, 2}, {10, 3, 3}, {10, 2, 2}, {10, 2.0001L, 2}, {9, 2.5L, 2.5L},
               {10, 5, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(AvoidMoonGap(f.ctx, c.n, c.step), c.expected) << static_cast<double>(c.step);
}

TEST(StepDriverRulesTest, StepClassTable) {
  const struct {
    double step;
    int32_t geocentric, option, adaptive, order, level;
  } cases[] = {
      {0.5, 0, 0, 0, 6, 5},   {0.51, 0, 0, 0, 6, 6},  {1.5, 0, 0, 0, 6, 7},
      {0.01, -1, 0, 0, 6, 7}, {3, 0, 0, 0, 6, 6},     {3, 0, 0, 0, 8, 8},
      {3.5, 0, 0, 0, 6, 7},   {3.5, 0, 0, 0, 8, 8},   {0.5, 0, 0, -1, 6, 7},
      {0.05, 0, 0, 0, 6, 2},  {0.015625, 0, 0, 0, 6, 1}, {0.07, 0, 0, 0, 6, 3},
      {0.1, 0, 1, 0, 6, 6},   {0.001, -1, 0, 0, 6, 5},
  };
  for (const auto& c : cases) {
    IntegratorFixture f;
    f.run.Step = c.step;
    f.run.ExtrapolationOrder = c.order;
    f.options.AdaptiveStep = c.adaptive;
    int32_t level = -1;
    StepClass(f.ctx, c.geocentric, c.option, level);
    EXPECT_EQ(level, c.level) << "step " << c.step << " geo " << c.geocentric;
  }
}

TEST(StepDriverRulesTest, PrepareGravityFactorsRescalesTheVelocities) {
  IntegratorFixture f;
  f.SetBody(0, 3, 0, 0, 0, 0.5L, -1, 2);
  f.run.PreviousStep = 4;
  f.run.Step = 1;
  PrepareGravityFactors(f.ctx, 0, f.bodies.VelX.data(), f.bodies.VelY.data(), f.bodies.VelZ.data());
  EXPECT_EQ(f.bodies.VelX[0], 0.125L);
  EXPECT_EQ(f.bodies.VelZ[0], 0.5L);
  EXPECT_EQ(f.run.StepSqG, f.model.GravConstant);
  EXPECT_EQ(f.bodies.GravityFactor[0], 3 * f.model.GravConstant);
}

// A fast eccentric orbit at perihelion, the Sun fixed.
void Eccentric(IntegratorFixture& f, Ext step) {
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
  const Ext mu = 0.3L;
  Ext s[4];
  KeplerState(mu, 10, 0.5L, 0, s);
  f.SetBody(0, mu / f.model.GravConstant, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 0, s[0], s[1], 0, s[2], s[3], 0);
  f.options.AdaptiveStep = -1;
  f.run.BaseStep = step;
  f.Prepare(1, step);
}

// One rejection: the step is halved, and the accepted step starts from the
// start-of-step state exactly (no precision lost in the restore).
TEST(StepDriverTest, RejectedStepRestartsFromTheExactState) {
  // Find a step whose error lies between the tolerance and 2^16 times it.
  Ext chosen = 0;
  for (Ext step = 0.5L; step < 20 && chosen == 0; step *= 1.1L) {
    IntegratorFixture f;
    Eccentric(f, step);
    f.Step(1, 7);
    if (f.error > 5e-17 && f.error < 5e-17 * 65536) {
      IntegratorFixture g;
      Eccentric(g, step / 2);
      g.Step(1, 7);
      if (g.error <= 5e-17) chosen = step;
    }
  }
  ASSERT_GT(chosen, 0);

  IntegratorFixture f;
  Eccentric(f, chosen);
  StepDriverState d;
  d.Resize(f.bodies.Capacity + 2);
  d.PassClock = FixedClock;
  StartStepDriver(d, f.run);
  int32_t counter = 5;
  StepDriverPass(f.ctx, f.work, d, 7, 1, f.bodies.PosX.data(), f.bodies.PosY.data(),
                 f.bodies.PosZ.data(), f.bodies.VelX.data(), f.bodies.VelY.data(),
                 f.bodies.VelZ.data(), counter);
  EXPECT_EQ(d.Rejected, -1);
  EXPECT_EQ(d.WorstBody, 1);
  EXPECT_EQ(d.StepTaken, chosen / 2);
  EXPECT_EQ(d.Continue, -1);
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(d.Remaining, chosen - chosen / 2);

  // By hand: velocities rescaled to the half step, one step from the start.
  IntegratorFixture g;
  Eccentric(g, chosen);
  g.run.PreviousStep = chosen;
  g.run.Step = chosen / 2;
  PrepareGravityFactors(g.ctx, 1, g.bodies.VelX.data(), g.bodies.VelY.data(), g.bodies.VelZ.data());
  g.Step(1, 7);
  EXPECT_EQ(f.bodies.PosX[1], g.bodies.PosX[1]);
  EXPECT_EQ(f.bodies.PosY[1], g.bodies.PosY[1]);

  // The second half completes the nominal step and restores its length.
  StepDriverPass(f.ctx, f.work, d, 7, 1, f.bodies.PosX.data(), f.bodies.PosY.data(),
                 f.bodies.PosZ.data(), f.bodies.VelX.data(), f.bodies.VelY.data(),
                 f.bodies.VelZ.data(), counter);
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(d.Continue, 0);
  EXPECT_EQ(d.Rejected, 0);
  EXPECT_EQ(f.run.Step, chosen);
  EXPECT_EQ(d.Remaining, chosen);
}

// With an injected clock the adaptive run is reproducible; a pass that took
// very long lets any step through (the smallest step grows with the time).
TEST(StepDriverTest, InjectedClockDecidesTheSmallestStep) {
  auto run = [](double previousPassMs, Ext out[3]) {
    IntegratorFixture f;
    Eccentric(f, 40);
    StepDriverState d;
    d.Resize(f.bodies.Capacity + 2);
    d.PassClock = FixedClock;
    d.StepTimeMs = previousPassMs;
    StartStepDriver(d, f.run);
    int32_t counter = 0;
    for (int pass = 0; pass < (previousPassMs > 0 ? 1 : 3); ++pass)
      StepDriverPass(f.ctx, f.work, d, 7, 1, f.bodies.PosX.data(), f.bodies.PosY.data(),
                     f.bodies.PosZ.data(), f.bodies.VelX.data(), f.bodies.VelY.data(),
                     f.bodies.VelZ.data(), counter);
    out[0] = f.bodies.PosX[1];
    out[1] = d.StepTaken;
    out[2] = d.LargestError;
  };
  Ext a[3], b[3];
  run(0, a);
  run(0, b);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_LT(a[1], 40);
  EXPECT_LE(a[2], 5e-17);
  // After a slow pass (40 x 1e5 ms x 1e-5 > 40 days) the full nominal step
  // is accepted, error or not.
  run(1.01e5, b);
  EXPECT_EQ(b[1], 40);
  EXPECT_GT(b[2], 5e-17);
}

// Without AdaptiveStep the pass is one step of the current length.
TEST(StepDriverTest, FixedStepPassTakesOneStep) {
  IntegratorFixture f;
  Eccentric(f, 40);
  f.options.AdaptiveStep = 0;
  StepDriverState d;
  d.Resize(f.bodies.Capacity + 2);
  d.PassClock = FixedClock;
  StartStepDriver(d, f.run);
  int32_t counter = 3;
  StepDriverPass(f.ctx, f.work, d, 7, 1, f.bodies.PosX.data(), f.bodies.PosY.data(),
                 f.bodies.PosZ.data(), f.bodies.VelX.data(), f.bodies.VelY.data(),
                 f.bodies.VelZ.data(), counter);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(f.run.Step, 40);
  EXPECT_EQ(f.work.Force.CallCount, 40);
}

}  // namespace
