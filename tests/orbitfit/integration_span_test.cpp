// The orbit-fit program's integrator and driver: a Kepler orbit carried over
// ten thousand days against its analytic solution, the return after a run
// forward and back, the adaptive step control at its edges, the impulse and
// the stop key of a jump.
#include "orbitfit/integration_span.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "orbitfit/jump_progress.h"
#include "tests/orbitfit/fit_fixture.h"

namespace {

using fit_test::Carry;
using fit_test::KeplerOrbit;
using fit_test::MakePointMass;

constexpr Ext kSunMass = 1989100.0L;

Ext Norm(Ext x, Ext y, Ext z) { return std::sqrt(x * x + y * y + z * z); }

// The Sun and one massless body on an orbit of semi-major axis a and
// eccentricity e inclined by 0.4 rad; positions relative to the Sun.
std::unique_ptr<FitDynamics> TwoBody(Ext a, Ext e, Ext M0) {
  auto d = std::make_unique<FitDynamics>();
  MakePointMass(*d);
  d->BodyMass[0] = kSunMass;
  d->BodyMass[1] = 0;
  Ext p[3], v[3];
  KeplerOrbit(d->GravConstant * kSunMass, a, e, 0.4L, M0, p, v);
  d->PosX[1] = p[0];
  d->PosY[1] = p[1];
  d->PosZ[1] = p[2];
  d->VelX[1] = v[0];
  d->VelY[1] = v[1];
  d->VelZ[1] = v[2];
  return d;
}

// Ten thousand days of a massless body about the Sun at the program's default
// 3-day step (seven stages) land on the analytic solution.
TEST(FitIntegration, KeplerOrbitOverTenThousandDaysMeetsTheAnalyticSolution) {
  const Ext mu = 4.980621312e-4L * kSunMass;
  struct Case {
    Ext a, e;
  } cases[] = {{149.6L, 0.0167L}, {300.0L, 0.5L}, {1200.0L, 0.9L}};
  for (const Case& c : cases) {
    auto d = TwoBody(c.a, c.e, 0.3L);
    const Ext span = 10000;
    Carry(*d, 1, 0, span, 3);
    Ext p[3], v[3];
    const Ext M = 0.3L + std::sqrt(mu / (c.a * c.a * c.a)) * span;
    KeplerOrbit(mu, c.a, c.e, 0.4L, M, p, v);
    const Ext dx = d->PosX[1] - d->PosX[0] - p[0], dy = d->PosY[1] - d->PosY[0] - p[1],
              dz = d->PosZ[1] - d->PosZ[0] - p[2];
    const Ext rel = Norm(dx, dy, dz) / Norm(p[0], p[1], p[2]);
    EXPECT_LT(rel, 1e-12L) << "a " << static_cast<double>(c.a) << " e " << static_cast<double>(c.e)
                           << ": " << static_cast<double>(rel);
  }
}

// Sun, two giant planets and a small inner planet, in J2000 coordinates.
std::unique_ptr<FitDynamics> SmallSystem() {
  auto d = std::make_unique<FitDynamics>();
  MakePointMass(*d);
  const Ext mu = d->GravConstant * kSunMass;
  struct Planet {
    Ext mass, a, e, incl, M;
  } planets[] = {{1898.6L, 778.5L, 0.048L, 0.02L, 1.0L},
                 {568.5L, 1433.5L, 0.054L, 0.043L, 4.0L},
                 {5.97L, 149.6L, 0.0167L, 0.0001L, 2.0L}};
  d->BodyMass[0] = kSunMass;
  for (int i = 1; i <= 3; ++i) {
    const Planet& p = planets[i - 1];
    Ext x[3], v[3];
    KeplerOrbit(mu, p.a, p.e, p.incl, p.M, x, v);
    d->BodyMass[i] = p.mass;
    d->PosX[i] = x[0];
    d->PosY[i] = x[1];
    d->PosZ[i] = x[2];
    d->VelX[i] = v[0];
    d->VelY[i] = v[1];
    d->VelZ[i] = v[2];
  }
  return d;
}

// Ten thousand days forward and back return every body to its start. What
// is left is rounding, not truncation (halving the step does not shrink
// it): 80-bit errors of 3300 steps growing with the span to the power 1.5,
// 0.4e-15 to 1.7e-14 of the distance for the Sun and one body (depending on
// where the start lies on the orbit), 2e-14 for the small system.
TEST(FitIntegration, ForwardAndBackReturnsToTheStart) {
  struct Case {
    int system;
    Ext e, M0, tolerance;
  } cases[] = {{0, 0.0167L, 0.3L, 1e-14L}, {0, 0.5L, 2.0L, 1e-14L}, {1, 0, 0, 3e-14L}};
  for (const Case& c : cases) {
    auto d = c.system == 0 ? TwoBody(300, c.e, c.M0) : SmallSystem();
    const int32_t n = c.system == 0 ? 1 : 3;
    const FitDynamics start = *d;
    Ext t = Carry(*d, n, 0, 10000, 3);
    EXPECT_EQ(t, 10000);
    t = Carry(*d, n, t, -10000, 3);
    EXPECT_NEAR(static_cast<double>(t), 0, 1e-9);
    for (int32_t i = 1; i <= n; ++i) {
      const Ext r = Norm(start.PosX[i] - start.PosX[0], start.PosY[i] - start.PosY[0], start.PosZ[i] - start.PosZ[0]);
      const Ext dp = Norm(d->PosX[i] - start.PosX[i], d->PosY[i] - start.PosY[i], d->PosZ[i] - start.PosZ[i]);
      const Ext v = Norm(start.VelX[i], start.VelY[i], start.VelZ[i]);
      const Ext dv = Norm(d->VelX[i] - start.VelX[i], d->VelY[i] - start.VelY[i], d->VelZ[i] - start.VelZ[i]);
      EXPECT_LT(dp / r, c.tolerance) << "system " << c.system << " e " << static_cast<double>(c.e) << " body " << i;
      EXPECT_LT(dv / v, c.tolerance) << "system " << c.system << " e " << static_cast<double>(c.e) << " body " << i;
    }
  }
}

// The step-size exponents: a rejection divides by at least 2; growth needs
// an error below tolerance / 65536; an error of 0 grows by a bounded power
// (the clip to the nominal step then limits it).
TEST(FitIntegration, StepControlExponents) {
  struct Case {
    Ext error;
    int32_t reject, grow;  // grow -99: above the tolerance, no growth asked
  } cases[] = {{kFitUpperTolerance * 1.0001L, 1, -99},
               {kFitUpperTolerance * 65536 * 1.01L, 2, -99},
               {kFitUpperTolerance / 1000, 0, 0},
               {kFitUpperTolerance / 65536 / 1.01L, 0, 1},
               {kFitUpperTolerance / 65536 / 65536 / 1.01L, 0, 2},
               {0, 0, 64},
               {1e-4000L, 0, 64}};
  for (const Case& c : cases) {
    if (c.reject > 0) {
      EXPECT_EQ(FitRejectionExponent(c.error), c.reject) << static_cast<double>(c.error);
    }
    if (c.grow != -99) {
      EXPECT_EQ(FitGrowthExponent(c.error), c.grow) << static_cast<double>(c.error);
    }
  }
}

// Sun, Earth, Moon (geocentric) and a fitted body: the set on which the
// adaptive control acts (a body after the Moon).
std::unique_ptr<FitDynamics> EarthMoonAndBody() {
  auto d = std::make_unique<FitDynamics>();
  MakePointMass(*d);
  d->EarthIndex = 1;
  d->MoonIndex = 2;
  d->LastStartingBody = 2;
  d->AdaptiveStep = -1;
  d->ExtrapolationOrder = 7;
  d->ExtrapolationWeights = d->WeightSet2;
  const Ext mu = d->GravConstant * kSunMass;
  Ext p[3], v[3];
  d->BodyMass[0] = kSunMass;
  d->BodyMass[1] = 5.97L;
  KeplerOrbit(mu, 149.6L, 0.0167L, 0, 0.5L, p, v);
  d->PosX[1] = p[0], d->PosY[1] = p[1], d->PosZ[1] = p[2];
  d->VelX[1] = v[0], d->VelY[1] = v[1], d->VelZ[1] = v[2];
  d->BodyMass[2] = 0.0735L;
  KeplerOrbit(d->GravConstant * (5.97L + 0.0735L), 0.3844L, 0.055L, 0.09L, 1.0L, p, v);
  d->PosX[2] = p[0], d->PosY[2] = p[1], d->PosZ[2] = p[2];
  d->VelX[2] = v[0], d->VelY[2] = v[1], d->VelZ[2] = v[2];
  d->BodyMass[3] = 0;
  KeplerOrbit(mu, 400, 0.3L, 0.2L, 2.0L, p, v);
  d->PosX[3] = p[0], d->PosY[3] = p[1], d->PosZ[3] = p[2];
  d->VelX[3] = v[0], d->VelY[3] = v[1], d->VelZ[3] = v[2];
  return d;
}

// An error estimate that is not a number rejects the step and halves it down
// to a floor; there the integration stops with a message, the state left at
// the start of the failed step, instead of accepting the step or looping.
TEST(FitIntegration, NonFiniteErrorStopsAtTheFloorWithAMessage) {
  auto d = EarthMoonAndBody();
  d->PosX[3] = std::numeric_limits<Ext>::quiet_NaN();
  const FitDynamics start = *d;
  const Ext t = Carry(*d, 3, 0, 30, 3);
  EXPECT_EQ(d->StepFailed, -1);
  EXPECT_NE(d->StepMessage.find("not a finite number"), std::string::npos) << d->StepMessage;
  EXPECT_EQ(t, 0);
  EXPECT_LT(std::fabs(d->PosX[1] - start.PosX[1]), 1e-12L);
  EXPECT_LT(d->Step, 1e-9L * 2);
}

// With the adaptive step on, a free motion (no masses) gives error
// estimates of 0: the step grows no further than the nominal step and the
// span ends on its date.
TEST(FitIntegration, ZeroErrorGrowsOnlyToTheNominalStep) {
  auto d = EarthMoonAndBody();
  for (int i = 0; i <= 3; ++i) d->BodyMass[i] = 0;
  const Ext x0 = d->PosX[3], v0 = d->VelX[3];
  const Ext t = Carry(*d, 3, 0, 100.5L, 3);
  EXPECT_EQ(d->StepFailed, 0);
  EXPECT_NEAR(static_cast<double>(t), 100.5, 1e-12);
  EXPECT_LE(d->Step, 3);
  // Free motion: the straight line, to rounding.
  EXPECT_NEAR(static_cast<double>(d->PosX[3]), static_cast<double>(x0 + 100.5L * v0), 1e-9);
}

// Without the adaptive step, the remainder is one step of its own length;
// Step keeps it and the remainder argument stays.
TEST(FitIntegration, RemainderIsOneStepWithoutAdaptiveControl) {
  auto d = TwoBody(300, 0.1L, 0);
  d->Step = 3;
  d->PreviousStep = 1;
  PrepareGravityFactors(*d, 1, d->Step, d->PreviousStep, d->VelX.data(), d->VelY.data(), d->VelZ.data());
  Ext remainder = 1.25L, frame = 3, time = 0;
  IntegrateSpan(*d, 4, remainder, frame, 1, time, d->PosX.data(), d->PosY.data(), d->PosZ.data(),
                d->VelX.data(), d->VelY.data(), d->VelZ.data(), d->AccX.data(), d->AccY.data(),
                d->AccZ.data(), 0);
  EXPECT_EQ(time, 13.25L);
  EXPECT_EQ(d->Step, 1.25L);
  EXPECT_EQ(d->PreviousStep, 3);
  EXPECT_EQ(remainder, 1.25L);
}

// The impulse: a forward pass adds it, a backward pass (velocities carrying
// StepDirection -1) takes it off again (up to the turn of the transverse and
// normal directions by the impulse itself, (dv / v) of it); zero steps still
// apply it, and the impulse date goes to NonGravA4 as minus its Modified
// Julian Date, truncated to 1e-7 day.
TEST(FitIntegration, ImpulseAddedForwardRemovedBackward) {
  auto d = TwoBody(300, 0.3L, 1.0L);
  d->ImpulseRadial = 0.01L;
  d->ImpulseTransverse = -0.02L;
  d->ImpulseNormal = 0.005L;
  d->Step = 3;
  d->PreviousStep = 1;
  PrepareGravityFactors(*d, 1, 3, 1, d->VelX.data(), d->VelY.data(), d->VelZ.data());
  const Ext vx = d->VelX[1], vy = d->VelY[1], vz = d->VelZ[1];
  Ext remainder = 0, frame = 0, time = 123.45678909L;
  IntegrateSpan(*d, 0, remainder, frame, 1, time, d->PosX.data(), d->PosY.data(), d->PosZ.data(),
                d->VelX.data(), d->VelY.data(), d->VelZ.data(), d->AccX.data(), d->AccY.data(),
                d->AccZ.data(), -1);
  const Ext dv = Norm(d->VelX[1] - vx, d->VelY[1] - vy, d->VelZ[1] - vz);
  EXPECT_NEAR(static_cast<double>(dv / (3 * 0.0864L)), std::sqrt(0.01 * 0.01 + 0.02 * 0.02 + 0.005 * 0.005), 1e-15);
  EXPECT_NEAR(static_cast<double>(d->NonGravA4), -(51544.5 + 123.456789), 1e-9);
  // Backward: the stored velocities change sign with the direction.
  for (auto* v : {&d->VelX, &d->VelY, &d->VelZ}) (*v)[1] = -(*v)[1];
  d->StepDirection = -1;
  ApplyImpulse(*d, 1, time, d->PosX.data(), d->PosY.data(), d->PosZ.data(), d->VelX.data(),
               d->VelY.data(), d->VelZ.data());
  const Ext left = Norm(-d->VelX[1] - vx, -d->VelY[1] - vy, -d->VelZ[1] - vz);
  EXPECT_LT(left, 2 * dv * dv / Norm(vx, vy, vz));
}

// A display that answers the stop question as told.
class FakeProgress : public JumpProgress {
 public:
  explicit FakeProgress(int stopAt) : stopAt_(stopAt) {}
  void ShowBar(int32_t colour, int32_t length) override {
    lastColour = colour;
    lastLength = length;
  }
  bool StopConfirmed() override { return ++polls == stopAt_; }
  void EraseBar() override { erased = true; }
  int polls = 0, lastColour = 0, lastLength = 0;
  bool erased = false;

