/*
 * These tests draw on small in-memory canvases and read the pixels back, so they need no window. A
 * typical test sets a pen or brush, moves the current point, draws, and then checks single pixels
 * or the whole set of one colour gathered by PixelsOf. Pen, brush and background get different
 * colours, so a pixel's colour tells which step set it. Pen, brush and current point stay in the
 * canvas between calls, and later steps in a test often rely on what earlier ones left there.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/text_render.h"

namespace platform {
namespace {

constexpr Rgb kRed = MakeRgb(255, 0, 0), kBlue = MakeRgb(0, 0, 255), kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kGreen = MakeRgb(0, 200, 0), kBlack = 0;

// The colour must match exactly. The result is an ordered set of (x, y) pairs, so the pixels of
// two canvases can be compared with a plain ==.
std::set<std::pair<int, int>> PixelsOf(const Canvas& c, Rgb colour) {
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y) == colour) s.emplace(x, y);
  return s;
}

TEST(Canvas, ColourIsRedPlus256GreenPlus65536Blue) {
  // Worked out, this is 1 + 512 + 196608 = 197121: red is the low byte.
  EXPECT_EQ(MakeRgb(1, 2, 3), 1 + 256 * 2 + 65536 * 3);
  EXPECT_EQ(RedOf(MakeRgb(10, 20, 30)), 10);
  EXPECT_EQ(GreenOf(MakeRgb(10, 20, 30)), 20);
  EXPECT_EQ(BlueOf(MakeRgb(10, 20, 30)), 30);
}

TEST(Canvas, LinesHaveOnePixelPerStepWithinHalfAPixelOfTheTrueLine) {
  // In order: a shallow line, a steep one going up, a shallow one going left, a vertical one, and
  // a single point, where both differences are zero.
  const int ends[][4] = {{10, 10, 40, 17}, {5, 30, 12, 2}, {50, 50, 20, 60}, {0, 0, 0, 9}, {7, 7, 7, 7}};
  for (const auto& e : ends) {
    Canvas c(64, 64, kBlack);
    c.SetPen(kWhite, 0, 1);
    c.Line(e[0], e[1], e[2], e[3]);
    const auto px = PixelsOf(c, kWhite);
    const int dx = std::abs(e[2] - e[0]), dy = std::abs(e[3] - e[1]);
    // The first line has dx 30 and dy 7, so 31 pixels; the single point gives 1. More would mean
    // doubled pixels at the steps, fewer would mean gaps.
    EXPECT_EQ(static_cast<int>(px.size()), std::max(dx, dy) + 1);
    EXPECT_TRUE(px.count({e[0], e[1]}) && px.count({e[2], e[3]}));  // both ends drawn
    for (auto [x, y] : px) {
      // Distance along the minor axis from the ideal line.
      if (dx >= dy && dx > 0) {
        // On the first line, x = 25 gives 10 + 7 * 15 / 30 = 13.5, so y may be 13 or 14. The 1e-9
        // keeps such ties from failing by rounding.
        const double ideal = e[1] + (e[3] - e[1]) * double(x - e[0]) / (e[2] - e[0]);
        EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9);
      } else if (dy > 0) {
        const double ideal = e[0] + (e[2] - e[0]) * double(y - e[1]) / (e[3] - e[1]);
        EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9);
      }
    }
  }
}

TEST(Canvas, DashedPenLeavesGapsAndSolidPenNone) {
  Canvas c(40, 4, kBlack);
  c.SetPen(kWhite, 2, 1);
  c.Line(0, 1, 39, 1);
  c.SetPen(kWhite, 0, 1);
  c.Line(0, 2, 39, 2);
  for (int x = 0; x < 40; ++x) {
    // Pen style 2 repeats every 8 pixels, counted from the start of the line: x 0 to 3 are set, 4
    // to 7 are left as they were.
    EXPECT_EQ(c.Pixel(x, 1), (x % 8) < 4 ? kWhite : kBlack) << x;
    EXPECT_EQ(c.Pixel(x, 2), kWhite);
  }
}

TEST(Canvas, WidePenAndInvisiblePen) {
  Canvas c(20, 20, kBlack);
  // A width of 3 is centred on the line: row 10 and one row on each side.
  c.SetPen(kRed, 0, 3);
  c.Line(5, 10, 15, 10);
  for (int y : {9, 10, 11}) EXPECT_EQ(c.Pixel(10, y), kRed);
  EXPECT_EQ(c.Pixel(10, 8), kBlack);
  // Pen style 5 draws nothing. Blue is used nowhere else here, so an empty set proves it.
  c.SetPen(kBlue, 5, 1);
  c.Line(0, 0, 19, 19);
  EXPECT_TRUE(PixelsOf(c, kBlue).empty());
}

TEST(Canvas, FilledCircleHasBrushInsidePenOutlineAndNothingBeyond) {
  Canvas c(60, 60, kBlack);
  c.SetPen(kRed, 0, 1);
  c.SetBrush(kBlue, 0, 1);
  c.MoveTo(30, 30);
  c.Circle(10);
  EXPECT_EQ(c.Pixel(30, 30), kBlue);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 30}, {20, 30}, {30, 20}, {30, 40}})
    EXPECT_EQ(c.Pixel(x, y), kRed);
  // The first two points are one pixel past the radius; (38, 38) is about 11.3 from the centre.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{41, 30}, {30, 19}, {38, 38}})
    EXPECT_EQ(c.Pixel(x, y), kBlack);
  for (auto [x, y] : PixelsOf(c, kRed))
    EXPECT_LT(std::abs(std::hypot(x - 30, y - 30) - 10), 0.75);
  for (auto [x, y] : PixelsOf(c, kBlue)) EXPECT_LT(std::hypot(x - 30, y - 30), 10);
  // The outline is closed: every row between the poles has pen pixels at
  // both sides of the fill.
  for (int y = 21; y <= 39; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 60; ++x)
      if (c.Pixel(x, y) != kBlack) { if (first < 0) first = x; last = x; }
    EXPECT_EQ(c.Pixel(first, y), kRed);
    EXPECT_EQ(c.Pixel(last, y), kRed);
  }
}

TEST(Canvas, CircleWithoutFillKeepsTheInside) {
  Canvas c(30, 30, kGreen);
  c.SetPen(kRed, 0, 1);
  // Brush style 99 leaves the inside untouched, whatever the brush colour.
  c.SetBrush(kBlue, 99, 1);
  c.MoveTo(15, 15);
  c.Circle(5);
  EXPECT_EQ(c.Pixel(15, 15), kGreen);
  EXPECT_EQ(c.Pixel(20, 15), kRed);
  // Circle leaves the current point at the centre, so radius 0 marks (15, 15) itself.
  c.Circle(0);
  EXPECT_EQ(c.Pixel(15, 15), kRed);
}

TEST(Canvas, ArcRunsCounterClockwiseFromEast) {
  Canvas c(50, 50, kBlack);
  c.SetPen(kWhite, 0, 1);
  c.MoveTo(25, 25);
  // The radii are 20 across and 10 up and down, the angles are in degrees. Rows grow downwards, so
  // 90 degrees is at the smaller y: 25 - 10 = 15.
  c.Arc(20, 10, 0.0, 90.0);
  EXPECT_EQ(c.Pixel(45, 25), kWhite);  // east
  EXPECT_EQ(c.Pixel(25, 15), kWhite);  // up, 10 pixels
  EXPECT_EQ(c.Pixel(5, 25), kBlack);   // west not reached
  EXPECT_EQ(c.Pixel(25, 35), kBlack);
  for (auto [x, y] : PixelsOf(c, kWhite)) {
    EXPECT_GE(x, 25);
    EXPECT_LE(y, 25);
  }
  Canvas whole(50, 50, kBlack);
  whole.SetPen(kWhite, 0, 1);
  whole.MoveTo(25, 25);
  whole.Arc(20, 20, 0.0, 359.9);  // counts as the whole ellipse
  for (auto [x, y] : std::vector<std::pair<int, int>>{{45, 25}, {25, 5}, {5, 25}, {25, 45}})
    EXPECT_EQ(whole.Pixel(x, y), kWhite) << x << "," << y;
  Canvas full(50, 50, kBlack);
  full.SetPen(kWhite, 0, 1);
  full.MoveTo(25, 25);
  // This also spans 360 degrees but starts at the top. The pixels must not depend on where the
  // turn begins.
  full.Arc(20, 20, 90.0, 450.0);
  EXPECT_EQ(PixelsOf(whole, kWhite), PixelsOf(full, kWhite));
  for (auto [x, y] : PixelsOf(whole, kWhite))
    EXPECT_LT(std::abs(std::hypot(x - 25, y - 25) - 20), 0.75);
}

TEST(Canvas, AngleAndCalcPointUseScreenAngles) {
  struct Case { double angle; int dx, dy; };
  // At 45 degrees both offsets are 10 * 0.7071 = 7.07, rounded to 7, with y negative for up. -90
  // must give the same point as 270.
  for (const Case& k : {Case{0, 10, 0}, Case{90, 0, -10}, Case{180, -10, 0}, Case{270, 0, 10},
                        Case{45, 7, -7}, Case{-90, 0, 10}}) {
    int x = 50, y = 50;
    Canvas::CalcPoint(x, y, k.angle, 10);
    EXPECT_EQ(x, 50 + k.dx) << k.angle;
    EXPECT_EQ(y, 50 + k.dy) << k.angle;
  }
  Canvas c(100, 100, kBlack);
  c.SetPen(kWhite, 0, 1);
  c.MoveTo(50, 50);
  // Angle draws from the current point and moves it to the far end, here (50, 40). Both ends
  // count, hence 11 pixels.
  c.Angle(90.0, 10);
  EXPECT_EQ(c.CurrentX(), 50);
  EXPECT_EQ(c.CurrentY(), 40);
  EXPECT_EQ(PixelsOf(c, kWhite).size(), 11u);
}

// A line that runs beyond the canvas sets the pixels, and keeps the dash
// pattern, of the same line drawn whole on a canvas that holds all of it.
TEST(Canvas, LinesBeyondTheCanvasSetThePixelsOfTheWholeLine) {
  constexpr int W = 64, H = 48, kOff = 600;  // the small canvas sits at (kOff, kOff) in the big one
  Canvas whole(W + 2 * kOff, H + 2 * kOff, kBlack), part(W, H, kBlack);
  uint64_t seed = 12345;
  // A fixed seed gives the same 400 lines on each run, so a failure can be repeated. The value is
  // taken from the high bits, as the low bits of such a generator repeat after short periods. Both
  // lo and hi can occur.
  auto next = [&seed](int lo, int hi) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<int>((seed >> 33) % static_cast<uint64_t>(hi - lo + 1));
  };
  for (int k = 0; k < 400; ++k) {
    // 5 and 3 share no factor, so any 15 rounds in a row pair each style from 0 to 4 with both
    // widths.
    const int style = k % 5, width = k % 3 == 0 ? 3 : 1;
    // Ends anywhere around the canvas, most of them far beyond it.
    const int e[4] = {next(-kOff + 2, W + kOff - 3), next(-kOff + 2, H + kOff - 3),
                      next(-kOff + 2, W + kOff - 3), next(-kOff + 2, H + kOff - 3)};
    whole.Clear(kBlack);
    part.Clear(kBlack);
    whole.SetPen(kWhite, style, width);
    part.SetPen(kWhite, style, width);
    whole.MoveTo(e[0] + kOff, e[1] + kOff);
    part.MoveTo(e[0], e[1]);
    whole.LineTo(e[2] + kOff, e[3] + kOff);
    part.LineTo(e[2], e[3]);
    // Then a second segment, which continues the first one's dash count.
    whole.LineTo(kOff + W / 2, kOff + H / 2);
    part.LineTo(W / 2, H / 2);
    // Unset pixels are compared as well, so a dash shifted by clipping fails just as a missing
    // pixel does.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + kOff, y + kOff))
            << "line " << e[0] << "," << e[1] << " to " << e[2] << "," << e[3] << " style " << style
            << " pixel " << x << "," << y;
  }
}

// A line of any length costs no more than one across the canvas, and an end
// point beyond the int range is held at its edge.
TEST(Canvas, LineOfTheLongestLengthIsDrawnAtOnce) {
  Canvas c(200, 100, kBlack);
  c.SetPen(kWhite, 0, 1);
  const auto start = std::chrono::steady_clock::now();
  for (double angle : {0.0, 30.0, 135.0, 250.0}) {
    c.MoveTo(100, 50);
    c.Angle(angle, INT32_MAX);
    c.MoveTo(100, 50);
    // The opposite direction completes a line through the centre; angles 0 and 180 together fill
    // row 50.
    c.Angle(angle + 180, INT32_MAX);
  }
  // The start is 5 short of both limits and the step goes right and up, so x would pass INT32_MAX
  // and y would fall below INT32_MIN.
  int x = INT32_MAX - 5, y = INT32_MIN + 5;
  Canvas::CalcPoint(x, y, 45, INT32_MAX);
  EXPECT_EQ(x, INT32_MAX);
  EXPECT_EQ(y, INT32_MIN);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  // The horizontal one crosses the whole canvas.
  for (int px = 0; px < 200; ++px) EXPECT_EQ(c.Pixel(px, 50), kWhite) << px;
}

TEST(Canvas, FloodFillStopsAtTheBorderColour) {
  Canvas c(40, 40, kBlack);
  c.SetPen(kRed, 0, 1);
  c.MoveTo(10, 10);
  c.LineTo(30, 10);
  c.LineTo(30, 30);
  c.LineTo(10, 30);
  c.LineTo(10, 10);
  c.SetPixel(20, 20, kGreen);  // another colour inside is filled over
  c.SetBrush(kBlue, 0, 1);
  c.MoveTo(15, 15);
  c.Flood(kRed);
  // The outline runs from 10 to 30, which leaves 11 to 29 inside: 19 by 19 pixels.
  EXPECT_EQ(PixelsOf(c, kBlue).size(), 19u * 19u);
  EXPECT_EQ(c.Pixel(20, 20), kBlue);
  EXPECT_EQ(c.Pixel(10, 20), kRed);
  EXPECT_EQ(c.Pixel(5, 5), kBlack);
  EXPECT_EQ(c.Pixel(31, 20), kBlack);
  // A second fill of the same region works as the first.
  c.SetBrush(kWhite, 0, 1);
  // The current point is still (15, 15), now blue. Only the border colour stops a fill, not the
  // colour it starts on.
  c.Flood(kRed);
  EXPECT_EQ(PixelsOf(c, kWhite).size(), 19u * 19u);
  // Started on the border colour: nothing happens.
  c.SetBrush(kGreen, 0, 1);
  c.MoveTo(10, 10);
  c.Flood(kRed);
  EXPECT_TRUE(PixelsOf(c, kGreen).empty());
}

TEST(Canvas, FloodThroughAGapLeaksAndHatchedFloodLeavesGaps) {
  Canvas c(30, 30, kBlack);
  c.SetPen(kRed, 0, 1);
  c.MoveTo(5, 5);
  c.Area(10, 10);
  // The square covers 5 to 14 both ways, so this opens its right side on the row where the flood
  // starts.
  c.SetPixel(14, 8, kBlack);  // a hole in the right side
  c.SetBrush(kBlue, 0, 1);
  c.MoveTo(8, 8);
  c.Flood(kRed);
  EXPECT_EQ(c.Pixel(25, 25), kBlue);  // reached the outside

  Canvas h(30, 30, kBlack);
  h.SetPen(kRed, 0, 1);
  h.SetBrush(kBlue, 99, 1);
  h.MoveTo(2, 2);
  h.Area(26, 26);
  h.SetBrush(kWhite, 2, 1);
  h.MoveTo(10, 12);
  h.Flood(kRed);
  // Hatch lines run where x - y is a multiple of 8, negative ones included, as at (3, 11). The
  // start (10, 12) has x - y = -2 and stays black, yet the fill must still reach the whole inside.
  for (int y = 3; y < 27; ++y)
    for (int x = 3; x < 27; ++x)
      EXPECT_EQ(h.Pixel(x, y), ((x - y) % 8 == 0) ? kWhite : kBlack) << x << "," << y;
}

TEST(Canvas, AreaIsWidthByHeightFromTheCurrentPoint) {
  Canvas c(20, 20, kBlack);
  c.SetPen(kRed, 0, 1);
  c.SetBrush(kWhite, 0, 1);
  c.MoveTo(2, 3);
  c.Area(5, 4);
  // The size includes the outline: columns 2 to 6 and rows 3 to 6 make 5 * 4 = 20 pixels.
  EXPECT_EQ(PixelsOf(c, kRed).size() + PixelsOf(c, kWhite).size(), 20u);
  EXPECT_EQ(c.Pixel(2, 3), kRed);
  EXPECT_EQ(c.Pixel(6, 6), kRed);
  EXPECT_EQ(c.Pixel(4, 4), kWhite);
  EXPECT_EQ(c.Pixel(7, 3), kBlack);
}

TEST(Canvas, TextRowInksBelowAndRightOfTheCurrentPoint) {
  // An empty path means no font file was found. The test is then skipped, since the checks below
  // need real glyphs.
  if (FindFontFile("Arial", false, false).empty()) GTEST_SKIP() << "Liberation Sans missing";
  Canvas c(200, 60, kBlack);
  c.SetFont("Arial", 0, 20, kWhite);
  c.MoveTo(10, 10);
  ASSERT_TRUE(c.Text("Hg 45\xB0"));
  const auto px = PixelsOf(c, kWhite);
  ASSERT_GT(px.size(), 50u);
  int max_x = 0;
  for (auto [x, y] : px) {
    EXPECT_GE(x, 10);
    EXPECT_GE(y, 10);
    EXPECT_LT(y, 10 + 24);
    max_x = std::max(max_x, x);
  }
  EXPECT_GT(max_x, 60);  // several glyphs wide
  // Text leaves the current point where it was instead of moving it past the last glyph.
  EXPECT_EQ(c.CurrentX(), 10);
  // Only the font colour is used (aliased text).
  for (Rgb p : c.Pixels()) EXPECT_TRUE(p == kWhite || p == kBlack);
}

}  // namespace
}  // namespace platform
