#include "engine/force_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/integrals.h"
#include "integrator_fixture.h"

namespace {

// A set of Sun, three planets (the Earth at index 3), the Moon at 4 and two
// minor bodies, with the full model switched on.
void FullModelSet(IntegratorFixture& f, bool withMoon) {
  BodyTable& b = f.bodies;
  b.LastMajorBody = withMoon ? 4 : 3;
  b.LastPerturber = b.LastMajorBody;
  b.EarthIndex = 3;
  b.MoonIndex = withMoon ? 4 : f.bodies.Capacity;
  f.options.PointMassOnly = 0;
  f.options.Relativity = -1;
  f.options.ExtendedPrecision = -1;
  f.model.SunRelativityTerm = 6 * 2e6 * 4.980621312e-4 / (25902.06837 * 25902.06837);
  f.model.SunOblateness = 1.453e-07L;
  const Ext pole[3] = {0.1223L, -0.4239L, 0.8974L};
  const Ext len = std::sqrt(pole[0] * pole[0] + pole[1] * pole[1] + pole[2] * pole[2]);
  for (int i = 0; i < 3; ++i) f.frame.SunPole[i] = pole[i] / len;
  f.model.ModelConstants[0] = -5.336e-08L;
  f.model.ModelConstants[1] = 6.50444e-08L;
  f.model.ModelConstants[2] = -3.3031765e-07L;
  f.model.ModelConstants[3] = -6.4210467e-09L;
  f.model.ModelConstants[4] = 5.136216e-15L;
  f.model.ModelConstants[5] = 2.213153e-05L;
  f.model.MoonTidalTerm = f.model.ModelConstants[4];
  f.model.ModelRatio = f.model.ModelConstants[4] / 0.040700012L;
  f.frame.SinObliq = 0.3977771559L;
  f.frame.CosObliq = 0.9174820621L;
  f.SetBody(0, 2e6, 0.5L, -0.3L, 0.1L, 0.001L, 0.0002L, -0.0001L);
  f.SetBody(1, 0.33L, 57, 10, -4, -0.5L, 4, 0.3L);
  f.SetBody(2, 4.87L, -20, 105, 3, -3, -0.6L, 0.1L);
  f.SetBody(3, 5.97L, 140, -50, 20, 0.9L, 2.4L, 1.0L);
  if (withMoon) f.SetBody(4, 0.0735L, 0.3L, 0.2L, -0.1L, -0.06L, 0.07L, 0.02L);
  const int32_t first = b.LastMajorBody + 1;
  f.SetBody(first, 0.01L, 300, 200, -40, -1, 1.2L, 0.1L);
  f.SetBody(first + 1, 0.002L, -410, 10, 90, 0.1L, -1.1L, 0.2L);
  for (int i = 1; i <= first + 1; ++i) b.AttractionTerm[i] = b.AttractionTermGiven[i] = 1e-9 * i;
}

// The Sun alone feels nothing.
TEST(ForceModelTest, SunAloneHasNoAcceleration) {
  IntegratorFixture f;
  FullModelSet(f, true);
  f.Prepare(0, 1);
  Ext ax[20], ay[20], az[20];
  f.Forces(0, ax, ay, az);
  EXPECT_EQ(ax[0], 0);
  EXPECT_EQ(ay[0], 0);
  EXPECT_EQ(az[0], 0);
}

// The accelerations of the major bodies are the negative gradient of the
// potential in TotalEnergy (no Moon: the Earth carries the fixed term).
TEST(ForceModelTest, AccelerationsAreTheGradientOfTheEnergy) {
  IntegratorFixture f;
  FullModelSet(f, false);
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 3;
  // Small terms enlarged so that each shows well above the tolerance.
  f.model.SunOblateness = 40;
  f.model.SunRelativityTerm = 0.4;
  f.model.ModelFixedTerm = 300;
  for (int i = 1; i <= 3; ++i) f.bodies.AttractionTerm[i] = f.bodies.AttractionTermGiven[i] = 1e-3 * i;
  const int32_t n = 3;
  f.Prepare(n, 1);
  Ext ax[20], ay[20], az[20];
  f.Forces(n, ax, ay, az);
  Ext* pos[3] = {f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data()};
  const Ext* acc[3] = {ax, ay, az};
  for (int32_t i = 0; i <= n; ++i)
    for (int a = 0; a < 3; ++a) {
      const Ext h = 1e-4L, x0 = pos[a][i];
      pos[a][i] = x0 + h;
      const Ext up = TotalEnergy(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(),
                                 f.bodies.PosZ.data(), f.bodies.VelX.data(), f.bodies.VelY.data(),
                                 f.bodies.VelZ.data());
      pos[a][i] = x0 - h;
      const Ext down = TotalEnergy(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(),
                                   f.bodies.PosZ.data(), f.bodies.VelX.data(),
                                   f.bodies.VelY.data(), f.bodies.VelZ.data());
      pos[a][i] = x0;
      // Step = 1: the force model gives the acceleration itself.
      const Ext grad = -(up - down) / (2 * h) / f.bodies.BodyMass[i];
      EXPECT_NEAR(static_cast<double>(acc[a][i]), static_cast<double>(grad),
                  1e-8 * std::fabs(static_cast<double>(grad)))
          << "body " << i << " axis " << a;
    }
}

// Where only mutual forces act (perturbing minor bodies, no
// non-gravitational force) the mass-weighted accelerations sum to zero, the
// Moon's taken barycentric, in both precisions.
TEST(ForceModelTest, MutualForcesSumToZero) {
  for (int32_t extended : {-1, 0}) {
    IntegratorFixture f;
    FullModelSet(f, true);
    f.options.ExtendedPrecision = extended;
    f.options.MinorBodyPerturb = -1;
    const int32_t n = 6;
    f.Prepare(n, 1);
    Ext ax[20], ay[20], az[20];
    f.Forces(n, ax, ay, az);
    ax[4] += ax[3];
    ay[4] += ay[3];
    az[4] += az[3];
    Ext sum[3] = {0, 0, 0}, scale = 0;
    for (int32_t i = 0; i <= n; ++i) {
      const Ext m = f.bodies.BodyMass[i];
      sum[0] += m * ax[i];
      sum[1] += m * ay[i];
      sum[2] += m * az[i];
      scale += m * (std::fabs(ax[i]) + std::fabs(ay[i]) + std::fabs(az[i]));
    }
    const Ext tol = extended ? 1e-17L : 1e-14L;
    for (int a = 0; a < 3; ++a) EXPECT_LT(std::fabs(sum[a]) / scale, tol) << extended;
  }
}

// The positions come back in their stored form: the Moon exactly, the
// geocentric minor bodies rounded to 64-bit.
TEST(ForceModelTest, PositionsComeBackInTheirStoredForm) {
  IntegratorFixture f;
  FullModelSet(f, true);
  f.options.MinorBodiesGeocentric = -1;
  f.bodies.PosX[5] = 0.01L + 1e-19L;
  const Ext moonX = f.bodies.PosX[4] = 0.3L + 1e-19L;
  f.Prepare(6, 1);
  Ext ax[20], ay[20], az[20];
  f.Forces(6, ax, ay, az);
  EXPECT_EQ(f.bodies.PosX[4], moonX);
  EXPECT_EQ(f.bodies.PosX[5], static_cast<Ext>(static_cast<double>(0.01L + 1e-19L)));
}

// Switching a planet off for the minor bodies removes exactly its
// interactions with them; flags from index 32 on have no effect.
TEST(ForceModelTest, PerturberOffRemovesOnlyTheMinorBodyPairs) {
  auto run = [](int32_t off, Ext out[14]) {
    IntegratorFixture f(40);
    FullModelSet(f, true);
    f.options.MinorBodyPerturb = -1;
    if (off) f.bodies.PerturberOff[off] = -1;
    f.Prepare(6, 1);
    Ext ax[50], ay[50], az[50];
    f.Forces(6, ax, ay, az);
    for (int i = 0; i <= 6; ++i) {
      out[2 * i] = ax[i];
      out[2 * i + 1] = ay[i];
    }
  };
  Ext base[14], off[14];
  run(0, base);
  run(2, off);
  // Minor body 5 loses Venus: the change equals Venus's pull on it.
  IntegratorFixture f;
  FullModelSet(f, true);
  f.Prepare(6, 1);
  const Ext dx = f.bodies.PosX[2] - f.bodies.PosX[5], dy = f.bodies.PosY[2] - f.bodies.PosY[5],
            dz = f.bodies.PosZ[2] - f.bodies.PosZ[5];
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  EXPECT_NEAR(static_cast<double>(base[10] - off[10]),
              static_cast<double>(f.bodies.GravityFactor[2] * dx / (r * r * r)), 1e-16);
  EXPECT_NE(base[4], off[4]);   // Venus no longer feels the minor bodies
  EXPECT_EQ(base[6], off[6]);   // the Earth is untouched
  EXPECT_EQ(base[2], off[2]);   // and Mercury
}

// With point masses, the Sun's mass loss and the relativistic and
// attraction terms have no effect.
TEST(ForceModelTest, PointMassesIgnoreTheSunTerms) {
  auto run = [](bool extras, Ext out[3]) {
    IntegratorFixture f;
    FullModelSet(f, true);
    f.options.PointMassOnly = -1;
    if (extras) f.run.MassLossFactor = -2.5e-16 * 5000;
    else {
      f.model.SunRelativityTerm = 0;
      for (auto& a : f.bodies.AttractionTerm) a = 0;
    }
    f.Prepare(6, 1);
    Ext ax[20], ay[20], az[20];
    f.Forces(6, ax, ay, az);
    out[0] = ax[1];
    out[1] = ay[5];
    out[2] = az[3];
  };
  Ext a[3], b[3];
  run(true, a);
  run(false, b);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
}

// A minor body gets the relativistic and attraction terms only with
// Relativity on; a planet gets them whenever the full model is on.
TEST(ForceModelTest, RelativityForMinorBodiesFollowsTheSwitch) {
  auto run = [](int32_t relativity, Ext out[2]) {
    IntegratorFixture f;
    FullModelSet(f, true);
    f.options.Relativity = relativity;
    f.Prepare(6, 1);
    Ext ax[20], ay[20], az[20];
    f.Forces(6, ax, ay, az);
    out[0] = ax[1];  // planet
    out[1] = ax[5];  // minor body
  };
  Ext on[2], off[2];
  run(-1, on);
  run(0, off);
  EXPECT_EQ(on[0], off[0]);
  EXPECT_NE(on[1], off[1]);
}

// Without the Moon the Earth's Sun term carries the fixed term; with the
// Moon, its z component differs from x and y through the oblateness.
TEST(ForceModelTest, EarthTermWithAndWithoutTheMoon) {
  IntegratorFixture f;
  FullModelSet(f, false);
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 3;
  f.Prepare(3, 1);
  Ext ax[20], ay[20], az[20];
  f.Forces(3, ax, ay, az);
  const Ext fixedBefore = ax[3];
  f.model.ModelFixedTerm = 0;
  f.Forces(3, ax, ay, az);
  const Ext dx = f.bodies.PosX[3] - f.bodies.PosX[0], dy = f.bodies.PosY[3] - f.bodies.PosY[0],
            dz = f.bodies.PosZ[3] - f.bodies.PosZ[0];
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  EXPECT_NEAR(static_cast<double>(fixedBefore - ax[3]),
              static_cast<double>(-f.bodies.GravityFactor[0] * 0.001135751L / std::pow(r, 5) * dx),
              1e-20);
}

}  // namespace

