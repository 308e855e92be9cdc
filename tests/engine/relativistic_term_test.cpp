// The attraction term that a body's state calls for, checked against the
// motion it stands for: a body started with it in the force model's
// simplified relativity (1 + A + 6 GM / (c^2 r) in the Sun's attraction),
// integrated by the suite, stays with the same body integrated independently
// in the Sun's full first-order relativistic field (resting Sun, harmonic
// coordinates), wherever on its orbit it starts. The circular-orbit value
// -9 GM / (c^2 a) drifts by up to 1500 km in ten years instead.
#include "engine/relativistic_term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/engine/integrator_fixture.h"

namespace {

constexpr Ext kSunMass = 1989095.324L;  // 10^24 kg

using Vec = std::array<Ext, 6>;

// The Sun's first-order relativistic field on a test body (Gm/day^2).
Vec Derivative(const Vec& s, Ext gm, Ext c) {
  const Ext r2 = s[0] * s[0] + s[1] * s[1] + s[2] * s[2], r = std::sqrt(r2);
  const Ext v2 = s[3] * s[3] + s[4] * s[4] + s[5] * s[5];
  const Ext rv = s[0] * s[3] + s[1] * s[4] + s[2] * s[5];
  const Ext k = gm / (c * c * r2 * r);
  Vec d;
  for (int i = 0; i < 3; ++i) {
    d[i] = s[i + 3];
    d[i + 3] = -gm * s[i] / (r2 * r) + k * ((4 * gm / r - v2) * s[i] + 4 * rv * s[i + 3]);
  }
  return d;
}

// Classical fourth-order Runge-Kutta over `days` in steps of h.
Vec IntegrateFullField(Vec s, Ext gm, Ext c, Ext days, Ext h) {
  const long steps = std::lround(days / h);
  for (long n = 0; n < steps; ++n) {
    const Vec k1 = Derivative(s, gm, c);
    Vec t;
    for (int i = 0; i < 6; ++i) t[i] = s[i] + h / 2 * k1[i];
    const Vec k2 = Derivative(t, gm, c);
    for (int i = 0; i < 6; ++i) t[i] = s[i] + h / 2 * k2[i];
    const Vec k3 = Derivative(t, gm, c);
    for (int i = 0; i < 6; ++i) t[i] = s[i] + h * k3[i];
    const Vec k4 = Derivative(t, gm, c);
    for (int i = 0; i < 6; ++i) s[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  return s;
}

// The same start in the suite's force model with attraction term `term`
// (massless body, the Sun's figure left out), steps of one day.
Vec IntegrateModel(const Vec& s, Ext term, Ext days) {
  IntegratorFixture f(4);
  f.options.PointMassOnly = 0;
  f.options.Relativity = -1;
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 1;
  f.bodies.EarthIndex = 3;  // beyond the bodies: no Earth terms
  f.model.SunOblateness = 0;
  f.model.SunRelativityTerm = static_cast<double>(6 * kGravConstant * kSunMass /
                                                  (static_cast<Ext>(kLightSpeed) * kLightSpeed));
  f.SetBody(0, kSunMass, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 0, s[0], s[1], s[2], s[3], s[4], s[5]);
  f.bodies.AttractionTerm[1] = f.bodies.AttractionTermGiven[1] = static_cast<double>(term);
  f.Prepare(1, 1);
  for (long n = 0; n < std::lround(days); ++n) f.Step(1, 7);
  return {f.bodies.PosX[1], f.bodies.PosY[1], f.bodies.PosZ[1], 0, 0, 0};
}

TEST(RelativisticAttractionTerm, KeepsMercuryOnItsFullRelativisticTrackWhereverItStarts) {
  const Ext gm = kGravConstant * kSunMass, c = kLightSpeed;
  const Ext a = 57.909L, e = 0.2056L;  // Mercury's orbit, Gm
  const Ext days = 3652;               // ten years: 41 orbits
  double worstCircular = 0;
  for (Ext meanAnomaly : {0.0L, 1.3L, 3.14159265358979L, 4.5L}) {
    SCOPED_TRACE(static_cast<double>(meanAnomaly));
    Ext k[4];
    KeplerState(gm, a, e, meanAnomaly, k);
    const Vec start{k[0], k[1], 0, k[2], k[3], 0};
    const Vec full = IntegrateFullField(start, gm, c, days, 0.02L);
    auto offKm = [&](Ext term) {
      const Vec m = IntegrateModel(start, term, days);
      return static_cast<double>(std::hypot(m[0] - full[0], m[1] - full[1]) * 1e6);
    };
    const Ext own = RelativisticAttractionTerm(gm, c, start[0], start[1], start[2], start[3], start[4], start[5]);
    const Ext r = std::hypot(start[0], start[1]);
    const Ext osculatingA = 1 / (2 / r - (start[3] * start[3] + start[4] * start[4]) / gm);
    EXPECT_LT(offKm(own), 3.0);
    worstCircular = std::max(worstCircular, offKm(-9 * gm / (c * c * osculatingA)));
  }
  EXPECT_GT(worstCircular, 500.0);
}

}  // namespace
