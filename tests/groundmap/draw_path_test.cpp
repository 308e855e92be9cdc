// Drawing of footprints, graticule and a whole picture on exact pixels.

#include <gtest/gtest.h>

#include <chrono>

#include "groundmap/draw_path_block.h"
#include "platform/graphics_kit.h"
#include "platform/console_kit.h"
#include "platform/picture_files.h"
#include "tests/groundmap/ground_test_support.h"

namespace {

using platform::Graphics;
using platform::Rgb;

constexpr Rgb kWhite = 0xFFFFFF, kRed = 255, kBlack = 0;

class DrawPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ConsoleGfx(1, 1, 40, 25);  // 320 x 400 pixels
    platform::BrushColor(kWhite);
    platform::GfxCLS();
  }
  Rgb At(int x, int y) { return Graphics().canvas().Pixel(x, y); }
  groundtest::HeadlessScreen screen;
};

PathPoint Point(double azimuth, double w1, double w2, double w3, double w4) {
  PathPoint p;
  p.Direction = 90 - azimuth < 0 ? 450 - azimuth : 90 - azimuth;
  p.Width[0] = w1;
  p.Width[1] = w2;
  p.Width[2] = w3;
  p.Width[3] = w4;
  return p;
}

// Maps of one colour in IMG/ of the current folder.
void WriteMaps(Rgb colour) {
  std::filesystem::create_directories("IMG");
  for (auto [file, w, h] : {std::tuple{"WMAPSM.RLE", 1200, 720}, std::tuple{"WMAPMED.RLE", 3200, 2000}})
    ASSERT_TRUE(platform::WriteRunLengthPicture(std::string("IMG/") + file, w, h,
                                                std::vector<Rgb>(static_cast<size_t>(w) * h, colour)));
}

// What a drawing on the maps of IMG/ needs: no pause, font 12, no labels.
PathDrawContext MapsContext() {
  PathDrawContext ctx;
  ctx.ImgFolder = "IMG/";
  ctx.FootprintPauseMs = 0;
  ctx.Config.FontSize = 12;
  ctx.Config.LabelStep = -1;
  return ctx;
}

TEST_F(DrawPathTest, NarrowFootprintIsFilledInItsColour) {
  FootprintScale k{1.0, 1.0, false};
  // Eastward (azimuth 90): 30 px ahead, 10 behind, half width round(2.5) = 2.
  DrawFootprint(Point(90, -5, 30, 10, 0), 100, 100, k);
  for (int x : {90, 100, 115, 130}) EXPECT_EQ(At(x, 100), kRed) << x;
  EXPECT_EQ(At(100, 98), kRed);
  EXPECT_EQ(At(100, 102), kRed);
  EXPECT_EQ(At(131, 100), kWhite);
  EXPECT_EQ(At(89, 100), kWhite);
  EXPECT_EQ(At(100, 96), kWhite);
  EXPECT_EQ(At(100, 104), kWhite);

  // A positive first width: black, and northward (azimuth 0) ahead is up.
  DrawFootprint(Point(0, 5, 30, 10, 0), 200, 200, k);
  EXPECT_EQ(At(200, 200), kBlack);
  EXPECT_EQ(At(200, 170), kBlack);
  EXPECT_EQ(At(200, 210), kBlack);
  EXPECT_EQ(At(200, 168), kWhite);
  EXPECT_EQ(At(230, 200), kWhite);
}

TEST_F(DrawPathTest, WideFootprintIsHatchedAndTheErrorBandReachesOut) {
  FootprintScale k{1.0, 1.0, true};
  // Half width 20, error extension 10 beyond each side.
  DrawFootprint(Point(90, -40, 30, 30, 20), 150, 150, k);
  EXPECT_EQ(At(180, 150), kRed);  // outline ahead
  EXPECT_EQ(At(150, 130), kRed);  // outline at the side
  int red = 0, other = 0;
  for (int y = 140; y <= 160; ++y)
    for (int x = 135; x <= 165; ++x) (At(x, y) == kRed ? red : other)++;
  EXPECT_GT(red, 20);
  EXPECT_GT(other, 100);  // a hatch, not a solid fill
  // The side marks go on by the error extension in the pen colour (black).
  EXPECT_EQ(At(150, 125), kBlack);
  EXPECT_EQ(At(150, 175), kBlack);
  EXPECT_EQ(At(150, 120), kBlack);
  EXPECT_EQ(At(150, 119), kWhite);
}

