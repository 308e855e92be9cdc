#include "engine/extrapolation_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "integrator_fixture.h"

namespace {

// A body without any force moves by exactly its velocity at every level
// (velocities chosen so that every V / n is exact).
TEST(IntegrationStepTest, UniformMotionIsExact) {
  for (int32_t k = 1; k <= 8; ++k) {
    IntegratorFixture f;
    f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
    f.SetBody(0, 0, 0, 0, 0, 0, 0, 0);
    f.SetBody(1, 0, 5, -3, 0.5L, 27720.0L / 1024, -27720.0L / 256, 0);
    f.Prepare(1, 1);
    for (int s = 0; s < 3; ++s) f.Step(1, k);
    EXPECT_EQ(f.bodies.PosX[1], 5 + 3 * 27720.0L / 1024) << "level " << k;
    EXPECT_EQ(f.bodies.PosY[1], -3 - 3 * 27720.0L / 256) << "level " << k;
    EXPECT_EQ(f.bodies.PosZ[1], 0.5L) << "level " << k;
    EXPECT_EQ(f.bodies.VelX[1], 27720.0L / 1024) << "level " << k;
    EXPECT_EQ(f.bodies.VelY[1], -27720.0L / 256) << "level " << k;
  }
}

// Level 1 is Richardson's combination (4 x two-substep - one-substep) / 3.
TEST(IntegrationStepTest, LevelOneIsTheRichardsonCombination) {
  IntegratorFixture f;
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
  const Ext mu = 0.1L;
  f.SetBody(0, mu / f.model.GravConstant, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 0, 1, 0, 0, 0, 0.3L, 0);
  f.Prepare(1, 0.1L);
  const Ext h = 0.1L, v = 0.3L * h;
  // Stoermer by hand for the body (the Sun feels nothing from a massless body).
  auto acc = [&](Ext x, Ext y, Ext hh, Ext out[2]) {
    const Ext r = std::sqrt(x * x + y * y);
    out[0] = -hh * hh * mu * x / (r * r * r);
    out[1] = -hh * hh * mu * y / (r * r * r);
  };
  Ext a0[2];
  acc(1, 0, h, a0);
  Ext px[2], py[2], vx[2], vy[2];
  for (int s = 0; s < 2; ++s) {
    const Ext n = s + 1, hs = h / n;
    Ext dx = (0 + a0[0] / (2 * n)) / n, dy = (v + a0[1] / (2 * n)) / n;
    Ext x = 1 + dx, y = dy, a[2];
    for (int m = 1; m < n; ++m) {
      acc(x, y, hs, a);
      dx += a[0];
      dy += a[1];
      x += dx;
      y += dy;
    }
    acc(x, y, hs, a);
    px[s] = x;
    py[s] = y;
    vx[s] = n * (dx + a[0] / 2);
    vy[s] = n * (dy + a[1] / 2);
  }
  f.Step(1, 1);
  EXPECT_NEAR(f.bodies.PosX[1], (4 * px[1] - px[0]) / 3, 1e-18L);
  EXPECT_NEAR(f.bodies.PosY[1], (4 * py[1] - py[0]) / 3, 1e-18L);
  EXPECT_NEAR(f.bodies.VelX[1], (4 * vx[1] - vx[0]) / 3, 1e-18L);
  EXPECT_NEAR(f.bodies.VelY[1], (4 * vy[1] - vy[0]) / 3, 1e-18L);
}

// The force model is called 1 + sum of the substep counts times per step,
// once more when an end-of-step search needs the accelerations.
TEST(IntegrationStepTest, ForceCallsPerStep) {
  const int32_t cases[][3] = {{6, 30, 0}, {7, 40, 0}, {8, 52, 0}, {6, 31, -1}, {8, 53, -1}};
  for (const auto& c : cases) {
    IntegratorFixture f;
    f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
    f.SetBody(0, 1000, 0, 0, 0, 0, 0, 0);
    f.SetBody(1, 1, 100, 0, 0, 0, 1, 0);
    f.options.LightTime = c[2];
    f.Prepare(1, 1);
    f.a1x[1] = 12345;
    f.Step(1, c[0]);
    EXPECT_EQ(f.work.Force.CallCount, c[1]) << "level " << c[0];
    // Without an end-of-step call the end accelerations stay untouched.
    if (c[2] == 0) {
      EXPECT_EQ(f.a1x[1], 12345);
    } else {
      EXPECT_NE(f.a1x[1], 12345);
    }
  }
}

struct KeplerRun {
  Ext maxRelError = 0;
};

// Integrates a massless body on an e = 0.5 orbit around a fixed Sun for
// `revolutions` periods at `stepsPerRev` steps, level k, and compares with the
// analytic 80-bit solution at the end of every revolution.
KeplerRun RunKepler(int32_t k, int stepsPerRev, int revolutions) {
  IntegratorFixture f;
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
  const Ext mu = 0.2959122082855911L;  // about the Sun's, in Gm^3/day^2 / 1000
  const Ext a = 10, e = 0.5;
  const Ext period = 2 * 3.14159265358979323846264338327950288L * std::sqrt(a * a * a / mu);
  Ext s[4];
  KeplerState(mu, a, e, 0, s);
  f.SetBody(0, mu / f.model.GravConstant, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 0, s[0], s[1], 0, s[2], s[3], 0);
  f.Prepare(1, period / stepsPerRev);
  KeplerRun out;
  for (int rev = 1; rev <= revolutions; ++rev) {
    for (int i = 0; i < stepsPerRev; ++i) f.Step(1, k);
    KeplerState(mu, a, e, 0, s);
    const Ext err = std::hypot(f.bodies.PosX[1] - s[0], f.bodies.PosY[1] - s[1]) /
                    std::hypot(s[0], s[1]);
    out.maxRelError = std::max(out.maxRelError, err);
  }
  return out;
}

TEST(IntegrationStepTest, KeplerOrbitMatchesTheAnalyticSolution) {
  const KeplerRun r = RunKepler(6, 200, 100);
  EXPECT_LT(r.maxRelError, 1e-12L);
}

// Halving the step shrinks the error of one revolution by 2^order.
TEST(IntegrationStepTest, HalvingTheStepShowsTheOrderOfEachLevel) {
  const struct {
    int32_t k, steps;
    double minOrder;
  } cases[] = {{6, 24, 12}, {7, 20, 14}, {8, 16, 16}};
  for (const auto& c : cases) {
    const Ext coarse = RunKepler(c.k, c.steps, 1).maxRelError;
    const Ext fine = RunKepler(c.k, 2 * c.steps, 1).maxRelError;
    const double order = static_cast<double>(std::log2(coarse / fine));
    RecordProperty("order_level_" + std::to_string(c.k), std::to_string(order));
    EXPECT_GE(order, c.minOrder) << "level " << c.k << " errors " << static_cast<double>(coarse)
                                 << " " << static_cast<double>(fine);
  }
}

// Error outputs: untouched without AdaptiveStep (index 0); 1e-64 and index 0
// for the Sun alone; otherwise the body with the largest relative error, the
// Moon excluded.
TEST(IntegrationStepTest, ErrorEstimateOutputs) {
  {
    IntegratorFixture f;
    f.SetBody(0, 1000, 0, 0, 0, 0, 0, 0);
    f.SetBody(1, 0, 100, 0, 0, 0, 1, 0);
    f.Prepare(1, 5);
    f.Step(1, 7);
    EXPECT_EQ(f.error, -1);
    EXPECT_EQ(f.worst, 0);
  }
  {
    IntegratorFixture f;
    f.options.AdaptiveStep = -1;
    f.SetBody(0, 1000, 0, 0, 0, 0, 0, 0);
    f.Prepare(0, 5);
    f.Step(0, 7);
    EXPECT_EQ(f.error, 1e-64);
    EXPECT_EQ(f.worst, 0);
  }
  {
    IntegratorFixture f;
    f.options.AdaptiveStep = -1;
    f.bodies.LastMajorBody = f.bodies.LastPerturber = 3;
    const Ext mu = 0.3L;
    f.SetBody(0, mu / f.model.GravConstant, 0, 0, 0, 0, 0, 0);
    f.SetBody(1, 0, 100, 0, 0, 0, std::sqrt(mu / 100), 0);  // slow, far
    f.SetBody(2, 0, 2, 0, 0, 0, std::sqrt(mu / 2), 0);      // fast, close
    f.SetBody(3, 0, 50, 0, 0, 0, std::sqrt(mu / 50), 0);
    f.Prepare(3, 2);
    f.Step(3, 7);
    EXPECT_EQ(f.worst, 2);
    EXPECT_GT(f.error, 1e-20);
    // The same body as the Moon is never tested.
    IntegratorFixture g;
    g.options.AdaptiveStep = -1;
    g.bodies.LastMajorBody = g.bodies.LastPerturber = 3;
    g.bodies.MoonIndex = 2;
    g.bodies.EarthIndex = 1;
    g.SetBody(0, mu / g.model.GravConstant, 0, 0, 0, 0, 0, 0);
    g.SetBody(1, 0, 100, 0, 0, 0, std::sqrt(mu / 100), 0);
    g.SetBody(2, 0, 2, 0, 0, 0, 0, 0);
    g.SetBody(3, 0, 50, 0, 0, 0, std::sqrt(mu / 50), 0);
    g.Prepare(3, 2);
    g.Step(3, 7);
    EXPECT_NE(g.worst, 2);
  }
}

// The Moon's state uses its own weights for a step of exactly 3 days only:
// replacing the Moon's weights by the plain ones changes the Moon's new state
// at 3 days and nothing else, and changes nothing at any other step.
TEST(IntegrationStepTest, MoonWeightsOnlyForAThreeDayStep) {
  auto run = [](Ext step, bool plainMoonWeights, Ext out[4]) {
    IntegratorFixture f;
    f.bodies.LastMajorBody = f.bodies.LastPerturber = 2;
    f.bodies.EarthIndex = 1;
    f.bodies.MoonIndex = 2;
    if (plainMoonWeights) f.weights.MoonWeights[6] = f.weights.StageWeights[6];
    f.SetBody(0, 1000, 0, 0, 0, 0, 0, 0);
    f.SetBody(1, 6, 150, 0, 0, 0, 0.09L, 0);
    f.SetBody(2, 0.07L, 0, 0.4L, 0, -0.09L, 0, 0);
    f.Prepare(2, step);
    f.Step(2, 6);
    out[0] = f.bodies.PosX[2];
    out[1] = f.bodies.VelY[2];
    out[2] = f.bodies.PosX[1];
    out[3] = f.bodies.PosY[0];
  };
  Ext own[4], plain[4];
  run(3.0L, false, own);
  run(3.0L, true, plain);
  EXPECT_NE(own[0], plain[0]);
  EXPECT_NE(own[1], plain[1]);
  EXPECT_NEAR(own[0], plain[0], 1e-9L);
  EXPECT_EQ(own[2], plain[2]);
  EXPECT_EQ(own[3], plain[3]);
  run(2.9999999L, false, own);
  run(2.9999999L, true, plain);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(own[i], plain[i]) << i;
}

// With MinorBodyPerturb off the minor bodies' gravity factors keep their
// whole-step value through the stages; after the step all factors are
// Step^2 G m again.
TEST(IntegrationStepTest, GravityFactorsAreRestoredAfterTheStep) {
  IntegratorFixture f;
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
  f.SetBody(0, 1000, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 1, 100, 0, 0, 0, 0.1L, 0);
  f.SetBody(2, 0.5L, 0, 120, 0, -0.1L, 0, 0);
  f.Prepare(2, 2);
  f.bodies.GravityFactor[2] = 42;  // a minor body's factor that the stages must not touch
  f.Step(2, 6);
  for (int i = 0; i <= 2; ++i)
    EXPECT_EQ(f.bodies.GravityFactor[i], f.run.StepSqG * f.bodies.BodyMass[i]) << i;
  EXPECT_EQ(f.run.StepSqG, 2 * 2 * f.model.GravConstant);
}

}  // namespace
