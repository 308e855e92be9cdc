// Set-up of the console and the graphic area for the screen at hand.
#include "output/graphic_window_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/headless_console.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A console on a screen of the given size in cells (the console kit counts
// one row for the window's title).
struct SetupFixture {
  platform::HeadlessBackend* backend = nullptr;
  std::unique_ptr<platform::Console> console;
  GraphicState g;
  OptionFlags opt;
  int32_t toolBar = 0, width = 0, height = 0, menuColumn = 0, textRows = 0;

  SetupFixture(int screenColumns, int screenRows) {
    console = platform::MakeHeadlessConsole(backend, 80, 25);
    backend->SetTerminalSize(screenColumns, screenRows);
    platform::SetCurrentConsole(console.get());
    platform::Graphics().Reset();
    platform::InitConsoleTools();
  }
  ~SetupFixture() {
    platform::Graphics().Reset();
    platform::SetCurrentConsole(nullptr);
  }
  void Setup(int32_t fullScreen = 0) {
    SetupGraphicWindow(*console, g, opt, fullScreen, toolBar, width, height, menuColumn, textRows);
  }
};

TEST(GraphicWindowSetup, ScreenOfThirtyRowsGivesTheAreaOfItsViewKind) {
  struct Case {
    int32_t orthogonal, polar;
    int32_t gfxRows;
  };
  for (const Case& c : {Case{-1, 0, 29}, Case{0, 0, 18}, Case{0, -1, 29}}) {
    SetupFixture f(200, 31);  // 30 rows fit under the title
    f.opt.Orthogonal = c.orthogonal;
    f.opt.PolarView = c.polar;
    f.g.FieldHalfWidth = c.orthogonal ? 1000 : kPi;
    f.g.FieldHalfHeight = c.orthogonal ? 800 : kPi / 2;
    f.Setup();
    EXPECT_EQ(f.g.GfxRows, c.gfxRows);
    EXPECT_EQ(f.textRows, 31);
    EXPECT_EQ(f.g.GfxCols, std::lround(29 * 88.0 / 41));
    EXPECT_EQ(f.menuColumn, f.g.GfxCols + 2);
    EXPECT_EQ(f.console->Columns(), f.g.GfxCols + 24);
    EXPECT_EQ(f.console->Rows(), 31);
    EXPECT_EQ(f.width, f.g.GfxCols * platform::kCellWidth);
    EXPECT_EQ(f.height, f.g.GfxRows * platform::kCellHeight);
    EXPECT_DOUBLE_EQ(f.g.WindowAspect, static_cast<double>(f.height) / f.width);
    // The field takes the shape of the area: as many pixels per unit
    // across as up. The sky map keeps the whole sky's width, the other
    // views their height.
    EXPECT_DOUBLE_EQ(f.width / (2 * f.g.FieldHalfWidth), f.height / (2 * f.g.FieldHalfHeight));
    if (!c.orthogonal && !c.polar) {
      EXPECT_DOUBLE_EQ(f.g.FieldHalfWidth, kPi);
      EXPECT_DOUBLE_EQ(f.g.ReferenceField, f.g.FieldHalfHeight);
    } else {
      EXPECT_DOUBLE_EQ(f.g.FieldHalfHeight, c.orthogonal ? 800 : kPi / 2);
    }
    if (c.orthogonal) {
      // Zoom level 0, and the field dialog's default, is the field the
      // view opens with, whatever the area's shape.
      EXPECT_DOUBLE_EQ(f.g.ReferenceField, 800);
    }
  }
}