// A footprint with any width beyond the globe (a damaged path file) is
// drawn as the whole globe, at once: its hatch reaches every part of the
// window, from a point at its middle or at its edge, at a scale of the
// whole world or of a small region. (A half-width of 1e300 drew a band of
// lines across the window.)
TEST_F(DrawPathTest, FootprintLargerThanTheGlobeCoversTheWindowAtOnce) {
  struct Case {
    double w1, w2, w3, w4;
    Rgb fill;
  };
  for (const double scale : {1.0, 320 / 40075.0})
    for (const auto& [x, y] : {std::pair{160, 200}, std::pair{0, 399}})
      for (const Case& c : {Case{1e300, 1e300, 1e300, 1e300, kBlack}, Case{-1e300, 1e300, 1e300, 0, kRed},
                            Case{1e7, 1e7, 1e7, 0, kBlack}, Case{2, 1e300, 1, 1e300, kBlack},
                            Case{200, 1e300, 30, 0, kBlack}, Case{-200, 30, 1e300, 0, kRed},
                            Case{-2, 1, 1, 1e300, kRed}}) {
        platform::BrushColor(kWhite);
        platform::GfxCLS();
        const auto start = std::chrono::steady_clock::now();
        DrawFootprint(Point(30, c.w1, c.w2, c.w3, c.w4), x, y, {scale, scale, true});
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0)
            << c.w1;
        // Every 16 x 16 block of the window holds the hatch of the fill.
        int bare = 0;
        for (int by = 0; by < 400; by += 16)
          for (int bx = 0; bx < 320; bx += 16) {
            bool inked = false;
            for (int py = by; py < by + 16 && !inked; ++py)
              for (int px = bx; px < bx + 16 && !inked; ++px) inked = At(px, py) == c.fill;
            bare += !inked;
          }
        EXPECT_EQ(bare, 0) << c.w1 << " " << c.w2 << " " << c.w3 << " " << c.w4 << " at " << x << "," << y
                           << " scale " << scale;
      }
}

TEST_F(DrawPathTest, GraticuleStepsAndPositions) {
  PathMapLayout m;
  m.Lon0 = 170.5;
  m.Lon1 = 190.5;  // 20 degrees: lines every 2 degrees
  m.Colat0 = 60;
  m.Colat1 = 75;
  DrawGraticule(m, 320, 400);
  auto dark = [&](int x0, int y0, int dx, int dy, int n) {
    int c = 0;
    for (int i = 0; i < n; ++i) c += At(x0 + i * dx, y0 + i * dy) == kBlack;
    return c;
  };
  // Meridian of 172 (-8 degrees east) at round(320 x 1.5 / 20) = 24.
  EXPECT_GT(dark(24, 100, 0, 1, 200), 60);
  EXPECT_LT(dark(26, 100, 0, 1, 200), 10);
  // Parallel of colatitude 62 at round(400 x 2 / 15) = 53.
  EXPECT_GT(dark(60, 53, 1, 0, 200), 60);
  EXPECT_LT(dark(60, 55, 1, 0, 200), 10);
}

