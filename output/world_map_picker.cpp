/*
 * Shows a map of the world in the graphic window and turns the pointer's pixel into a longitude
 * and latitude, from which the observer's site can be set. PickLocationOnMap runs the loop; its
 * MapView says which part of the world is drawn, and both the drawing and the conversion from
 * pixel to degrees depend on it, so view and picture must change together. ZoomedView builds that
 * view from a click, MapPlace reads places from it, and NearestSite supplies the library site for
 * the read-out. Angles are in degrees until a right click stores them in radians.
 */
#include "output/world_map_picker.h"

#include <cmath>

#include "common/number_text.h"
#include "common/rounding.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/picture_files.h"
#include "platform/system_services.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180 / kPi;
constexpr char kDegree = '\xF8';
const char* const kWholeMap = "WMAPSM.RLE";

void DrawWorldMap(const std::string& imgFolder, int32_t width, int32_t height) {
  platform::DrawFrom(0, 0);
  platform::StretchBitmap(imgFolder + kWholeMap, width, height);
  platform::PenColor(0);
  // Parallels every 10 degrees and meridians every 15, the poles, the
  // equator and the meridians of 180 W, 0 and 180 E solid.
  for (int32_t i = 0; i <= 18; ++i) {
    platform::PenStyle(i % 9 == 0 ? 0 : 2);
    const int32_t y = ToInt32(static_cast<double>(i) * height / 18);
    platform::DrawLine(0, y, width, y);
  }
  for (int32_t i = 0; i <= 24; ++i) {
    platform::PenStyle(i % 12 == 0 ? 0 : 2);
    const int32_t x = ToInt32(static_cast<double>(i) * width / 24);
    platform::DrawLine(x, 0, x, height);
  }
  platform::PenStyle(0);
  platform::GfxWindow(3);
  platform::GfxWindow(2);
}

void DrawWorldMapZoom(const std::string& imgFolder, const ZoomMap& map, const MapView& v,
                      int32_t width, int32_t height) {
  platform::DrawFrom(0, 0);
  platform::CropBitmap(imgFolder + map.File, width, height, v.x0, v.y0, v.x1, v.y1);
  platform::GfxWindow(3);
  platform::GfxWindow(2);
}

// Both wordings of the zoom hint are 13 characters long, so the later parts keep their columns and
// the new line fully covers the old one.
void HelpLine(platform::Console& c, int32_t row, bool zoomed) {
  c.Locate(row, 1);
  auto part = [&](int fg, const std::string& t) {
    c.Color(fg, 4);
    c.Print(t);
  };
  part(15, "Left Click:");
  part(14, std::string(" Zoom ") + (zoomed ? "to full map  " : "on Location  "));
  part(15, "  Right-Click:");
  part(14, " Set Location  ");
  part(15, "  Esc:");
  part(14, " Return without changes  ");
}

std::string ReadOut(const MapView& v, double lon, double lat, const std::vector<MapSite>& sites) {
  std::string t = "Lat:" + FormatUsing(v.zoomed ? "###.##" : "###.#", std::fabs(lat)) + kDegree +
                  (lat >= 0 ? "N" : "S") + "  Lon:" +
                  FormatUsing(v.zoomed ? "####.##" : "####.#", std::fabs(lon)) + kDegree +
                  (lon >= 0 ? "E" : "W");
  // The coordinates take 25 characters on the whole map and 27 zoomed; padding to 29 keeps the
  // site part in the same columns in both views.
  if (t.size() < 29) t.resize(29, ' ');
  double d = 0;
  const int32_t k = NearestSite(sites, lon, lat, d);
  if (k >= 0) {
    std::string name = sites[static_cast<size_t>(k)].Name;
    // Longer names are cut and shorter ones filled to 13 characters, so the distance does not
    // shift from site to site.
    name.resize(13, ' ');
    t += "Nearest Loc.:" + name + " D:" + FormatUsing("#### km", d) +
         FormatUsing("  Lat:###.##", sites[static_cast<size_t>(k)].Latitude) + kDegree +
         FormatUsing(" Lon:####.##", sites[static_cast<size_t>(k)].Longitude) + kDegree;
  }
  return t;
}

}  // namespace

// The size is compared as well as the presence, because ZoomedView computes with the stated size.
// The medium map is returned without a test of its own.
ZoomMap ChooseZoomMap(const std::string& imgFolder) {
  const ZoomMap big{"WMAPBIG.RLE", 9600, 6000}, medium{"WMAPMED.RLE", 3200, 2000};
  auto r = platform::OpenPicture(platform::ResolveSuitePath(imgFolder + big.File));
  return r && r->Width() == big.Width && r->Height() == big.Height ? big : medium;
}

MapView ZoomedView(const ZoomMap& map, int32_t width, int32_t height, int32_t x, int32_t y) {
  MapView v;
  v.zoomed = true;
  const double W = map.Width, H = map.Height;
  // The click maps to W * x / width, and the edges lie a quarter of the area's width either side.
  // With an area 800 wide, the 9600 map and x = 400, x1 = 200 + 4800 = 5000 and x0 = 4600. Near
  // the map's border the edges may fall outside it, such as x0 = -188 for x = 1.
  v.x1 = ToInt32(width / 4.0 + W * x / width);
  v.x0 = ToInt32(v.x1 - width / 2.0);
  v.y1 = ToInt32(height / 4.0 + H * y / height);
  v.y0 = ToInt32(v.y1 - height / 2.0);
  // The view spans width / 2 map pixels of 360 / W degrees each: 800 * 180 / 9600 = 15 degrees.
  v.lonSpan = width * 180.0 / W;
  v.latSpan = height * 90.0 / H;
  v.lonCentre = (static_cast<double>(v.x0) + v.x1) * 180 / W - 180;
  v.latCentre = 90 - (static_cast<double>(v.y0) + v.y1) * 90 / H;
  return v;
}

