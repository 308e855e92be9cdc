// The graphic window in the run loop of a model-3 run on a headless console:
// the text menu opens it, Spacebar advances, the picture key saves the frame,
// Esc goes back to the text screen; the reference-plane key tilts the sky
// grid, and a text run starts with the grid built afresh and switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <set>

#include "core/graphic_frame.h"
#include "core/output_frame.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "output/frame_labels.h"
#include "output/graphic_coord.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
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
  // The graphic window opened from the text menu, and one pass of the run
  // loop's graphic branch with the keys typed (the epoch stays).
  void OpenWindow() {
    OpenGraphicWindow(*m);
    m->Options.GraphicWindow = -1;
  }
  void Pass(const std::string& keys) {
    be->Type(keys);
    PrepareOutputFrame(*m);
    GraphicPass(*m);
  }
  // The pixel of body i in the last frame, from the centre of the area.
  std::pair<int32_t, int32_t> OffCentre(int32_t i) const {
    const GraphicState& g = m->Graphic;
    return {g.ScreenX[static_cast<size_t>(i)] - g.AreaWidth / 2,
            g.ScreenY[static_cast<size_t>(i)] - g.AreaHeight / 2};
  }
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

// Every key of the graphic menu that changes only what is drawn, typed
// with the answers of the dialog it opens, in the view where it works
// (after the keys that make that view): the run loop draws the same epoch
// again. The keys that move the run (Spacebar, B, C, J, the clock lock and
// the recording) are not among them; Spacebar shows that the table would
// see an advance.
TEST(GraphicPass, KeysThatOnlyRedrawKeepTheEpoch) {
  struct Row {
    std::string view, typed;
  };
  const Row rows[] = {
      {"", "O"},        {"", "P"},          {"", "."},         {"..", "X"},       {"", "/\x1B"},
      {"", "E"},        {"", "T"},          {"", "Z"},         {"", "("},         {"", "*"},
      {"*", "M"},       {"*", "&"},         {"*", "$"},        {"*", "\""},       {"*", "]"},
      {"*]", "'"},      {"*", "@"},         {"*@", "%"},       {"O", "M"},        {"O", "\\5\r"},
      {"O", "D5\r"},    {"O", "Y"},         {"", "#"},         {"#", "L"},        {"", "F"},
      {"", "R\r\r"},    {"", "!"},          {"", "N"},         {"", "0"},         {"", "G\x1B"},
      {"*", ">"},       {"*", "<"},         {"", "+"},         {"", "-"},         {"", "V\r"},
      {"", "U"},        {"", "S\r"},        {"", "K"},         {"", "=\r"},       {"", "I"},
      {"O", "Q99\r"},   {"", "H\r"},        {"", "_"},
  };
  for (const Row& row : rows) {
    GraphicRoad r;
    r.StartModel3();
    const Ext start = r.m->T;
    // Text menu: W; the graphic menu: the keys; Esc back to the text menu,
    // Esc there ends the run.
    r.be->Type("W" + row.view + row.typed + "\x1B\x1B");
    RunLoop(*r.m);
    EXPECT_EQ(static_cast<double>(r.m->T - start), 0.0) << row.view << " then " << row.typed;
  }
  GraphicRoad r;
  r.StartModel3();
  const Ext start = r.m->T;
  r.be->Type("W \x1B\x1B");
  RunLoop(*r.m);
  EXPECT_EQ(static_cast<double>(r.m->T - start), 1.0) << "Spacebar: the next step";
}