// Paths drawn one after the other in one run of the program give the same
// picture: the graticule's dashed pen is not left to the next footprint,
// whose outline would then let its fill flood the map.
TEST_F(DrawPathTest, SecondDrawingOfARunIsLikeTheFirst) {
  groundtest::ScratchFolder dir;
  WriteMaps(platform::MakeRgb(0, 160, 0));
  PathDrawContext ctx = MapsContext();
  PathBlock b;
  b.DateText = "  2024/04/08";
  b.Title = "Test path";
  b.TitleLength = 10;
  for (int k = 0; k < 5; ++k) {
    PathPoint p = Point(90, -10, 420, 420, 0);  // long, narrow, solid red footprints
    p.Longitude = 180 + 1 + k;
    p.Colatitude = 90 - 1 - 0.5 * k;
    b.Points.push_back(p);
  }
  const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
  auto picture = [&] {
    platform::BrushColor(kWhite);
    platform::GfxCLS();
    DrawPathPicture(b, ctx, m, 320, 400);
    std::vector<Rgb> px;
    int red = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 320; ++x) {
        px.push_back(At(x, y));
        red += At(x, y) == kRed;
      }
    return std::pair{px, red};
  };
  const auto first = picture();
  const auto second = picture();
  EXPECT_GT(first.second, 0);
  EXPECT_LT(first.second, 320 * 400 / 10);  // footprints, not the map
  EXPECT_EQ(second.second, first.second);
  EXPECT_TRUE(second.first == first.first);
}

TEST_F(DrawPathTest, WholePictureOnASmallMap) {
  groundtest::ScratchFolder dir;
  // Maps of two colours: west of Greenwich green, east of it blue.
  const Rgb west = platform::MakeRgb(0, 160, 0), east = platform::MakeRgb(0, 0, 200);
  for (auto [file, w, h] : {std::tuple{"WMAPSM.RLE", 1200, 720}, std::tuple{"WMAPMED.RLE", 3200, 2000}}) {
    std::vector<Rgb> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = x < w / 2 ? west : east;
    std::filesystem::create_directories("IMG");
    ASSERT_TRUE(platform::WriteRunLengthPicture(std::string("IMG/") + file, w, h, px));
  }
  PathDrawContext ctx = MapsContext();
  ctx.Config.ShowSites = 1;
  SiteMark site{90 - 2.5, 180 + 4.0, 4, "Site"};
  SiteMark far_site{90 - 60.0, 180 + 100.0, 4, "Far"};
  ctx.Sites = {site, far_site};
  PathBlock b;
  b.DateText = "  2024/04/08";
  b.DeltaT = 0;
  b.Title = "Test path";
  b.TitleLength = 10;
  // Between the graticule's lines (every 2 degrees here).
  PathPoint p = Point(90, -100, 100, 100, 0);
  p.Longitude = 180 + 3;
  p.Colatitude = 90 - 1;
  b.Points = {p};
  const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
  EXPECT_STREQ(m.Map.File, "WMAPMED.RLE");
  DrawPathPicture(b, ctx, m, 320, 400);
  int32_t x, y;
  PathMapPixel(m, 320, 400, p.Longitude, p.Colatitude, x, y);
  // Hatched red footprint (-100 km is over 5 pixels): its outline 100 km
  // ahead and behind, at kx = 3200 x 320 / (40075 x crop width) px/km.
  const int a2 = static_cast<int>(100 * 3200.0 * 320 / (40075.0 * (m.X1 - m.X0)) + 0.5);
  EXPECT_EQ(At(x + a2, y), kRed);
  EXPECT_EQ(At(x - a2, y), kRed);
  // The map under the picture: west of 0 degrees green, east of it blue.
  int32_t gx, gy;
  PathMapPixel(m, 320, 400, 180 - 1.5, 90 + 1.5, gx, gy);
  EXPECT_EQ(At(gx, gy), west);
  PathMapPixel(m, 320, 400, 180 + 5.5, 90 - 3.5, gx, gy);
  EXPECT_EQ(At(gx, gy), east);
  // The site inside the box is a black disc; the one outside is not drawn.
  PathMapPixel(m, 320, 400, site.Longitude, site.Colatitude, gx, gy);
  EXPECT_EQ(At(gx, gy - 2), kBlack);
  // The legend's white box.
  EXPECT_EQ(At(160, 73), kWhite);
}

