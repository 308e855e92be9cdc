// Station positions against ERFA: the mean sidereal angle (eraGmst82) and
// geodetic sites (eraGd2gce on the suite's ellipsoid) turned by it; the parallax-
// constant and space-borne forms; the rotation velocity and acceleration.
#include "orbitfit/site_position.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orbitfit/fit_frame.h"

namespace {

struct Site {
  double lat, lon, height;  // degrees, degrees east, metres
};
const Site kSites[] = {{45.5, 12.25, 30}, {-33.9, -70.7, 2400}, {89.9, 100, 0}, {0.001, -179.9, 5000}};
const double kTimes[] = {-36525.25, -1000.7, 0, 9131.3, 36525.9};  // UT, days from J2000.0

// The polynomial in days with its 14-digit rate parts from ERFA's form of
// the same IAU 1982 expression by 9e-11 rad at J2000 and 2.5e-9 rad (1.6 cm
// on the ground) a century away.
TEST(SitePosition, SiderealAngleMeetsEraGmst82) {
  for (double t : kTimes) {
    const double mine = std::remainder(static_cast<double>(SiderealTimePolynomial(t, 0)), ERFA_D2PI);
    const double erfa = std::remainder(eraGmst82(ERFA_DJ00, t), ERFA_D2PI);
    EXPECT_NEAR(std::remainder(mine - erfa, ERFA_D2PI), 0, 1.5e-10 + 8e-14 * std::fabs(t)) << t;
  }
}

TEST(SitePosition, GeodeticSitesMeetEraGd2gce) {
  auto d = std::make_unique<FitDynamics>();
  const double a = 6378137, f = 1 - std::sqrt(1 - 0.006694378);
  for (const Site& s : kSites) {
    double itrs[3];
    ASSERT_EQ(eraGd2gce(a, f, s.lon * ERFA_DD2R, s.lat * ERFA_DD2R, s.height, itrs), 0);
    for (double t : kTimes) {
      const Ext theta = SiderealTimePolynomial(t, 0);
      const double ex = static_cast<double>(std::cos(theta) * itrs[0] - std::sin(theta) * itrs[1]);
      const double ey = static_cast<double>(std::sin(theta) * itrs[0] + std::cos(theta) * itrs[1]);
      Ext x, y, z, vx, vy, vz, ax, ay, az;
      SitePosition(*d, t, 1, 0, 0, s.lat * d->RadPerDeg, s.lon * d->RadPerDeg, s.height * 1e-9L, x, y, z,
                   vx, vy, vz, ax, ay, az);
      EXPECT_NEAR(static_cast<double>(x) * 1e9, ex, 1e-6) << s.lat << " " << t;
      EXPECT_NEAR(static_cast<double>(y) * 1e9, ey, 1e-6) << s.lat << " " << t;
      EXPECT_NEAR(static_cast<double>(z) * 1e9, itrs[2], 1e-6) << s.lat << " " << t;
    }
  }
}

// The velocity is the rotation's (the time derivative of the position to
// the difference of the fixed rate from the polynomial's), times the step
// and the direction; the acceleration the centripetal one times h^2.
TEST(SitePosition, RotationVelocityAndAcceleration) {
  auto d = std::make_unique<FitDynamics>();
  d->StepDirection = -1;
  const Ext h = 0.25L, t = 1234.5L, dt = 1e-6L;
  Ext x, y, z, vx, vy, vz, ax, ay, az, x1, y1, z1, x0, y0, z0, w[6];
  const Ext lat = 0.7L, lon = -1.2L, height = 1e-6L;
  SitePosition(*d, t, h, 0, 0, lat, lon, height, x, y, z, vx, vy, vz, ax, ay, az);
  SitePosition(*d, t + dt, h, 0, 0, lat, lon, height, x1, y1, z1, w[0], w[1], w[2], w[3], w[4], w[5]);
  SitePosition(*d, t - dt, h, 0, 0, lat, lon, height, x0, y0, z0, w[0], w[1], w[2], w[3], w[4], w[5]);
  EXPECT_NEAR(static_cast<double>(vx / (-h * (x1 - x0) / (2 * dt))), 1, 1e-8);
  EXPECT_NEAR(static_cast<double>(vy / (-h * (y1 - y0) / (2 * dt))), 1, 1e-8);
  EXPECT_EQ(vz, 0);
  const Ext w2 = 6.3003881L * 6.3003881L;
  EXPECT_NEAR(static_cast<double>(ax / (-x * w2 * h * h)), 1, 1e-8);
  EXPECT_NEAR(static_cast<double>(ay / (-y * w2 * h * h)), 1, 1e-8);
  EXPECT_EQ(az, 0);
}

// The three station forms: parallax constants give the geodetic site they
// describe; the geocentre in both forms keeps every output 0; a space-borne
// observer is a J2000 position turned into the frame, without rotation; the
// apparent flag turns the site by the equation of the equinoxes.
TEST(SitePosition, StationForms) {
  auto d = std::make_unique<FitDynamics>();
  SetupFrameForEpoch(*d, 5000, 1, 0);
  const Ext t = 5000.3L, R = d->EarthRadius;
  Ext g[9], p[9];
  SitePosition(*d, t, 1, 0, 0, 0.8L, 0.3L, 2e-6L, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8]);
  const Ext rhoCos = std::hypot(g[0], g[1]) / R, rhoSin = g[2] / R;
  SitePosition(*d, t, 1, 0, -1, rhoSin, rhoCos, 0.3L, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(static_cast<double>(p[k] - g[k]), 0, 1e-17) << k;

  for (int parallax : {0, -1}) {
    Ext o[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    SitePosition(*d, t, 1, 1, parallax, 0, 0, parallax ? 0.3L : 5e-6L, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(o[k], 0) << parallax << " " << k;
  }

  Ext s[9];
  SitePosition(*d, t, 1, 0, -1, 1000 + 40, -20, 5, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
  Ext x = 40, y = -20, z = 5;
  RotateVectorIntoFrame(*d, x, y, z, -1);
  EXPECT_EQ(s[0], x);
  EXPECT_EQ(s[1], y);
  EXPECT_EQ(s[2], z);
  for (int k = 3; k < 9; ++k) EXPECT_EQ(s[k], 0) << k;

  Ext a[9];
  SitePosition(*d, t, 1, 1, 0, 0.8L, 0.3L, 2e-6L, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  const Ext turn = std::atan2(a[1], a[0]) - std::atan2(g[1], g[0]);
  EXPECT_NEAR(static_cast<double>(turn), static_cast<double>(d->EquationOfEquinoxes), 1e-15);
}

}  // namespace
