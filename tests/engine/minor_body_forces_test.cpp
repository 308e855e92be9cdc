#include "engine/minor_body_forces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/force_model.h"
#include "integrator_fixture.h"

namespace {

constexpr Ext kAu = 149.597870691L;

// Sun at the origin, one planet, and a comet (body 2) on an eccentric orbit,
// not perturbing, with non-gravitational parameters.
void CometSet(IntegratorFixture& f, Ext step = 1, int32_t direction = 1) {
  BodyTable& b = f.bodies;
  b.LastMajorBody = b.LastPerturber = 1;
  f.options.PointMassOnly = 0;
  f.model.AuInGm = kAu;
  const Ext mu = 0.0002959122082855911L * kAu * kAu * kAu;
  f.model.SunGM = static_cast<double>(mu);
  f.SetBody(0, mu / f.model.GravConstant, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 1.9, 778, 0, 0, 0, 1.13L, 0);
  Ext s[4];
  KeplerState(mu, 3 * kAu, 0.6L, 1.0L, s);
  f.SetBody(2, 0, s[0], s[1], 5, s[2], s[3], 0.01L);
  b.NonGravA1[2] = 1e-8;
  b.NonGravA2[2] = 2e-9;
  b.NonGravA3[2] = -1e-9;
  f.Prepare(2, step, direction);
}

// Acceleration of body j from the non-gravitational term alone (h^2 = 1).
void NonGrav(IntegratorFixture& f, int32_t mode, Ext out[3]) {
  const BodyTable& b = f.bodies;
  MinorForceWork& w = f.work.Force.Minor;
  const ForceCallInfo call{1,          1,          b.VelX.data(), b.VelY.data(),
                           b.VelZ.data(), mode,     0,             1,
                           b.GravityFactor[0], b.VelX[0], b.VelY[0], b.VelZ[0]};
  out[0] = out[1] = out[2] = 0;
  NonGravAcceleration(f.ctx, w, call, 2, b.PosX[2], b.PosY[2], b.PosZ[2], b.PosX[0], b.PosY[0],
                      b.PosZ[0], out[0], out[1], out[2]);
}

// The Marsden law, normalised by its factor A, is 1 at 1 AU.
TEST(NonGravTest, MarsdenLawIsOneAtOneAu) {
  IntegratorFixture f;
  CometSet(f);
  f.options.NonGravModel = -1;
  BodyTable& b = f.bodies;
  b.PosX[2] = kAu;
  b.PosY[2] = b.PosZ[2] = 0;
  b.NonGravA1[2] = f.model.NonGravAlpha;
  b.NonGravA2[2] = b.NonGravA3[2] = 0;
  Ext a[3];
  NonGrav(f, 1, a);
  EXPECT_NEAR(static_cast<double>(a[0]), 1.0, 1e-4);
  EXPECT_EQ(a[1], 0);
}

// Which bodies get the force: none without a law, none with A2 of 0.1 or
// more, none under the inverse-square law without a body number.
TEST(NonGravTest, ConditionsOfTheTerm) {
  const struct {
    int32_t model;
    double a2, number;
    bool acts;
  } cases[] = {{0, 2e-9, 5, false},  {-1, 0.1, 5, false}, {-1, 0.09, 5, true},
               {1, 2e-9, 0, false},  {1, 2e-9, 5, true},  {-1, 2e-9, 0, true}};
  for (const auto& c : cases) {
    IntegratorFixture f;
    CometSet(f);
    f.options.NonGravModel = c.model;
    f.bodies.NonGravA2[2] = c.a2;
    f.bodies.BodyNumber[2] = c.number;
    Ext a[3];
    NonGrav(f, 1, a);
    EXPECT_EQ(a[0] != 0 || a[1] != 0, c.acts) << c.model << " " << c.a2 << " " << c.number;
    EXPECT_TRUE(std::isfinite(a[0]));
  }
}

// The inverse-square law: h^2 AU^2 / r^2 / BodyNumber times the radial
// parameter along the radius.
TEST(NonGravTest, InverseSquareLaw) {
  IntegratorFixture f;
  CometSet(f);
  f.options.NonGravModel = 1;
  BodyTable& b = f.bodies;
  b.BodyNumber[2] = 4;
  b.NonGravA2[2] = b.NonGravA3[2] = 0;
  Ext a[3];
  NonGrav(f, 1, a);
  const Ext r2 = b.PosX[2] * b.PosX[2] + b.PosY[2] * b.PosY[2] + b.PosZ[2] * b.PosZ[2];
  const Ext g = kAu * kAu / r2 / 4;
  EXPECT_NEAR(static_cast<double>(a[0]),
              static_cast<double>(g * 1e-8L * b.PosX[2] / std::sqrt(r2)), 1e-22);
}

// Backward: the stored velocities are reversed, the transverse and normal
// terms keep their physical direction and the radial term is unchanged.
TEST(NonGravTest, BackwardRunKeepsThePhysicalDirections) {
  Ext fwd[3], bwd[3];
  {
    IntegratorFixture f;
    CometSet(f, 1, 1);
    f.options.NonGravModel = -1;
    NonGrav(f, 1, fwd);
  }
  {
    IntegratorFixture f;
    CometSet(f, 1, -1);
    f.options.NonGravModel = -1;
    NonGrav(f, 1, bwd);
  }
  for (int a = 0; a < 3; ++a)
    EXPECT_NEAR(static_cast<double>(fwd[a]), static_cast<double>(bwd[a]),
                1e-12 * std::fabs(static_cast<double>(fwd[a])));
}

// The delayed model: with no delay, or on a hyperbolic orbit, the plain law;
// with a delay, the law at the two-body distance of DT days earlier; on a
// circular orbit (no perihelion to delay from) a finite value, the plain law.
TEST(NonGravTest, DelayedDistance) {
  auto run = [](double delay, bool asym, Ext scaleV, Ext out[3]) {
    IntegratorFixture f;
    CometSet(f);
    f.options.NonGravModel = -1;
    f.options.AsymmetricNonGrav = asym ? -1 : 0;
    f.bodies.ListParam[2] = delay;
    f.bodies.VelX[2] *= scaleV;
    f.bodies.VelY[2] *= scaleV;
    f.bodies.VelZ[2] *= scaleV;
    NonGrav(f, 1, out);
  };
  Ext plain[3], zero[3], delayed[3], hyperPlain[3], hyper[3];
  run(0, false, 1, plain);
  run(0, true, 1, zero);
  run(30, true, 1, delayed);
  run(30, false, 3, hyperPlain);
  run(30, true, 3, hyper);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(plain[a], zero[a]);
    EXPECT_EQ(hyperPlain[a], hyper[a]);
  }
  EXPECT_GT(std::fabs(delayed[0] - plain[0]), 1e-3L * std::fabs(plain[0]));

