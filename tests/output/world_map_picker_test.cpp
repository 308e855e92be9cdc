// The world-map site picker: the place under the pointer, the nearest named
// site, the zoom, and the clicks that set the observer's site.
#include "output/world_map_picker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/output/menu_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(WorldMap, PlaceUnderThePointerAndTheNearestSite) {
  MapView whole;
  double lon = 0, lat = 0;
  MapPlace(whole, 720, 360, 360, 180, lon, lat);
  EXPECT_EQ(lon, 0);
  EXPECT_EQ(lat, 0);
  // Outside the area the pointer reads as (-1, -1): just beyond the top
  // left corner.
  MapPlace(whole, 720, 360, -1, -1, lon, lat);
  EXPECT_NEAR(lon, -180.5, 1e-12);
  EXPECT_NEAR(lat, 90.5, 1e-12);

  // One degree of longitude on the parallel of 60 degrees is 55.6 km; the
  // difference is taken the short way round the date line.
  const std::vector<MapSite> sites{{"Far", 10, 100}, {"Helsinki", 60, 25}, {"Dateline", 60, 179.5f}};
  double d = 0;
  EXPECT_EQ(NearestSite(sites, 24, 60, d), 1);
  EXPECT_NEAR(d, 55.555, 0.001);
  EXPECT_EQ(NearestSite(sites, -179.5, 60, d), 2);
  EXPECT_NEAR(d, 55.555, 0.01);
  EXPECT_EQ(NearestSite({}, 0, 0, d), -1);
}

TEST(WorldMap, ZoomKeepsTheClickedPlaceAtTwoScreenPixelsPerMapPixel) {
  const ZoomMap map{"WMAPMED.RLE", 3200, 2000};
  const int32_t W = 720, H = 400;
  const MapView whole;
  for (auto [x, y] : {std::pair{360, 200}, std::pair{100, 50}, std::pair{650, 390}}) {
    double lon0 = 0, lat0 = 0, lon1 = 0, lat1 = 0;
    MapPlace(whole, W, H, x, y, lon0, lat0);
    const MapView z = ZoomedView(map, W, H, x, y);
    EXPECT_EQ(z.x1 - z.x0, W / 2);
    EXPECT_EQ(z.y1 - z.y0, H / 2);
    EXPECT_NEAR(z.lonSpan, W / 2 * 360.0 / 3200, 1e-12);
    MapPlace(z, W, H, W / 2, H / 2, lon1, lat1);
    // The clicked place is at the centre of the zoomed area, within a map
    // pixel of the zoom map.
    EXPECT_NEAR(lon1, lon0, 360.0 / 3200) << x;
    EXPECT_NEAR(lat1, lat0, 180.0 / 2000) << y;
  }
}

TEST(WorldMap, RightClickSetsTheSiteAndEscLeavesIt) {
  const std::string img = std::string(SUITE_HOME) + "/IMG/";
  MenuFixture f;
  f.site.SiteName = "Home";
  f.site.SiteLatitude = 0.5;
  f.site.SiteLongitude = 0.2;
  const std::vector<MapSite> sites{{"Rome", 41.9f, 12.5f}};
  int32_t w = 0, h = 0;
  // Esc: nothing changes.
  f.input->Type("\x1B");
  PickLocationOnMap(*f.console, f.site, sites, img, 44, w, h);
  EXPECT_EQ(f.site.SiteName, "Home");
  EXPECT_EQ(w, 114 * 8);
  EXPECT_EQ(h, 42 * 16);
  // The read-out under the map, then a right click: the pointed place.
  struct Row {
    int32_t x, y;
  };
  for (const Row& r : {Row{w / 2 + 19, h / 2 - 112}, Row{w, h}, Row{1, 1}}) {
    platform::Graphics().SimulatePointer(r.x, r.y);
    f.input->Click(3, 3, platform::mouse::kRight);
    PickLocationOnMap(*f.console, f.site, sites, img, 44, w, h);
    EXPECT_EQ(f.site.SiteName, "Custom Site");
    const double lon = r.x * 360.0 / w - 180, lat = 90 - r.y * 180.0 / h;
    EXPECT_NEAR(f.site.SiteLongitude, lon * kPi / 180, 1e-12) << r.x;
    EXPECT_NEAR(f.site.SiteLatitude, lat * kPi / 180, 1e-12) << r.y;
  }
  // The read-out line of the last position, with the nearest site.
  const std::string line = f.Row(43);
  EXPECT_NE(line.find("Lat: 89.7\u00B0N  Lon: 179.6\u00B0W"), std::string::npos) << line;
  EXPECT_NE(line.find("Nearest Loc.:Rome"), std::string::npos) << line;
  EXPECT_NE(f.Row(44).find("Right-Click: Set Location"), std::string::npos) << f.Row(44);
}

TEST(WorldMap, LeftClickZoomsInAndOutButNotOnTheEdge) {
  const std::string img = std::string(SUITE_HOME) + "/IMG/";
  MenuFixture f;
  int32_t w = 912, h = 672;
  platform::Graphics().SimulatePointer(w, 100);  // on the right edge: no zoom
  f.input->Click(3, 3);
  platform::Canvas& canvas = platform::Graphics().canvas();
  f.input->Type("\x1B");
  PickLocationOnMap(*f.console, f.site, {}, img, 44, w, h);
  EXPECT_NE(f.Row(44).find("on Location"), std::string::npos) << f.Row(44);
  // A grid line of the whole map: the equator, solid black across.
  EXPECT_EQ(canvas.Pixel(5, h / 2), 0);
  EXPECT_EQ(canvas.Pixel(w / 3, h / 2), 0);
  // Inside: the zoomed map, without the grid.
  platform::Graphics().SimulatePointer(w / 3, h / 2 - 40);
  f.input->Click(3, 3);
  f.input->Type("\x1B");
  PickLocationOnMap(*f.console, f.site, {}, img, 44, w, h);
  EXPECT_NE(f.Row(44).find("to full map"), std::string::npos) << f.Row(44);
  int black = 0;
  for (int x = 0; x < w; ++x) black += canvas.Pixel(x, h / 2) == 0;
  EXPECT_LT(black, w / 2) << "no equator line drawn across the zoomed map";
}

TEST(WorldMap, TheBigZoomMapIsTakenWhenItIsThereWhole) {
  const std::string img = std::string(SUITE_HOME) + "/IMG/";
  if (!std::filesystem::exists(img + "WMAPBIG.RLE")) GTEST_SKIP() << "the big world map is not built";
  EXPECT_EQ(ChooseZoomMap(img).File, "WMAPBIG.RLE");
  EXPECT_EQ(ChooseZoomMap("/nonexistent/").File, "WMAPMED.RLE");
}

}  // namespace
