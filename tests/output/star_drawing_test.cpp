// The star layers of the sky views: the rings and diamonds of bright stars,
// names and designations, deep-sky marks, highlighted constellations, the
// constellation boundaries and the brightness level that follows the zoom.
#include "output/star_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "output/graphic_coord.h"
#include "output/star_brightness.h"
#include "platform/graphics_kit.h"
#include "platform/picture_files.h"
#include "tests/output/star_fixture.h"

namespace {

using platform::MakeRgb;
using platform::Rgb;

constexpr double kPi = 3.14159265358979323846;

int32_t DesignationCode(const char* abbrev) {
  return static_cast<unsigned char>(abbrev[0]) + (static_cast<unsigned char>(abbrev[1]) << 8) +
         (static_cast<unsigned char>(abbrev[2]) << 16);
}

void Frame(StarFixture& f) {
  f.Connect();
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
}

void Draw(StarFixture& f) {
  Frame(f);
  DrawStarsAndNebulae(MakeDrawContext(f.g, f.opt), f.g, f.opt);
}

int CountColour(Rgb colour, int x0, int y0, int x1, int y1) {
  int k = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) k += PixelAt(x, y) == colour;
  return k;
}

// The drawing of the rings, step by step as the worked examples list them:
// a diamond or a ring of a radius in the colour of a level.
struct Mark {
  bool ring;
  int radius, level;
};

void DrawExpected(int x, int y, int level, const std::vector<Mark>& marks) {
  platform::DrawPixel(x, y, TestStarColour(0, level));
  for (const Mark& k : marks) {
    platform::PenColor(TestStarColour(0, k.level));
    if (k.ring) {
      platform::BrushStyle(99);
      platform::DrawFrom(x, y);
      platform::DrawCircle(k.radius);
      platform::BrushStyle(0);
    } else {
      const int r = k.radius;
      platform::DrawLine(x - r, y, x, y + r);
      platform::DrawLine(x, y + r, x + r, y);
      platform::DrawLine(x + r, y, x, y - r);
      platform::DrawLine(x, y - r, x - r, y);
    }
  }
}

TEST(StarRings, TheWorkedExamplesPixelForPixel) {
  struct Case {
    int level;
    std::vector<Mark> marks;
  };
  const Case cases[] = {
      {-1, {{false, 1, 10}}},
      {-12, {{false, 1, -1}, {true, 2, 9}, {false, 2, 7}}},
      {-30,
       {{false, 1, -19}, {true, 2, 3}, {false, 2, 1},                                    // stage 2
        {true, 4, 5}, {true, 3, 4}, {false, 3, 2},                                       // stage 3
        {true, 6, 7}, {true, 5, 6}, {true, 4, 5}, {false, 4, 3},                         // stage 4
        {true, 8, 10}, {true, 7, 8}, {true, 6, 7}, {true, 5, 6}, {false, 5, 4}}}};       // stage 5
  for (const Case& c : cases) {
    StarFixture f(101, 101);
    f.PlainSky(0.5, {1, 0, 0});
    f.Add({{1, 0, 0}, c.level});
    Draw(f);
    const int X = f.g.StarScreenX[1], Y = f.g.StarScreenY[1];
    ASSERT_EQ(X, 50);
    ASSERT_EQ(Y, 50);
    const std::vector<Rgb> drawn = platform::Graphics().canvas().Pixels();

    platform::Graphics().canvas().Resize(101, 101, 0);
    DrawExpected(X, Y, c.level, c.marks);
    const std::vector<Rgb>& want = platform::Graphics().canvas().Pixels();
    int differing = 0;
    for (size_t i = 0; i < want.size(); ++i) differing += drawn[i] != want[i];
    EXPECT_EQ(differing, 0) << "level " << c.level;
  }
  // The outermost ring of level -30 has radius 8 in the colour of level 10,
  // the largest diamond radius 5 in that of level 4.
  StarFixture f(101, 101);
  f.PlainSky(0.5, {1, 0, 0});
  f.Add({{1, 0, 0}, -30});
  Draw(f);
  EXPECT_EQ(PixelAt(58, 50), TestStarColour(0, 10));
  EXPECT_EQ(PixelAt(59, 50), 0);
  EXPECT_EQ(PixelAt(50, 45), TestStarColour(0, 4));
  EXPECT_EQ(PixelAt(50, 50), TestStarColour(0, -30));
}

