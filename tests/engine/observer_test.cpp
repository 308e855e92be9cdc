#include "engine/observer.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math_constants.h"
#include "engine/time_scales.h"

namespace {

constexpr double kDeg = M_PI / 180;

TEST(ObserverTest, PositionOnTheEllipsoid) {
  OptionFlags opt;
  opt.Topocentric = opt.Geocentric = -1;
  RunState run;
  run.Step = 0.5L;
  run.StepDirection = -1;
  FrameAngles frame;
  frame.EquationOfEquinoxes = 5e-5;
  // The same figure in the reference library: e^2 = 0.006694378.
  const double a = 6378137, f = 1 - std::sqrt(1 - 0.006694378);
  struct Site {
    double lat, lon, height;
  };
  const Site sites[] = {{45.5, 9.2, 120}, {-33.9, 151.2, 30}, {89.9, -70, 2500}, {0, 0, 0},
                        {-70.3, -120.8, 4100}};
  for (const Site& s : sites) {
    ObserverSite site;
    site.SiteLatitude = s.lat * kDeg;
    site.SiteLongitude = s.lon * kDeg;
    const double t = 1234.25;
    double p[3], v[3], u[3];
    ObserverPosition(opt, run, site, frame, t, s.height * 1e-9, p[0], p[1], p[2], v[0], v[1], v[2],
                     u[0], u[1], u[2]);
    double xyz[3];
    ASSERT_EQ(eraGd2gce(a, f, s.lon * kDeg, s.lat * kDeg, s.height, xyz), 0);
    // Earth-fixed to the equator of date by the Greenwich sidereal angle;
    // without Nutation the equation of the equinoxes is left out.
    const double g = SiderealTime(t, 0);
    const double want[3] = {(std::cos(g) * xyz[0] - std::sin(g) * xyz[1]) * 1e-9,
                            (std::sin(g) * xyz[0] + std::cos(g) * xyz[1]) * 1e-9, xyz[2] * 1e-9};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], want[i], 1e-11) << s.lat << " axis " << i;
    EXPECT_NEAR(std::hypot(u[0], u[1], u[2]), 0.006378137, 1e-15);
    EXPECT_NEAR(v[0], p[1] * 6.3003881 * 0.5, 1e-18);
    EXPECT_EQ(v[2], 0);
    EXPECT_NEAR(run.ObserverAccel[0], -p[0] * 39.69489021 * 0.25, 1e-18);
  }
  // Nutation on (or during the jump): the equation of the equinoxes is added.
  ObserverSite site;
  double p[3], v[3], u[3];
  ObserverPosition(opt, run, site, frame, 10, 0, p[0], p[1], p[2], v[0], v[1], v[2], u[0], u[1], u[2]);
  const double lst = run.LocalSiderealAngle;
  run.EpochJump = -1;
  ObserverPosition(opt, run, site, frame, 10, 0, p[0], p[1], p[2], v[0], v[1], v[2], u[0], u[1], u[2]);
  EXPECT_NEAR(run.LocalSiderealAngle - lst, 5e-5, 1e-15);

  // Not topocentric: zero position, velocity and acceleration (the last
  // site's would otherwise bend the rates of every later pass), the angle
  // untouched.
  ASSERT_NE(run.ObserverAccel[0], 0);
  opt.Topocentric = 0;
  run.LocalSiderealAngle = 1.5;
  ObserverPosition(opt, run, site, frame, 10, 0, p[0], p[1], p[2], v[0], v[1], v[2], u[0], u[1], u[2]);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(run.ObserverAccel, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(run.LocalSiderealAngle, 1.5);
}

struct Horizon {
  std::string az, alt, time, shortTime;
  double offset;
};

// A fixed direction (star-like) seen by a geocentric observer.
Horizon EventOf(int kind, double ra, double dec, double lat, double theta, int32_t noTurn = -1) {
  OptionFlags opt;
  RunState run;
  ObserverSite site;
  site.SiteLatitude = lat;
  FrameAngles frame;
  const std::array<double, 3> P{1e6 * std::cos(dec) * std::cos(ra), 1e6 * std::cos(dec) * std::sin(ra),
                                1e6 * std::sin(dec)};
  const std::array<double, 3> V{0, 0, 0};
  Horizon h;
  h.offset = 0;
  RiseTransitSet(opt, run, site, frame, kind, 100, 0, std::tan(lat), P, V, theta, theta - ra,
                 h.offset, h.alt, h.time, h.shortTime, 0, std::sin(lat), std::cos(lat), h.az,
                 noTurn);
  return h;
}