TEST_F(DrawPathTest, TimeLabelsAndDeltaTLine) {
  groundtest::ScratchFolder dir;
  const Rgb sea = platform::MakeRgb(100, 150, 220);
  std::filesystem::create_directories("IMG");
  ASSERT_TRUE(platform::WriteRunLengthPicture("IMG/WMAPMED.RLE", 3200, 2000, std::vector<Rgb>(3200 * 2000, sea)));
  struct Case {
    int label_step;
    double delta_t;
    std::vector<bool> labelled;
  };
  std::vector<int> lower_right;
  const Case cases[] = {{-1, 0, {false, false, false}}, {0, 69.2, {true, true, true}}, {1, 0, {false, true, false}}};
  for (const Case& c : cases) {
    platform::BrushColor(kWhite);
    platform::GfxCLS();
    PathDrawContext ctx = MapsContext();
    ctx.Config.LabelOffsetX = 6;
    ctx.Config.LabelOffsetY = 4;
    ctx.Config.LabelStep = c.label_step;
    PathBlock b;
    b.DateText = "  2024/04/08";
    b.DeltaT = c.delta_t;
    b.Title = "T";
    b.TitleLength = 2;
    // Points at odd degrees, between the graticule's lines, 4 degrees apart.
    for (int lon : {-3, 1, 5}) {
      PathPoint p = Point(90, -1, 1, 1, 0);
      p.Longitude = 180 + lon;
      p.Colatitude = 90 - 1;
      p.TimeText = "18:10:00";
      b.Points.push_back(p);
    }
    const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
    DrawPathPicture(b, ctx, m, 320, 400);
    auto dark = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += At(x, y) == kBlack;
      return n;
    };
    for (size_t k = 0; k < b.Points.size(); ++k) {
      int32_t x, y;
      PathMapPixel(m, 320, 400, b.Points[k].Longitude, b.Points[k].Colatitude, x, y);
      EXPECT_EQ(dark(x + 6, y - 4, x + 20, y + 10) > 5, c.labelled[k]) << "label step " << c.label_step << " point " << k;
    }
    // " DeltaT=" under the date in the legend box, and again lower right.
    EXPECT_EQ(dark(44, 61, 130, 73) > 5, c.delta_t != 0) << c.delta_t;
    lower_right.push_back(dark(320 - 160, 400 - 45, 320 - 60, 400 - 33));  // graticule lines cross it
  }
  EXPECT_EQ(lower_right[0], lower_right[2]);
  EXPECT_GT(lower_right[1], lower_right[0] + 20);
}

// A path of n narrow red footprints on a straight line between two points
// (longitude, latitude).
PathBlock LineOfPoints(int n, double lon0, double lat0, double lon1, double lat1) {
  PathBlock b;
  b.DateText = "  2023/10/14";
  b.DeltaT = 72.2;
  b.Title = "Test path";
  b.TitleLength = 10;
  for (int k = 0; k < n; ++k) {
    PathPoint p = Point(120, -10, 10, 10, 0);
    const double f = n > 1 ? static_cast<double>(k) / (n - 1) : 0;
    p.Longitude = 180 + lon0 + f * (lon1 - lon0);
    p.Colatitude = 90 - (lat0 + f * (lat1 - lat0));
    b.Points.push_back(p);
  }
  return b;
}

// A path from the upper left to the lower right of the window (as the
// annular eclipse of 2023 October 14 runs) leaves the other two corners to
// the legend: the title box goes to the upper right, the date block to the
// lower left, and nothing of the path lies under them.
TEST_F(DrawPathTest, TheLegendKeepsOffThePath) {
  groundtest::ScratchFolder dir;
  const Rgb land = platform::MakeRgb(230, 220, 180);
  WriteMaps(land);
  platform::ConsoleGfx(1, 1, 100, 40);  // 800 x 640 pixels
  platform::BrushColor(kWhite);
  platform::GfxCLS();
  PathDrawContext ctx = MapsContext();
  const PathBlock b = LineOfPoints(200, -138.8, 47.9, -47.9, -6.8);
  const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
  ASSERT_TRUE(DrawPathPicture(b, ctx, m, 800, 640));
  auto white = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == kWhite;
    return n;
  };
  const int box_width = 100 + 7 * b.TitleLength;
  // The title box, white, in the upper right; none in the upper left.
  EXPECT_GT(white(800 - 40 - box_width, 40, 800 - 40, 76), box_width * 36 / 2);
  EXPECT_EQ(white(40, 40, 40 + box_width, 76), 0);
  // The date block: dark text in the lower left, none in the lower right
  // (beyond the path's own red and black there).
  auto dark = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == kBlack;
    return n;
  };
  const int lower_left_text = dark(40, 640 - 65, 160, 640 - 25);
  EXPECT_GT(lower_left_text, 30);
  // Every footprint's centre lies outside the title box and shows the path.
  for (const PathPoint& p : b.Points) {
    int32_t x, y;
    PathMapPixel(m, 800, 640, p.Longitude, p.Colatitude, x, y);
    EXPECT_FALSE(x >= 800 - 40 - box_width && x < 800 - 40 && y >= 40 && y < 76) << x << "," << y;
    if (x >= 0 && x < 800 && y >= 0 && y < 640) {
      EXPECT_NE(At(x, y), kWhite) << x << "," << y;
    }
  }
}

