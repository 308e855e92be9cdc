#include "output/graphic_window_setup.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphics_kit.h"

namespace {
constexpr double kPiD = 3.14159265358979323846;
}  // namespace

void ConsoleCellMetrics(int32_t fullScreen, int32_t& columns, int32_t& rows) {
  const int rowsCode = fullScreen != 0 ? 45 : 35, columnsCode = fullScreen != 0 ? 44 : 34;
  const double cellWidth = platform::ConsoleMetrics(1), cellHeight = platform::ConsoleMetrics(2);
  const double r = platform::ConsoleInfo(rowsCode) / cellHeight;
  columns = ToInt32(std::floor(platform::ConsoleInfo(columnsCode) / cellWidth));
  // A window keeps one row for its title; full screen has none.
  const double titleRows =
      fullScreen != 0 ? 0 : (platform::ConsoleInfo(25) - platform::ConsoleInfo(15)) / cellHeight;
  rows = ToInt32(std::ceil(r - titleRows));
}

void SetupGraphicWindow(platform::Console& c, GraphicState& g, const OptionFlags& opt,
                        int32_t fullScreen, int32_t& toolBarHidden, int32_t& areaWidth,
                        int32_t& areaHeight, int32_t& menuColumn, int32_t& textRows) {
  platform::GfxWindow(1);
  c.Cls();
  // The console is cleared of the menu's texts: the next menu has no
  // earlier foot or second column to blank.
  g.FootRows.clear();
  g.MenuColumn2 = 0;
  const bool sky = opt.Orthogonal == 0, polar = opt.PolarView != 0;
  if (fullScreen != 0) {
    platform::ConsoleTitle("ARVEN12.20:     Press F to exit Full Screen");
    if (platform::ConsoleHasToolbar() != 0) {
      toolBarHidden = -1;
      platform::ConsoleToolBar(0, 5);
    }
    ConsoleCellMetrics(fullScreen, g.GfxCols, g.GfxRows);
    g.FittedColumns = g.GfxCols;
    g.FittedRows = g.GfxRows;
    g.GfxCols = std::max(g.GfxCols, 1);
    g.GfxRows = std::max(g.GfxRows, 1);
    // The area covers the screen; the terminal behind it keeps the menu's
    // columns right of the area's cells, as windowed, so that the lines
    // under the menu are there whole when the user looks at it.
    menuColumn = g.GfxCols + 2;
    textRows = g.GfxRows;
    c.SetSize(g.GfxCols + 24, g.GfxRows);
    platform::ConsoleTopMost(-1);
    platform::ConsoleStretch();
    platform::ConsoleToForeGround(-1);
  } else {
    c.SetSize(80, 25);
    c.Cls();
    platform::ConsoleRestore();
    platform::ConsoleTitle("ARVEN12.20");
    if (toolBarHidden != 0) {
      toolBarHidden = 0;
      platform::ConsoleToolBar(-1, 5);
    }
    int32_t C = 0, R = 0;
    ConsoleCellMetrics(fullScreen, C, R);
    g.FittedColumns = C;
    g.FittedRows = R;
    const int32_t areaRows = std::min(R - 2, 41) + 1;
    g.GfxRows = areaRows;
    // The console takes every row that fits (the area and the two rows
    // under it, and on a screen taller than the area at its largest, the
    // rows below too, where the menu goes on).
    textRows = R + 1;
    // A sky map is a wide strip of the console's rows; its field follows
    // the area's shape below.
    if (sky && !polar) g.GfxRows = ToInt32(g.GfxRows * 26.0 / 41);
    g.GfxCols = std::min(ToInt32(areaRows * 88.0 / 41), C - 24);
    // A screen too small for any area still gets one cell of it.
    g.GfxCols = std::max(g.GfxCols, 1);
    g.GfxRows = std::max(g.GfxRows, 1);
    textRows = std::max(textRows, 3);
    menuColumn = g.GfxCols + 2;
    platform::ConsoleTopMost(0);
    c.SetSize(g.GfxCols + 24, textRows);
    c.Cls();
  }
  c.Idle(250);
  platform::ConsoleGfx(1, 1, g.GfxCols, g.GfxRows);
  areaWidth = platform::GfxMetrics(2);
  areaHeight = platform::GfxMetrics(7);
  g.WindowAspect = static_cast<double>(areaHeight) / areaWidth;
  // One degree (one Gm) is as many pixels across as up. A sky map keeps
  // its width (the whole sky's 360 degrees at zoom level 0) and takes the
  // height that the area's shape gives; polar and orthogonal views keep
  // their height. The zoom reference is the half-height of the default
  // field in that shape: the field the view opens with, which the field
  // dialog offers as its default.
  if (sky && !polar) {
    g.FieldHalfHeight = g.FieldHalfWidth * g.WindowAspect;
    g.ReferenceField = kPiD * g.WindowAspect;
  } else {
    g.FieldHalfWidth = g.FieldHalfHeight / g.WindowAspect;
    g.ReferenceField = sky ? kPiD / 2 : kOrthogonalHalfHeight;
  }
  platform::GfxBkgdColor(platform::MakeRgb(1, 1, 1));
  platform::BrushColor(0);
  platform::GfxCLS();
  platform::GfxWindow(5);
  platform::GfxWindow(2);
  g.GraphicFontSize = 6200 / areaHeight + 1 + areaHeight / 512;
  g.GraphicFontColor = g.BWMap != 0 ? 0 : platform::MakeRgb(255, 255, 0);
  platform::GfxFont("Arial", 0, g.GraphicFontSize, 1, g.GraphicFontColor, 0, 0.0);
}