TEST(ObserverTest, RiseAndSetAzimuthsCountFromTheSouth) {
  const double lat = 47.3 * kDeg;
  for (double dec : {-30.0, -5.0, 0.0, 12.0, 35.0}) {
    for (int kind : {1, -1}) {
      const Horizon h = EventOf(kind, 1.1, dec * kDeg, lat, 4.0);
      const double H0 = -kind * std::acos(-std::tan(dec * kDeg) * std::tan(lat));
      double az, el;
      eraHd2ae(H0, dec * kDeg, lat, &az, &el);
      EXPECT_NEAR(el, 0, 1e-12);
      const double want = std::fmod(az / kDeg + 180, 360);
      ASSERT_FALSE(h.az.empty());
      EXPECT_NEAR(std::stod(h.az), want, 0.05 + 1e-9) << dec << " " << kind;
      EXPECT_EQ(h.az.size(), 7u);
      // The event's rotation angle puts the body at the hour angle H0.
      EXPECT_NEAR(std::remainder(4.0 + h.offset - 1.1 - H0, 2 * M_PI), 0, 1e-12);
    }
  }
  // Circumpolar and never-rising bodies: seven blanks.
  EXPECT_EQ(EventOf(1, 0.3, 60 * kDeg, lat, 1).az, "       ");
  EXPECT_EQ(EventOf(-1, 0.3, -60 * kDeg, lat, 1).az, "       ");
  // Transit: the altitude 90 - (latitude - declination).
  const Horizon tr = EventOf(0, 2.0, 20 * kDeg, lat, 1.5);
  EXPECT_EQ(tr.alt, " 62.70   ");
  EXPECT_NEAR(std::remainder(1.5 + tr.offset - 2.0, 2 * M_PI), 0, 1e-12);
  // The transit time: T = 100 (2000-04-10 12:00 TT) plus the rotation.
  const double hours = 12 + tr.offset / 6.300388098985 * 24;
  char buf[16];
  const int total = static_cast<int>(std::floor(hours * 3600 + 1e-6));
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", (total / 3600) % 24, (total / 60) % 60, total % 60);
  EXPECT_EQ(tr.time, buf);
}

TEST(ObserverTest, MagnitudesAndElongations) {
  OptionFlags opt;
  RunState run;
  BodyTable bodies;
  ModelTables model;
  const double au = static_cast<double>(model.AuInGm);
  const std::array<double, 3> S{0, 0, 0}, O{au, 0, 0}, L{au + 0.384, 0, 0};
  double illum, mag, elong, moonElong = 7;
  // The Sun from 1 AU.
  ComputeMagnitude(opt, run, bodies, model, {}, 0, S, O, S, L, 0, illum, mag, elong, moonElong, 0);
  EXPECT_NEAR(mag, -26.86, 1e-12);
  EXPECT_EQ(illum, 1);
  EXPECT_EQ(elong, 0);
  EXPECT_EQ(moonElong, 7);  // no graphic window, no horizon output

  // A body at opposition: fully lit, no phase term.
  const std::array<double, 3> B{2.5 * au, 0, 0};
  ComputeMagnitude(opt, run, bodies, model, {}, 5, B, O, S, L, 3.3, illum, mag, elong, moonElong, 0);
  EXPECT_NEAR(illum, 1, 1e-15);
  EXPECT_NEAR(std::fabs(elong), 180, 1e-6);
  EXPECT_NEAR(mag, 3.3 + 2.1715 * std::log(2.5 * au * 1.5 * au * 4.46e-5), 1e-5);
  EXPECT_NEAR(mag, 3.3 + 5 * std::log10(2.5 * 1.5), 0.01);
  // Radius flag set: H + 5 log10(Delta) + K log10(r).
  const int32_t flags[] = {0, 0, 0, 0, 0, -1};
  ComputeMagnitude(opt, run, bodies, model, flags, 5, B, O, S, L, 3.3, illum, mag, elong, moonElong, 10);
  EXPECT_NEAR(mag, 3.3 + 5 * std::log10(1.5) + 10 * std::log10(2.5), 1e-12);

  // Quadrature-like geometry: east of the Sun counts one way, west the other.
  const std::array<double, 3> East{au, 1.0 * au, 0}, West{au, -1.0 * au, 0};
  double e1, e2;
  ComputeMagnitude(opt, run, bodies, model, {}, 5, East, O, S, L, 3.3, illum, mag, e1, moonElong, 0);
  ComputeMagnitude(opt, run, bodies, model, {}, 5, West, O, S, L, 3.3, illum, mag, e2, moonElong, 0);
  EXPECT_NEAR(std::fabs(e1), 90, 1e-9);
  EXPECT_EQ(e1, -e2);
  EXPECT_NEAR(illum, 0.5 + 0.5 * std::cos(M_PI / 4), 1e-12);
  // The Moon's elongation with the graphic window on.
  opt.GraphicWindow = -1;
  ComputeMagnitude(opt, run, bodies, model, {}, 5, East, O, S, L, 3.3, illum, mag, e1, moonElong, 0);
  EXPECT_NEAR(std::fabs(moonElong), 90, 1e-6);

  // A geocentric satellite behind the Earth is eclipsed: 99.9; a dark body
  // (illuminated fraction 0) is limited to 99.9 as well.
  opt.MinorBodiesGeocentric = -1;
  const std::array<double, 3> Sat{au + 0.02, 0, 0};
  ComputeMagnitude(opt, run, bodies, model, {}, 20, Sat, O, S, L, 5, illum, mag, elong, moonElong, 0);
  EXPECT_NEAR(mag, 99.9, 1e-5);
  opt.MinorBodiesGeocentric = 0;
  const std::array<double, 3> Between{0.5 * au, 0, 0};
  ComputeMagnitude(opt, run, bodies, model, {}, 20, Between, O, S, L, 5, illum, mag, elong, moonElong, 0);
  EXPECT_LE(mag, static_cast<double>(99.9f));
}

}  // namespace
