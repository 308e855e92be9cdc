#include "groundmap/draw_path_block.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/number_text.h"
#include "common/rounding.h"
#include "groundmap/legend_corners.h"
#include "groundmap/occ_chooser.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/system_services.h"

namespace {

using platform::Rgb;

constexpr Rgb kBlack = 0;
constexpr Rgb kRed = 255;
constexpr Rgb kWhite = platform::MakeRgb(255, 255, 255);
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
const std::string kDegreeSign = "\xB0";

int32_t Round(double x) { return ToInt32(x); }

// Outline radius at angle q (degrees, 2 to 360) from the direction: an
// ellipse quarter from a2 ahead (or a3 behind) to a5 at the side.
double OutlineRadius(int q, double a2, double a3, double a5) {
  auto r = [](double along, double across, double s, double c) {
    return along * across / std::sqrt(s * s + c * c);
  };
  if (q <= 90) {
    const double t = q * kRadPerDeg;
    return r(a2, a5, a2 * std::sin(t), a5 * std::cos(t));
  }
  if (q <= 180) {
    const double t = (q - 90) * kRadPerDeg;
    return r(a3, a5, a5 * std::sin(t), a3 * std::cos(t));
  }
  if (q <= 270) {
    const double t = (q - 180) * kRadPerDeg;
    return r(a3, a5, a3 * std::sin(t), a5 * std::cos(t));
  }
  const double t = (q - 270) * kRadPerDeg;
  return r(a2, a5, a5 * std::sin(t), a2 * std::cos(t));
}

// The outline's points as offsets from the footprint's point (pixels), for
// q = 2, 4, ..., 360 degrees from direction a: where CalcPoint puts them
// (it moves a point by whole pixels, so the offsets serve any point). The
// offsets of the last footprint are kept: a path's points mostly share
// their direction and sizes with the point before.
const std::vector<std::pair<int32_t, int32_t>>& OutlineOffsets(double a, int32_t a2, int32_t a3, int32_t a5) {
  static std::vector<std::pair<int32_t, int32_t>> offsets;
  static double last_a = 0;
  static int32_t last_a2 = 0, last_a3 = 0, last_a5 = 0;
  if (!offsets.empty() && a == last_a && a2 == last_a2 && a3 == last_a3 && a5 == last_a5) return offsets;
  offsets.clear();
  for (int q = 2; q <= 360; q += 2) {
    int32_t ox = 0, oy = 0;
    platform::CalcPoint(ox, oy, a + q, Round(OutlineRadius(q, a2, a3, a5)));
    offsets.emplace_back(ox, oy);
  }
  last_a = a;
  last_a2 = a2;
  last_a3 = a3;
  last_a5 = a5;
  return offsets;
}

// A mark from (x, y) at angle: its first part of length, a dot at its end,
// then the extension.
void Mark(int32_t x, int32_t y, double angle, int32_t length, int32_t extension, Rgb pen, int32_t& ex,
          int32_t& ey) {
  platform::DrawFrom(x, y);
  platform::DrawAngle(angle, length);
  platform::GfxLPR(ex, ey);
  platform::DrawPixel(ex, ey, pen);
  platform::DrawAngle(angle, extension);
}

std::string WholeNumber(long v) { return std::to_string(v); }

// The legend's title box: 36 pixels high, 100 pixels and 7 a character of
// the title wide; 7 pixels a character also measure the time labels.
constexpr int32_t kLegendBoxHeight = 36;
constexpr int64_t kTextPixelsPerChar = 7;
int32_t LegendBoxWidth(const PathBlock& b) { return 100 + 7 * b.TitleLength; }

// Pauses of the animation of one drawing at most, and how often (in
// points) the drawing looks for Esc.
constexpr int64_t kAnimationPauses = 200;
constexpr int64_t kEscapeCheckEvery = 32;

// A pixel coordinate held within the 32-bit range.
int32_t Clip(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

std::string DeltaTText(double dt) {
  std::string n = GeneralNumber(dt);
  while (!n.empty() && n.front() == ' ') n.erase(n.begin());
  return " DeltaT=" + n + "s";
}

// The footprint's sizes in pixels: ahead, behind and to each side (at
// least 1 each), the error band beyond the side (0 without the band) and
// its parts beyond the ahead and behind marks, and the signed width.
struct FootprintSize {
  int32_t Ahead = 1, Behind = 1, Side = 1, Band = 0, AheadBand = 0, BehindBand = 0, Width = 0;
};

// The length of the equator, km. A footprint with a width beyond it (a
// damaged path file) is drawn as the whole globe: twice that length in
// every direction, which covers any window of the map from any point of it,
// and no error band beyond.
constexpr double kGlobeKm = 40075.0;

FootprintSize SizeOfFootprint(const PathPoint& p, const FootprintScale& k) {
  const double a = p.Direction;
  const double c = std::fabs(std::cos(a * kRadPerDeg)), s = std::fabs(std::sin(a * kRadPerDeg));
  const double along = c * k.Kx + (1 - c) * k.Ky, across = s * k.Kx + (1 - s) * k.Ky;
  auto on_globe = [](double w) { return std::fabs(w) <= kGlobeKm; };  // false for NaN
  const bool globe = !(on_globe(p.Width[0]) && on_globe(p.Width[1]) && on_globe(p.Width[2]) &&
                       (!k.ErrorBand || on_globe(p.Width[3])));
  const double width = globe ? std::copysign(4 * kGlobeKm, p.Width[0]) : p.Width[0];
  const double ahead = globe ? 2 * kGlobeKm : std::fabs(p.Width[1]);
  const double behind = globe ? 2 * kGlobeKm : std::fabs(p.Width[2]);
  const double band = globe || !k.ErrorBand ? 0 : std::fabs(p.Width[3]);
  FootprintSize f;
  f.Ahead = Round(along * ahead);
  f.Behind = Round(along * behind);
  f.Side = Round(std::fabs(width) * 0.5 * across);
  if (f.Ahead == 0) f.Ahead = 1;
  if (f.Behind == 0) f.Behind = 1;
  if (f.Side == 0) f.Side = 1;
  f.Band = Round(band * 0.5 * across);
  f.Width = Round(k.Kx * width);
  f.AheadBand = Round(std::sqrt(static_cast<double>(f.Ahead) / f.Side) * f.Band);
  f.BehindBand = Round(static_cast<double>(f.Behind) * f.Band / f.Side);
  return f;
}

// How far the footprint reaches from its point in any direction, pixels.
int32_t FootprintReach(const FootprintSize& f) {
  const int64_t reach = std::max({static_cast<int64_t>(f.Ahead) + f.AheadBand,
                                  static_cast<int64_t>(f.Behind) + f.BehindBand,
                                  static_cast<int64_t>(f.Side) + f.Band});
  return static_cast<int32_t>(std::min<int64_t>(reach, INT32_MAX));
}

}  // namespace

int32_t DrawFootprint(const PathPoint& p, int32_t x, int32_t y, const FootprintScale& k) {
  const double a = p.Direction;
  const FootprintSize f = SizeOfFootprint(p, k);
  const int32_t a2 = f.Ahead, a3 = f.Behind, a5 = f.Side, a6 = f.Band, e = f.Width;

  platform::DrawFrom(x, y);
  platform::BrushStyle(std::abs(e) < 6 ? 0 : 2);
  const Rgb fill = e < 0 ? kRed : kBlack, pen = e < 0 ? kBlack : kRed;
  platform::PenColor(pen);
  platform::BrushColor(fill);

  int32_t p1x, p1y, ex, ey;
  Mark(x, y, a, a2, f.AheadBand, pen, p1x, p1y);
  Mark(x, y, a + 180, a3, f.BehindBand, pen, ex, ey);
  Mark(x, y, a + 90, a5, a6, pen, ex, ey);
  Mark(x, y, a - 90, a5, a6, pen, ex, ey);
  platform::DrawFrom(x, y);

  // Outline in the fill colour, then the fill up to it.
  platform::PenColor(fill);
  platform::DrawPixel(p1x, p1y, fill);
  platform::DrawFrom(p1x, p1y);
  for (const auto& [dx, dy] : OutlineOffsets(a, a2, a3, a5)) platform::DrawTo(Clip(int64_t{x} + dx), Clip(int64_t{y} + dy));
  platform::DrawTo(p1x, p1y);
  platform::DrawPixel(p1x, p1y, fill);
  platform::DrawFrom(x, y);
  platform::DrawFlood(0, fill);
  return FootprintReach(f);
}

void DrawGraticule(const PathMapLayout& m, int32_t width, int32_t height) {
  platform::PenColor(kBlack);
  platform::PenStyle(2);
  const double g = std::ceil(std::max(m.Lon1 - m.Lon0, m.Colat1 - m.Colat0));
  int lon_step = 1, lat_step = 1;
  if (g > 120) {
    lon_step = 15;
    lat_step = 10;
  } else if (g >= 25) {
    lon_step = lat_step = 5;
  } else if (g >= 11) {
    lon_step = lat_step = 2;
  }
  // Across the date line the meridians run on past 360 (longitude + 180).
  for (int l = 0; l <= (m.WrapsDateLine ? 720 : 360); l += lon_step) {
    if (l < m.Lon0 || l > m.Lon1) continue;
    const int32_t x = Round(width * (l - m.Lon0) / (m.Lon1 - m.Lon0));
    platform::DrawLine(x, 0, x, height);
    const std::string label = WholeNumber(l - 180 > 180 ? l - 540 : l - 180) + kDegreeSign;
    platform::DrawFrom(x + 6, 12);
    platform::DrawTextRow(label, 0);
    platform::DrawFrom(x + 6, height - 18);
    platform::DrawTextRow(label, 0);
  }
  for (int c = 0; c <= 180; c += lat_step) {
    if (c < m.Colat0 || c > m.Colat1) continue;
    const int32_t y = Round(height * (c - m.Colat0) / (m.Colat1 - m.Colat0));
    platform::DrawLine(0, y, width, y);
    const std::string label = WholeNumber(90 - c) + kDegreeSign;
    platform::DrawFrom(8, y);
    platform::DrawTextRow(label, 0);
    platform::DrawFrom(width - 28, y);
    platform::DrawTextRow(label, 0);
  }
  // The dashed pen is the graticule's alone: the outlines drawn after it
  // (the next path of the run) must be whole, or their fill floods the map.
  platform::PenStyle(0);
}

void DrawLegend(const PathBlock& b, int32_t font_size, const LegendPlace& at) {
  platform::DrawFrom(at.BoxX, at.BoxY);
  platform::BrushColor(kWhite);
  platform::BrushStyle(0);
  platform::DrawArea(LegendBoxWidth(b), kLegendBoxHeight);
  platform::DrawTextRow(b.DateText, 0);
  platform::DrawFrom(at.BoxX, at.BoxY + 20);
  if (b.DeltaT != 0) platform::DrawTextRow(DeltaTText(b.DeltaT), 0);
  platform::GfxFont("Arial", 0, font_size + 2, 1, kRed, 0, 0.0);
  platform::DrawFrom(at.BoxX + 100, at.BoxY);
  platform::DrawTextRow(b.Title, 0);
  platform::GfxFont("Arial", 0, font_size, 1, kBlack, 0, 0.0);
  platform::DrawFrom(at.DateX, at.DateY);
  platform::DrawTextRow(b.DateText, 0);
  if (b.DeltaT != 0) {
    platform::DrawFrom(at.DateX, at.DateY + 20);
    platform::DrawTextRow(DeltaTText(b.DeltaT), 0);
  }
}

bool DrawPathPicture(const PathBlock& b, const PathDrawContext& ctx, const PathMapLayout& m, int32_t width,
                     int32_t height) {
  const PathConfig& cfg = ctx.Config;
  platform::DrawFrom(0, 0);
  const std::string map = ctx.ImgFolder + m.Map.File;
  if (platform::CropBitmap(map, width, height, m.X0, m.Y0, m.X1, m.Y1, m.WrapsDateLine) != 0)
    throw FileNotReadable(map, "world map");
  FootprintScale k;
  k.Kx = static_cast<double>(m.Map.Width) * width / (40075.0 * (m.X1 - m.X0));
  k.Ky = static_cast<double>(m.Map.Height) * height / (20004.0 * (m.Y1 - m.Y0));
  k.ErrorBand = cfg.ErrorBandSwitch != 0;
  platform::GfxBkgdColor(16);
  platform::GfxFont("Arial", 0, cfg.FontSize, 1, kBlack, 0, 0.0);

  if (cfg.ShowSites != 0) {
    for (const SiteMark& s : ctx.Sites) {
      const double lon = LayoutLongitude(m, s.Longitude);
      if (lon < m.LonMin || lon > m.LonMax || s.Colatitude < m.ColatMin ||
          s.Colatitude > m.ColatMax)
        continue;
      int32_t x, y;
      PathMapPixel(m, width, height, s.Longitude, s.Colatitude, x, y);
      platform::PenColor(kBlack);
      platform::BrushColor(kBlack);
      platform::DrawFrom(x, y);
      platform::DrawCircle(s.Radius);
      platform::DrawFrom(x, y + 3);
      platform::DrawTextRow(s.Name, 0);
    }
  }

  platform::Brush(kBlack, 2, 3);
  platform::PenColor(kBlack);
  platform::PenStyle(0);  // whole outlines, whatever was drawn before
  platform::Console* con = platform::CurrentConsole();
  LegendCorners corners(width, height, LegendBoxWidth(b), kLegendBoxHeight);
  const int64_t label_every = static_cast<int64_t>(cfg.LabelStep) + 1;
  const int64_t n = static_cast<int64_t>(b.Points.size());
  double lastEscapeCheck = platform::MonotonicSeconds();
  const double started = lastEscapeCheck;
  double lastProgress = started;
  size_t progressShown = 0;  // characters of the progress text on the console
  for (int64_t i = 0; i < n; ++i) {
    const PathPoint& p = b.Points[static_cast<size_t>(i)];
    const int64_t kth = i + 1;
    int32_t x, y;
    PathMapPixel(m, width, height, p.Longitude, p.Colatitude, x, y);
    const int64_t r = DrawFootprint(p, x, y, k);
    corners.Note(PixelBox{Clip(x - r), Clip(y - r), Clip(x + r + 1), Clip(y + r + 1)});
    if (cfg.LabelStep >= 0 && kth % label_every == 0) {
      const int64_t lx = static_cast<int64_t>(x) + cfg.LabelOffsetX, ly = static_cast<int64_t>(y) - cfg.LabelOffsetY;
      platform::DrawFrom(Clip(lx), Clip(ly));
      platform::DrawTextRow(p.TimeText, 0);
      corners.Note(PixelBox{Clip(lx), Clip(ly), Clip(lx + kTextPixelsPerChar * static_cast<int64_t>(p.TimeText.size())),
                            Clip(ly + cfg.FontSize + 4)});
    }
    // The drawing is animated, but within a bound: at most kAnimationPauses
    // pauses however many points there are, so that a large file draws in
    // seconds.
    if (ctx.FootprintPauseMs > 0 && (kth * kAnimationPauses) / n != (i * kAnimationPauses) / n)
      platform::Pause(ctx.FootprintPauseMs);
    // Esc stops the drawing (looked for every kEscapeCheckEvery points, and
    // after any point that took long to draw).
    const double now = platform::MonotonicSeconds();
    if (con != nullptr && (kth % kEscapeCheckEvery == 0 || now - lastEscapeCheck > 0.2)) {
      lastEscapeCheck = now;
      // A long drawing says how far it has come.
      if (now - lastProgress >= ctx.ProgressEverySeconds) {
        lastProgress = now;
        const std::string text =
            " Drawing point " + std::to_string(kth) + " of " + std::to_string(n) + ", Esc stops ";
        con->Color(15, 1);
        con->PrintAt(1, 1, text);
        con->Refresh();
        progressShown = text.size();
      }
      if (con->TakeKey("\x1b")) return false;
    }
  }
  if (progressShown > 0) {
    con->PrintAt(1, 1, std::string(progressShown, ' '));
    con->Refresh();
  }
  DrawGraticule(m, width, height);
  DrawLegend(b, cfg.FontSize, corners.Choose());
  return true;
}

std::string DrawPathBlock(const PathBlock& b, PathDrawContext& ctx) {
  const PathConfig& cfg = ctx.Config;
  platform::Console& con = *platform::CurrentConsole();
  const PathMapLayout m = LayOutPathMap(b.Points, cfg, ctx.BigMapPresent);

  // The window: the console cells that fit the screen, within the limits.
  platform::ConsoleToolBar(-1, 5);
  int32_t columns, rows, cell_w, cell_h;
  PathWindowSize(columns, rows, cell_w, cell_h);
  if (cfg.BigMapSwitch != 0) {
    columns = 9601 / cell_w;
    rows = 6001 / cell_h;
  }
  columns -= 1;
  rows -= 1;
  if (cfg.WindowWidthLimit < cell_w * columns) columns = cfg.WindowWidthLimit / cell_w;
  if (cfg.WindowHeightLimit < cell_h * rows) rows = cfg.WindowHeightLimit / cell_h;
  // A window needs at least one cell.
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  con.SetSize(columns, rows);
  platform::Pause(100);
  platform::ConsoleGfx(1, 1, columns, rows);
  platform::GfxOption(1, 0);
  platform::GfxOption(6, 0);
  const int32_t width = platform::GfxMetrics(2), height = platform::GfxMetrics(7);
  platform::GfxWindow(5);
  platform::GfxWindow(2);

  if (!DrawPathPicture(b, ctx, m, width, height)) {
    // Stopped with Esc: nothing is saved (the picture saved before stays),
    // and the file is left.
    platform::GfxWindow(1);
    con.Cls();
    platform::ConsoleToolBar(-1, 5);
    con.Cls();
    con.ShowCursor(true);
    return "\x1b";
  }

  platform::GfxWindow(3);
  if (std::string why; platform::SaveGfxWindow(cfg.PictureName, &why) != 0) {
    ++ctx.PicturesNotSaved;
    con.Color(15, 4);
    con.PrintAt(1, 1, " " + cfg.PictureName + " cannot be written (" + why +
                          "); the picture saved before is kept. Press a key ");
    con.Refresh();
  } else {
    // The console says what was saved and what a key does; without a
    // display it is all the user sees of the drawing.
    const std::string where = platform::Graphics().HasDisplay() ? "" : " (no display: saved only)";
    con.Color(15, 1);
    con.PrintAt(1, 1, " " + cfg.PictureName + " saved, " + std::to_string(width) + " x " +
                          std::to_string(height) + where + " ");
    con.PrintAt(2, 1, " Press a key to go on, Esc to leave this file ");
    con.Refresh();
  }
  con.ShowCursor(false);
  std::string key;
  double last_refresh = platform::MonotonicSeconds();
  while ((key = con.InKey()).empty() || platform::IsMouseKey(key)) {
    con.Idle(20);
    if (platform::MonotonicSeconds() - last_refresh > 0.5) {
      platform::GfxRefresh(1);
      last_refresh = platform::MonotonicSeconds();
    }
  }
  platform::GfxWindow(1);
  con.Cls();
  platform::ConsoleToolBar(-1, 5);
  con.Cls();
  con.ShowCursor(true);
  return key;
}
