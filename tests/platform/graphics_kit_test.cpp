#include "platform/graphics_kit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/text_render.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr Rgb kRed = MakeRgb(255, 0, 0), kBlue = MakeRgb(0, 0, 255), kYellow = MakeRgb(255, 255, 0);
constexpr Rgb kWhite = MakeRgb(255, 255, 255), kBlack = 0, kGrey = MakeRgb(1, 1, 1);

class GraphicsKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SUITE_NO_WINDOW", "1", 1);
    Graphics().Reset();
    dir = fs::path(::testing::TempDir()) / ("gfx_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A 4 x 2 picture of eight colours.
  static std::vector<Rgb> Sample() {
    return {kRed, kBlue, kYellow, kWhite, MakeRgb(0, 128, 0), MakeRgb(128, 0, 128), MakeRgb(0, 128, 128),
            MakeRgb(10, 20, 30)};
  }
  fs::path dir;
};

TEST_F(GraphicsKitTest, AreaOfConsoleCellsGivesItsPixelSize) {
  ConsoleGfx(1, 1, 40, 12);
  EXPECT_EQ(GfxMetrics(2), 40 * ConsoleMetrics(1));
  EXPECT_EQ(GfxMetrics(7), 12 * ConsoleMetrics(2));
  EXPECT_EQ(GfxMetrics(2), 320);
  EXPECT_EQ(GfxMetrics(7), 192);
}

// The picture a user would check by eye: every kind of drawing on 320 x 200
// pixels, saved as BMP, read back, and checked at chosen pixels.
TEST_F(GraphicsKitTest, PictureOfEveryOperationSurvivesSavingAsBmp) {
  const auto stretch_src = (dir / "SAMPLE.BMP").string();
  const auto crop_src = (dir / "SAMPLE.RLE").string();
  ASSERT_TRUE(WriteBmp(stretch_src, 4, 2, Sample()));
  ASSERT_TRUE(WriteRunLengthPicture(crop_src, 4, 2, Sample()));

  Graphics().canvas().Resize(320, 200);
  GfxBkgdColor(kGrey);
  BrushColor(kBlack);
  GfxCLS();
  Pen(kWhite, 0, 1);
  DrawLine(10, 10, 150, 10);          // solid
  PenStyle(2);
  DrawLine(10, 20, 150, 20);          // dashed
  PenStyle(0);
  PenColor(kRed);
  BrushColor(kBlue);
  BrushStyle(0);
  DrawFrom(60, 80);
  DrawCircle(30);                      // filled circle
  PenColor(kYellow);
  DrawFrom(60, 80);
  DrawArc(40, 40, 0.0, 180.0);         // upper half arc
  // A closed outline filled from inside, and a twin outline left alone.
  PenColor(kWhite);
  DrawFrom(200, 40);
  DrawTo(300, 40);
  DrawTo(300, 100);
  DrawTo(200, 100);
  DrawTo(200, 40);
  BrushColor(kRed);
  DrawFrom(250, 70);
  DrawFlood(0, kWhite);
  // Text row.
  const bool font = !FindFontFile("Arial", false, false).empty();
  GfxFont("Arial", 0, 16, 1, kYellow, 0, 0.0);
  DrawFrom(200, 110);
  EXPECT_EQ(DrawTextRow("Orbit 45\xB0", 0), font ? 0 : -1);
  // Stretched and cropped pictures.
  DrawFrom(10, 140);
  EXPECT_EQ(StretchBitmap(stretch_src, 40, 20), 0);
  DrawFrom(100, 140);
  EXPECT_EQ(CropBitmap(crop_src, 30, 30, 1, 0, 3, 2), 0);  // columns 1-2 of both rows
  const auto saved = (dir / "ARVEN000.BMP").string();
  ASSERT_EQ(SaveGfxWindow(saved), 0);

  int w = 0, h = 0;
  std::vector<Rgb> px;
  ASSERT_TRUE(ReadPicture(saved, w, h, px));
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  EXPECT_EQ(px, Graphics().canvas().Pixels());
  // Lines.
  EXPECT_EQ(at(10, 10), kWhite);
  EXPECT_EQ(at(150, 10), kWhite);
  EXPECT_EQ(at(14, 10), kWhite);
  EXPECT_EQ(at(14, 20), kBlack);       // in a gap of the dashes
  EXPECT_EQ(at(18, 20), kWhite);
  // Circle and arc.
  EXPECT_EQ(at(60, 80), kBlue);
  EXPECT_EQ(at(90, 80), kRed);         // the circle's outline
  EXPECT_EQ(at(60, 110), kRed);
  EXPECT_EQ(at(100, 80), kYellow);     // the arc's ends
  EXPECT_EQ(at(20, 80), kYellow);
  EXPECT_EQ(at(60, 40), kYellow);      // top of the arc
  EXPECT_EQ(at(60, 120), kBlack);      // the arc's lower half is not drawn
  EXPECT_EQ(at(95, 80), kBlack);
  // Flood inside the outline, not beyond it.
  EXPECT_EQ(at(250, 70), kRed);
  EXPECT_EQ(at(201, 41), kRed);
  EXPECT_EQ(at(299, 99), kRed);
  EXPECT_EQ(at(200, 70), kWhite);
  EXPECT_EQ(at(199, 70), kBlack);
  EXPECT_EQ(at(250, 101), kBlack);
  // Stretch: each source pixel becomes a 10 x 10 block.
  EXPECT_EQ(at(10, 140), kRed);
  EXPECT_EQ(at(25, 145), kBlue);
  EXPECT_EQ(at(49, 159), MakeRgb(10, 20, 30));
  EXPECT_EQ(at(50, 150), kBlack);
  // Crop: source columns 1 and 2 over 30 x 30, 15 x 15 blocks.
  EXPECT_EQ(at(100, 140), kBlue);
  EXPECT_EQ(at(115, 140), kYellow);
  EXPECT_EQ(at(100, 155), MakeRgb(128, 0, 128));
  EXPECT_EQ(at(129, 169), MakeRgb(0, 128, 128));
  // Text: some yellow pixels to the right of and below (200, 110).
  if (font) {
    int inked = 0;
    for (int y = 110; y < 130; ++y)
      for (int x = 200; x < 300; ++x) inked += at(x, y) == kYellow;
    EXPECT_GT(inked, 40);
  }

  // The file is an ordinary BMP.
  const std::string cmd = "file -b '" + saved + "'";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256] = {};
    const size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    const std::string out(buf, n);
    if (!out.empty()) {
      EXPECT_NE(out.find("PC bitmap"), std::string::npos) << out;
      EXPECT_NE(out.find("320 x 200 x 24"), std::string::npos) << out;
    }
  }
  // Keep a copy of the picture beside the build for a look by eye.
  std::error_code ec;
  fs::copy_file(saved, fs::path(SUITE_HOME).parent_path() / "platform_canvas_check.bmp",
                fs::copy_options::overwrite_existing, ec);
}

