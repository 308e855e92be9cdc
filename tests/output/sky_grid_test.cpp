// The sky grid's tables and their tilt by the obliquity.
#include "output/sky_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kEps = 84381.406 / 3600 * kPi / 180;
const Ext kCos = std::cos(static_cast<Ext>(kEps)), kSin = std::sin(static_cast<Ext>(kEps));

struct Direction {
  double x, y, z;
};

Direction Meridian(const SkyGrid& g, int32_t point, int32_t meridian) {
  const size_t i = g.MeridianIndex(point, meridian);
  return {g.SkyGridMeridianDirX[i], g.SkyGridMeridianDirY[i], g.SkyGridMeridianDirZ[i]};
}

Direction Parallel(const SkyGrid& g, int32_t point, int32_t parallel) {
  const size_t i = g.ParallelIndex(point, parallel);
  return {g.SkyGridParallelDirX[i], g.SkyGridParallelDirY[i], g.SkyGridParallelDirZ[i]};
}

double Latitude(const Direction& d) { return std::asin(d.z) * 180 / kPi; }
double Longitude(const Direction& d) { return std::atan2(d.y, d.x) * 180 / kPi; }

TEST(SkyGrid, TablesHoldMeridiansAndParallelsAboutThePole) {
  SkyGrid g;
  BuildSkyGrid(g);
  EXPECT_EQ(g.SkyGridTilt, 0);
  EXPECT_EQ(g.SkyGridMeridianDirX.size(), 341u * 72u);
  EXPECT_EQ(g.SkyGridParallelDirX.size(), 721u * 35u);
  // Meridian 18 is at longitude 90 degrees; its equator point is (0, 1, 0).
  const Direction q = Meridian(g, 0, 18);
  EXPECT_NEAR(q.x, 0, 1e-7);
  EXPECT_EQ(q.y, 1.0f);
  EXPECT_EQ(q.z, 0.0f);
  struct Point {
    int32_t point, meridian;
    double lon, lat;
  };
  for (const Point& p : {Point{170, 0, 0, 85}, Point{-170, 5, 25, -85}, Point{1, 71, -5, 0.5},
                         Point{-40, 36, 180, -20}}) {
    const Direction d = Meridian(g, p.point, p.meridian);
    EXPECT_NEAR(Latitude(d), p.lat, 2e-5) << p.point << " " << p.meridian;
    if (std::fabs(p.lat) < 85) {
      EXPECT_NEAR(std::remainder(Longitude(d) - p.lon, 360), 0, 2e-5);
    }
    EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1, 1e-6);
  }
  // Parallels 5 degrees apart, points half a degree apart, the last point
  // closing the circle on the first.
  for (int32_t k : {-17, -1, 0, 9, 17}) {
    EXPECT_NEAR(Latitude(Parallel(g, 0, k)), 5.0 * k, 2e-5);
    EXPECT_NEAR(Longitude(Parallel(g, 1, k)), 0.5, 2e-5);
    const Direction first = Parallel(g, 0, k), last = Parallel(g, 720, k);
    EXPECT_NEAR(first.x, last.x, 1e-6);
    EXPECT_NEAR(first.y, last.y, 1e-6);
    EXPECT_EQ(first.z, last.z);
  }
}

TEST(SkyGrid, TiltMovesOneStepOfTheObliquityTowardTheAskedGrid) {
  // (ecliptic frame, grid kind) asked after each other, and the tilt that
  // follows: an ecliptic grid in an equatorial frame is +1, an equatorial
  // grid in an ecliptic frame -1; one call moves one step at most.
  struct Step {
    int32_t ecliptic, kind, tilt;
  };
  const Step road[] = {{0, 1, 0},  {0, 2, 1},  {0, 3, 0},  {0, -1, 0}, {0, 2, 1},
                       {-1, 1, 0}, {-1, 1, -1}, {-1, 2, 0}, {-1, 0, -1}, {0, 2, 0},
                       {0, 2, 1},  {-1, 0, 0}, {-1, 3, -1}};
  SkyGrid g;
  BuildSkyGrid(g);
  int k = 0;
  for (const Step& s : road) {
    RotateSkyGrid(g, s.ecliptic, s.kind, kCos, kSin);
    ASSERT_EQ(g.SkyGridTilt, s.tilt) << "step " << k;
    // The equator point of meridian 18 carries the tilt: z = tilt sin eps.
    EXPECT_NEAR(Meridian(g, 0, 18).z, s.tilt * std::sin(kEps), 1e-6) << "step " << k;
    ++k;
  }
}

TEST(SkyGrid, CallWhoseTargetIsHeldChangesNothing) {
  SkyGrid g;
  BuildSkyGrid(g);
  RotateSkyGrid(g, 0, 2, kCos, kSin);
  const SkyGrid before = g;
  RotateSkyGrid(g, 0, 2, kCos, kSin);
  EXPECT_EQ(g.SkyGridMeridianDirY, before.SkyGridMeridianDirY);
  EXPECT_EQ(g.SkyGridMeridianDirZ, before.SkyGridMeridianDirZ);
  EXPECT_EQ(g.SkyGridParallelDirZ, before.SkyGridParallelDirZ);
}

TEST(SkyGrid, TiltTurnsEquatorialIntoEclipticCoordinates) {
  SkyGrid g;
  BuildSkyGrid(g);
  RotateSkyGrid(g, -1, 1, kCos, kSin);  // equatorial grid in an ecliptic frame
  // Ecliptic latitude from right ascension a and declination d:
  // sin b = sin d cos eps - cos d sin eps sin a.
  auto latitude = [](double a, double d) {
    return std::asin(std::sin(d) * std::cos(kEps) - std::cos(d) * std::sin(kEps) * std::sin(a)) *
           180 / kPi;
  };
  const double deg = kPi / 180;
  EXPECT_NEAR(Latitude(Meridian(g, 0, 18)), -kEps / deg, 1e-5);
  EXPECT_NEAR(Latitude(Meridian(g, 170, 0)), latitude(0, 85 * deg), 1e-5);
  EXPECT_NEAR(Latitude(Meridian(g, -60, 50)), latitude(250 * deg, -30 * deg), 1e-5);
  EXPECT_NEAR(Latitude(Parallel(g, 300, 4)), latitude(150 * deg, 20 * deg), 1e-5);
}

TEST(SkyGrid, ManyTiltsBackAndForthStayWithinSinglePrecision) {
  SkyGrid g, fresh;
  BuildSkyGrid(g);
  BuildSkyGrid(fresh);
  for (int k = 0; k < 100; ++k) {
    RotateSkyGrid(g, 0, 2, kCos, kSin);
    RotateSkyGrid(g, 0, 1, kCos, kSin);
  }
  ASSERT_EQ(g.SkyGridTilt, 0);
  double worst = 0;
  for (size_t i = 0; i < g.SkyGridMeridianDirY.size(); ++i) {
    worst = std::max<double>(worst, std::fabs(g.SkyGridMeridianDirY[i] - fresh.SkyGridMeridianDirY[i]));
    worst = std::max<double>(worst, std::fabs(g.SkyGridMeridianDirZ[i] - fresh.SkyGridMeridianDirZ[i]));
  }
  EXPECT_LT(worst, 2e-5);
  BuildSkyGrid(g);  // the way back to exact values
  EXPECT_EQ(g.SkyGridMeridianDirZ, fresh.SkyGridMeridianDirZ);
}

}  // namespace