// The star layers drawn with their labels placed as a frame places them.
const FrameLabels& DrawWithLabels(StarFixture& f) {
  Frame(f);
  GraphicDrawContext d = MakeDrawContext(f.g, f.opt);
  f.g.Labels.Begin(d.W, d.H, d.textHeight);
  d.labels = &f.g.Labels;
  DrawStarsAndNebulae(d, f.g, f.opt);
  f.g.Labels.Draw();
  return f.g.Labels;
}

// The nearest distance from a pixel to a box, in pixels.
double DistanceToBox(int x, int y, const LabelBox& b) {
  const double dx = std::max({b.left - x, 0, x - (b.left + b.width - 1)});
  const double dy = std::max({b.top - y, 0, y - (b.top + b.height - 1)});
  return std::hypot(dx, dy);
}

// A bright star's diamonds and rings are its mark: its own name starts
// outside them, and no other label covers them; nor does a label cover a
// deep-sky object's dots (in colour and in black and white).
TEST(StarLayers, LabelsKeepOffTheGlowOfBrightStarsAndTheDotsOfDeepSkyObjects) {
  for (int32_t bw : {0, -1}) {
    StarFixture f(400, 300);
    f.PlainSky(0.05, {1, 0, 0});  // 2000 pixels per radian
    f.g.BWMap = bw;
    f.g.StarNames = f.g.Nebulae = f.g.NebulaNames = -1;
    platform::GfxFont("Arial", 0, 14, 1, 0, 0, 0.0);
    const double px = 1 / 2000.0;  // a pixel, in radians
    // Aldebaran: rings out to 8 pixels (diamonds to 8 in black and white);
    // a fainter star right below right of it, whose name could start there;
    // two deep-sky objects a few pixels apart.
    const int aldebaran = f.Add({{1, 0, 0}, bw != 0 ? -29 : -30, 1000, f.AddName("Aldebaran")});
    const int near = f.Add({FromAngles(-6 * px, -7 * px), -5, 1000, f.AddName("Ain")});
    const int m24 = f.Add({FromAngles(60 * px, 40 * px), 0, -8400000, f.AddName("M24")});
    const int ic = f.Add({FromAngles(50 * px, 32 * px), 0, -8400000, f.AddName("IC 4715")});
    const FrameLabels& labels = DrawWithLabels(f);
    struct Own {
      int entry, radius;
    };
    const int dots = bw != 0 ? 5 : 1;
    const Own marks[] = {{aldebaran, 8}, {m24, dots}, {ic, dots}};
    ASSERT_EQ(labels.Drawn().size(), 4u) << "bw " << bw;
    for (const auto& p : labels.Drawn())
      for (const Own& m : marks) {
        const int x = f.g.StarScreenX[static_cast<size_t>(m.entry)];
        const int y = f.g.StarScreenY[static_cast<size_t>(m.entry)];
        const bool own = p.label.owner == StarOwner(m.entry);
        // Its own label stands clear of the star's rings; any other of
        // the whole square about the mark.
        if (own && m.entry == aldebaran) {
          EXPECT_GT(DistanceToBox(x, y, p.box), m.radius) << p.label.text << " bw " << bw;
        } else if (!own) {
          EXPECT_FALSE(p.box.Meets({x - m.radius, y - m.radius, 2 * m.radius + 1, 2 * m.radius + 1}))
              << p.label.text << " over the mark of entry " << m.entry << ", bw " << bw;
        }
      }
    EXPECT_NE(f.g.StarScreenX[static_cast<size_t>(near)], -16);
  }
}