namespace {

// A model with perturbing asteroids (LastPerturber 26): they and the major
// bodies attract one another, they pull the other minor bodies without
// reaction, and they do not pull each other.
TEST(ForceModelTest, PerturbingAsteroids) {
  auto run = [](int32_t lastPerturber, std::vector<Ext>& ax, std::vector<Ext>& ay,
                std::vector<Ext>& az, std::unique_ptr<IntegratorFixture>& out) {
    out = std::make_unique<IntegratorFixture>(32);
    IntegratorFixture& f = *out;
    BodyTable& b = f.bodies;
    b.LastMajorBody = 4;
    b.LastPerturber = lastPerturber;
    f.options.ExtendedPrecision = -1;
    f.SetBody(0, 2e6, 0, 0, 0, 0, 0, 0);
    for (int i = 1; i <= 28; ++i) {
      const Ext a = 50 + 17 * i, ph = 0.9L * i;
      f.SetBody(i, i <= 26 ? 0.01L * i : 0, a * std::cos(ph), a * std::sin(ph), 0.1L * i, 0, 0, 0);
    }
    f.Prepare(28, 1);
    ax.assign(40, 0);
    ay.assign(40, 0);
    az.assign(40, 0);
    f.Forces(28, ax.data(), ay.data(), az.data());
  };
  std::vector<Ext> ax, ay, az, bx, by, bz;
  std::unique_ptr<IntegratorFixture> f26, f25;
  run(26, ax, ay, az, f26);
  run(25, bx, by, bz, f25);
  Ext sum = 0, scale = 0;
  for (int i = 0; i <= 28; ++i) {
    sum += f26->bodies.BodyMass[i] * ax[i];
    scale += f26->bodies.BodyMass[i] * std::fabs(ax[i]);
  }
  EXPECT_LT(std::fabs(sum / scale), 1e-17L);
  // Body 27's pull from the asteroids 5..26 exists only with LastPerturber 26.
  Ext pull = 0;
  const BodyTable& b = f26->bodies;
  for (int i = 5; i <= 26; ++i) {
    const Ext dx = b.PosX[i] - b.PosX[27], dy = b.PosY[i] - b.PosY[27], dz = b.PosZ[i] - b.PosZ[27];
    const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
    pull += b.GravityFactor[i] * dx / (r * r * r);
  }
  EXPECT_NEAR(static_cast<double>(ax[27] - bx[27]), static_cast<double>(pull), 1e-20);
  // Asteroid 10 feels no other asteroid: its pull is the Sun's and the majors'.
  Ext own = -b.GravityFactor[0] * (b.PosX[10] - b.PosX[0]) /
            std::pow(std::sqrt((b.PosX[10] - b.PosX[0]) * (b.PosX[10] - b.PosX[0]) +
                               (b.PosY[10] - b.PosY[0]) * (b.PosY[10] - b.PosY[0]) +
                               (b.PosZ[10] - b.PosZ[0]) * (b.PosZ[10] - b.PosZ[0])), 3);
  for (int i = 1; i <= 4; ++i) {
    const Ext dx = b.PosX[i] - b.PosX[10], dy = b.PosY[i] - b.PosY[10], dz = b.PosZ[i] - b.PosZ[10];
    const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
    own += b.GravityFactor[i] * dx / (r * r * r);
  }
  EXPECT_NEAR(static_cast<double>(ax[10]), static_cast<double>(own), 1e-18);
}

}  // namespace

