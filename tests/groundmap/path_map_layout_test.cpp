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
      // Across the date line the box spans almost the whole width.
      {{At(179, -17), At(-179, -18)}, 0, true, "WMAPSM.RLE"},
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
