// Long runs against conservation laws and the relativistic perihelion
// advance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/integrals.h"
#include "integrator_fixture.h"

namespace {

constexpr Ext kPi = 3.14159265358979323846264338327950288L;
constexpr Ext kAu = 149.597870691L;
constexpr Ext kSunGM = 0.0002959122082855911L * kAu * kAu * kAu;  // Gm^3/day^2

// Mercury around the Sun for a century with the relativistic term: its
// perihelion advances 42.98" (the rate of a linear fit to the direction of
// the eccentricity vector, sampled every step, so that the periodic terms
// average out).
TEST(ConservationTest, MercuryPerihelionAdvance) {
  IntegratorFixture f;
  BodyTable& b = f.bodies;
  b.LastMajorBody = b.LastPerturber = 1;
  f.options.PointMassOnly = 0;
  f.options.Relativity = -1;
  f.model.SunOblateness = 0;
  const Ext mSun = kSunGM / f.model.GravConstant;
  f.model.SunRelativityTerm = static_cast<double>(
      6 * kSunGM / (static_cast<Ext>(f.model.LightSpeed) * f.model.LightSpeed));
  const Ext mu = kSunGM * (1 + 1.0L / 6023600);
  Ext s[4];
  KeplerState(mu, 0.387098L * kAu, 0.205630L, 0, s);
  f.SetBody(0, mSun, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, mSun / 6023600, s[0], s[1], 0, s[2], s[3], 0);
  const Ext step = 0.5L;
  f.Prepare(1, step);
  const int steps = static_cast<int>(36525 / step);
  // Least-squares slope of the perihelion longitude over time.
  long double st = 0, sw = 0, stt = 0, stw = 0;
  long double previous = 0, turns = 0;
  for (int k = 0; k <= steps; ++k) {
    if (k > 0) f.Step(1, 6);
    const Ext x = b.PosX[1] - b.PosX[0], y = b.PosY[1] - b.PosY[0];
    const Ext vx = (b.VelX[1] - b.VelX[0]) / step, vy = (b.VelY[1] - b.VelY[0]) / step;
    const Ext r = std::hypot(x, y), h = x * vy - y * vx;
    const Ext ex = vy * h / mu - x / r, ey = -vx * h / mu - y / r;
    long double w = std::atan2(ey, ex) + turns;
    if (k > 0 && w - previous > kPi) turns -= 2 * kPi, w -= 2 * kPi;
    previous = w;
    const long double t = k * step / 36525;
    st += t;
    sw += w;
    stt += t * t;
    stw += t * w;
  }
  const long double n = steps + 1;
  const long double slope = (n * stw - st * sw) / (n * stt - st * st);
  const double arcsec = static_cast<double>(slope * 648000 / kPi);
  RecordProperty("perihelion_arcsec_per_century", std::to_string(arcsec));
  EXPECT_NEAR(arcsec, 42.98, 0.1);
}

// Energy of a conservative set (Sun and five planets, the full model without
// the Moon: relativity, the Sun's oblateness, the Earth's fixed term) drifts
// by less than 1e-13 over 1000 years.
TEST(ConservationTest, EnergyDriftOverAThousandYears) {
  IntegratorFixture f;
  BodyTable& b = f.bodies;
  b.LastMajorBody = b.LastPerturber = 5;
  b.EarthIndex = 2;
  f.options.PointMassOnly = 0;
  f.options.Relativity = -1;
  f.options.ExtendedPrecision = -1;
  f.model.SunOblateness = 1.453e-07L;
  f.frame.SunPole = {0.1223L / 0.99992L, -0.4239L / 0.99992L, 0.8974L / 0.99992L};
  const Ext mSun = kSunGM / f.model.GravConstant;
  f.model.SunRelativityTerm = static_cast<double>(
      6 * kSunGM / (static_cast<Ext>(f.model.LightSpeed) * f.model.LightSpeed));
  f.SetBody(0, mSun, 0, 0, 0, 0, 0, 0);
  const struct {
    Ext a, e, m, ratio, incl;
  } planets[] = {{0.723L, 0.007L, 1.0L, 408523.7L, 0.059L},
                 {1.0L, 0.0167L, 2.0L, 328900.6L, 0.0L},
                 {1.524L, 0.093L, 3.0L, 3098708.0L, 0.032L},
                 {5.203L, 0.048L, 4.0L, 1047.35L, 0.023L},
                 {9.537L, 0.054L, 5.0L, 3497.9L, 0.043L}};
  for (int i = 0; i < 5; ++i) {
    Ext s[4];
    KeplerState(kSunGM, planets[i].a * kAu, planets[i].e, planets[i].m, s);
    const Ext c = std::cos(planets[i].incl), sn = std::sin(planets[i].incl);
    f.SetBody(i + 1, mSun / planets[i].ratio, s[0], s[1] * c, s[1] * sn, s[2], s[3] * c,
              s[3] * sn);
  }
  const Ext step = 4;
  f.Prepare(5, step);
  const double e0 = TotalEnergy(f.ctx, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                                b.VelX.data(), b.VelY.data(), b.VelZ.data());
  double worst = 0;
  const int steps = static_cast<int>(365250 / step);
  for (int k = 1; k <= steps; ++k) {
    f.Step(5, 6);
    if (k % 1000 == 0 || k == steps) {
      const double e = TotalEnergy(f.ctx, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                                   b.VelX.data(), b.VelY.data(), b.VelZ.data());
      worst = std::max(worst, std::fabs((e - e0) / e0));
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3e", worst);
  RecordProperty("relative_energy_drift", text);
  EXPECT_LT(worst, 1e-13);
}

}  // namespace