TEST_F(GraphicsKitTest, MissingOrDamagedPictureLeavesTheCanvasUnchanged) {
  Graphics().canvas().Resize(50, 50, kGrey);
  DrawFrom(0, 0);
  EXPECT_EQ(StretchBitmap((dir / "NOPE.BMP").string(), 50, 50), -1);
  EXPECT_EQ(CropBitmap((dir / "NOPE.RLE").string(), 50, 50, 0, 0, 10, 10), -1);
  std::ofstream(dir / "BAD.BMP") << "BM this is not a picture";
  EXPECT_EQ(StretchBitmap((dir / "BAD.BMP").string(), 50, 50), -1);
  for (Rgb p : Graphics().canvas().Pixels()) ASSERT_EQ(p, kGrey);
}

TEST_F(GraphicsKitTest, SuiteFileNamesAreFoundWhateverTheirCase) {
  fs::create_directories(dir / "IMG");
  ASSERT_TRUE(WriteBmp((dir / "IMG" / "Trans.bmp").string(), 4, 2, Sample()));
  Graphics().canvas().Resize(8, 4, kBlack);
  DrawFrom(0, 0);
  const std::string windows_style = dir.string() + "\\img\\TRANS.BMP";
  EXPECT_EQ(StretchBitmap(windows_style, 8, 4), 0);
  EXPECT_EQ(Graphics().canvas().Pixel(7, 3), MakeRgb(10, 20, 30));
  // Saved names are written as spelled, with "/" for "\".
  EXPECT_EQ(SaveGfxWindow(dir.string() + "\\OUT.BMP"), 0);
  EXPECT_TRUE(fs::exists(dir / "OUT.BMP"));
}

TEST_F(GraphicsKitTest, CurrentPointPointerAndClearing) {
  ConsoleGfx(1, 1, 10, 5);
  EXPECT_EQ(MouseOverX(), kPointerOutside);
  EXPECT_EQ(MouseOverY(), 2147483392);
  DrawFrom(12, 34);
  int x = 0, y = 0;
  GfxLPR(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  GfxSyncCursor();
  EXPECT_EQ(MouseOverX(), 12);
  EXPECT_EQ(MouseOverY(), 34);
  DrawAngle(0.0, 5);
  GfxLPR(x, y);
  EXPECT_EQ(x, 17);
  CalcPoint(x, y, 270.0, 6);
  EXPECT_EQ(y, 40);
  BrushColor(kBlue);
  GfxCLS();
  for (Rgb p : Graphics().canvas().Pixels()) ASSERT_EQ(p, kBlue);
}

TEST_F(GraphicsKitTest, WindowCommandsWorkWithoutADisplay) {
  ConsoleGfx(1, 1, 4, 2);
  GfxWindow(5);
  GfxWindow(2);
  EXPECT_TRUE(Graphics().Shown());
  DrawPixel(1, 1, kRed);
  GfxWindow(3);
  GfxRefresh(1);
  GfxWindow(1);
  EXPECT_FALSE(Graphics().Shown());
  EXPECT_EQ(Graphics().canvas().Pixel(1, 1), kRed);  // the picture outlives the window
}

}  // namespace
}  // namespace platform