 private:
  int stopAt_;
};

// In a jump to a user date the bar grows every 30 steps in the pass's colour
// and a confirmed stop ends the span at once: no remainder, no impulse.
TEST(FitIntegration, JumpStopsWhenTheUserConfirms) {
  for (int pass = 0; pass < 2; ++pass) {
    auto d = TwoBody(300, 0.1L, 0);
    FakeProgress progress(pass == 0 ? 2 : 0);
    d->JumpMode = -1;
    d->JumpPassFlag = pass == 0 ? 0 : -1;
    d->Progress = &progress;
    d->Step = 3;
    d->PreviousStep = 1;
    d->ImpulseRadial = 1;
    PrepareGravityFactors(*d, 1, 3, 1, d->VelX.data(), d->VelY.data(), d->VelZ.data());
    const Ext vx = d->VelX[1];
    Ext remainder = 1, frame = 3, time = 0;
    IntegrateSpan(*d, 300, remainder, frame, 1, time, d->PosX.data(), d->PosY.data(), d->PosZ.data(),
                  d->VelX.data(), d->VelY.data(), d->VelZ.data(), d->AccX.data(), d->AccY.data(),
                  d->AccZ.data(), pass == 0 ? -1 : 0);
    if (pass == 0) {
      EXPECT_EQ(d->AbortFlag, -1);
      EXPECT_EQ(time, 59 * 3);  // stopped before step 60
      EXPECT_EQ(progress.lastColour, 12);
      EXPECT_EQ(progress.lastLength, 16);  // 60 / 300 of 80
      EXPECT_FALSE(progress.erased);
      (void)vx;
    } else {
      EXPECT_EQ(d->AbortFlag, 0);
      EXPECT_EQ(time, 901);
      EXPECT_EQ(progress.polls, 10);
      EXPECT_EQ(progress.lastColour, 10);
      EXPECT_EQ(progress.lastLength, 80);
      EXPECT_TRUE(progress.erased);
    }
  }
}

// An integration touches nothing but its FitDynamics: copies of the state
// integrated at the same time on two threads give, bit for bit, what one
// thread gives.
TEST(FitIntegration, CopiesIntegrateIndependentlyOnThreads) {
  auto base = SmallSystem();
  base->AdaptiveStep = -1;
  base->ExtrapolationOrder = 7;
  base->ExtrapolationWeights = base->WeightSet2;
  base->MoonIndex = 2;  // the adaptive control acts on body 3
  base->EarthIndex = 1;
  auto one = std::make_unique<FitDynamics>(*base);
  Carry(*one, 3, 0, 2000, 3);
  auto a = std::make_unique<FitDynamics>(*base), b = std::make_unique<FitDynamics>(*base);
  b->VelX[3] *= 1.0000001L;  // an incremented parameter
  std::thread ta([&] { Carry(*a, 3, 0, 2000, 3); });
  std::thread tb([&] { Carry(*b, 3, 0, 2000, 3); });
  ta.join();
  tb.join();
  for (int32_t i = 0; i <= 3; ++i) {
    EXPECT_EQ(a->PosX[i], one->PosX[i]) << i;
    EXPECT_EQ(a->VelZ[i], one->VelZ[i]) << i;
  }
  EXPECT_NE(b->PosX[3], one->PosX[3]);
}

}  // namespace