// The orthogonal view of the inner planets (4 AU high, about the Sun) with
// the asteroids 1 to 100 of the library and the Moon beside the Earth: no
// two labels drawn touch (each keeps the gap between labels) and none
// covers another body's mark, every one lies whole inside the window, the
// planets' names (the Earth's and the Moon's among them) are all there,
// and a name is left out only when every place beside its body was taken
// (by a label or a mark) or outside the window.
TEST(GraphicPass, NoLabelCoversAnotherInTheInnerSystemWithAHundredAsteroids) {
  GraphicRoad r;
  r.be->Type("*1-100\r0\r1\r");
  ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
  RunSetup(*r.m);
  ASSERT_GE(r.m->LastBody, 90) << "the planets and nearly all of the hundred";
  OptionFlags& o = r.m->Options;
  o.Orthogonal = -1;
  o.Geocentric = o.Planetocentric = 0;
  r.m->Bodies.CentreBody = 0;
  r.OpenWindow();
  GraphicState& g = r.m->Graphic;
  g.FieldHalfHeight = 2 * 149.5978707;
  g.FieldHalfWidth = g.FieldHalfHeight / g.WindowAspect;
  r.Pass("K");
  const FrameLabels& labels = g.Labels;
  const auto& drawn = labels.Drawn();
  ASSERT_GT(drawn.size(), 20u);
  std::set<std::string> names;
  for (size_t a = 0; a < drawn.size(); ++a) {
    const LabelBox& box = drawn[a].box;
    names.insert(drawn[a].label.text);
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= g.AreaWidth &&
                box.top + box.height <= g.AreaHeight)
        << drawn[a].label.text;
    for (size_t b = a + 1; b < drawn.size(); ++b)
      EXPECT_FALSE(box.Meets(drawn[b].box, kLabelGap))
          << drawn[a].label.text << " and " << drawn[b].label.text;
    for (const FrameLabels::Mark& m : labels.Marks())
      EXPECT_TRUE(m.owner == drawn[a].label.owner || !m.box.Meets(box))
          << drawn[a].label.text << " over body " << m.owner;
  }
  for (const char* planet : {"SUN", "MERCURY", "VENUS", "EARTH", "MOON", "MARS"})
    EXPECT_EQ(names.count(planet), 1u) << planet;
  for (const FrameLabel& out : labels.LeftOut()) {
    const int32_t width = platform::GfxTextWidth(out.text);
    for (const LabelBox& corner : LabelPlaces(out, width, LabelHeight(g.GraphicFontSize))) {
      const bool inside = corner.left >= 0 && corner.top >= 0 &&
                          corner.left + corner.width <= g.AreaWidth &&
                          corner.top + corner.height <= g.AreaHeight;
      const bool taken =
          std::any_of(drawn.begin(), drawn.end(),
                      [&](const FrameLabels::Placed& p) { return p.box.Meets(corner, kLabelGap); }) ||
          std::any_of(labels.Marks().begin(), labels.Marks().end(), [&](const FrameLabels::Mark& m) {
            return m.owner != out.owner && m.box.Meets(corner);
          });
      EXPECT_TRUE(!inside || taken) << out.text << " left out beside a free place";
    }
  }
}