// Two bodies at one place (a body set that holds one body twice) pull on
// each other in no direction: the pair adds nothing, and every acceleration
// and the state after a step stay finite, in both precisions, whether the
// pair is two active bodies, an active and a passive one, or a body and the
// Sun. Two massless copies of one body move as one.
TEST(ForceModelTest, BodiesAtOnePlaceGiveFiniteForces) {
  struct Case {
    const char* name;
    int32_t twin, of;  // body `twin` is put at body `of`'s state
    Ext mass;          // the twin's mass
    int32_t lastMajor;
  };
  const Case cases[] = {
      {"a massless major body and its passive twin", 6, 5, 0, 5},
      {"a planet twice", 5, 2, 4.87L, 5},
      {"a passive body at a planet", 6, 2, 0, 4},
      {"a major body at the Sun", 5, 0, 1, 5},
  };
  for (const Case& c : cases) {
    for (int32_t extended : {0, -1}) {
      SCOPED_TRACE(std::string(c.name) + (extended ? ", 80-bit" : ", 64-bit"));
      IntegratorFixture f;
      FullModelSet(f, true);
      BodyTable& b = f.bodies;
      f.options.ExtendedPrecision = extended;
      b.LastMajorBody = b.LastPerturber = c.lastMajor;
      if (c.of == 5) b.BodyMass[5] = 0;
      f.SetBody(c.twin, c.mass, b.PosX[c.of], b.PosY[c.of], b.PosZ[c.of], b.VelX[c.of],
                b.VelY[c.of], b.VelZ[c.of]);
      b.AttractionTerm[c.twin] = b.AttractionTerm[c.of];
      const int32_t n = 6;
      f.Prepare(n, 1);
      Ext ax[20], ay[20], az[20];
      f.Forces(n, ax, ay, az);
      for (int32_t i = 0; i <= n; ++i)
        EXPECT_TRUE(std::isfinite(ax[i]) && std::isfinite(ay[i]) && std::isfinite(az[i])) << i;
      f.Step(n, 6);
      for (int32_t i = 0; i <= n; ++i)
        EXPECT_TRUE(std::isfinite(b.PosX[i]) && std::isfinite(b.PosY[i]) &&
                    std::isfinite(b.PosZ[i]) && std::isfinite(b.VelX[i]))
            << i;
      if (c.mass == 0 && c.of == 5) {
        EXPECT_EQ(b.PosX[5], b.PosX[6]);
        EXPECT_EQ(b.VelZ[5], b.VelZ[6]);
      }
    }
  }
}
