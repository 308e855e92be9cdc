// Ground points of the shadow axis: geometry of simple axes and the names of
// the solar path files.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>

#include "engine/ground_paths.h"
#include "engine/time_scales.h"

namespace {

struct SpotFixture {
  OptionFlags o;
  BodyTable b;
  SpotFixture() {
    b.Resize(4);
    b.CentreBody = 3;
    b.BodyRadius[3] = 0.00637814;
    o.SearchConjunction = 1000;
  }
  GroundSpot Spot(const std::array<double, 3>& N, const std::array<double, 3>& F) {
    FindSpotInputs in{o, b};
    return FindSpot(in, 1.0, 1, 2, N, F, 0.0017, 0.696);
  }
};

TEST(FindSpot, AxisAtTheZenithOfAPointOnTheEquator) {
  SpotFixture f;
  const GroundSpot g = f.Spot({0.4, 0, 0}, {150, 0, 0});
  ASSERT_TRUE(g.AxisOnEarth);
  EXPECT_NEAR(g.Altitude, 90.0, 1e-9);
  EXPECT_NEAR(g.Latitude, 0, 1e-12);
  // Right ascension 0 lies at the longitude of minus the sidereal angle.
  double want = -SiderealTime(0.5, 0) * 57.29577951308232;
  want = std::remainder(want, 360.0);
  EXPECT_NEAR(g.Longitude, want, 1e-9);
  // Umbra radius at the ground from the cone through both limbs.
  const double DN = 0.4 - 0.00637814, DF = 150 - 0.00637814;
  const double r = (0.0017 * DF - 0.696 * DN) / (DF - DN);
  EXPECT_NEAR(g.Wmin, 2 * 0.00637814 * std::asin(r / 0.00637814) * 1e6, 1e-6);
}

TEST(FindSpot, AxisMissingTheEarth) {
  SpotFixture f;
  EXPECT_FALSE(f.Spot({0.4, 0.01, 0}, {150, 0.01, 0}).AxisOnEarth);
}

TEST(FindSpot, PolarAxisMeetsTheEllipsoidAtThePolarRadius) {
  SpotFixture f;
  const GroundSpot g = f.Spot({0, 0, 0.4}, {0, 0, 150});
  ASSERT_TRUE(g.AxisOnEarth);
  EXPECT_NEAR(g.Latitude, 90, 1e-9);
  EXPECT_NEAR(g.Altitude, 90, 1e-9);
}

// An axis along the ellipsoid's normal at geodetic latitude 45 degrees
// (the point from ERFA's geodetic-to-geocentric conversion on the same
// ellipsoid) meets the ground there, at the zenith.
TEST(FindSpot, AxisAlongTheNormalMeetsTheGroundAtItsGeodeticLatitude) {
  SpotFixture f;
  const double a = f.b.BodyRadius[3] * 1e9, e2 = 0.006694378;
  const double flattening = 1 - std::sqrt(1 - e2);
  const double phi = M_PI / 4;
  double p[3];
  ASSERT_EQ(eraGd2gce(a, flattening, 0.0, phi, 0.0, p), 0);
  const std::array<double, 3> normal{std::cos(phi), 0, std::sin(phi)};
  std::array<double, 3> N, F;
  for (int i = 0; i < 3; ++i) {
    N[i] = p[i] / 1e9 + 0.4 * normal[i];
    F[i] = p[i] / 1e9 + 150 * normal[i];
  }
  const GroundSpot g = f.Spot(N, F);
  ASSERT_TRUE(g.AxisOnEarth);
  // 1e-6 degree is about 0.1 m on the ground.
  EXPECT_NEAR(g.Latitude, 45, 1e-6);
  EXPECT_NEAR(g.Altitude, 90, 1e-6);
  const double want = std::remainder(-SiderealTime(0.5, 0) * 57.29577951308232, 360.0);
  EXPECT_NEAR(g.Longitude, want, 1e-6);
}

TEST(InsideGeoWindow, LatitudeAndLongitudeTheShortWayRound) {
  const double rad = 1 / 57.29577951308232;
  struct Case {
    double siteLat, siteLon, lat, lon;
    bool inside;
  };
  for (const Case& k : {Case{45, 10, 62, 10, false},      // 17 degrees north
                        Case{45, 10, 55, 30, true},       // 20 x cos 45 = 14.1
                        Case{0, 10, 0, 30, false},
                        Case{0, 179, 0, -179, true},      // across the date line
                        Case{0, -175, 5, 172, true},
                        Case{0, -170, 0, 170, false}})
    EXPECT_EQ(InsideGeoWindow(k.siteLat * rad, k.siteLon * rad, k.lat, k.lon, 15), k.inside)
        << k.siteLon << " " << k.lon;
}

TEST(SolarPathFileName, FourthCharacterIsAlwaysNine) {
  EXPECT_EQ(SolarPathFileName(1), "SuMo00091.OCC");
  EXPECT_EQ(SolarPathFileName(12), "SuMo00192.OCC");
  EXPECT_EQ(SolarPathFileName(1234), "SuMo12394.OCC");
}

}  // namespace