// Crowded views keep the names that matter: the view of a model-7 run
// centred on Jupiter (found with = and turned toward with D) near its
// conjunction with the Sun, the Moon, Mercury, Venus, Saturn and Pallas
// about it; the geocentric orthogonal view 10.7 AU high, turned 30 degrees
// about X, in a terminal of 80 x 24, where the Sun, the Moon, Mercury and
// Venus crowd about the Earth; and the whole-sky map of the model-3 run
// with its grid labelled, every hour in its row beside the planets. The
// pictures are left as build/core_labels_*.BMP.
TEST(GraphicPass, TheNamesThatMatterKeepTheirLabelsInCrowdedViews) {
  struct Row {
    int model;
    std::string date;
    int columns, rows;
    std::string keys;  // from the text menu to the picture
    std::vector<std::string> named;
    int hours;  // hour labels of the grid
    std::string picture;
  };
  const Row rows[] = {
      {7, "2021.0213", 120, 40, "W=JUPITER\rDI", {"SUN", "MOON", "JUPITER", "MERCURY", "SATURN"}, 0,
       "core_labels_jupiter.BMP"},
      {7, "2029.1219", 80, 24, "OWRX30\rI", {"SUN", "EARTH", "MOON", "MERCURY"}, 0,
       "core_labels_geocentric.BMP"},
      {3, "2021.0212", 120, 40, "W#LI", {"SUN", "MOON", "MARS", "SATURN"}, 24,
       "core_labels_hours.BMP"},
  };
  for (const Row& row : rows) {
    GraphicRoad r;
    r.be->SetTerminalSize(row.columns, row.rows);
    r.StartOnRecord(row.model, row.date);
    r.be->Type(row.keys + "\x1B\x1B");
    RunLoop(*r.m);
    const FrameLabels& labels = r.m->Graphic.Labels;
    std::set<std::string> named;
    int hours = 0;
    for (const auto& p : labels.Drawn()) {
      named.insert(p.label.text);
      hours += p.label.rank == LabelRank::kGrid && p.label.text.back() == 'h';
    }
    for (const std::string& name : row.named) EXPECT_EQ(named.count(name), 1u) << row.picture << ": " << name;
    EXPECT_EQ(hours, row.hours) << row.picture;
    ASSERT_TRUE(std::filesystem::exists("ARVEN000.BMP")) << row.picture;
    std::filesystem::copy_file("ARVEN000.BMP", std::string(SUITE_HOME) + "/../" + row.picture,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The body list of key / stands in the menu's column above the correction
// switches: while it waits for a key, the menu's two last rows are whole.
TEST(GraphicPass, TheBodyListLeavesTheCorrectionSwitchesWhole) {
  GraphicRoad r;
  r.StartModel3();
  r.OpenWindow();
  r.Pass("");
  const int32_t rows = r.m->Values.TextRows, column = r.m->Graphic.MenuColumn;
  EXPECT_THROW(r.Pass("/"), platform::InputScriptExhausted) << "the list waits for a key";
  EXPECT_NE(r.c->RowText(rows - 1).find(" Prec. Nut. Aber. LTime "), std::string::npos)
      << r.c->RowText(rows - 1);
  EXPECT_EQ(r.c->RowText(rows).substr(static_cast<size_t>(column - 2), 6), " Date ");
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

TEST(GraphicPass, AChangeOfFrameKeepsTheBodyAtTheCentreWithinAPixel) {
  // Mars at the centre of a view panned onto it and zoomed to 0.2 degrees
  // (a pixel is about two seconds of arc); then the ecliptic on and off,
  // with and without precession, and the horizontal view on and off (which
  // keeps precession on: it would switch it on).
  for (int32_t precession : {0, -1}) {
    GraphicRoad r;
    r.StartModel3();
    GraphicState& g = r.m->Graphic;
    r.m->Options.Precession = precession;
    r.m->Options.Nutation = precession;
    r.m->Options.Topocentric = r.m->Options.Geocentric = -1;
    r.OpenWindow();
    r.Pass("");  // the window's first frame starts on a cleared window by itself
    const int32_t mars = 4;
    ASSERT_EQ(r.m->Bodies.BodyName[mars].substr(0, 4), "MARS");
    g.ViewAxis = {g.ViewX[mars], g.ViewY[mars], g.ViewZ[mars]};
    g.ViewPanned = -1;
    g.FieldHalfHeight = 0.1 * 3.14159265358979 / 180;
    g.FieldHalfWidth = 2 * g.FieldHalfHeight;
    r.Pass("K");
    auto [x0, y0] = r.OffCentre(mars);
    ASSERT_LE(std::abs(x0), 1);
    ASSERT_LE(std::abs(y0), 1);
    const std::vector<std::string> keys =
        precession != 0 ? std::vector<std::string>{"E", "E", "Z", "Z"} : std::vector<std::string>{"E", "E"};
    for (const std::string& key : keys) {
      r.Pass(key);  // the key, then the re-aim where the frame needs one
      if (r.m->SkipGraphicOut != 0) r.Pass("");
      r.Pass("K");
      auto [x, y] = r.OffCentre(mars);
      EXPECT_LE(std::abs(x), 1) << key << " precession " << precession;
      EXPECT_LE(std::abs(y), 1) << key << " precession " << precession;
    }
    EXPECT_EQ(r.m->Options.Horizon, 0);
    EXPECT_EQ(r.m->Options.Ecliptic, 0);
  }
}

TEST(GraphicPass, AViewBodyThatLeftTheRunGivesTheDefaultView) {
  // The followed body (Mars) removed from the run: its place taken by the
  // last body, as a removal leaves the tables, or gone beyond the last body.
  // A body that was only moved to another place is followed there.
  enum Case { kTakenByTheLast, kBeyondTheLast, kMovedElsewhere };
  for (Case c : {kTakenByTheLast, kBeyondTheLast, kMovedElsewhere}) {
    GraphicRoad r;
    r.StartModel3();
    r.OpenWindow();
    GraphicState& g = r.m->Graphic;
    BodyTable& b = r.m->Bodies;
    const size_t last = static_cast<size_t>(r.m->LastBody);
    r.Pass("");
    r.m->Options.PickedBodyView = -1;
    g.TrackedBody = 4;
    r.Pass("K");
    ASSERT_EQ(r.m->Options.PickedBodyView, -1) << "Mars is followed";
    EXPECT_NEAR(g.ViewAxis[0], g.ViewX[4], 1e-12);
    if (c == kTakenByTheLast) b.BodyName[4] = b.BodyName[last];
    if (c == kBeyondTheLast) {
      g.TrackedBody = r.m->LastBody + 1;
      b.BodyName[4] = "VESTA";
    }
    if (c == kMovedElsewhere) std::swap(b.BodyName[4], b.BodyName[5]);
    g.OrbitPlane = r.m->LastBody + 1;
    r.Pass("K");
    EXPECT_EQ(g.OrbitPlane, 0) << c;
    if (c == kMovedElsewhere) {
      EXPECT_EQ(r.m->Options.PickedBodyView, -1);
      EXPECT_EQ(g.TrackedBody, 5);
      EXPECT_NEAR(g.ViewAxis[0], g.ViewX[5], 1e-12);
    } else {
      EXPECT_EQ(r.m->Options.PickedBodyView, 0) << c;
      EXPECT_EQ(g.ViewAxis, (Vec3{1, 0, 0})) << c;
    }
  }
}

TEST(GraphicPass, TheOrbitPlaneKeyShowsTheOrbitEdgeOn) {
  // The Earth's orbit plane as the view plane, seen edge-on (Y and Z
  // switched): the Earth lies on the plane, Mars off it by its latitude.
  GraphicRoad r;
  r.StartModel3();
  r.m->Options.Orthogonal = -1;
  r.m->Options.Precession = r.m->Options.Nutation = 0;
  r.m->Options.Aberration = r.m->Options.LightTime = 0;
  r.m->Options.Geocentric = 0;
  r.m->Options.Planetocentric = 0;
  r.m->Bodies.CentreBody = 0;
  r.OpenWindow();
  const int32_t earth = r.m->Bodies.EarthIndex;
  r.Pass("");
  r.Pass("\\" + std::to_string(earth) + "\r");
  ASSERT_EQ(r.m->Graphic.OrbitPlane, earth);
  r.Pass("K");
  const GraphicState& g = r.m->Graphic;
  const auto& b = r.m->Bodies;
  const double au = static_cast<double>(r.m->Model.AuInGm);
  const size_t e = static_cast<size_t>(earth);
  // Face-on: no foreshortening of the Earth's distance from the Sun.
  const double dx = b.OutPosX[e] - b.OutPosX[0], dy = b.OutPosY[e] - b.OutPosY[0],
               dz = b.OutPosZ[e] - b.OutPosZ[0];
  EXPECT_NEAR(std::hypot(g.ViewPosX[e], g.ViewPosY[e]), std::sqrt(dx * dx + dy * dy + dz * dz),
              1e-6 * au);
  // Edge-on: the Earth on the line of the plane, Mars off it.
  r.Pass("Y");
  ASSERT_EQ(g.SwitchYZ, -1);
  r.Pass("K");
  EXPECT_LT(std::fabs(g.ViewPosY[e]), 1e-6 * au);
  EXPECT_GT(std::fabs(g.ViewPosY[4]), 1e-3 * au) << "Mars is 1.85 degrees off the ecliptic's plane";
}

}  // namespace
