#include "groundmap/path_map_layout.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "platform/graphic_window.h"
#include "platform/picture_files.h"

namespace {

int32_t Round(double x) { return ToInt32(x); }

// x held within lo..hi (NaN gives lo).
double Bound(double x, double lo, double hi) { return !(x >= lo) ? lo : (x > hi ? hi : x); }

}  // namespace

PathMapLayout LayOutPathMap(const std::vector<PathPoint>& points, const PathConfig& config,
                            bool big_map_present) {
  PathMapLayout m;
  double lon_max = 0, lon_min = 360, colat_max = 0, colat_min = 180;
  for (const PathPoint& p : points) {
    lon_max = std::max(lon_max, p.Longitude);
    lon_min = std::min(lon_min, p.Longitude);
    colat_max = std::max(colat_max, p.Colatitude);
    colat_min = std::min(colat_min, p.Colatitude);
  }
  // Huge margins of a damaged configuration: the box stays within one
  // world's width around the map, so that the widening below ends and every
  // pixel of the crop fits.
  lon_min = Bound(lon_min - config.LongitudeMargin, -360, 720);
  lon_max = Bound(lon_max + config.LongitudeMargin, -360, 720);
  colat_min = Bound(colat_min - config.LatitudeMargin, -180, 360);
  colat_max = Bound(colat_max + config.LatitudeMargin, -180, 360);
  // Widening keeps the centre in place.
  auto widen = [&](double limit, double dl, double dc) {
    while (lon_max - lon_min < limit) {
      lon_min -= dl;
      lon_max += dl;
      colat_min -= dc;
      colat_max += dc;
    }
  };
  widen(11, 1, 0.6);
  if (config.BigMapSwitch != 0) widen(120, 10, 6);
  lon_min = Bound(lon_min, -360, 720);
  lon_max = Bound(lon_max, lon_min, 720);
  colat_min = Bound(colat_min, -180, 360);
  colat_max = Bound(colat_max, colat_min, 360);
  const double dl = lon_max - lon_min, dc = colat_max - colat_min;
  const double centre_lon = (lon_max + lon_min) / 2, centre_colat = (colat_max + colat_min) / 2;
  m.LonMin = lon_min;
  m.LonMax = lon_max;
  m.ColatMin = colat_min;
  m.ColatMax = colat_max;

  const bool big_switch = config.BigMapSwitch != 0;
  if ((dl > 180 || dc > 90) && !big_switch) {
    m.Map = kSmallMap;
  } else if ((dl > 90 || dc > 45) && !big_switch) {
    m.Map = kMediumMap;
  } else {
    m.Map = big_map_present ? kBigMap : kMediumMap;
  }
  const double w = m.Map.Width, h = m.Map.Height;
  const int32_t cx = Round(w * centre_lon / 360), cy = Round(h * centre_colat / 180);
  int32_t cw = Round(dl * w / 360), ch = Round(dc * h / 180);
  if (ch * 0.9 * w / h < cw) {
    ch = Round(h * cw / (w * 0.9));
  } else {
    cw = Round(ch * 0.9 * w / h);
  }
  m.CropWidth = cw;
  m.CropHeight = ch;
  m.X0 = Round(cx - cw / 2.0);
  m.X1 = m.X0 + cw;
  m.Y0 = Round(cy - ch / 2.0);
  m.Y1 = m.Y0 + ch;
  m.Lon0 = 360.0 * m.X0 / w;
  m.Lon1 = 360.0 * m.X1 / w;
  m.Colat0 = 180.0 * m.Y0 / h;
  m.Colat1 = 180.0 * m.Y1 / h;
  return m;
}

void PathMapPixel(const PathMapLayout& m, int32_t width, int32_t height, double longitude,
                  double colatitude, int32_t& x, int32_t& y) {
  // In reals: a point far off the map gives the nearest 32-bit pixel, never
  // an overflow.
  const double mx = std::nearbyint(m.Map.Width * longitude / 360);
  const double my = std::nearbyint(m.Map.Height * colatitude / 180);
  x = Round(static_cast<double>(width) * (mx - m.X0) / m.CropWidth);
  y = Round(static_cast<double>(height) * (my - m.Y0) / m.CropHeight);
}

bool BigMapPresent(const std::string& path) {
  auto r = platform::OpenPicture(platform::ResolveSuitePath(path));
  return r && r->Width() == kBigMap.Width && r->Height() == kBigMap.Height;
}
