// Drawing of a frame: the dotted line and half-ellipse primitives, the phases
// of the bodies, the depth order, which bodies are drawn, and how often the
// frame is displayed.
#include "output/graphic_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "output/draw_context.h"
#include "output/draw_primitives.h"
#include "output/graphic_coord.h"
#include "platform/graphics_kit.h"
#include "tests/output/graphic_fixture.h"

namespace {

using platform::MakeRgb;
using platform::Rgb;
using Pixels = std::set<std::pair<int, int>>;

constexpr Rgb kInk = MakeRgb(250, 20, 30);

// The pixels of a colour on the canvas.
Pixels PixelsOf(Rgb colour) {
  const platform::Canvas& c = platform::Graphics().canvas();
  Pixels out;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y) == colour) out.insert({x, y});
  return out;
}

TEST(DrawPrimitives, DottedLineDrawsRoundedEvenlySpacedPixelsWithoutItsStart) {
  struct Case {
    double x1, y1, x2, y2;
    int spacing;
    Pixels expected;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 3, {{2, 0}, {5, 0}, {8, 0}, {10, 0}}},
      {0, 0, 3, 4, 2, {{1, 1}, {2, 3}, {3, 4}}},
      {0.5, 0.5, 6.5, 0.5, 6, {{4, 0}, {6, 0}}},  // k = round(1.5) = 2
      {5, 5, 5, 5, 3, {}},                         // k = round(0.5) = 0: nothing
      {0, 0, std::numeric_limits<double>::quiet_NaN(), 0, 3, {}},
  };
  for (const Case& c : cases) {
    platform::Graphics().canvas().Resize(40, 40, 0);
    DrawDottedLine(c.x1, c.y1, c.x2, c.y2, c.spacing, kInk);
    EXPECT_EQ(PixelsOf(kInk), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(DrawPrimitives, HalfEllipseStepFollowsTheRadius) {
  const std::pair<int, int> table[] = {{1, 18},  {5, 18},   {6, 12},   {10, 12}, {11, 8},
                                       {18, 8},  {19, 6},   {29, 6},   {30, 4},  {72, 4},
                                       {73, 3},  {119, 3},  {120, 2},  {200, 2}, {201, 1}};
  for (auto [r, step] : table) {
    EXPECT_EQ(HalfEllipseStep(r), step) << "r = " << r;
    EXPECT_EQ(72 % step, 0);
  }
}

TEST(DrawPrimitives, HalfEllipseJoinsItsPointsFromOneEndOfTheAxisToTheOther) {
  // r = 6 about (20, 20): axis (6, 0) across, half-axis (0, 6) along: the
  // points at -90, -60, ..., +90 degrees.
  const Rgb pen = MakeRgb(0, 200, 0);
  for (int sign : {1, -1}) {
    platform::Graphics().canvas().Resize(40, 40, 0);
    platform::Pen(pen, 0, 1);
    DrawHalfEllipse(sign, 6, kInk, 20, 20, 6, 0, 0, 6);
    // The polyline in the pen from end to end, the last end in the colour
    // (the first one's pixel lies under the polyline's start).
    EXPECT_EQ(PixelsOf(kInk), (Pixels{{14, 20}}));
    const Pixels drawn = PixelsOf(pen);
    const std::pair<int, int> corners[] = {{26, 20}, {25, 23}, {23, 25}, {20, 26}, {17, 25}, {15, 23}};
    for (auto [x, y] : corners) {
      const int yy = sign == 1 ? y : 40 - y;
      EXPECT_TRUE(drawn.count({x, yy})) << x << "," << yy << " sign " << sign;
    }
    for (auto [x, y] : drawn) {
      EXPECT_LE(std::hypot(x - 20, y - 20), 6.5);
      EXPECT_TRUE(sign == 1 ? y >= 20 : y <= 20) << "on the far side: " << x << "," << y;
    }
  }
  // A radius below 1 draws nothing.
  platform::Graphics().canvas().Resize(40, 40, 0);
  DrawHalfEllipse(1, 0, kInk, 20, 20, 6, 0, 0, 6);
  EXPECT_TRUE(PixelsOf(kInk).empty());
}

// A sky view with one body at the centre of the window, drawn with a radius
// of `radius` pixels, its lit fraction k and the Sun at position angle phi.
struct DiscFrame : GraphicFixture {
  DiscFrame(double radius, double k, double phi) : GraphicFixture(400, 400) {
    PlainSky(0.5, Unit(1, 0, 0));
    g.FieldHalfWidth = 0.5;
    g.PlanetNames = 0;
    n = 1;
    bodies.CentreBody = 0;
    const GraphicDrawContext d = MakeDrawContext(g, opt);
    g.ViewPosX[1] = g.ViewPosY[1] = 0;
    g.ApparentRadius[1] = radius / d.meanScale;
    g.LitFraction[1] = k;
    g.LimbX[1] = g.ApparentRadius[1] * std::cos(phi);
    g.LimbY[1] = g.ApparentRadius[1] * std::sin(phi);
    g.Distance[1] = 1;
    g.ViewPosX[0] = g.ViewPosY[0] = 100;  // the centre body: never drawn here
  }
  void Draw() { GraphicOut(g, opt, bodies, n, 0, 1.0, "", 149.5978707L); }
};

TEST(GraphicOut, LitPartOfTheDiscMatchesTheLitFraction) {
  const Rgb nightPen = MakeRgb(13, 45, 45), nightBrush = MakeRgb(14, 45, 45);
  for (double k : {0.1, 0.5, 0.9}) {
    DiscFrame f(100, k, 0.6);
    f.Draw();
    const platform::Canvas& c = platform::Graphics().canvas();
    const Rgb body = f.bodies.BodyColor[1];
    long lit = 0, dark = 0;
    for (int y = 100; y <= 300; ++y)
      for (int x = 100; x <= 300; ++x) {
        const Rgb p = c.Pixel(x, y);
        if (p == body) ++lit;
        else if (p == nightPen || p == nightBrush) ++dark;
      }
    ASSERT_GT(lit + dark, 30000);
    EXPECT_NEAR(static_cast<double>(lit) / (lit + dark), k, 0.03) << "k = " << k;
    // The lit side faces the Sun.
    EXPECT_EQ(c.Pixel(200 + static_cast<int>(90 * std::cos(0.6)), 200 - static_cast<int>(90 * std::sin(0.6))), body);
    EXPECT_NE(c.Pixel(200 - static_cast<int>(90 * std::cos(0.6)), 200 + static_cast<int>(90 * std::sin(0.6))), body);
  }
}

// A body's name is drawn in its own colour: beside a disc, not over it,
// whatever the disc's size.
TEST(GraphicOut, ABodysNameIsDrawnOutsideItsDisc) {
  for (double radius : {3.0, 12.0, 60.0}) {
    DiscFrame f(radius, 1.0, 0);
    f.g.PlanetNames = -1;
    f.bodies.BodyName[1] = "SUN";
    platform::GfxFont("Arial", 0, 14, 1, 0, 0, 0.0);
    f.Draw();
    const Pixels ink = PixelsOf(f.bodies.BodyColor[1]);
    int outside = 0;
    for (auto [x, y] : ink) outside += std::hypot(x - 200, y - 200) > radius + 1;
    EXPECT_GT(outside, 40) << "radius " << radius;
  }
}

TEST(GraphicOut, PhaseIsDrawnUpTo97PercentLitAndNotBelowOnePercent) {
  struct Case {
    double k;
    bool nightPixels, litPixels;
  };
  for (const Case& c : {Case{0.97, true, true}, Case{0.98, false, true}, Case{0.01, true, false}}) {
    DiscFrame f(20, c.k, 1.0);
    f.Draw();
    EXPECT_EQ(!PixelsOf(MakeRgb(14, 45, 45)).empty(), c.nightPixels) << c.k;
    EXPECT_EQ(!PixelsOf(f.bodies.BodyColor[1]).empty(), c.litPixels) << c.k;
  }
}

TEST(GraphicOut, NearerBodiesCoverFartherOnesAndUnknownDistancesCountAsFar) {
  struct Case {
    double distance1, distance2;
    int onTop;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{10, 5, 2}, Case{5, 10, 1}, Case{nan, 10, 2}, Case{10, nan, 1}}) {
    GraphicFixture f(200, 200);
    f.PlainSky(0.5, Unit(1, 0, 0));
    f.n = 2;
    for (int i = 1; i <= 2; ++i) {
      f.g.ViewPosX[i] = 0.01 * i;
      f.g.ViewPosY[i] = 0;
      f.g.ApparentRadius[i] = 0.05;
      f.g.LitFraction[i] = 1;
    }
    f.g.ViewPosX[0] = 5;
    f.g.Distance[1] = c.distance1;
    f.g.Distance[2] = c.distance2;
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
    EXPECT_EQ(platform::Graphics().canvas().Pixel(103, 100), f.bodies.BodyColor[c.onTop])
        << c.distance1 << " " << c.distance2;
  }
}

TEST(GraphicOut, HiddenAndOutlyingBodiesGetTheOffWindowPosition) {
  GraphicFixture f(400, 200);
  f.PlainSky(0.5, Unit(1, 0, 0));
  f.g.FieldHalfWidth = 1.0;
  f.n = 4;
  const double x[] = {0, 0.2, 1.125, 1.1249, 0.3};
  for (int i = 1; i <= 4; ++i) {
    f.g.ViewPosX[i] = x[i];
    f.g.ViewPosY[i] = 0.1;
    f.g.Distance[i] = i;
    f.g.LitFraction[i] = 1;
  }
  f.g.ViewPosY[4] = std::numeric_limits<double>::quiet_NaN();
  f.bodies.ShownFlag[1] = 0;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  EXPECT_EQ(f.g.ScreenX[1], 10400);  // hidden
  EXPECT_EQ(f.g.ScreenY[1], 10200);
  EXPECT_EQ(f.g.ScreenX[2], 10400);  // exactly on the edge of 1.125 fields
  EXPECT_EQ(f.g.ScreenX[3], 425);    // just inside: drawn, cut off by the window's edge
  EXPECT_EQ(f.g.ScreenX[4], 10400);  // no place at all
}

TEST(GraphicOut, CentreBodyIsDrawnOnlyInOrthogonalViews) {
  GraphicFixture f(200, 200);
  f.bodies.CentreBody = 1;
  f.n = 1;
  f.g.ScreenX[1] = 77;
  f.g.ScreenY[1] = 66;
  f.PlainSky(0.5, Unit(1, 0, 0));
  f.g.ViewPosX[1] = f.g.ViewPosY[1] = 0;
  f.g.ViewPosX[0] = 9;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  EXPECT_EQ(f.g.ScreenX[1], 77);  // kept as it was
  EXPECT_EQ(f.g.ScreenY[1], 66);
  f.Orthogonal(100, {0, 0, 0});
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  EXPECT_EQ(f.g.ScreenX[1], 100);
  EXPECT_EQ(f.g.ScreenY[1], 100);
  EXPECT_EQ(platform::Graphics().canvas().Pixel(100, 100), f.bodies.BodyColor[1]);
}

TEST(GraphicOut, FramesAreDisplayedAtMostEvery45Milliseconds) {
  struct Case {
    double last, now;
    int32_t horizon, grid;
    bool displayed;
  };
  for (const Case& c : {Case{10.0, 10.03, 0, 0, false}, Case{10.0, 10.05, 0, 0, true},
                        Case{10.0, 10.01, -1, 1, true}, Case{10.0, 10.01, -1, 0, false},
                        Case{86399.99, 0.01, 0, 0, true}}) {
    GraphicFixture f(100, 100);
    f.PlainSky(0.5, Unit(1, 0, 0));
    f.opt.Horizon = c.horizon;
    f.opt.GridMode = c.grid;
    f.g.LastDisplayTime = c.last;
    f.g.Timer = [&] { return c.now; };
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
    EXPECT_EQ(f.g.LastDisplayTime == c.now, c.displayed) << c.last << " " << c.now;
  }
}

// An orthogonal view 200 Gm high of body 1 alone: the centre body, the
// Sun, far outside the window.
void OneBodyOrthogonal(GraphicFixture& f) {
  f.Orthogonal(100, {0, 0, 0});
  f.n = 1;
  f.bodies.CentreBody = 0;
  f.g.ViewPosX[0] = 5000;
}

TEST(GraphicOut, TracesJoinPositionsFromTheSecondFrameOn) {
  GraphicFixture f(200, 200);
  OneBodyOrthogonal(f);
  f.g.Trace = -2;
  f.g.ViewPosX[1] = -40;
  f.g.ViewPosY[1] = 0;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  const Rgb colour = f.bodies.BodyColor[1];
  EXPECT_EQ(PixelsOf(colour), (Pixels{{60, 100}})) << "the first frame draws a single pixel";
  f.g.ViewPosX[1] = -20;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  EXPECT_EQ(platform::Graphics().canvas().Pixel(70, 100), colour) << "joined";
  EXPECT_EQ(platform::Graphics().canvas().Pixel(80, 100), 0) << "the new end marked in black";
  // A jump of a quarter of the window or more is not joined.
  f.g.ViewPosX[1] = 40;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  EXPECT_NE(platform::Graphics().canvas().Pixel(100, 100), colour);
}

// A kept trace of dots (Trace 1) writes the bodies' names once on its
// window, not at every step it keeps: a body stepping across the window
// has its name beside its first place only, until the window is cleared.
TEST(GraphicOut, AKeptTraceWritesTheNamesOnceOnItsClearedWindow) {
  GraphicFixture f(600, 200);
  OneBodyOrthogonal(f);
  f.g.ApparentRadius[1] = 0;
  f.bodies.BodyName[1] = "MARS";
  platform::GfxFont("Arial", 0, 14, 1, 0, 0, 0.0);
  const Rgb colour = f.bodies.BodyColor[1];
  f.g.Trace = 1;
  // The name's ink below right of the body's pixel at x (window centre 300).
  auto nameInkAt = [&](int x) {
    int k = 0;
    for (auto [px, py] : PixelsOf(colour)) k += px >= x + 2 && px < x + 60 && py > 102;
    return k;
  };
  const int steps[] = {60, 180, 300, 420};
  for (int x : steps) {
    f.g.ViewPosX[1] = x - 300;  // a pixel per Gm
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  }
  EXPECT_GT(nameInkAt(60), 10) << "the first place is named";
  for (int x : {180, 300, 420}) EXPECT_EQ(nameInkAt(x), 0) << "named again at " << x;
  platform::GfxCLS();
  f.g.ViewPosX[1] = 0;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  EXPECT_GT(nameInkAt(300), 10) << "the cleared window gets the names again";
}

// The kept trace runs on through its first place and the name written
// beside it: on the later frames the name is written again over the trace
// drawn under it since, so that it reads as on the first frame (while the
// body stands over it, its disc stays in view).
TEST(GraphicOut, AKeptTraceNeverRunsThroughTheNamesItWrote) {
  GraphicFixture f(600, 200);
  OneBodyOrthogonal(f);
  f.g.ApparentRadius[1] = 3;  // a disc of 3 pixels
  f.bodies.BodyName[1] = "MARS";
  platform::GfxFont("Arial", 0, 14, 1, 0, 0, 0.0);
  f.g.Trace = 1;
  f.g.ViewPosX[1] = -200;
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  ASSERT_EQ(f.g.Labels.Drawn().size(), 1u);
  const LabelBox name = f.g.Labels.Drawn()[0].box;
  auto boxPixels = [&] {
    std::vector<Rgb> px;
    for (int y = name.top; y < name.top + name.height; ++y)
      for (int x = name.left; x < name.left + name.width; ++x)
        px.push_back(platform::Graphics().canvas().Pixel(x, y));
    return px;
  };
  const std::vector<Rgb> first = boxPixels();
  // The body steps through the name's box, then on beyond it.
  const double centreX = name.left + name.width / 2.0 - 300, centreY = 100 - (name.top + name.height / 2.0);
  for (double k : {0.25, 0.5, 0.75, 1.0, 2.0}) {
    f.g.ViewPosX[1] = -200 + k * (centreX + 200);
    f.g.ViewPosY[1] = k * centreY;
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  }
  EXPECT_EQ(boxPixels(), first) << "the name reads as it was written";
}

// A label whose four corners are taken (here by other bodies' marks) goes
// beside its point, or a text row farther out, before it is left out.
TEST(FrameLabels, ALabelTakesAPlaceBesideItsPointBeforeItIsLeftOut) {
  platform::Graphics().canvas().Resize(400, 300, 0);
  platform::GfxFont("Arial", 0, 14, 1, 0, 0, 0.0);
  const int32_t height = LabelHeight(14);
  const FrameLabel moon{200, 150, 2, 3, "MOON", MakeRgb(200, 200, 200), LabelRank::kBody, 0, 1, 1};
  const std::vector<LabelBox> places =
      LabelPlaces(moon, platform::GfxTextWidth(moon.text), height);
  ASSERT_EQ(places.size(), 16u);
  // The first places taken by marks of body 2 in their middles: the label
  // stands at the first place that meets none of them.
  auto middle = [](const LabelBox& b) {
    return LabelBox{b.left + b.width / 2 - 1, b.top + b.height / 2 - 1, 3, 3};
  };
  for (size_t taken : {4, 8, 12, 16}) {
    FrameLabels labels;
    labels.Begin(400, 300, height);
    for (size_t k = 0; k < taken; ++k) labels.AddMark(middle(places[k]), 2);
    labels.Add(moon);
    labels.Draw();
    size_t free = taken;
    auto meetsAMark = [&](const LabelBox& b) {
      for (size_t k = 0; k < taken; ++k)
        if (middle(places[k]).Meets(b)) return true;
      return false;
    };
    while (free < places.size() && meetsAMark(places[free])) ++free;
    if (taken < 16) {
      EXPECT_LT(free, places.size()) << "a place left with " << taken << " taken";
    }
    if (free == places.size()) {
      EXPECT_TRUE(labels.Drawn().empty()) << "every place taken";
      continue;
    }
    ASSERT_EQ(labels.Drawn().size(), 1u) << taken << " places taken, place " << free << " free";
    const LabelBox& box = labels.Drawn()[0].box;
    EXPECT_EQ(box.left, places[free].left) << taken;
    EXPECT_EQ(box.top, places[free].top) << taken;
    // Beside, under or over the point: never on it.
    EXPECT_FALSE(box.Meets({199, 149, 3, 3})) << taken;
  }
}

// The bodies' names are placed in the order a user needs them: the Sun,
// the Moon, the planets (the one the view is about first), the centre or
// followed body, then the others by brightness, an unknown magnitude last.
TEST(FrameLabels, BodiesAreNamedSunMoonPlanetsChosenBodyThenByBrightness) {
  GraphicState g;
  OptionFlags opt;
  BodyTable bodies;
  bodies.Resize(10);
  g.Resize(10, 1);
  const char* names[] = {"SUN", "CERES", "MARS", "EARTH", "VESTA", "MOON", "APOPHIS", "JUNO", "Venus"};
  const float magnitudes[] = {-26, 7.5f, 1, 0, 6.1f, -12, std::nanf(""), 9.5f, -4};
  for (int i = 0; i <= 8; ++i) {
    bodies.BodyName[static_cast<size_t>(i)] = names[i];
    g.MagnitudeShown[static_cast<size_t>(i)] = magnitudes[i];
  }
  bodies.MoonIndex = 5;
  bodies.CentreBody = 3;
  opt.PickedBodyView = -1;
  g.TrackedBody = 7;
  auto named = [&] {
    const std::vector<int32_t> order = BodyLabelOrder(g, opt, bodies, 8);
    std::vector<std::string> byOrder(order.size());
    for (size_t i = 0; i < order.size(); ++i) byOrder[static_cast<size_t>(order[i])] = names[i];
    return byOrder;
  };
  EXPECT_EQ(named(), (std::vector<std::string>{"SUN", "MOON", "EARTH", "MARS", "Venus", "JUNO",
                                               "VESTA", "CERES", "APOPHIS"}));
  // A model without the Moon: body 5 is one of the others.
  bodies.NoMoonModel = -1;
  EXPECT_EQ(named(), (std::vector<std::string>{"SUN", "EARTH", "MARS", "Venus", "JUNO", "MOON",
                                               "VESTA", "CERES", "APOPHIS"}));
}

}  // namespace