// A bright deep-sky object with the star names and its own name shown is
// named once (its name in the deep-sky colour), not twice.
TEST(StarLayers, ABrightDeepSkyObjectIsNamedOnce) {
  for (int32_t nebulaNames : {0, -1}) {
    StarFixture f(400, 300);
    f.PlainSky(0.05, {1, 0, 0});
    f.g.StarNames = f.g.StarDesignations = f.g.Nebulae = -1;
    f.g.NebulaNames = nebulaNames;
    f.Add({{1, 0, 0}, -10, -8400000, f.AddName("M24"), f.AddDesignation("NGC 6603")});
    std::vector<Rgb> colours;
    for (const auto& p : DrawWithLabels(f).Drawn())
      if (p.label.text == "M24") colours.push_back(p.label.colour);
    EXPECT_EQ(colours.size(), 1u) << "nebula names " << nebulaNames;
    if (nebulaNames != 0 && colours.size() == 1) {
      EXPECT_EQ(colours[0], star_colours::kNebulaName);
    }
  }
}

TEST(StarLayers, StarsArePlacedAtTheirPixelsAndOffWindowOnesMarked) {
  StarFixture f(720, 432);
  f.PlainSky(0.3, {1, 0, 0});
  const Vec3 dirs[] = {FromAngles(0.2, 0.1), FromAngles(-0.45, -0.25), FromAngles(0, 0)};
  for (const Vec3& d : dirs) f.Add({d, 5});
  f.Add({FromAngles(2.0, 0), 5});  // far outside the field
  Draw(f);
  for (int j = 1; j <= 3; ++j) {
    int32_t W, H, col, row;
    SkyToPixel(f.g, f.opt, W, H, col, row, f.g.ViewAxis, dirs[j - 1]);
    EXPECT_EQ(f.g.StarScreenX[j], col) << j;
    EXPECT_EQ(f.g.StarScreenY[j], row) << j;
    EXPECT_EQ(PixelAt(col, row), TestStarColour(0, 5)) << j;
  }
  EXPECT_EQ(f.g.StarScreenX[4], -16);
  EXPECT_EQ(f.g.StarScreenY[4], -16);
}

TEST(StarLayers, ColourRowFromTheSpectralClassAndTheLevelFromTheBrightnessOffset) {
  StarFixture f(200, 200);
  f.PlainSky(0.5, {1, 0, 0});
  f.Add({{1, 0, 0}, 3, 1000, 0, 0, 47});  // class code 47: row 4
  f.g.StarColors = -1;
  f.g.BrightnessOffset = -2;  // the view is zoomed in: the star shows at level 1
  Draw(f);
  EXPECT_EQ(PixelAt(100, 100), TestStarColour(4, 1));
  f.g.StarColors = 0;
  Draw(f);
  EXPECT_EQ(PixelAt(100, 100), TestStarColour(0, 1));
}

TEST(StarLayers, NamesAndDesignationsOnlyForLevelsBelowMinusTwo) {
  struct Case {
    int level;
    bool labelled;
  };
  for (const Case& c : {Case{-2, false}, Case{-3, true}}) {
    StarFixture f(300, 300);
    f.PlainSky(0.5, {1, 0, 0});
    const int name = f.AddName("Rigel");
    const int desig = f.AddDesignation("bet Ori");
    f.Add({{1, 0, 0}, c.level, 1000, name, desig});
    f.g.StarNames = f.g.StarDesignations = -1;
    Draw(f);
    // Designation at (X - 2, Y + 3), the name 12 pixels further right and
    // down, in the plain label colour with star colours off.
    const int labelPixels = CountColour(star_colours::kPlainLabel, 140, 150, 299, 299);
    if (c.labelled)
      EXPECT_GT(labelPixels, 30) << c.level;
    else
      EXPECT_EQ(labelPixels, 0) << c.level;
  }
}