// A large path draws with at most 200 pauses of the animation, and Esc
// stops its drawing: nothing more is drawn and no picture is saved.
TEST_F(DrawPathTest, LargePathsPauseBoundedAndEscStopsTheDrawing) {
  groundtest::ScratchFolder dir;
  WriteMaps(platform::MakeRgb(230, 220, 180));
  PathDrawContext ctx = MapsContext();
  ctx.FootprintPauseMs = 10;
  ctx.Config.PictureName = "PICT.BMP";
  ctx.Config.WindowWidthLimit = 400;
  ctx.Config.WindowHeightLimit = 300;
  const PathBlock b = LineOfPoints(5000, -10, 40, 10, 45);
  const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
  const long long slept = screen.input().SleptMs();
  ASSERT_TRUE(DrawPathPicture(b, ctx, m, 320, 400));
  EXPECT_LE(screen.input().SleptMs() - slept, 200 * 10);
  EXPECT_GE(screen.input().SleptMs() - slept, 100 * 10);

  screen.input().Key("\x1b");
  screen.input().Key(" ");
  EXPECT_EQ(DrawPathBlock(b, ctx), "\x1b");
  EXPECT_FALSE(std::filesystem::exists("PICT.BMP"));
  EXPECT_EQ(ctx.PicturesNotSaved, 0);
  // The key typed after Esc is left for what comes next.
  EXPECT_EQ(screen.console().InKey(), " ");
}

// A long drawing says on the console's first row how many of its points
// are drawn (a file of a million points drew for minutes on a blank screen),
// and the row is blanked when the drawing is done.
TEST_F(DrawPathTest, LongDrawingsShowTheirProgress) {
  groundtest::ScratchFolder dir;
  WriteMaps(platform::MakeRgb(230, 220, 180));
  PathDrawContext ctx = MapsContext();
  ctx.ProgressEverySeconds = 0;  // every drawing is long
  const PathBlock b = LineOfPoints(1000, -10, 40, 10, 45);
  const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
  auto first_row = [&] { return screen.console().ScreenText().substr(0, 81); };
  screen.input().Key("\x1b");
  EXPECT_FALSE(DrawPathPicture(b, ctx, m, 320, 400));
  EXPECT_EQ(first_row().substr(0, 39), " Drawing point 32 of 1000, Esc stops   ") << first_row();
  ASSERT_TRUE(DrawPathPicture(b, ctx, m, 320, 400));
  EXPECT_EQ(first_row(), std::string(81, ' '));
  // A drawing shorter than the interval shows nothing.
  ctx.ProgressEverySeconds = 60;
  screen.input().Key("\x1b");
  EXPECT_FALSE(DrawPathPicture(b, ctx, m, 320, 400));
  EXPECT_EQ(first_row(), std::string(81, ' '));
}

TEST_F(DrawPathTest, MissingMapIsAnError) {
  groundtest::ScratchFolder dir;
  PathDrawContext ctx;
  ctx.ImgFolder = "IMG/";
  PathBlock b;
  b.Points = {Point(90, 10, 10, 10, 0)};
  const PathMapLayout m = LayOutPathMap(b.Points, ctx.Config, false);
  EXPECT_THROW(DrawPathPicture(b, ctx, m, 320, 400), GroundTrackError);
}

}  // namespace