// The set-up runs again at every change of view and of the full-screen
// mode: it fits the field it is given to the area, and a field already
// fitted stays as it is.
TEST(GraphicWindowSetup, TheFieldStaysToScaleThroughRepeatedSetUps) {
  for (int32_t orthogonal : {0, -1})
    for (int32_t polar : {0, -1}) {
      SetupFixture f(150, 49);
      f.opt.Orthogonal = orthogonal;
      f.opt.PolarView = polar;
      f.g.FieldHalfWidth = orthogonal ? 1000 : kPi;
      f.g.FieldHalfHeight = orthogonal ? 800 : kPi / 2;
      f.Setup();
      const double halfWidth = f.g.FieldHalfWidth, halfHeight = f.g.FieldHalfHeight;
      for (int32_t fullScreen : {0, -1, 0}) {
        f.Setup(fullScreen);
        EXPECT_NEAR(f.width / (2 * f.g.FieldHalfWidth), f.height / (2 * f.g.FieldHalfHeight), 1e-9)
            << orthogonal << " " << polar << " " << fullScreen;
      }
      EXPECT_DOUBLE_EQ(f.g.FieldHalfWidth, halfWidth);
      EXPECT_DOUBLE_EQ(f.g.FieldHalfHeight, halfHeight);
    }
}

TEST(GraphicWindowSetup, NarrowScreenKeepsTwentyFourColumnsForTheMenu) {
  SetupFixture f(70, 45);
  f.opt.Orthogonal = -1;
  f.Setup();
  EXPECT_EQ(f.g.GfxCols, 70 - 24);
  EXPECT_EQ(f.console->Columns(), 70);
  // Even a screen with no room left keeps one cell of area.
  SetupFixture tiny(20, 6);
  tiny.Setup();
  EXPECT_GE(tiny.g.GfxCols, 1);
  EXPECT_GE(tiny.g.GfxRows, 1);
  EXPECT_TRUE(std::isfinite(tiny.g.WindowAspect));
}

TEST(GraphicWindowSetup, FontSizeAndColourFollowTheArea) {
  SetupFixture f(300, 70);  // 69 rows fit: 42 rows of 16 pixels
  f.opt.Orthogonal = -1;
  f.Setup();
  ASSERT_EQ(f.height, 42 * 16);
  EXPECT_EQ(f.g.GraphicFontSize, 6200 / 672 + 1 + 672 / 512);
  EXPECT_EQ(f.g.GraphicFontColor, platform::MakeRgb(255, 255, 0));
  f.g.BWMap = -1;
  f.Setup();
  EXPECT_EQ(f.g.GraphicFontColor, 0);
  EXPECT_EQ(f.console->Title(), "ARVEN12.20");
}

// Full screen: the area takes the whole screen (no title row), and the
// console keeps the menu's 24 columns right of it, where the terminal shows
// the lines under the menu whole.
TEST(GraphicWindowSetup, FullScreenTakesTheWholeScreenAndKeepsTheMenuColumns) {
  SetupFixture f(150, 75);  // 1200 x 1200 pixels
  f.Setup(-1);
  EXPECT_EQ(f.width, 150 * platform::kCellWidth);
  EXPECT_EQ(f.height, 75 * platform::kCellHeight);
  EXPECT_EQ(f.textRows, 75);
  EXPECT_EQ(f.menuColumn, f.g.GfxCols + 2);
  EXPECT_EQ(f.console->Columns(), f.g.GfxCols + 24);
  EXPECT_NE(platform::ConsoleIsStretched(), 0);
  EXPECT_TRUE(platform::Graphics().FullScreen());
  f.Setup(0);
  EXPECT_EQ(platform::ConsoleIsStretched(), 0);
  EXPECT_FALSE(platform::Graphics().FullScreen());
}

TEST(GraphicWindowSetup, ToolBarComesBackOnlyWhenTheFullScreenHidIt) {
  SetupFixture f(200, 50);
  f.Setup(-1);
  EXPECT_EQ(f.toolBar, -1);
  EXPECT_EQ(platform::ConsoleHasToolbar(), 0);
  f.Setup(0);
  EXPECT_EQ(f.toolBar, 0);
  EXPECT_NE(platform::ConsoleHasToolbar(), 0);
  platform::ConsoleToolBar(0, 5);  // hidden by someone else: left alone
  f.Setup(0);
  EXPECT_EQ(platform::ConsoleHasToolbar(), 0);
}

}  // namespace