// A designation's record is right-aligned in its 16 characters: the label
// starts beside its star all the same, not a row of blanks further right.
TEST(StarLayers, ADesignationStartsBesideItsStar) {
  StarFixture f(300, 300);
  f.PlainSky(0.5, {1, 0, 0});
  const int desig = f.AddDesignation("alp Ori");
  f.Add({{1, 0, 0}, -10, 1000, 0, desig});
  f.g.StarDesignations = -1;
  Draw(f);
  const int X = f.g.StarScreenX[1], Y = f.g.StarScreenY[1];
  int left = 300;
  for (int y = Y + 3; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if (PixelAt(x, y) == star_colours::kPlainLabel) left = std::min(left, x);
  EXPECT_GE(left, X - 2);
  EXPECT_LE(left, X + 2) << "the label starts " << left - X << " pixels right of its star";
}

TEST(StarLayers, DeepSkyObjectsDrawnOnlyWithNebulaeOn) {
  StarFixture f(200, 200);
  f.PlainSky(0.5, {1, 0, 0});
  const int name = f.AddName("M57");
  f.Add({{1, 0, 0}, 10, -8400000, name, 0, 0, 3});  // a small object: p <= 3 pixels
  Draw(f);
  EXPECT_EQ(f.g.StarScreenX[1], -16) << "not drawn, not pickable";
  EXPECT_EQ(CountColour(TestNebulaColour(4), 0, 0, 199, 199), 0);

  f.g.Nebulae = -1;
  Draw(f);
  // Only the four diagonal pixels, in the deep-sky colour of level m - 6.
  EXPECT_EQ(CountColour(TestNebulaColour(4), 0, 0, 199, 199), 4);
  for (int dx : {-1, 1})
    for (int dy : {-1, 1}) EXPECT_EQ(PixelAt(100 + dx, 100 + dy), TestNebulaColour(4));
  EXPECT_EQ(PixelAt(100, 100), 0);
  EXPECT_EQ(f.g.StarScreenX[1], 100);
}

TEST(StarLayers, DeepSkyPictureStretchedToTheObjectsSizeWhenThereIsOne) {
  const std::string folder = ::testing::TempDir();
  const Rgb green = MakeRgb(0, 200, 0);
  ASSERT_TRUE(platform::WriteRunLengthPicture(folder + "M57.RLE", 4, 4, std::vector<Rgb>(16, green)));
  for (const char* object : {"M57", "M97"}) {  // M97 has no picture
    StarFixture f(200, 200);
    f.PlainSky(0.01, {1, 0, 0});  // 5000 pixels per radian: size 100 is 24 pixels
    f.g.Nebulae = -1;
    f.g.Sky.ImgFolder = folder;
    f.Add({{1, 0, 0}, 10, -8400000, f.AddName(object), 0, 0, 100});
    Draw(f);
    const int covered = CountColour(green, 0, 0, 199, 199);
    if (std::string(object) == "M57") {
      EXPECT_EQ(covered, 24 * 24 - 4) << "the picture under the four dots";
      EXPECT_EQ(PixelAt(88, 88), green);
      EXPECT_EQ(PixelAt(87, 88), 0);
    } else {
      EXPECT_EQ(covered, 0);
    }
    EXPECT_EQ(PixelAt(101, 101), TestNebulaColour(4));
  }
}

// The farthest black dot from (cx, cy) on a white picture, in pixels.
double FarthestDot(int cx, int cy, int w, int h) {
  double far = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (PixelAt(x, y) == 0) far = std::max(far, std::hypot(x - cx, y - cy));
  return far;
}

TEST(StarLayers, BlackAndWhiteDeepSkyDotsAndM31ThreeTimesItsSize) {
  // 720 pixels over 0.04 radian: 18000 pixels per radian; size code 100
  // (1000") gives a radius of round(100 x 0.000015 x 18000) = 27 pixels.
  for (const char* object : {"M32", "M31"}) {
    StarFixture f(720, 432);
    platform::Graphics().canvas().Resize(720, 432, 16777215);
    f.PlainSky(0.01, {1, 0, 0});
    f.g.BWMap = -1;
    f.g.Nebulae = -1;
    const int name = f.AddName(object);
    f.Add({{1, 0, 0}, -20, -8400000, name, 0, 0, 100});
    Draw(f);
    const double want = std::string(object) == "M31" ? 81 : 27;
    EXPECT_NEAR(FarthestDot(360, 216, 720, 432), want, 1.5) << object;
    EXPECT_EQ(PixelAt(361, 216), 16777215) << "dots on every second pixel";
  }
}

TEST(StarLayers, BlackAndWhiteStarsGetDiamondsByBrightness) {
  StarFixture f(101, 101);
  platform::Graphics().canvas().Resize(101, 101, 16777215);
  f.PlainSky(0.5, {1, 0, 0});
  f.g.BWMap = -1;
  f.Add({{1, 0, 0}, -9});  // level -9: diamonds of radius 1, 2 and 3
  Draw(f);
  EXPECT_EQ(PixelAt(50, 50), 0);
  EXPECT_EQ(PixelAt(50, 51), 0);
  EXPECT_EQ(PixelAt(53, 50), 0);
  EXPECT_EQ(PixelAt(54, 50), 16777215);
}

TEST(StarLayers, StarsOfAHighlightedConstellationTakeTheHighlightRow) {
  StarFixture f(200, 200);
  f.PlainSky(0.5, {1, 0, 0});
  f.g.StarColors = -1;
  const int inOri = f.AddDesignation("del Ori"), inCma = f.AddDesignation("eps CMa");
  f.Add({FromAngles(0.1, 0), 2, 1000, 0, inOri, 20});
  f.Add({FromAngles(-0.1, 0), 2, 1000, 0, inCma, 20});
  f.Add({FromAngles(0, 0.1), 16, 1000, 0, f.AddDesignation("psi2 Ori"), 20});  // key 16: too faint
  f.g.BrightnessOffset = -4;  // every star drawn
  f.g.HighlightStarConstellation = DesignationCode("Ori");
  Draw(f);
  auto at = [&](int j) { return PixelAt(f.g.StarScreenX[j], f.g.StarScreenY[j]); };
  EXPECT_EQ(at(1), TestStarColour(8, 2 - 4 - 8));
  EXPECT_EQ(at(2), TestStarColour(2, 2 - 4));
  EXPECT_EQ(at(3), TestStarColour(2, 16 - 4));
}

// Boundary layer: the points are given by direction and projected by the
// view coordinates, as in a frame.
struct BoundaryFixture : StarFixture {
  BoundaryFixture() : StarFixture(720, 432) {
    g.ConstellationBoundaries = -1;
  }
  void DrawBoundaries() {
    Frame(*this);
    DrawConstellations(MakeDrawContext(g, opt), g, opt);
  }
};

TEST(Constellations, JoinedWithinAnEighthOfTheWidthAndLabelledAtTheirFirstPoint) {
  BoundaryFixture f;
  f.PlainSky(0.5, {1, 0, 0});  // 360 pixels per radian; an eighth of 720 is 90 pixels
  f.g.ConstellationLabels = -1;
  f.AddBoundaryPoint(60, FromAngles(-0.3, 0.3));  // label position of "Ori"
  f.AddBoundaryPoint(60, FromAngles(0, 0));
  f.AddBoundaryPoint(60, FromAngles(-0.1, 0));  // 36 pixels on: joined
  f.AddBoundaryPoint(60, FromAngles(-0.5, 0));  // 144 pixels on: not joined
  f.DrawBoundaries();
  const Rgb b = star_colours::kBoundary;
  EXPECT_GE(CountColour(b, 361, 214, 395, 218), 7) << "dotted between 36 pixels";
  EXPECT_EQ(CountColour(b, 400, 214, 535, 218), 0) << "no line over 144 pixels";
  EXPECT_EQ(PixelAt(540, 216), b);
  // The label, and no line from it to the next point.
  EXPECT_GT(CountColour(star_colours::kAbbreviation, 460, 76, 520, 110), 10);
  EXPECT_EQ(CountColour(b, 365, 90, 466, 210), 0);

  // Without labels the first point shows nothing at all.
  f.g.ConstellationLabels = 0;
  platform::Graphics().canvas().Resize(720, 432, 0);
  f.DrawBoundaries();
  EXPECT_EQ(CountColour(star_colours::kAbbreviation, 0, 0, 719, 431), 0);
  EXPECT_EQ(CountColour(b, 440, 70, 520, 110), 0);
}

TEST(Constellations, AnOutlineAcrossTheEdgeOfTheWholeSkyMapIsNotDrawnAcrossIt) {
  BoundaryFixture f;
  f.PlainSky(kPi / 2, {-1, 0, 0});  // the whole sky about 12 h: 0 h at both edges
  const double h = 7.5 * kPi / 180, d = 10 * kPi / 180;
  f.AddBoundaryPoint(1, FromAngles(0, 0));  // label point
  for (const auto& [lon, lat] : {std::pair{-h, -d}, {h, -d}, {h, d}, {-h, d}, {-h, -d}})
    f.AddBoundaryPoint(1, FromAngles(lon, lat));
  f.DrawBoundaries();
  const Rgb b = star_colours::kBoundary;
  EXPECT_EQ(CountColour(b, 40, 0, 679, 431), 0) << "nothing between the edges";
  EXPECT_GT(CountColour(b, 0, 0, 39, 431) + CountColour(b, 680, 0, 719, 431), 4)
      << "the two halves at the edges";
}

TEST(Constellations, TheHighlightedOneIsDrawnSolid) {
  BoundaryFixture f;
  f.PlainSky(0.5, {1, 0, 0});
  f.AddBoundaryPoint(60, FromAngles(0.3, 0.3));
  f.AddBoundaryPoint(60, FromAngles(0, 0));
  f.AddBoundaryPoint(60, FromAngles(-0.2, 0));  // 72 pixels to the right
  f.g.HighlightConstellation = 60;
  f.DrawBoundaries();
  EXPECT_GE(CountColour(star_colours::kHighlightedBoundary, 360, 216, 432, 216), 72);
  EXPECT_EQ(CountColour(star_colours::kBoundary, 0, 0, 719, 431), 0);
}

TEST(StarBrightness, ZoomingInLowersTheLimitAndTheStepsAreBounded) {
  struct Case {
    double zoomRatio;  // reference field over field
    int step;
    int wantStep, wantOffset;
  };
  const Case cases[] = {{1, 0, 0, 0},        {2, 0, 0, -4},     {std::sqrt(2.0), 3, 3, -5},
                        {1, -20, -8, 8},     {4, -20, -16, 8},  {1e9, 0, 0, -40},
                        {0.5, 0, 0, 4}};
  for (const Case& c : cases) {
    GraphicState g;
    g.ReferenceField = 1.5;
    g.FieldHalfHeight = 1.5 / c.zoomRatio;
    g.BrightnessStep = c.step;
    RecomputeStarBrightness(g);
    EXPECT_EQ(g.BrightnessStep, c.wantStep) << c.zoomRatio << " " << c.step;
    EXPECT_EQ(g.BrightnessOffset, c.wantOffset) << c.zoomRatio << " " << c.step;
  }
}

TEST(StarBrightness, TheDrawnStarsAreThoseAtOrBelowTheLevel) {
  StarFixture f(200, 200);
  f.PlainSky(0.5, {1, 0, 0});
  for (int key : {20, 14, 12, 0, -5}) f.Add({{1, 0, 0}, key});
  f.Connect();
  struct Case {
    int offset, bw;
    int first;  // first drawing position (faintest first: keys 20, 14, 12, 0, -5)
  };
  for (const Case& c : {Case{0, 0, 3}, Case{-2, 0, 2}, Case{-8, 0, 1}, Case{0, -1, 4},
                        Case{12, 0, 4}, Case{30, 0, 4}}) {
    f.g.BrightnessOffset = c.offset;
    f.g.BWMap = c.bw;
    EXPECT_EQ(FirstDrawnStar(f.g), c.first) << c.offset << " " << c.bw;
  }
  // Level 12 in the frame: three stars projected, the two faint ones not.
  f.g.BrightnessOffset = 0;
  f.g.BWMap = 0;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_EQ(f.g.FirstStarIndex, 3);
  EXPECT_EQ(f.g.ShownStarCount, 3);
}

}  // namespace
