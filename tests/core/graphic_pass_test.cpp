// The graphic window in the run loop of a model-3 run on a headless console:
// the text menu opens it, Spacebar advances, the picture key saves the frame,
// Esc goes back to the text screen; the reference-plane key tilts the sky
// grid, and a text run starts with the grid built afresh and switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/graphic_frame.h"
#include "core/program_road.h"
#include "output/graphic_coord.h"
#include "platform/graphic_window.h"
#include "platform/picture_files.h"
#include "tests/core/program_fixture.h"

namespace {

// The program on the built home folder, with the graphic window's own
// state reset and a fixed clock for its display.
struct GraphicRoad : ProgramOnHome {
  GraphicRoad() {
    platform::Graphics().Reset();
    m->Graphic.Timer = [] { return 500.0; };
  }
  ~GraphicRoad() { platform::Graphics().Reset(); }
  void StartModel3() { StartOnRecord(3, "2021.0212"); }
};

TEST(GraphicPass, WindowFromTheTextMenuAdvancesSavesAndGoesBack) {
  GraphicRoad r;
  r.StartModel3();
  const Ext start = r.m->T;
  const int32_t textRows = r.m->Values.TextRows;
  // Text menu: W. Graphic menu: Spacebar, picture, Esc. Text menu: Esc.
  r.be->Type("W I\x1B\x1B");
  RunLoop(*r.m);
  EXPECT_EQ(static_cast<double>(r.m->T - start), 1.0);
  EXPECT_EQ(r.m->Options.GraphicWindow, 0);
  EXPECT_EQ(r.m->Values.TextRows, textRows);
  EXPECT_EQ(r.c->Columns(), r.m->Values.TextWidth);
  EXPECT_FALSE(platform::Graphics().Shown());

  // The saved frame is the sky map of the epoch after the step: the Sun at
  // the pixel of its direction.
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture("ARVEN000.BMP", w, h, px));
  EXPECT_EQ(w, r.m->Graphic.AreaWidth);
  EXPECT_EQ(h, r.m->Graphic.AreaHeight);
  const GraphicState& g = r.m->Graphic;
  const Vec3 sun{g.ViewX[0], g.ViewY[0], g.ViewZ[0]};
  ASSERT_NEAR(std::hypot(std::hypot(sun[0], sun[1]), sun[2]), 1, 1e-12);
  int32_t W, H, col, row;
  GraphicState copy = g;
  SkyToPixel(copy, r.m->Options, W, H, col, row, g.ViewAxis, sun);
  EXPECT_EQ(g.ScreenX[0], col);
  EXPECT_EQ(g.ScreenY[0], row);
  ASSERT_TRUE(col >= 0 && col < w && row >= 0 && row < h);
  EXPECT_EQ(px[static_cast<size_t>(row) * w + col], r.m->Bodies.BodyColor[0]);
}

TEST(GraphicPass, ReferencePlaneKeyTiltsTheSkyGrid) {
  GraphicRoad r;
  r.StartModel3();
  ASSERT_EQ(r.m->Options.RefPlaneMode, 0);
  EXPECT_EQ(r.m->Graphic.Grid.SkyGridTilt, 0);
  // Ecliptic display frame: the equatorial grid tilts by minus the obliquity.
  r.be->Type("E\x1B");
  RunLoop(*r.m);
  EXPECT_EQ(r.m->Options.Ecliptic, -1);
  EXPECT_EQ(r.m->Graphic.Grid.SkyGridTilt, -1);
}

TEST(GraphicPass, TextRunStartsWithAFreshGridSwitchedOff) {
  GraphicRoad r;
  r.m->Options.GridMode = 2;
  r.StartModel3();
  EXPECT_EQ(r.m->Options.GridMode, 0);
  EXPECT_EQ(r.m->Graphic.Grid.SkyGridTilt, 0);
  EXPECT_FALSE(r.m->Graphic.Grid.SkyGridMeridianDirX.empty());
  // A set-up made while the window is open keeps the window's console.
  OpenGraphicWindow(*r.m);
  r.m->Options.GraphicWindow = -1;
  const int columns = r.c->Columns(), rows = r.c->Rows();
  r.m->Options.GridMode = 1;
  JumpToCurrentEpoch(*r.m);
  EXPECT_EQ(r.c->Columns(), columns);
  EXPECT_EQ(r.c->Rows(), rows);
  EXPECT_EQ(r.m->Options.GridMode, 1);
}

}  // namespace
