// The fit program's force model: momentum is conserved by every mutual term;
// each figure term (the Sun's J2, the Earth's J2 in the Sun-Earth pair and
// on a nearby fitted body, the Earth's J2-J4 on a satellite) is the gradient
// of its potential; the fitted body's own terms go to the fitted body, the
// last one, whatever the counts of the planetary set.
#include "orbitfit/fit_force_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "orbitfit/fit_frame.h"
#include "orbitfit/fit_startup.h"
#include "tests/orbitfit/fit_fixture.h"

namespace {

using fit_test::KeplerOrbit;
using fit_test::MakePointMass;

struct Accelerations {
  std::vector<Ext> x, y, z;
  explicit Accelerations(size_t n) : x(n), y(n), z(n) {}
};

// Accelerations (h = 1: plain accelerations in Gm/day^2) of bodies 0..n.
Accelerations Forces(FitDynamics& d, int32_t n, int32_t stageFlag = 1) {
  Accelerations a(d.BodyBound + 1);
  for (int32_t i = 0; i <= n; ++i) d.GravityFactor[i] = d.GravConstant * d.BodyMass[i];
  ComputeForces(d, n, 1, 1, d.PosX.data(), d.PosY.data(), d.PosZ.data(), a.x.data(), a.y.data(),
                a.z.data(), d.GravityFactor.data(), d.VelX.data(), d.VelY.data(), d.VelZ.data(),
                stageFlag, 0, 1);
  return a;
}

void Place(FitDynamics& d, int32_t i, Ext mass, Ext x, Ext y, Ext z, Ext vx = 0, Ext vy = 0, Ext vz = 0) {
  d.BodyMass[i] = mass;
  d.PosX[i] = x, d.PosY[i] = y, d.PosZ[i] = z;
  d.VelX[i] = vx, d.VelY[i] = vy, d.VelZ[i] = vz;
}

// The whole model of set 1 with 16 perturbers: Sun, planets, Moon (at 13,
// geocentric), minor planets 14..20, an added body and a massless fitted body
// close to the Earth with every term of its own on.
std::unique_ptr<FitDynamics> FullModel(int32_t minorPlanetSet) {
  auto d = std::make_unique<FitDynamics>();
  ReadIntegratorTables(*d);
  SetModelConstants(*d, minorPlanetSet, 0);
  d->MinorPlanetSet = minorPlanetSet;
  d->EarthIndex = 3;
  d->MoonIndex = 13;
  d->MoonRatio = d->ModelConstants[5] / 0.040700012L;
  SetupFrameForEpoch(*d, 1234, 1, 0);
  const Ext mu = d->GravConstant * 1989100;
  Place(*d, 0, 1989100, 0.3L, -0.2L, 0.1L);
  for (int32_t i = 1; i <= 20; ++i) {
    Ext p[3], v[3];
    KeplerOrbit(mu, 60 + 90 * i, 0.05L + 0.01L * i, 0.02L * i, 0.7L * i, p, v);
    Place(*d, i, i <= 9 ? 0.3L * i * i : 0.0009L, p[0], p[1], p[2], v[0], v[1], v[2]);
    d->SolarAttractionCorrection[i] = -1e-8L / i;
    d->RelativityFactor[i] = 6 * mu / (d->LightSpeed * d->LightSpeed);
  }
  Place(*d, 13, 0.0735L, 0.3L, 0.2L, -0.05L, 0.01L, -0.05L, 0.02L);  // the Moon, geocentric
  d->NAddedBodies = 1;
  const int32_t n = 21;
  Place(*d, n, 0, d->PosX[3] + 2, d->PosY[3] - 1.5L, d->PosZ[3] + 0.5L, 1, 2, 3);
  d->RelativityFactor[n] = d->RelativityFactor[1];
  d->SatParamDefaults = {0, -3.3031434e-07L, -1.64307e-12L, 1.67146e-15L, 0};
  d->StartingWritten = -1;
  d->EarthJ2Active = -1;
  d->NonGravA1 = 1e-9L, d->NonGravA2 = -2e-10L, d->NonGravA3 = 3e-11L;
  d->GMSun = mu;
  return d;
}

// Sum of m a over all bodies (the Moon's acceleration made absolute) against
// the sum of |m a|.
TEST(FitForceModel, MutualTermsConserveMomentum) {
  for (int32_t set : {0, 1}) {
    auto d = FullModel(set);
    const int32_t n = 21;
    const Accelerations a = Forces(*d, n);
    Ext sx = 0, sy = 0, sz = 0, scale = 0;
    for (int32_t i = 0; i <= n; ++i) {
      Ext ax = a.x[i], ay = a.y[i], az = a.z[i];
      if (i == d->MoonIndex) ax += a.x[3], ay += a.y[3], az += a.z[3];
      sx += d->BodyMass[i] * ax;
      sy += d->BodyMass[i] * ay;
      sz += d->BodyMass[i] * az;
      scale += d->BodyMass[i] * (std::fabs(ax) + std::fabs(ay) + std::fabs(az));
    }
    EXPECT_LT(std::fabs(sx) / scale, 1e-17L) << "set " << set;
    EXPECT_LT(std::fabs(sy) / scale, 1e-17L) << "set " << set;
    EXPECT_LT(std::fabs(sz) / scale, 1e-17L) << "set " << set;
    EXPECT_EQ(d->PosX[13], 0.3L);  // positions come back as given
  }
}

// Minus the gradient of a potential, by central differences in 80 bits.
void Gradient(const std::function<Ext(Ext, Ext, Ext)>& phi, Ext x, Ext y, Ext z, Ext g[3]) {
  const Ext h = 1e-5L * std::sqrt(x * x + y * y + z * z);
  g[0] = -(phi(x + h, y, z) - phi(x - h, y, z)) / (2 * h);
  g[1] = -(phi(x, y + h, z) - phi(x, y - h, z)) / (2 * h);
  g[2] = -(phi(x, y, z + h) - phi(x, y, z - h)) / (2 * h);
}

// The figure part of a zonal potential: GM/r sum J_n (R/r)^n P_n(u/r), with
// JR[n] = J_n R^n and u the coordinate along the pole p (the point-mass part
// -GM/r is compared in closed form).
Ext FigurePotential(Ext GM, const Ext JR[5], const Ext p[3], Ext x, Ext y, Ext z) {
  const Ext r = std::sqrt(x * x + y * y + z * z);
  const Ext s = (x * p[0] + y * p[1] + z * p[2]) / r;
  const Ext P[5] = {1, s, (3 * s * s - 1) / 2, (5 * s * s * s - 3 * s) / 2,
                    (35 * s * s * s * s - 30 * s * s + 3) / 8};
  Ext sum = 0;
  for (int k = 2; k <= 4; ++k) sum += JR[k] * std::pow(1 / r, k) * P[k];
  return GM / r * sum;
}

TEST(FitForceModel, FigureTermsAreGradientsOfTheirPotentials) {
  const Ext zAxis[3] = {0, 0, 1};
  const Ext J2c = -3.3031434e-07L, J3c = -1.64307e-12L, J4c = 1.67146e-15L;
  struct Place3 {
    Ext x, y, z;
  } places[] = {{0.004L, 0.003L, 0.0035L}, {0.02L, -0.011L, -0.007L}, {-0.015L, 0.022L, 0.009L}};
  const char* names[] = {"Sun's J2", "Earth's J2 in the Sun-Earth pair", "Earth's J2 on the fitted body",
                         "Earth's J2-J4 on a satellite"};
  for (int term = 0; term < 4; ++term) {
    for (const Place3& q : places) {
      SCOPED_TRACE(::testing::Message() << names[term] << " at " << static_cast<double>(q.x));
      auto d = std::make_unique<FitDynamics>();
      MakePointMass(*d);
      d->SatParamDefaults = {0, J2c, J3c, J4c, 0};
      Ext GM = 0, JR[5] = {0, 0, 0, 0, 0};
      const Ext* pole = zAxis;
      Ext scale = 1;  // distances of the case
      int32_t body = 1, centre = 0;
      if (term == 0) {  // a massless body about an oblate Sun
        scale = 200;
        const Ext u = std::sqrt(0.12232L * 0.12232L + 0.42317L * 0.42317L + 0.89775L * 0.89775L);
        d->SunPole = {0.12232L / u, -0.42317L / u, 0.89775L / u};
        pole = d->SunPole.data();
        d->SolarJ2Term = 1.5334e-07L;
        d->SolarJ2Term2 = 2 * d->SolarJ2Term;
        Place(*d, 0, 1989100, 0, 0, 0);
        Place(*d, 1, 0, scale * q.x, scale * q.y, scale * q.z);
        GM = d->GravConstant * 1989100;
        JR[2] = d->SolarJ2Term / 1.5L;
      } else if (term == 1) {  // the Earth's figure attracted by a Sun (massless Earth)
        d->EarthIndex = 1;
        d->ModelConstants[3] = J2c;
        Place(*d, 0, 1989100, 0, 0, 0);
        Place(*d, 1, 0, q.x, q.y, q.z);
        GM = d->GravConstant * 1989100;
        JR[2] = -J2c / 7.5L;
      } else {  // a massless body near the Earth; the Sun without mass
        d->EarthIndex = 1;
        centre = 1;
        body = 2;
        Place(*d, 0, 0, 0, 0, 0);
        Place(*d, 1, 5.97L, 150, 20, 3);
        GM = d->GravConstant * 5.97L;
        JR[2] = -J2c / 7.5L;
        if (term == 2) {
          d->StartingWritten = -1;
          d->EarthJ2Active = -1;
          d->RelativisticPerturb = 0;
          Place(*d, 2, 0, 150 + q.x, 20 + q.y, 3 + q.z);
        } else {
          d->EarthSatellite = -1;
          d->MoonIndex = 0;
          Place(*d, 2, 0, q.x, q.y, q.z);  // held relative to the Earth
          JR[3] = J3c / 2.5L;
          JR[4] = -1.6L * J4c;
        }
      }
      const Accelerations a = Forces(*d, body);
      const Ext rx = scale * q.x, ry = scale * q.y, rz = scale * q.z;
      const Ext r3 = std::pow(rx * rx + ry * ry + rz * rz, 1.5L);
      Ext ax = a.x[body] + GM * rx / r3, ay = a.y[body] + GM * ry / r3, az = a.z[body] + GM * rz / r3;
      if (term == 2) ax -= a.x[centre], ay -= a.y[centre], az -= a.z[centre];
      Ext g[3];
      Gradient([&](Ext x, Ext y, Ext z) { return FigurePotential(GM, JR, pole, x, y, z); }, rx, ry, rz, g);
      const Ext figure = std::hypot(std::hypot(g[0], g[1]), g[2]);
      const Ext error = std::hypot(std::hypot(g[0] - ax, g[1] - ay), g[2] - az);
      EXPECT_GT(figure, 0);
      EXPECT_LT(error, 1e-8L * figure);
    }
  }
}

// The fitted body is the last body: its non-gravitational acceleration
// reaches it in a set whose counts differ from the planetary set's usual
// ones (here 21 bodies in set 1), and no other body; during a preparation
// jump (no fitted body yet) nobody gets it.
TEST(FitForceModel, OwnTermsGoToTheFittedBody) {
  auto d = FullModel(1);
  const int32_t n = 21;
  d->EarthJ2Active = 0;
  const Accelerations with = Forces(*d, n);
  const Ext a1 = d->NonGravA1;
  d->NonGravA1 = d->NonGravA2 = d->NonGravA3 = 0;
  const Accelerations without = Forces(*d, n);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(with.x[i], without.x[i]) << i;
  const Ext dx = d->PosX[n] - d->PosX[0], dy = d->PosY[n] - d->PosY[0], dz = d->PosZ[n] - d->PosZ[0];
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  EXPECT_NE(with.x[n], without.x[n]);
  // The radial part alone: A1 (AU/day^2) times the law at r.
  d->NonGravA1 = a1;
  const Accelerations radial = Forces(*d, n);
  const Ext x = r / (d->AuInGm * d->NonGravLawR0);
  const Ext g = std::pow(x, -d->NonGravLawM) * std::pow(1 + d->NonGravLawB * std::pow(x, d->NonGravLawN), -d->NonGravLawK) *
                d->AuInGm * d->NonGravAlpha;
  EXPECT_NEAR(static_cast<double>((radial.x[n] - without.x[n]) / (g * a1 * dx / r)), 1, 1e-12);

  d->StartingWritten = 0;
  const Accelerations jump = Forces(*d, n);
  d->NonGravA1 = 0;
  const Accelerations jumpWithout = Forces(*d, n);
  for (int32_t i = 0; i <= n; ++i) EXPECT_EQ(jump.x[i], jumpWithout.x[i]) << i;
}

// With RelativisticPerturb off the fitted body feels neither its correction
// of the Sun's attraction nor the relativistic term; the others feel both.
TEST(FitForceModel, RelativityOffLeavesOnlyTheFittedBodyPlain) {
  auto d = FullModel(0);
  const int32_t n = 21;
  d->SolarAttractionCorrection[n] = 3e-8L;
  d->EarthJ2Active = 0;
  d->NonGravA1 = d->NonGravA2 = d->NonGravA3 = 0;
  const Accelerations on = Forces(*d, n);
  d->RelativisticPerturb = 0;
  const Accelerations off = Forces(*d, n);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(on.x[i], off.x[i]) << i;
  const Ext dx = d->PosX[n] - d->PosX[0], dy = d->PosY[n] - d->PosY[0], dz = d->PosZ[n] - d->PosZ[0];
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  const Ext expected = -d->GravityFactor[0] / (r * r * r) * (3e-8L + d->RelativityFactor[n] / r) * dx;
  EXPECT_NEAR(static_cast<double>((on.x[n] - off.x[n]) / expected), 1, 1e-12);
}

// Air drag on a satellite: none without a coefficient; per axis v |v|
// against the motion; below the surface the height counts as 0.
TEST(FitForceModel, SatelliteDrag) {
  auto d = std::make_unique<FitDynamics>();
  MakePointMass(*d);
  d->EarthSatellite = -1;
  d->EarthIndex = 1;
  d->MoonIndex = 0;
  d->SatParamDefaults = {0, 0, 0, 0, 0};
  Place(*d, 0, 0, 0, 0, 0);
  Place(*d, 1, 5.97L, 150, 0, 0);
  struct Case {
    Ext r, vx, vy;
  } cases[] = {{0.0066L, 0.5L, -0.25L}, {0.005L, -0.3L, 0.1L}};
  for (const Case& c : cases) {
    Place(*d, 2, 0, c.r, 0, 0, c.vx, c.vy, 0);
    d->NonGravA1 = 0;
    const Accelerations free = Forces(*d, 2);
    d->NonGravA1 = 2e-3L;
    const Accelerations drag = Forces(*d, 2);
    const Ext H = std::max<Ext>(0, c.r - d->EarthRadius);
    const Ext D = 2e-3L * std::exp(-H / (static_cast<Ext>(0.16f) * H + 8e-6L));
    EXPECT_NEAR(static_cast<double>((drag.x[2] - free.x[2]) / (-c.vx * std::fabs(c.vx) * D)), 1, 1e-12);
    EXPECT_NEAR(static_cast<double>((drag.y[2] - free.y[2]) / (-c.vy * std::fabs(c.vy) * D)), 1, 1e-12);
    EXPECT_EQ(drag.z[2], free.z[2]);
  }
}

}  // namespace