// A run told to stop (its keys M or R) leaves a span at the next step, not
// after the span's end: ten thousand years between two observations take
// no longer than a step to leave.
TEST(FitIntegration, ACancelledSpanStopsAtItsNextStep) {
  auto d = TwoBody(300, 0.1L, 0);
  std::atomic<bool> cancel{false};
  d->Cancel = &cancel;
  d->Step = 3;
  d->PreviousStep = 1;
  PrepareGravityFactors(*d, 1, 3, 1, d->VelX.data(), d->VelY.data(), d->VelZ.data());
  Ext remainder = 1, frame = 3, time = 0;
  IntegrateSpan(*d, 10, remainder, frame, 1, time, d->PosX.data(), d->PosY.data(), d->PosZ.data(),
                d->VelX.data(), d->VelY.data(), d->VelZ.data(), d->AccX.data(), d->AccY.data(),
                d->AccZ.data(), 0);
  EXPECT_EQ(d->AbortFlag, 0);
  EXPECT_EQ(time, 31);
  cancel = true;
  remainder = 0;
  IntegrateSpan(*d, 1217500, remainder, frame, 1, time, d->PosX.data(), d->PosY.data(), d->PosZ.data(),
                d->VelX.data(), d->VelY.data(), d->VelZ.data(), d->AccX.data(), d->AccY.data(),
                d->AccZ.data(), 0);
  EXPECT_EQ(d->AbortFlag, -1);
  EXPECT_EQ(time, 31);
}