  // The delayed radius at the start of the step is the two-body radius at
  // the mean anomaly DT days earlier.
  IntegratorFixture f;
  CometSet(f);
  f.options.NonGravModel = -1;
  f.options.AsymmetricNonGrav = -1;
  f.bodies.ListParam[2] = 30;
  Ext a[3];
  NonGrav(f, 1, a);
  const Ext mu = static_cast<Ext>(f.model.SunGM);
  const Ext motion = std::sqrt(mu / (27 * kAu * kAu * kAu));
  Ext s[4];
  // The orbit is tilted slightly by z = 5 Gm; the Kepler radius stays close.
  KeplerState(mu, 3 * kAu, 0.6L, 1.0L - 30 * motion, s);
  EXPECT_NEAR(f.work.Force.Minor.DelayC0[2] / static_cast<double>(std::hypot(s[0], s[1])), 1, 1e-3);

  // A circular orbit: e = 0 would give no anomaly; the plain law stands.
  IntegratorFixture g;
  CometSet(g);
  g.options.NonGravModel = -1;
  g.options.AsymmetricNonGrav = -1;
  g.bodies.ListParam[2] = 30;
  const Ext r = 2 * kAu;
  g.bodies.PosX[2] = r;
  g.bodies.PosY[2] = g.bodies.PosZ[2] = 0;
  g.bodies.VelX[2] = g.bodies.VelZ[2] = 0;
  g.bodies.VelY[2] = std::sqrt(mu / r);
  Ext circ[3], circPlain[3];
  NonGrav(g, 1, circ);
  g.options.AsymmetricNonGrav = 0;
  NonGrav(g, 1, circPlain);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::isfinite(circ[k]));
    EXPECT_NEAR(static_cast<double>(circ[k]), static_cast<double>(circPlain[k]),
                1e-6 * std::fabs(static_cast<double>(circPlain[0])));
  }
}

