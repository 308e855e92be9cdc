// Orbital elements and state vectors of the fit program: the round trip
// through a state for circular, elliptic, near-parabolic, parabolic and
// hyperbolic orbits and one in the reference plane; Kepler's equation in its
// three forms; the calendar date of an epoch; the energy bound.
#include "orbitfit/orbit_elements.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orbitfit/fit_kepler.h"

namespace {

// Angles compared modulo 360 degrees.
double AngleDiff(Ext a, Ext b) { return std::remainder(static_cast<double>(a - b), 360.0); }

TEST(OrbitElements, RoundTripThroughTheState) {
  auto d = std::make_unique<FitDynamics>();
  const Ext epoch = 1000;
  struct Case {
    const char* name;
    Ext e, i, w, node, a, M, q, T;          // given (a or q, M or T)
    Ext eOut, wOut, nodeOut, qOut, TOut;    // expected; TOut relative to the epoch
  } cases[] = {
      {"circular", 0, 30, 45, 40, 2, 50, 0, 0, 0, 0, 40, 2, NAN},
      {"ellipse", 0.5L, 10, 60, 100, 3, 200, 0, 0, 0.5L, 60, 100, 1.5L, NAN},
      {"near-parabolic, a parabola", 0.99999999L, 20, 130, 70, 0, 0, 1, epoch - 25, 1, 130, 70, 1, -25},
      {"parabola", 1, 120, 300, 10, 0, 0, 1.2L, epoch + 30, 1, 300, 10, 1.2L, 30},
      {"hyperbola", 1.5L, 75, 15, 280, 0, 0, 1, epoch + 40, 1.5L, 15, 280, 1, 40},
      {"in the reference plane", 0.3L, 0, 230, 20, 1.1L, 80, 0, 0, 0.3L, 250, 0, 0.77L, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ext e = c.e, i = c.i, w = c.w, node = c.node, a = c.a, M = c.M, q = c.q;
    Ext x, y, z, vx, vy, vz;
    ElementsToStateVector(*d, epoch, 0, e, i, w, node, a, M, q, c.T, x, y, z, vx, vy, vz);
    Ext m = 0, Mo, wo, no, io, eo, n, ao, qo, lon, T;
    const Ext mx = M;
    StateToOrbitElements(*d, m, x, y, z, vx, vy, vz, Mo, wo, no, io, eo, n, ao, qo, lon, T);
    EXPECT_NEAR(static_cast<double>(eo), static_cast<double>(c.eOut), 1e-13);
    EXPECT_NEAR(static_cast<double>(io), static_cast<double>(c.i), 1e-11);
    EXPECT_NEAR(AngleDiff(no, c.nodeOut), 0, 1e-10);
    EXPECT_NEAR(AngleDiff(wo, c.wOut), 0, c.e == 0 ? 1e-10 : 1e-9);
    EXPECT_NEAR(AngleDiff(lon, no + wo), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(qo), static_cast<double>(c.qOut), 1e-13);
    if (!std::isnan(static_cast<double>(c.TOut))) {
      EXPECT_NEAR(static_cast<double>(T), static_cast<double>(c.TOut), 1e-9);
    } else {
      EXPECT_NEAR(AngleDiff(Mo, mx * d->DegPerRad), 0, 1e-9);
      EXPECT_NEAR(static_cast<double>(ao), static_cast<double>(c.a), 1e-12);
      // The nearest perihelion: at most half a period away.
      EXPECT_LE(std::fabs(T * n), 180.0L);
    }
  }
}

// The Kepler solvers' roots satisfy their equations, also far out on a
// hyperbola, where starting at M itself would overflow the exponentials.
TEST(OrbitElements, KeplerSolvers) {
  int beeps = 0;
  static int* counter = nullptr;
  counter = &beeps;
  SetFitBeepHandler([] { ++*counter; });
  for (Ext e : {0.0L, 0.3L, 0.9L, 0.999L})
    for (Ext M : {0.001L, 1.0L, 3.1L, 5.0L, -2.0L}) {
      Ext r, E;
      KeplerElliptic(2, e, M, r, E);
      EXPECT_NEAR(static_cast<double>(E - e * std::sin(E) - M), 0, 3e-14) << static_cast<double>(e);  // passes stop at 2e-14
      EXPECT_NEAR(static_cast<double>(r - 2 * (1 - e * std::cos(E))), 0, 1e-17);
    }
  for (Ext e : {1.001L, 1.5L, 5.0L})
    for (Ext M : {0.01L, 2.0L, -30.0L, 20000.0L}) {
      Ext r, H;
      KeplerHyperbolic(-2, e, M, r, H);
      ASSERT_TRUE(std::isfinite(H)) << static_cast<double>(M);
      EXPECT_NEAR(static_cast<double>((e * std::sinh(H) - H - M) / (1 + std::fabs(M))), 0, 1e-16);
    }
  for (Ext tau : {0.0L, 0.5L, -40.0L, 1e6L}) {
    Ext r, D;
    KeplerParabolic(0.7L, tau, r, D);
    EXPECT_NEAR(static_cast<double>((0.7L * D + D * D * D / 6 - tau) / (1 + std::fabs(tau))), 0, 1e-16);
    EXPECT_EQ(r, 0.7L + D * D / 2);
  }
  EXPECT_EQ(beeps, 0);
  SetFitBeepHandler(nullptr);
}

// Dates against ERFA's Gregorian calendar from 1582 October 15 (Julian
// before), and the time of day with its rounded second.
TEST(OrbitElements, CalendarFromJulianDay) {
  int32_t y, mo, whole, h, mi, s;
  Ext day;
  CalendarFromJulianDay(0.5L, y, mo, day, whole, h, mi, s);
  EXPECT_EQ(y, 2000);
  EXPECT_EQ(mo, 1);
  EXPECT_EQ(day, 1.5L);
  EXPECT_EQ(whole, 1);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(mi, 0);
  EXPECT_EQ(s, 0);
  // The day before the Gregorian calendar is the Julian 1582 October 4.
  CalendarFromJulianDay(2299159.5L - 2451545 + 0.5L, y, mo, day, whole, h, mi, s);
  EXPECT_EQ(y * 10000 + mo * 100 + whole, 15821004);
  for (double jd : {2299160.5, 2451544.75, 2460000.3, 2816787.5, 2415020.999}) {
    int iy, im, id;
    double fd;
    ASSERT_EQ(eraJd2cal(jd, 0, &iy, &im, &id, &fd), 0);
    CalendarFromJulianDay(jd - 2451545 + 0.5L, y, mo, day, whole, h, mi, s);
    EXPECT_EQ(y, iy) << jd;
    EXPECT_EQ(mo, im) << jd;
    EXPECT_EQ(whole, id) << jd;
    EXPECT_NEAR(h * 3600 + mi * 60 + s, fd * 86400, 0.5) << jd;
  }
  // A second that rounds to 60 carries through the minute into the hour:
  // 00:59:59.7 is 01:00:00.
  CalendarFromJulianDay(0.5L + (13 * 3600 - 0.3L) / 86400, y, mo, day, whole, h, mi, s);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 10000);
  // ... and through the hour into the next day, month and year: 23:59:59.7
  // on the last day of a month is 00:00:00 on the first of the next.
  const struct {
    double midnight;  // Julian Day of the midnight the second rounds to
    int32_t date;     // its date, yyyymmdd
  } carries[] = {{2451575.5, 20000201}, {2451544.5, 20000101}, {2451604.5, 20000301}};
  for (const auto& c : carries) {
    CalendarFromJulianDay(c.midnight - 2451545 + 0.5L - 0.3L / 86400, y, mo, day, whole, h, mi, s);
    EXPECT_EQ(y * 10000 + mo * 100 + whole, c.date) << c.date;
    EXPECT_EQ(h * 10000 + mi * 100 + s, 0) << c.date;
  }
  CalendarFromJulianDay(NAN, y, mo, day, whole, h, mi, s);
  EXPECT_EQ(y, 0);
}

TEST(OrbitElements, EnergyBound) {
  auto d = std::make_unique<FitDynamics>();
  const Ext mu = d->GravConstant * 1989100;
  const Ext r = 150, vc = std::sqrt(mu / r);
  EXPECT_EQ(OrbitEnergyBound(*d, r, 0, 0, 0, 1.5L * vc, 0, 1989100), 0);
  const Ext E = vc * vc / 2 - mu / r;
  EXPECT_EQ(OrbitEnergyBound(*d, r, 0, 0, 0, vc, 0, 1989100), 18 * E / (d->LightSpeed * d->LightSpeed));
}

}  // namespace
