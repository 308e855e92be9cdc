// Where a drawing lies on the world map: minimum sizes, the choice of map,
// the crop's aspect and the pixel of a point.

#include <gtest/gtest.h>

#include <cmath>

#include "groundmap/path_map_layout.h"
#include "platform/picture_files.h"
#include "tests/groundmap/ground_test_support.h"

namespace {

PathPoint At(double lon, double lat) {
  PathPoint p;
  p.Longitude = lon + 180;
  p.Colatitude = 90 - lat;
  return p;
}

TEST(PathMapLayout, MapChosenBySpan) {
  struct Case {
    std::vector<PathPoint> points;
    int big_switch;
    bool big_present;
    const char* map;
  };
  const Case cases[] = {
      {{At(10, 20)}, 0, true, "WMAPBIG.RLE"},
      {{At(10, 20)}, 0, false, "WMAPMED.RLE"},
      {{At(-60, 10), At(60, 20)}, 0, true, "WMAPMED.RLE"},
      {{At(10, -40), At(12, 20)}, 0, true, "WMAPMED.RLE"},
      // Across the date line the box runs the short way round.
      {{At(179, -17), At(-179, -18)}, 0, true, "WMAPBIG.RLE"},
      {{At(120, -17), At(-120, -18)}, 0, true, "WMAPMED.RLE"},
      {{At(179, -17), At(-179, -18)}, 1, true, "WMAPBIG.RLE"},
      {{At(-60, 10), At(60, 20)}, 1, false, "WMAPMED.RLE"},
  };
  for (const Case& c : cases) {
    PathConfig cfg;
    cfg.BigMapSwitch = c.big_switch;
    EXPECT_STREQ(LayOutPathMap(c.points, cfg, c.big_present).Map.File, c.map)
        << c.points[0].Longitude - 180 << " big " << c.big_switch;
  }
}

// A path across the date line is cropped over it: both ends lie inside the
// window, east of the line to the right of west of it, and the crop reaches
// past the map's right edge by what it takes from the left one.
TEST(PathMapLayout, PathAcrossTheDateLineIsBoxedOverIt) {
  PathConfig cfg;
  const std::vector<PathPoint> path{At(175, -10), At(179.5, -12), At(-178, -14), At(-172, -16)};
  const PathMapLayout m = LayOutPathMap(path, cfg, false);
  EXPECT_TRUE(m.WrapsDateLine);
  EXPECT_LT(m.LonMax - m.LonMin, 40);
  EXPECT_GT(m.X1, m.Map.Width);
  EXPECT_LT(m.X0, m.Map.Width);
  int32_t x_west, y, x_east, x_last;
  PathMapPixel(m, 800, 600, path[0].Longitude, path[0].Colatitude, x_west, y);
  PathMapPixel(m, 800, 600, path[2].Longitude, path[2].Colatitude, x_east, y);
  PathMapPixel(m, 800, 600, path[3].Longitude, path[3].Colatitude, x_last, y);
  EXPECT_GT(x_west, 0);
  EXPECT_LT(x_west, x_east);
  EXPECT_LT(x_east, x_last);
  EXPECT_LE(x_last, 800);
  // A path that keeps to one side of the line is boxed as before.
  EXPECT_FALSE(LayOutPathMap({At(-60, 0), At(-10, 5), At(60, 0)}, cfg, false).WrapsDateLine);
}

TEST(PathMapLayout, SinglePointWidensAroundItsCentre) {
  PathConfig cfg;
  cfg.LongitudeMargin = 2;
  cfg.LatitudeMargin = 1;
  PathMapLayout m = LayOutPathMap({At(10, 20)}, cfg, false);
  // 4 degrees of margin, widened by 1 degree a side until 11 or more.
  EXPECT_DOUBLE_EQ(m.LonMax - m.LonMin, 12);
  EXPECT_DOUBLE_EQ((m.LonMax + m.LonMin) / 2, 190);
  EXPECT_NEAR(m.ColatMax - m.ColatMin, 2 + 8 * 0.6, 1e-12);
  EXPECT_NEAR((m.ColatMax + m.ColatMin) / 2, 70, 1e-12);
  cfg.BigMapSwitch = 1;
  m = LayOutPathMap({At(10, 20)}, cfg, true);
  EXPECT_GE(m.LonMax - m.LonMin, 120);
  EXPECT_DOUBLE_EQ((m.LonMax + m.LonMin) / 2, 190);

  // The crop keeps 0.9 of the map's own width-to-height ratio round the
  // centre, and its ranges follow from its pixels.
  cfg.BigMapSwitch = 0;
  m = LayOutPathMap({At(10, 20)}, cfg, false);
  EXPECT_STREQ(m.Map.File, "WMAPMED.RLE");
  EXPECT_EQ(m.X1 - m.X0, m.CropWidth);
  EXPECT_EQ(m.Y1 - m.Y0, m.CropHeight);
  EXPECT_NEAR(static_cast<double>(m.CropWidth) / m.CropHeight, 0.9 * 3200 / 2000, 0.02);
  EXPECT_NEAR((m.X0 + m.X1) / 2.0, 3200 * 190 / 360.0, 1);
  EXPECT_DOUBLE_EQ(m.Lon0, 360.0 * m.X0 / 3200);
  EXPECT_DOUBLE_EQ(m.Colat1, 180.0 * m.Y1 / 2000);

  // The point lands in the middle of the window, within a map pixel (the
  // crop's edges are whole map pixels).
  int32_t x, y;
  PathMapPixel(m, 800, 500, 190, 70, x, y);
  EXPECT_NEAR(x, 400, 800.0 / m.CropWidth);
  EXPECT_NEAR(y, 250, 500.0 / m.CropHeight);
  PathMapPixel(m, 800, 500, m.Lon0, m.Colat0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// Margins of a damaged configuration: the crop stays within the maps'
// reach and a point's pixel is a defined number.
TEST(PathMapLayout, HugeMarginsKeepTheCropOnTheMap) {
  // A negative margin as large once made the widening loop endless.
  for (const double margin : {1e300, -1e300}) {
    PathConfig cfg;
    cfg.LongitudeMargin = margin;
    cfg.LatitudeMargin = margin;
    const PathMapLayout m = LayOutPathMap({At(10, 20)}, cfg, true);
    EXPECT_EQ(m.X1 - m.X0, m.CropWidth) << margin;
    EXPECT_GT(m.CropWidth, 0) << margin;
    EXPECT_LE(std::abs(m.X0), 3 * m.Map.Width) << margin;
    EXPECT_LE(std::abs(m.Y1), 3 * m.Map.Height) << margin;
  }
  PathConfig cfg;
  cfg.LongitudeMargin = 1e300;
  cfg.LatitudeMargin = 1e300;
  const PathMapLayout m = LayOutPathMap({At(10, 20)}, cfg, true);
  EXPECT_STREQ(m.Map.File, "WMAPSM.RLE");
  int32_t x = 0, y = 0;
  PathMapPixel(m, 800, 600, 1e300, -1e300, x, y);
  EXPECT_EQ(x, INT32_MAX);
  EXPECT_EQ(y, INT32_MIN);
}

// Beyond the poles and, unless the columns wrap across the date line,
// beyond the map's sides there is no map: the crop stays inside the map,
// and every point of the path stays inside the crop.
TEST(PathMapLayout, TheCropStaysInsideTheMap) {
  struct Case {
    const char* what;
    std::vector<PathPoint> points;
  };
  const Case cases[] = {
      // Points of the annular eclipse of 2021 June 10 over the north pole
      // (across the date line) and of the total eclipse of 2026 August 12.
      {"2021", {At(-88.44, 50.72), At(-70.06, 66.77), At(-66.04, 76.97), At(-82.18, 86.59), At(165.58, 87.04),
                At(146.28, 81.25), At(147.81, 73.09)}},
      {"2026", {At(114.38, 78.58), At(3.80, 87.14), At(-26.79, 80.08), At(-24.39, 63.40), At(-3.99, 42.21)}},
      {"south pole", {At(10, -85), At(40, -88), At(70, -84)}},
      {"west edge", {At(-178, -10), At(-172, -12)}},
      {"east edge", {At(172, 5), At(179, 3)}},
      {"pole to pole", {At(0, -80), At(1, 80)}},
  };
  for (const Case& c : cases) {
    for (const int big_switch : {0, 1}) {
      PathConfig cfg;
      cfg.LongitudeMargin = cfg.LatitudeMargin = 2;
      cfg.BigMapSwitch = big_switch;
      const PathMapLayout m = LayOutPathMap(c.points, cfg, true);
      const std::string at = std::string(c.what) + " big " + std::to_string(big_switch);
      EXPECT_GE(m.Y0, 0) << at;
      EXPECT_LE(m.Y1, m.Map.Height) << at;
      EXPECT_LE(m.CropWidth, m.Map.Width) << at;
      if (!m.WrapsDateLine) {
        EXPECT_GE(m.X0, 0) << at;
        EXPECT_LE(m.X1, m.Map.Width) << at;
      }
      EXPECT_GE(m.Colat0, 0) << at;
      EXPECT_LE(m.Colat1, 180) << at;
      for (const PathPoint& p : c.points) {
        int32_t x, y;
        PathMapPixel(m, 800, 600, p.Longitude, p.Colatitude, x, y);
        EXPECT_TRUE(x >= 0 && x <= 800 && y >= 0 && y <= 600)
            << at << ": " << p.Longitude - 180 << " " << 90 - p.Colatitude << " at " << x << "," << y;
      }
    }
  }
}

TEST(PathMapLayout, BigMapPresentOnlyWithTheBigMapsSize) {
  groundtest::ScratchFolder dir;
  EXPECT_FALSE(BigMapPresent("IMG/WMAPBIG.RLE"));
  std::filesystem::create_directories("IMG");
  ASSERT_TRUE(platform::WriteRunLengthPicture("IMG/WMAPBIG.RLE", 4, 2, std::vector<platform::Rgb>(8, 0)));
  EXPECT_FALSE(BigMapPresent("IMG/WMAPBIG.RLE"));
  ASSERT_TRUE(platform::WriteRunLengthPicture("IMG/WMAPBIG.RLE", 9600, 6000,
                                              std::vector<platform::Rgb>(9600 * 6000, 0x123456)));
  EXPECT_TRUE(BigMapPresent("img/wmapbig.rle"));
}

}  // namespace