// Satellite terms: below the ellipsoid the height is 0 (full density); the
// Earth's own K2 and K3 when the body gives no K2; the near-Earth term is the
// J2 attraction of the Earth.
TEST(EarthTermsTest, SatelliteAndNearEarthTerms) {
  IntegratorFixture f;
  f.run.StepDirection = 1;
  const BodyTable& b = f.bodies;
  f.bodies.NonGravA1[5] = 2;
  f.bodies.NonGravA2[5] = 0;
  f.bodies.NonGravA3[5] = 123;  // ignored without a K2 of the body's own
  f.bodies.VelX[5] = 0.5;
  const Ext v[8] = {};
  (void)v;
  const ForceCallInfo call{1, 1, b.VelX.data(), b.VelY.data(), b.VelZ.data(), 1, 0, 1, 0, 0, 0, 0};
  Ext ax = 0, ay = 0, az = 0;
  const double x = 0.006, y = 0.0, z = 0.0;  // inside the Earth
  SatelliteTerms(f.ctx, call, 5, x, y, z, 1e-3, ax, ay, az);
  const Ext R = 0.006;
  const Ext k2 = f.model.ForceConstants[0], k4 = f.model.ForceConstants[2];
  const Ext F = 1 - 0.2L * k2 / (R * R) + k4 * 3 / (R * R * R * R);
  const Ext drag = 2 * (-0.5L) * 0.5L;  // q = A1, v = -V / h
  EXPECT_NEAR(static_cast<double>(ax), static_cast<double>(F * (-1e-3L / (R * R * R)) * x + drag),
              1e-12);
  // The body's own K2 replaces the Earth's.
  f.bodies.NonGravA2[5] = 2 * k2;
  Ext bx = 0, by = 0, bz = 0;
  f.bodies.NonGravA1[5] = 0;
  SatelliteTerms(f.ctx, call, 5, 0.01, 0, 0.003, 1e-3, bx, by, bz);
  Ext cx = 0, cy = 0, cz = 0;
  f.bodies.NonGravA2[5] = 0;
  SatelliteTerms(f.ctx, call, 5, 0.01, 0, 0.003, 1e-3, cx, cy, cz);
  EXPECT_NE(bx, cx);

  // Near-Earth term against the point mass plus J2 written out.
  Ext nx = 0, ny = 0, nz = 0;
  const Ext dx = 0.02L, dy = 0.01L, dz = 0.015L;
  NearEarthOblateness(f.ctx, dx, dy, dz, 1e-3L, nx, ny, nz);
  const Ext r2 = dx * dx + dy * dy + dz * dz, r = std::sqrt(r2);
  const Ext j2 = 1.0826e-3L, re = 0.006378137L, mu = 1e-3L;
  const Ext s = dz * dz / r2;
  const Ext base = -mu / (r2 * r);
  const Ext jx = base * dx * (1 + 1.5L * j2 * re * re / r2 * (1 - 5 * s));
  const Ext jz = base * dz * (1 + 1.5L * j2 * re * re / r2 * (3 - 5 * s));
  EXPECT_NEAR(static_cast<double>(nx / jx), 1, 1e-5);
  EXPECT_NEAR(static_cast<double>(nz / jz), 1, 1e-5);
}

// In the force model: a perturbing minor body gets no non-gravitational
// force; the geocentric set takes the satellite terms even with the
// near-Earth flag set.
TEST(EarthTermsTest, WhereTheForceModelAppliesTheTerms) {
  auto accel = [](int32_t minorPerturb, int32_t model, Ext out[3]) {
    IntegratorFixture f;
    CometSet(f);
    f.options.NonGravModel = model;
    f.options.MinorBodyPerturb = minorPerturb;
    Ext ax[20], ay[20], az[20];
    f.Forces(2, ax, ay, az);
    out[0] = ax[2];
    out[1] = ay[2];
    out[2] = az[2];
  };
  Ext a[3], b[3];
  accel(-1, -1, a);
  accel(-1, 0, b);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]);
  accel(0, -1, a);
  accel(0, 0, b);
  EXPECT_NE(a[0], b[0]);

  auto geo = [](int32_t nearFlag, Ext out[3]) {
    IntegratorFixture f;
    BodyTable& bt = f.bodies;
    bt.LastMajorBody = bt.LastPerturber = 2;
    bt.EarthIndex = 1;
    bt.MoonIndex = 2;
    f.options.MinorBodiesGeocentric = -1;
    f.SetBody(0, 2e6, 0, 0, 0, 0, 0, 0);
    f.SetBody(1, 5.97L, 150, 0, 0, 0, 2.5L, 0);
    f.SetBody(2, 0.0735L, 0.38L, 0, 0, 0, 0.088L, 0);
    f.SetBody(3, 0, 0.02L, 0.01L, 0.003L, 0.1L, 0.2L, 0.1L);
    bt.NearEarthFlag[3] = nearFlag;
    f.Prepare(3, 0.01L);
    Ext ax[20], ay[20], az[20];
    f.Forces(3, ax, ay, az);
    out[0] = ax[3];
    out[1] = ay[3];
    out[2] = az[3];
  };
  Ext g0[3], g1[3];
  geo(0, g0);
  geo(-1, g1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(g0[k], g1[k]);
}

}  // namespace
