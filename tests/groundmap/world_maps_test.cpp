// The world maps the data build rasterises: their sizes, and land and sea
// where the Earth has them.

#include <gtest/gtest.h>

#include "platform/picture_files.h"

namespace {

struct Place {
  const char* name;
  double lon, lat;
  bool land;
};

TEST(WorldMaps, SizesAndLandWhereItIs) {
  const Place places[] = {
      {"Sahara", 10, 22, true},          {"Central Pacific", -150, 0, false},
      {"Siberia", 100, 62, true},        {"South Atlantic", -20, -30, false},
      {"Antarctica", 30, -85, true},     {"Australia", 134, -25, true},
      {"Caspian Sea", 50.5, 42, false},  {"Amazon basin", -60, -5, true},
      {"Chukotka east of 180", -175, 66.5, true}, {"North Atlantic", -40, 45, false},
  };
  struct Map {
    const char* file;
    int w, h;
  };
  for (const Map m : {Map{"WMAPSM.RLE", 1200, 720}, Map{"WMAPMED.RLE", 3200, 2000}, Map{"WMAPBIG.RLE", 9600, 6000}}) {
    auto r = platform::OpenPicture(std::string(SUITE_HOME) + "/IMG/" + m.file);
    ASSERT_TRUE(r) << m.file << " not built";
    EXPECT_EQ(r->Width(), m.w);
    EXPECT_EQ(r->Height(), m.h);
    std::vector<platform::Rgb> row;
    ASSERT_TRUE(r->ReadRow(0, 0, m.w, row));
    const platform::Rgb sea = r->ReadRow(m.h / 2, 0, 1, row) ? row[0] : -1;  // 180 degrees, equator: ocean
    for (const Place& p : places) {
      const int x = static_cast<int>((p.lon + 180) / 360 * m.w), y = static_cast<int>((90 - p.lat) / 180 * m.h);
      ASSERT_TRUE(r->ReadRow(y, x, x + 1, row));
      EXPECT_EQ(row[0] != sea, p.land) << m.file << " " << p.name;
    }
    // No pure red or black: the tracks and the graticule stand out.
    for (int y = 0; y < m.h; y += m.h / 40) {
      ASSERT_TRUE(r->ReadRow(y, 0, m.w, row));
      for (platform::Rgb c : row) ASSERT_TRUE(c != 255 && c != 0) << m.file;
    }
  }
}

}  // namespace
