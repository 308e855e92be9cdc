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
  // A path is boxed across the date line when the widest gap between its
  // longitudes lies inside the map, not across its edges: the box then runs
  // the short way round.
  std::vector<double> lons;
  lons.reserve(points.size());
  for (const PathPoint& p : points) lons.push_back(p.Longitude);
  std::sort(lons.begin(), lons.end());
  if (lons.size() >= 2 && lons.front() >= 0 && lons.back() <= 360) {
    double widest = 0;
    size_t after = 0;
    for (size_t i = 0; i + 1 < lons.size(); ++i) {
      if (lons[i + 1] - lons[i] > widest) {
        widest = lons[i + 1] - lons[i];
        after = i;
      }
    }
    if (widest > lons.front() + 360 - lons.back()) {
      m.WrapsDateLine = true;
      m.ShiftBelow = (lons[after] + lons[after + 1]) / 2;
    }
  }
  double lon_max = 0, lon_min = m.WrapsDateLine ? 720 : 360, colat_max = 0, colat_min = 180;
  for (const PathPoint& p : points) {
    lon_max = std::max(lon_max, LayoutLongitude(m, p.Longitude));
    lon_min = std::min(lon_min, LayoutLongitude(m, p.Longitude));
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
  // The crop never reaches past the map's poles (nor, unless its columns
  // wrap across the date line, past its sides): what lies beyond is no
  // map. It is no larger than the map, both before the aspect is set and
  // after, and is moved inside it where its centre would put it over an
  // edge; every point of the path stays in it, since the points lie on the
  // map and the crop held them before it was moved.
  const int32_t W = m.Map.Width, H = m.Map.Height;
  int32_t cw = std::min(Round(dl * w / 360), W), ch = std::min(Round(dc * h / 180), H);
  if (ch * 0.9 * w / h < cw) {
    ch = Round(h * cw / (w * 0.9));
  } else {
    cw = Round(ch * 0.9 * w / h);
  }
  cw = std::min(cw, W);
  ch = std::min(ch, H);
  m.CropWidth = cw;
  m.CropHeight = ch;
  m.X0 = Round(cx - cw / 2.0);
  if (!m.WrapsDateLine) m.X0 = std::clamp(m.X0, 0, W - cw);
  m.X1 = m.X0 + cw;
  m.Y0 = std::clamp(Round(cy - ch / 2.0), 0, H - ch);
  m.Y1 = m.Y0 + ch;
  m.Lon0 = 360.0 * m.X0 / w;
  m.Lon1 = 360.0 * m.X1 / w;
  m.Colat0 = 180.0 * m.Y0 / h;
  m.Colat1 = 180.0 * m.Y1 / h;
  return m;
}

double LayoutLongitude(const PathMapLayout& m, double longitude) {
  return m.WrapsDateLine && longitude < m.ShiftBelow ? longitude + 360 : longitude;
}

void PathMapPixel(const PathMapLayout& m, int32_t width, int32_t height, double longitude,
                  double colatitude, int32_t& x, int32_t& y) {
  // In reals: a point far off the map gives the nearest 32-bit pixel, never
  // an overflow.
  const double mx = std::nearbyint(m.Map.Width * LayoutLongitude(m, longitude) / 360);
  const double my = std::nearbyint(m.Map.Height * colatitude / 180);
  x = Round(static_cast<double>(width) * (mx - m.X0) / m.CropWidth);
  y = Round(static_cast<double>(height) * (my - m.Y0) / m.CropHeight);
}

bool BigMapPresent(const std::string& path) {
  auto r = platform::OpenPicture(platform::ResolveSuitePath(path));
  return r && r->Width() == kBigMap.Width && r->Height() == kBigMap.Height;
}
