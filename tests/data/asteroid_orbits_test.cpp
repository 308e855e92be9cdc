// The big asteroids of sets 1 and 6 that the ephemeris files do not hold are
// read from catalogue elements and carried by the suite's integrator. Here
// the same path carries Ceres, Pallas, Vesta and Juno, which the files do
// hold, and the result is compared with the files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/planetsets/asteroid_catalogue.h"
#include "data/planetsets/asteroid_orbits.h"

namespace {

constexpr const char* kListing = "/usr/share/kstars/asteroids.dat";

class CatalogueFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "asteroids_test.dat";
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(CatalogueFile, ReadsColumnsByNameAndRefusesGaps) {
  const std::string path = Write(
      R"json({"signature":{"source":"x"},"fields":["a","full_name","diameter","albedo","H","epoch_mjd","e","i","om","w","ma"],)json"
      R"json("data":[["2.5","     7 Iris (A847 PA)","199.83",null,"5.62","59800",".2","5.5","259.5","145.4","101.1"],)json"
      R"json(["3.1","    77 Frigga (A862 VA)",null,"0.14","8.5","59800",".13","2.4","1.1","62.8","40.0"],)json"
      R"json(["2.2","       (2020 AB1)","1",null,"9","59800",".1","1","1","1","1"]],"count":3})json");
  const auto iris = ReadAsteroidElements(path, {7});
  ASSERT_EQ(iris.size(), 1u);
  EXPECT_EQ(iris[0].Number, 7);
  EXPECT_EQ(iris[0].a, 2.5);
  EXPECT_EQ(iris[0].DiameterKm, 199.83);
  EXPECT_EQ(iris[0].Albedo, 0);  // not given
  EXPECT_EQ(iris[0].Node, 259.5);
  EXPECT_EQ(iris[0].M, 101.1);
  EXPECT_THROW(ReadAsteroidElements(path, {77}), std::runtime_error);  // no diameter
  EXPECT_THROW(ReadAsteroidElements(path, {7, 8}), std::runtime_error);  // not listed
}

TEST(AsteroidMasses, SphereOfDensityByAlbedo) {
  AsteroidElements el;
  el.DiameterKm = 200;
  const double volume = 4.0 / 3.0 * M_PI * 1e15;  // m^3
  struct Case {
    double Albedo, Density;
  } cases[] = {{0, 2000}, {0.05, 2000}, {0.1, 2700}, {0.25, 2700}};
  for (const Case& c : cases) {
    el.Albedo = c.Albedo;
    EXPECT_NEAR(EstimatedMassKg(el), volume * c.Density, 1e6) << c.Albedo;
  }
}

TEST(CarriedAsteroids, FollowTheEphemerisOfTheFourItHolds) {
  const SweStates swe("/usr/share/libswe/ephe");
  const auto elements = ReadAsteroidElements(kListing, {1, 2, 4, 3});
  const Body bodies[] = {Body::Ceres, Body::Pallas, Body::Vesta, Body::Juno};
  std::vector<Body> perturbers;
  for (Body b : AsteroidPerturbers())
    if (AsteroidNumber(b) == 0) perturbers.push_back(b);

  // The elements' own state at their epoch, then a century each way.
  const int32_t epoch = static_cast<int32_t>(elements[0].EpochMjd - 51545);
  const RecordGrid grid = MakeGrid(epoch - 36525, epoch + 36525, 41);
  const auto carried = CarryAsteroids(elements, swe, grid, perturbers);
  // Tolerances (Gm) from the first run: within 0.2 at the epoch (two orbit
  // solutions), 0.032 to 0.041 after a century.
  for (int a = 0; a < 4; ++a) {
    double worst = 0;
    for (int32_t k = 0; k < grid.Count; ++k) {
      const auto ref = swe.State(bodies[a], grid.Date(k));
      const auto& got = carried[a][k];
      worst = std::max(worst, std::hypot(got[0] - ref[0], got[1] - ref[1], got[2] - ref[2]));
      EXPECT_NEAR(std::hypot(got[3], got[4], got[5]), std::hypot(ref[3], ref[4], ref[5]), 0.01);
    }
    EXPECT_LT(worst, 0.06) << elements[a].Number;
  }
}

}  // namespace
