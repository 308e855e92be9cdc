#include "platform/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/code_page.h"
#include "platform/text_render.h"

namespace platform {
namespace {

// On and off lengths of the dashed pen styles 1 to 4.
const std::vector<int>& DashPattern(int style) {
  static const std::vector<int> kPatterns[5] = {
      {}, {12, 6}, {4, 4}, {8, 4, 2, 4}, {8, 3, 2, 3, 2, 3}};
  return kPatterns[(style >= 1 && style <= 4) ? style : 0];
}

// A multiple of every pattern's period (18, 8, 18, 21): the steps of a
// skipped part of a line count by their remainder.
constexpr int64_t kDashCycle = 504;

bool DashOn(int style, int step) {
  const auto& p = DashPattern(style);
  if (p.empty()) return true;
  int period = 0;
  for (int v : p) period += v;
  int k = step % period;
  for (size_t i = 0; i < p.size(); ++i) {
    if (k < p[i]) return i % 2 == 0;
    k -= p[i];
  }
  return true;
}

// The nearest int, held within the int range (a NaN gives 0).
int Round(double v) {
  const double r = std::nearbyint(v);
  if (!(r == r)) return 0;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

constexpr int kHatch = 8;

int Mod(int a, int m) { return ((a % m) + m) % m; }

}  // namespace

void Canvas::Resize(int width, int height, Rgb fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
  ++generation_;
  ++clears_;
}

Rgb Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::SetPen(Rgb colour, int style, int width) {
  pen_colour_ = colour;
  pen_style_ = style;
  pen_width_ = std::max(1, width);
}

void Canvas::SetBrush(Rgb colour, int style, int width) {
  brush_colour_ = colour;
  brush_style_ = style;
}

void Canvas::SetFont(std::string_view face, int style, int size, Rgb colour) {
  font_file_ = FindFontFile(face, (style & 1) != 0, (style & 2) != 0);
  font_size_ = std::max(1, size);
  font_colour_ = colour;
}

void Canvas::Clear(Rgb colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  ++generation_;
  ++clears_;
}

void Canvas::SetPixel(int x, int y, Rgb colour) {
  Plot(x, y, colour);
  ++generation_;
}

void Canvas::PenDot(int x, int y) {
  if (pen_width_ <= 1) {
    Plot(x, y, pen_colour_);
    return;
  }
  const int lo = -(pen_width_ - 1) / 2, hi = pen_width_ / 2;
  for (int dy = lo; dy <= hi; ++dy)
    for (int dx = lo; dx <= hi; ++dx) Plot(x + dx, y + dy, pen_colour_);
}

// Bresenham's line; step counts pixels along the line for the dash pattern.
// The walk sets one pixel per step along the longer axis, n + 1 in all;
// after k steps its offset along the shorter axis is the nearest whole
// number to k d / n (halves away from the start). Only the steps whose
// pixels can touch the canvas (with the pen's width) are walked, from the
// state the whole walk would have there: a line running far beyond the
// canvas costs no more than one across it, and sets the same pixels.
void Canvas::PenSegment(int x1, int y1, int x2, int y2, int& step) {
  if (pen_style_ == 5) return;
  const int64_t dx = std::llabs(int64_t{x2} - x1), dy = std::llabs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const int64_t n = std::max(dx, dy);
  // The steps whose pixel lies within `reach` of the canvas on one axis:
  // the line's coordinate there is start + sign d k / n, the pixel's within
  // a half pixel of it.
  const int64_t reach = pen_width_ / 2 + 2;
  int64_t k0 = 0, k1 = n;
  auto keep = [&](int64_t start, int sign, int64_t d, int64_t size) {
    const long double lo = -reach, hi = static_cast<long double>(size - 1 + reach);
    if (d == 0 || n == 0) {
      if (start < lo || start > hi) k0 = n + 1;
      return;
    }
    long double a = (lo - start) * n / (sign * d), b = (hi - start) * n / (sign * d);
    if (a > b) std::swap(a, b);
    a = std::clamp(std::floor(a) - 2, -1.0L, static_cast<long double>(n) + 1);
    b = std::clamp(std::ceil(b) + 2, -1.0L, static_cast<long double>(n) + 1);
    k0 = std::max(k0, static_cast<int64_t>(a));
    k1 = std::min(k1, static_cast<int64_t>(b));
  };
  keep(x1, sx, dx, width_);
  keep(y1, sy, dy, height_);
  if (k0 > k1) {
    step += static_cast<int>((n + 1) % kDashCycle);
    return;
  }
  // The walk's state after k0 steps: offsets X, Y and its error term.
  using Wide = __int128;
  int64_t X = k0, Y = k0;
  if (dx >= dy)
    Y = dx == 0 ? 0 : static_cast<int64_t>((Wide{2} * dy * k0 + dx) / (Wide{2} * dx));
  else
    X = static_cast<int64_t>((Wide{2} * dx * k0 + dy) / (Wide{2} * dy));
  int64_t err = static_cast<int64_t>(Wide{dx} * (1 + Y) - Wide{dy} * (1 + X));
  int64_t x = x1 + sx * X, y = y1 + sy * Y;
  step += static_cast<int>(k0 % kDashCycle);
  for (int64_t k = k0;; ++k) {
    if (DashOn(pen_style_, step++)) PenDot(static_cast<int>(x), static_cast<int>(y));
    if (k == k1) break;
    const int64_t e2 = 2 * err;
    if (e2 >= -dy) { err -= dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  step += static_cast<int>((n - k1) % kDashCycle);
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
  int step = 0;
  PenSegment(x1, y1, x2, y2, step);
  ++generation_;
}

void Canvas::LineTo(int x, int y) {
  Line(cx_, cy_, x, y);
  cx_ = x;
  cy_ = y;
}

bool Canvas::BrushFills() const { return brush_style_ >= 0 && brush_style_ <= 5; }

bool Canvas::BrushInks(int x, int y) const {
  switch (brush_style_) {
    case 0: return true;
    case 1: return Mod(y, kHatch) == 0;
    case 2: return Mod(x - y, kHatch) == 0;
    case 3: return Mod(x + y, kHatch) == 0;
    case 4: return Mod(x, kHatch) == 0 || Mod(y, kHatch) == 0;
    case 5: return Mod(x - y, kHatch) == 0 || Mod(x + y, kHatch) == 0;
    default: return false;
  }
}

void Canvas::FillSpan(int y, int x1, int x2) {
  if (y < 0 || y >= height_) return;
  for (int x = std::max(0, x1); x <= std::min(width_ - 1, x2); ++x)
    if (BrushInks(x, y)) Plot(x, y, brush_colour_);
}

void Canvas::Circle(int radius) {
  radius = std::abs(radius);
  // Midpoint circle: the outline points of one octant, mirrored.
  std::vector<std::pair<int, int>> pts;
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    for (auto [a, b] : {std::pair{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}})
      pts.emplace_back(cx_ + a, cy_ + b);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  if (BrushFills()) {
    std::vector<int> lo(2 * radius + 1, INT32_MAX), hi(2 * radius + 1, INT32_MIN);
    for (auto [px, py] : pts) {
      const int r = py - (cy_ - radius);
      lo[r] = std::min(lo[r], px);
      hi[r] = std::max(hi[r], px);
    }
    for (int r = 0; r <= 2 * radius; ++r)
      if (lo[r] <= hi[r]) FillSpan(cy_ - radius + r, lo[r] + 1, hi[r] - 1);
  }
  if (pen_style_ != 5)
    for (auto [px, py] : pts) PenDot(px, py);
  ++generation_;
}

void Canvas::Arc(int rx, int ry, double start, double end) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (end < start) end += 360.0 * std::ceil((start - end) / 360.0);
  double span = end - start;
  if (span >= 359.9) span = 360.0;
  const double a0 = start * std::numbers::pi / 180.0, da = span * std::numbers::pi / 180.0;
  // Points no more than about half a pixel apart, joined by lines.
  const int n = std::max(1, static_cast<int>(std::ceil(da * std::max(rx, ry) * 2.0)));
  int step = 0;
  int px = cx_ + Round(rx * std::cos(a0)), py = cy_ - Round(ry * std::sin(a0));
  for (int i = 1; i <= n; ++i) {
    const double a = a0 + da * i / n;
    const int qx = cx_ + Round(rx * std::cos(a)), qy = cy_ - Round(ry * std::sin(a));
    if (qx != px || qy != py) {
      PenSegment(px, py, qx, qy, step);
      --step;  // the shared end point counts once
    } else if (i == 1) {
      PenSegment(px, py, px, py, step);
    }
    px = qx;
    py = qy;
  }
  ++generation_;
}

void Canvas::CalcPoint(int& x, int& y, double angle, int length) {
  const double a = angle * std::numbers::pi / 180.0;
  // In doubles: a long line from a point far out stays within the int range.
  x = Round(x + std::nearbyint(length * std::cos(a)));
  y = Round(y - std::nearbyint(length * std::sin(a)));
}

void Canvas::Angle(double angle, int length) {
  int x = cx_, y = cy_;
  CalcPoint(x, y, angle, length);
  LineTo(x, y);
}

void Canvas::Area(int width, int height) {
  if (width == 0 || height == 0) return;
  int x1 = cx_, y1 = cy_;
  int x2 = cx_ + width + (width > 0 ? -1 : 1), y2 = cy_ + height + (height > 0 ? -1 : 1);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (BrushFills())
    for (int y = y1 + 1; y < y2; ++y) FillSpan(y, x1 + 1, x2 - 1);
  int step = 0;
  PenSegment(x1, y1, x2, y1, step);
  PenSegment(x2, y1, x2, y2, step);
  PenSegment(x2, y2, x1, y2, step);
  PenSegment(x1, y2, x1, y1, step);
  ++generation_;
}

void Canvas::Flood(Rgb border) {
  if (!BrushFills() || Pixel(cx_, cy_) < 0 || Pixel(cx_, cy_) == border) return;
  // Scan-line fill over a map of visited pixels, so that hatching does not
  // stop it. The map stays allocated and is cleared span by span, so a fill
  // costs in proportion to its own area, not the canvas's.
  if (flood_seen_.size() != pixels_.size()) flood_seen_.assign(pixels_.size(), 0);
  auto index = [this](int x, int y) { return static_cast<size_t>(y) * width_ + x; };
  auto open = [&](int x, int y) { return !flood_seen_[index(x, y)] && pixels_[index(x, y)] != border; };
  struct Span { int y, l, r; };
  std::vector<Span> spans;
  std::vector<std::pair<int, int>> stack{{cx_, cy_}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (!open(x, y)) continue;
    int l = x, r = x;
    while (l > 0 && open(l - 1, y)) --l;
    while (r < width_ - 1 && open(r + 1, y)) ++r;
    for (int k = l; k <= r; ++k) flood_seen_[index(k, y)] = 1;
    spans.push_back({y, l, r});
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      for (int k = l; k <= r; ++k)
        if (open(k, ny) && (k == l || !open(k - 1, ny))) stack.emplace_back(k, ny);
    }
  }
  for (const Span& sp : spans) {
    for (int k = sp.l; k <= sp.r; ++k) {
      flood_seen_[index(k, sp.y)] = 0;
      if (BrushInks(k, sp.y)) pixels_[index(k, sp.y)] = brush_colour_;
    }
  }
  ++generation_;
}

bool Canvas::Text(std::string_view text) {
  if (font_file_.empty()) font_file_ = FindFontFile("Arial", false, false);
  const std::u32string u = DecodeWindowText(text);
  const int advance = RenderTextRow(font_file_, font_size_, cx_, cy_, u,
                                    [this](int x, int y) { Plot(x, y, font_colour_); });
  ++generation_;
  return advance >= 0;
}

int Canvas::TextWidth(std::string_view text) {
  if (font_file_.empty()) font_file_ = FindFontFile("Arial", false, false);
  const int advance =
      RenderTextRow(font_file_, font_size_, 0, 0, DecodeWindowText(text), nullptr);
  return advance > 0 ? advance : 0;
}

bool Canvas::StretchPicture(const std::string& path, int width, int height) {
  auto r = OpenPicture(path);
  if (!r) return false;
  return CropPicture(path, width, height, 0, 0, r->Width(), r->Height());
}

bool Canvas::CropPicture(const std::string& path, int width, int height, int x0, int y0, int x1,
                         int y1, bool wrapColumns) {
  auto r = OpenPicture(path);
  if (!r || width <= 0 || height <= 0 || x1 == x0 || y1 == y0) return false;
  const int64_t cw = x1 - x0, ch = y1 - y0;
  // Source column of each target column (nearest pixel centre).
  std::vector<int> sx(static_cast<size_t>(width));
  for (int i = 0; i < width; ++i)
    sx[i] = x0 + static_cast<int>(std::floor((i + 0.5) * static_cast<double>(cw) / width));
  if (wrapColumns && r->Width() > 0)
    for (int& x : sx) x = ((x % r->Width()) + r->Width()) % r->Width();
  const int lo = wrapColumns ? 0 : std::max(0, std::min(sx.front(), sx.back()));
  const int hi = wrapColumns ? r->Width() : std::min(r->Width(), std::max(sx.front(), sx.back()) + 1);
  std::vector<Rgb> row;
  std::vector<Rgb> out(static_cast<size_t>(width) * height);
  int loaded = -1;
  bool row_ok = false;
  for (int j = 0; j < height; ++j) {
    const int sy = y0 + static_cast<int>(std::floor((j + 0.5) * static_cast<double>(ch) / height));
    const bool inside_y = sy >= 0 && sy < r->Height() && lo < hi;
    if (inside_y && sy != loaded) {
      row_ok = r->ReadRow(sy, lo, hi, row);
      if (!row_ok) return false;  // damaged picture: nothing drawn
      loaded = sy;
    }
    for (int i = 0; i < width; ++i) {
      const bool inside = inside_y && sx[i] >= lo && sx[i] < hi;
      out[static_cast<size_t>(j) * width + i] = inside ? row[sx[i] - lo] : background_;
    }
  }
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) Plot(cx_ + i, cy_ + j, out[static_cast<size_t>(j) * width + i]);
  ++generation_;
  return true;
}

bool Canvas::SaveBmp(const std::string& path, std::string* why) const {
  return WriteBmp(path, width_, height_, pixels_, why);
}

}  // namespace platform