// Linear in both axes, with y growing southward. On the whole map in an 800 x 600 area, pixel
// (200, 150) gives longitude -90 and latitude 45. Results are not limited to the valid range; the
// caller corrects them before storing.
void MapPlace(const MapView& v, int32_t width, int32_t height, int32_t x, int32_t y,
              double& longitude, double& latitude) {
  longitude = x * v.lonSpan / width + v.lonCentre - v.lonSpan / 2;
  latitude = v.latCentre + v.latSpan / 2 - y * v.latSpan / height;
}

int32_t NearestSite(const std::vector<MapSite>& sites, double longitude, double latitude,
                    double& distanceKm) {
  const double k = std::cos(latitude / kDegPerRad);
  // Measured in squared degrees and above the largest value two valid places can give (180² + 180²
  // = 64800), so the first site is accepted.
  double best = 100000, bestDl = 0, bestDb = 0;
  int32_t found = -1;
  for (size_t i = 0; i < sites.size(); ++i) {
    double dl = std::fabs(longitude - sites[i].Longitude);
    // Longitudes 179 and -179 differ by 358, which becomes 2.
    if (dl > 180) dl = 360 - dl;
    dl *= k;
    const double db = std::fabs(latitude - sites[i].Latitude);
    const double q = dl * dl + db * db;
    // The strict comparison keeps the earlier of two equally near sites.
    if (q < best) {
      best = q;
      bestDl = dl;
      bestDb = db;
      found = static_cast<int32_t>(i);
    }
  }
  distanceKm = 111.11 * std::sqrt(bestDl * bestDl + bestDb * bestDb);
  return found;
}

void PickLocationOnMap(platform::Console& c, ObserverSite& site, const std::vector<MapSite>& sites,
                       const std::string& imgFolder, int32_t textRows, int32_t& width,
                       int32_t& height) {
  const ZoomMap zoomMap = ChooseZoomMap(imgFolder);
  platform::GfxWindow(1);
  c.Cls();
  const int32_t columns = platform::ConsoleInfo(4), rows = platform::ConsoleInfo(5);
  // The two rows left out at the bottom hold the read-out and the help line. The area must be set
  // before its width and height are measured.
  platform::ConsoleGfx(1, 1, columns, rows - 2);
  width = platform::GfxMetrics(2);
  height = platform::GfxMetrics(7);
  platform::GfxOption(1, 0);
  platform::GfxOption(6, 0);
  platform::GfxWindow(5);
  platform::GfxWindow(2);
  DrawWorldMap(imgFolder, width, height);
  c.Color(14, 1);
  MapView view;
  c.FlushInput();
  // Not empty, so that the first pass draws the help line; afterwards it is redrawn only after a
  // key or mouse event, which includes a change of zoom.
  std::string key = " ";
  double refreshed = platform::SecondsTimer();
  const int32_t oldMask = c.MouseMask();
  c.EnableMouse(platform::mouse::kPress);
  for (;;) {
    if (std::fabs(platform::SecondsTimer() - refreshed) > 1) {
      platform::GfxRefresh(1);
      refreshed = platform::SecondsTimer();
    }
    if (!key.empty()) HelpLine(c, textRows, view.zoomed);
    key = c.InKey();
    c.Idle(10);
    if (key == "\x1B") {
      c.FlushInput();
      break;
    }
    int32_t x = platform::MouseOverX(), y = platform::MouseOverY();
    // With both at -1 the click tests below fail, while the read-out shows a place just beyond the
    // map's top left corner.
    if (x == platform::kPointerOutside || y == platform::kPointerOutside) x = y = -1;
    double lon = 0, lat = 0;
    MapPlace(view, width, height, x, y, lon, lat);
    c.Color(10, 0);
    std::string line = ReadOut(view, lon, lat, sites);
    c.PrintAt(textRows - 1, 1, line);
    // Blanks wipe what a longer previous line left behind, stopping short of the last column.
    if (c.CursorColumn() < c.Columns()) c.Print(std::string(static_cast<size_t>(c.Columns() - c.CursorColumn()), ' '));
    c.Color(14, 1);
    if (!platform::IsMouseKey(key) || key[2] != platform::mouse::kPress) continue;
    const int button = static_cast<unsigned char>(key[3]);
    if (button == platform::mouse::kRight && x > 0 && x <= width && y > 0 && y <= height) {
      double longitude = lon / kDegPerRad, latitude = lat / kDegPerRad;
      // A zoomed view may reach past the 180 degree meridian: -187 degrees is stored as 173.
      // Latitudes beyond a pole are held just short of it.
      if (std::fabs(longitude) > kPi) longitude -= 2 * kPi * (longitude < 0 ? -1 : 1);
      if (std::fabs(latitude) > kPi / 2) latitude = (kPi / 2 - 0.00000001) * (latitude < 0 ? -1 : 1);
      site.SiteLongitude = longitude;
      site.SiteLatitude = latitude;
      site.SiteName = "Custom Site";
      break;
    }
    if (button == platform::mouse::kLeft && x > 0 && x < width && y > 0 && y < height) {
      if (view.zoomed) {
        // A default MapView is the whole world, matching the picture drawn next.
        view = MapView{};
        DrawWorldMap(imgFolder, width, height);
      } else {
        view = ZoomedView(zoomMap, width, height, x, y);
        DrawWorldMapZoom(imgFolder, zoomMap, view, width, height);
      }
    }
  }
  // Both ways out of the loop come through here, so the caller's mouse setting is restored.
  c.EnableMouse(oldMask);
}
