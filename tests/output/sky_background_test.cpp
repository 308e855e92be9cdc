// The background layers: the scale grid of the orthogonal views and the sky
// grid of the sky views.
#include "output/sky_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "output/draw_context.h"
#include "output/frame_labels.h"
#include "output/graphic_coord.h"
#include "tests/output/graphic_fixture.h"

namespace {

using platform::MakeRgb;
using platform::Rgb;

constexpr double kPi = 3.14159265358979323846;
constexpr Ext kAu = 149.5978707L;

int CountInRow(int y, Rgb colour) {
  const platform::Canvas& c = platform::Graphics().canvas();
  int k = 0;
  for (int x = 0; x < c.Width(); ++x) k += c.Pixel(x, y) == colour;
  return k;
}

int CountInColumn(int x, Rgb colour) {
  const platform::Canvas& c = platform::Graphics().canvas();
  int k = 0;
  for (int y = 0; y < c.Height(); ++y) k += c.Pixel(x, y) == colour;
  return k;
}

TEST(ScaleGrid, StepFollowsTwentyTimesTheFieldHalfHeight) {
  struct Case {
    double halfHeight;
    double step;  // Gm, or AU when inAu
    bool inAu;
  };
  const Case cases[] = {{0.049, 0.01, false}, {0.05, 0.02, false},  {0.1, 0.05, false},
                        {0.26, 0.1, false},   {0.99, 0.2, false},   {1.0, 0.5, false},
                        {49.99, 10, false},   {50, 0.1, true},      {260, 0.5, true},
                        {999999.9, 1000, true}, {1e6, 0, true}};
  for (const Case& c : cases) {
    const ScaleGridStep s = ScaleGridStepFor(c.halfHeight, kAu);
    EXPECT_EQ(s.inAu, c.inAu) << c.halfHeight;
    EXPECT_NEAR(s.stepGm, c.inAu ? c.step * static_cast<double>(kAu) : c.step, 1e-9) << c.halfHeight;
  }
}

TEST(ScaleGrid, DottedLinesAtEveryStepFromTheCentre) {
  GraphicFixture f(400, 400);
  f.Orthogonal(10, {0, 0, 0});  // N = 200: 5 Gm, 100 pixels
  f.opt.GridMode = -1;
  const Rgb green = MakeRgb(0, 160, 0);
  DrawScaleGrid(MakeDrawContext(f.g, f.opt), f.g, f.opt, kAu);
  for (int line : {0, 100, 200, 300}) {
    EXPECT_GT(CountInRow(line, green), 100) << "row " << line;
    EXPECT_GT(CountInColumn(line, green), 100) << "column " << line;
  }
  EXPECT_LE(CountInRow(150, green), 5) << "at most a dot of each vertical line";

  // A field too large for any step: the two centre lines alone.
  GraphicFixture big(400, 400);
  big.Orthogonal(1e6, {0, 0, 0});
  DrawScaleGrid(MakeDrawContext(big.g, big.opt), big.g, big.opt, kAu);
  EXPECT_GT(CountInRow(200, green), 100);
  EXPECT_GT(CountInColumn(200, green), 100);
  EXPECT_LE(CountInRow(100, green), 1);
  EXPECT_LE(CountInColumn(100, green), 1);
}

TEST(ScaleGrid, LabelNumbersReadAsPlainDecimals) {
  EXPECT_EQ(LabelNumber(0.5), "0.5");
  EXPECT_EQ(LabelNumber(-0.5), "-0.5");
  EXPECT_EQ(LabelNumber(12), "12");
  EXPECT_EQ(LabelNumber(-85), "-85");
  EXPECT_EQ(LabelNumber(0), "0");
}

TEST(SkyGridLayer, EquatorAndFirstMeridianCrossAtTheCentreOfAnEquatorialMap) {
  GraphicFixture f(720, 432);
  BuildSkyGrid(f.g.Grid);
  f.PlainSky(kPi / 2, Unit(1, 0, 0));
  f.opt.GridMode = 1;
  f.g.ZoomSteps = 8;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  platform::Graphics().canvas().Resize(720, 432, 0);
  DrawSkyGrid(MakeDrawContext(f.g, f.opt), f.g, f.opt);
  const Rgb red = MakeRgb(255, 0, 0), orange = MakeRgb(255, 160, 0), middle = MakeRgb(0, 190, 255);
  // The equator along the middle row, meridian 0 down the middle column and
  // the meridian of 12 hours at both ends of the map.
  EXPECT_GT(CountInRow(216, red), 300);
  EXPECT_GT(CountInColumn(360, orange), 200);
  EXPECT_GT(CountInColumn(0, middle) + CountInColumn(719, middle), 100);
  // Parallels north of the equator green, south of it blue.
  EXPECT_GT(CountInRow(216 - 24, MakeRgb(0, 160, 0)), 300);  // +10 degrees
  EXPECT_GT(CountInRow(216 + 24, MakeRgb(0, 0, 180)), 300);  // -10 degrees
}

// The labelled grid of the whole-sky map at zoom level 0 (360 degrees
// across, as many pixels per degree up) of the fixture's area, grid kind
// `kind`, in a font of that size; its labels placed and drawn in `labels`.
GraphicDrawContext DrawWholeSkyGrid(GraphicFixture& f, int32_t kind, int32_t fontSize,
                                    FrameLabels& labels) {
  BuildSkyGrid(f.g.Grid);
  const double aspect = static_cast<double>(platform::GfxMetrics(7)) / platform::GfxMetrics(2);
  f.PlainSky(kPi * aspect, Unit(1, 0, 0));
  f.g.FieldHalfWidth = kPi;
  f.opt.GridMode = kind;
  f.opt.GridLabels = -1;
  f.g.ZoomSteps = 0;
  f.g.GraphicFontSize = fontSize;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  platform::GfxFont("Arial", 0, fontSize, 1, 0, 0, 0.0);
  GraphicDrawContext d = MakeDrawContext(f.g, f.opt);
  labels.Begin(d.W, d.H, d.textHeight);
  d.labels = &labels;
  DrawSkyGrid(d, f.g, f.opt);
  labels.Draw();
  return d;
}

// The whole-sky equatorial map (zoom level 0, 1.6 pixels per degree, a
// label wider than the 24 pixels between two hours): one row of every
// hour, each hour once, north of the equator, every other one a text row
// higher so that all 24 stand apart.
TEST(SkyGridLayer, TheWholeSkyMapHasOneRowOfEveryHour) {
  GraphicFixture f(584, 352);
  FrameLabels labels;
  const GraphicDrawContext d = DrawWholeSkyGrid(f, 1, 18, labels);
  std::map<std::string, int> hours;
  for (const auto& p : labels.Drawn())
    if (p.label.text.back() == 'h') {
      ++hours[p.label.text];
      EXPECT_LT(p.label.y, d.cy) << p.label.text << " north of the equator";
      EXPECT_GT(p.label.y, d.cy - 40) << p.label.text << " beside the equator";
    }
  EXPECT_EQ(hours.size(), 24u);
  for (const auto& [text, count] : hours) EXPECT_EQ(count, 1) << text;
}

// The last point of a parallel closes its circle on the first one, at the
// map's middle meridian: the parallel is labelled there once.
TEST(SkyGridLayer, AParallelIsLabelledOnceWhereItsCircleCloses) {
  GraphicFixture f(720, 432);
  FrameLabels labels;
  DrawWholeSkyGrid(f, 1, 12, labels);
  std::map<std::pair<std::string, int>, int> atColumn;  // label and the column of its point
  for (const auto& p : labels.Drawn())
    if (p.label.text.back() == '\xB0') ++atColumn[{p.label.text, p.label.x}];
  ASSERT_GT(atColumn.size(), 10u);
  for (const auto& [label, count] : atColumn)
    EXPECT_EQ(count, 1) << label.first << " at column " << label.second;
}

// Three-digit meridian labels 15 degrees apart on a map of 2 pixels per
// degree would run into each other: the labels drawn stand apart (every
// yellow pixel lies in the box of one drawn label, and no two boxes come
// closer than the gap kept between labels), each readable, and still mark
// the meridians all round.
TEST(SkyGridLayer, MeridianLabelsStandApart) {
  GraphicFixture f(720, 432);
  FrameLabels labels;
  DrawWholeSkyGrid(f, 2, 15, labels);
  const platform::Canvas& c = platform::Graphics().canvas();
  const Rgb yellow = MakeRgb(255, 255, 0);
  int meridianLabels = 0;
  const auto& drawn = labels.Drawn();
  for (size_t a = 0; a < drawn.size(); ++a) {
    meridianLabels += drawn[a].label.colour == yellow;
    for (size_t b = a + 1; b < drawn.size(); ++b)
      EXPECT_FALSE(drawn[a].box.Meets(drawn[b].box, kLabelGap))
          << drawn[a].label.text << " and " << drawn[b].label.text;
  }
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      if (c.Pixel(x, y) != yellow) continue;
      int in = 0;
      for (const auto& p : drawn)
        in += x >= p.box.left && x < p.box.left + p.box.width && y >= p.box.top &&
              y < p.box.top + p.box.height;
      EXPECT_EQ(in, 1) << "label ink at " << x << "," << y;
    }
  EXPECT_GE(meridianLabels, 12) << "every 30 degrees at least";
}

}  // namespace
