// View coordinates of the graphic window: the pixel routines against the
// frame's own projection in every view kind, the markers of points outside
// the field, the orthogonal projections and the sampling of the sky grid.
#include "output/graphic_coord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "output/draw_context.h"
#include "output/graphic_out.h"
#include "tests/output/graphic_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct ViewCase {
  const char* name;
  std::function<void(GraphicFixture&)> setUp;
};

const ViewCase kSkyViews[] = {
    {"plain sky map", [](GraphicFixture& f) { f.PlainSky(kPi / 2, Unit(1, 0, 0)); }},
    {"plain sky, zoomed off the equator",
     [](GraphicFixture& f) { f.PlainSky(0.3, Unit(0.3, -0.8, 0.5)); }},
    {"polar view", [](GraphicFixture& f) { f.Polar(1.2, Unit(0.2, 0.1, 0.97)); }},
    {"polar view about the pole itself", [](GraphicFixture& f) { f.Polar(1.0, {0, 0, 1}); }},
    {"horizontal view", [](GraphicFixture& f) {
       f.Horizontal(0.8, Unit(0.5, 0.4, 0.77), false, {});
     }},
    {"horizontal view, panned", [](GraphicFixture& f) {
       f.Horizontal(0.5, Unit(0.5, 0.4, 0.77), true, Unit(0.9, 0.3, 0.2));
     }},
};

// The unrounded pixel at which the frame projects a direction (body 1 seen
// from body 0 at the origin), as GraphicCoord and the drawing place it.
bool FramePixel(GraphicFixture& f, const Vec3& d, double& X, double& Y) {
  f.PlaceInDirection(0, 1, 0, 0, 0);
  f.PlaceInDirection(1, d[0], d[1], d[2]);
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  const double x = f.g.ViewPosX[1], y = f.g.ViewPosY[1];
  if (!(std::fabs(x) < 1.125 * f.g.FieldHalfWidth && std::fabs(y) < 1.125 * f.g.FieldHalfHeight))
    return false;  // not drawn
  const GraphicDrawContext dc = MakeDrawContext(f.g, f.opt);
  X = dc.RealX(x);
  Y = dc.RealY(y);
  return true;
}

// The direction at the centre of the field.
Vec3 FieldCentre(GraphicFixture& f) {
  Vec3 c{};
  double angle = 0;
  PixelToSky(f.g, f.opt, 360, 216, f.g.ViewAxis, c[0], c[1], c[2], angle);
  return c;
}

// Directions spread about a direction.
std::vector<Vec3> DirectionsAround(const Vec3& axis, double spread) {
  const Vec3 e1 = std::fabs(axis[2]) < 0.9 ? Unit(-axis[1], axis[0], 0) : Unit(0, -axis[2], axis[1]);
  const Vec3 e2 = {axis[1] * e1[2] - axis[2] * e1[1], axis[2] * e1[0] - axis[0] * e1[2],
                   axis[0] * e1[1] - axis[1] * e1[0]};
  std::vector<Vec3> out;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0 * 2 - 1;
  };
  for (int k = 0; k < 200; ++k) {
    const double a = spread * next(), b = spread * next();
    out.push_back(Unit(axis[0] + a * e1[0] + b * e2[0], axis[1] + a * e1[1] + b * e2[1],
                       axis[2] + a * e1[2] + b * e2[2]));
  }
  return out;
}

class SkyViewKinds : public ::testing::TestWithParam<ViewCase> {};

TEST_P(SkyViewKinds, PixelOfADirectionTurnsBackIntoTheDirectionWithinHalfAPixel) {
  GraphicFixture f;
  GetParam().setUp(f);
  int tested = 0;
  for (const Vec3& d : DirectionsAround(FieldCentre(f), 1.5 * f.g.FieldHalfHeight)) {
    double X = 0, Y = 0;
    if (!FramePixel(f, d, X, Y) || X < 0 || Y < 0 || X > 720 || Y > 432) continue;
    int32_t w, h, col, row;
    SkyToPixel(f.g, f.opt, w, h, col, row, f.g.ViewAxis, d);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 432);
    // The pixel routine agrees with the frame's projection ...
    EXPECT_LE(std::fabs(X - col), 0.5 + 1e-9);
    EXPECT_LE(std::fabs(Y - row), 0.5 + 1e-9);
    // ... and the pixel turns back into a direction that projects onto it.
    Vec3 back{};
    double angle = -1;
    PixelToSky(f.g, f.opt, col, row, f.g.ViewAxis, back[0], back[1], back[2], angle);
    double X2 = 0, Y2 = 0;
    ASSERT_TRUE(FramePixel(f, back, X2, Y2));
    EXPECT_NEAR(X2, col, 1e-6);
    EXPECT_NEAR(Y2, row, 1e-6);
    EXPECT_LE(std::fabs(X2 - X), 0.5 + 1e-6);
    EXPECT_LE(std::fabs(Y2 - Y), 0.5 + 1e-6);
    EXPECT_NEAR(std::hypot(std::hypot(back[0], back[1]), back[2]), 1, 1e-12);
    if (f.opt.Horizon == 0) {
      EXPECT_NEAR(angle, AngleBetween(back, f.g.ViewAxis), 1e-9);
    }
    ++tested;
  }
  EXPECT_GT(tested, 50) << "too few directions fell inside the field";
}

TEST_P(SkyViewKinds, BodiesAreDrawnAtThePixelOfTheirDirection) {
  GraphicFixture f;
  GetParam().setUp(f);
  f.PlaceInDirection(0, 1, 0, 0, 0);
  int32_t i = 1;
  for (const Vec3& d : DirectionsAround(FieldCentre(f), 1.2 * f.g.FieldHalfHeight)) {
    if (i > 30) break;
    f.PlaceInDirection(i, d[0], d[1], d[2], 50 + i);
    ++i;
  }
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  const int32_t W = 720, H = 432;
  int drawn = 0;
  for (int32_t k = 1; k <= f.n; ++k) {
    const Vec3 d{f.g.ViewX[k], f.g.ViewY[k], f.g.ViewZ[k]};
    int32_t w, h, col, row;
    SkyToPixel(f.g, f.opt, w, h, col, row, f.g.ViewAxis, d);
    if (f.g.ScreenX[k] == W + 10000) {
      // Off the window: the pixel routine puts it beyond 1.125 of the field.
      EXPECT_TRUE(std::abs(col - W / 2) >= 0.5 * W || std::abs(row - H / 2) >= 0.5 * H)
          << "body " << k;
      continue;
    }
    EXPECT_EQ(f.g.ScreenX[k], col) << "body " << k;
    EXPECT_EQ(f.g.ScreenY[k], row) << "body " << k;
    ++drawn;
  }
  EXPECT_GT(drawn, 15);
}

INSTANTIATE_TEST_SUITE_P(Views, SkyViewKinds, ::testing::ValuesIn(kSkyViews),
                         [](const auto& info) {
                           std::string s = info.param.name;
                           for (char& c : s)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return s;
                         });

TEST(GraphicCoord, PolarViewRadiusIsTheAngularDistanceFromTheAxis) {
  GraphicFixture f;
  const Vec3 axis = Unit(0.3, -0.2, 0.93);
  f.Polar(1.3, axis);
  const GraphicDrawContext dc = MakeDrawContext(f.g, f.opt);
  for (const Vec3& d : DirectionsAround(axis, 1.0)) {
    double X = 0, Y = 0;
    if (!FramePixel(f, d, X, Y)) continue;
    const double radius = std::hypot(X - dc.cx, Y - dc.cy) / dc.scaleX;
    EXPECT_NEAR(radius, AngleBetween(d, axis), 1e-9);
  }
}

TEST(GraphicCoord, OrthogonalPixelTurnsBackIntoTheDisplayPoint) {
  GraphicFixture f;
  f.Orthogonal(300, {40, -25, 0});
  f.PlaceAt(0, 0, 0, 0);
  const double pts[][3] = {{120, 80, 5}, {-200, -150, 1}, {33.3, -277.7, -9}, {40, -25, 0}};
  for (int k = 0; k < 4; ++k) f.PlaceAt(k + 1, pts[k][0], pts[k][1], pts[k][2]);
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "", 149.5978707L);
  const GraphicDrawContext dc = MakeDrawContext(f.g, f.opt);
  for (int k = 0; k < 4; ++k) {
    double x, y, z, angle = 7;
    PixelToSky(f.g, f.opt, f.g.ScreenX[k + 1], f.g.ScreenY[k + 1], f.g.ViewAxis, x, y, z, angle);
    EXPECT_LE(std::fabs(x - pts[k][0]) * dc.scaleX, 0.5 + 1e-9);
    EXPECT_LE(std::fabs(y - pts[k][1]) * dc.scaleY, 0.5 + 1e-9);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(angle, 7) << "the orthogonal view has no angular distance";
  }
  // The field centre itself is the centre pixel.
  EXPECT_EQ(f.g.ScreenX[4], 360);
  EXPECT_EQ(f.g.ScreenY[4], 216);
}

TEST(GraphicCoord, PointsBeyondTheFieldGetTheMarker) {
  GraphicFixture f;
  // Plain view: more than about the half-width + 0.1 radian from the axis.
  f.PlainSky(0.25, Unit(1, 0, 0));
  f.PlaceInDirection(0, 1, 0, 0, 0);
  f.PlaceInDirection(1, FromAngles(0.45, 0)[0], FromAngles(0.45, 0)[1], 0);
  f.PlaceInDirection(2, FromAngles(0.80, 0)[0], FromAngles(0.80, 0)[1], 0);
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_NEAR(f.g.ViewPosX[1], -0.45, 1e-12);
  EXPECT_EQ(f.g.ViewPosX[2], kViewMarker);
  EXPECT_EQ(f.g.ViewPosY[2], kViewMarker);

  // Polar view: beyond the half-diagonal of the field.
  f.Polar(0.3, {0, 0, 1});
  const double diagonal = std::hypot(f.g.FieldHalfWidth, f.g.FieldHalfHeight);
  const Vec3 inside = FromAngles(0.2, kPi / 2 - (diagonal - 0.01));
  const Vec3 outside = FromAngles(0.2, kPi / 2 - (diagonal + 0.01));
  f.PlaceInDirection(1, inside[0], inside[1], inside[2]);
  f.PlaceInDirection(2, outside[0], outside[1], outside[2]);
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_NEAR(std::hypot(f.g.ViewPosX[1], f.g.ViewPosY[1]), diagonal - 0.01, 1e-9);
  EXPECT_EQ(f.g.ViewPosX[2], kViewMarker);

  // The pixel routine has no field limit: the same point lands outside
  // the window at its polar radius; only the far hemisphere of the polar
  // view goes to the pixel marker.
  int32_t w, h, col, row;
  SkyToPixel(f.g, f.opt, w, h, col, row, f.g.ViewAxis, outside);
  const double scale = w / (2 * f.g.FieldHalfWidth);
  EXPECT_NEAR(std::hypot(col - w / 2.0, row - h / 2.0) / scale, diagonal + 0.01, 1 / scale);
  SkyToPixel(f.g, f.opt, w, h, col, row, f.g.ViewAxis, Unit(0.1, 0.2, -0.5));
  EXPECT_EQ(col, std::lround(w / 2.0 * (1 + kPixelMarker / f.g.FieldHalfWidth)));
  EXPECT_EQ(row, std::lround(h / 2.0 * (1 - kPixelMarker / f.g.FieldHalfHeight)));
}

TEST(GraphicCoord, CoordinatesThatCannotBeHeldGoFarOffTheWindow) {
  // A marker of 15 radians is beyond 32 bits in star units: a large
  // negative code, still outside any field.
  EXPECT_EQ(StarViewCode(kViewMarker), INT32_MIN);
  EXPECT_EQ(StarViewCode(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
  EXPECT_EQ(StarViewCode(-std::numeric_limits<double>::infinity()), INT32_MIN);
  EXPECT_EQ(StarViewCode(0.001), 200000);
  EXPECT_EQ(StarViewCode(-10.5), -2100000000);
  EXPECT_EQ(PixelCoordinate(std::numeric_limits<double>::quiet_NaN()), kOffWindowPixel);
  EXPECT_EQ(PixelCoordinate(3e12), kOffWindowPixel);
  EXPECT_EQ(PixelCoordinate(-2.5), -2);

  // A direction that is not a number has no pixel in the window.
  GraphicFixture f;
  f.PlainSky(kPi / 2, Unit(1, 0, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int32_t w, h, col, row;
  SkyToPixel(f.g, f.opt, w, h, col, row, f.g.ViewAxis, {nan, 0, 0});
  EXPECT_TRUE(col < 0 || col >= w || row < 0 || row >= h);
}

TEST(GraphicCoord, AnAxisAlongTheFramePoleIsTakenJustOffIt) {
  GraphicFixture f;
  f.PlainSky(kPi / 2, {0, 0, 1});
  f.PlaceInDirection(0, 1, 0, 0, 0);
  f.PlaceInDirection(1, 0.3, 0.2, 0.9);
  f.PlaceInDirection(2, -0.5, 0.5, 0.1);
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(std::isfinite(f.g.ViewPosX[k]) && std::isfinite(f.g.ViewPosY[k])) << k;
    EXPECT_LT(std::fabs(f.g.ViewPosY[k]), kPi / 2);
  }
  // The angular distance from the axis is kept: cos d = cos x cos y.
  EXPECT_NEAR(std::cos(f.g.ViewPosX[1]) * std::cos(f.g.ViewPosY[1]), Unit(0.3, 0.2, 0.9)[2], 1e-8);
}

TEST(GraphicCoord, SkyViewsSkipTheCentreBodyAndGiveThePhaseGeometry) {
  GraphicFixture f;
  f.PlainSky(kPi / 2, Unit(0, 1, 0));
  f.bodies.CentreBody = 3;
  f.PlaceAt(0, 0, 0, 0);         // the Sun
  f.PlaceAt(3, 100, -100, 0);    // the observing body
  f.PlaceAt(4, 100, 0, 0);       // the Sun and the observer 90 degrees apart seen from it
  f.PlaceAt(5, 200, -200, 0);    // beyond the observer, opposite the Sun: full
  f.bodies.BodyRadius[4] = f.bodies.BodyRadius[5] = 1;
  f.g.ViewPosX[3] = 123;
  f.g.Distance[3] = 999;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_EQ(f.g.ViewPosX[3], 123) << "the centre body gets no view coordinates";
  EXPECT_EQ(f.g.Distance[3], 0);
  EXPECT_NEAR(f.g.Distance[4], 100, 1e-12);
  EXPECT_NEAR(f.g.LitFraction[4], 0.5, 1e-12);
  EXPECT_NEAR(f.g.LitFraction[5], 1.0, 1e-12);
  EXPECT_NEAR(f.g.ApparentRadius[4], std::asin(0.01), 1e-15);
  // The bright limb of the body at quadrature points toward the Sun's image.
  const double sunX = f.g.ViewPosX[0] - f.g.ViewPosX[4], sunY = f.g.ViewPosY[0] - f.g.ViewPosY[4];
  const double limb = std::hypot(f.g.LimbX[4], f.g.LimbY[4]);
  EXPECT_NEAR(limb, f.g.ApparentRadius[4], 1e-12);
  EXPECT_GT((f.g.LimbX[4] * sunX + f.g.LimbY[4] * sunY) / (limb * std::hypot(sunX, sunY)), 0.999);
}

TEST(GraphicCoord, OrthogonalViewsProjectAboutTheFieldCentre) {
  GraphicFixture f;
  f.Orthogonal(500, {10, 20, 30});
  f.bodies.CentreBody = 2;
  f.PlaceAt(0, -5, 0, 0);
  f.PlaceAt(1, 100, 50, -70);
  f.PlaceAt(2, 7, 8, 9);
  f.bodies.BodyRadius[1] = 0.25;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_EQ(f.g.ViewPosX[2], -10);  // the centre body sits at minus the field centre
  EXPECT_EQ(f.g.ViewPosY[2], -20);
  EXPECT_EQ(f.g.ViewPosX[1], 93 - 10);
  EXPECT_EQ(f.g.ViewPosY[1], 42 - 20);
  EXPECT_EQ(f.g.ApparentRadius[1], 0.25);

  f.g.SwitchYZ = -1;  // the vertical axis is the frame's z axis
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_EQ(f.g.ViewPosY[1], -79 - 30);

  // The direction view turns the oriented body onto the upward axis.
  f.g.SwitchYZ = 0;
  f.g.ViewAxis = {0, 0, 0};
  f.opt.DirectionalView = -1;
  f.g.OrientedBody = 1;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_NEAR(f.g.ViewPosX[1], 0, 1e-12);
  EXPECT_NEAR(f.g.ViewPosY[1], std::hypot(93, 42), 1e-12);
  EXPECT_NEAR(std::hypot(f.g.ViewPosX[0], f.g.ViewPosY[0]), std::hypot(-12, -8), 1e-12);
}

TEST(GraphicCoord, MeanPlaneViewTurnsTheEquatorToTheEclipticFirst) {
  GraphicFixture f;
  f.Orthogonal(500, {0, 0, 0});
  f.opt.MeanPlane = -1;
  f.g.MeanPlaneRotation = {1, 0, 1, 0};  // the ecliptic itself
  const double eps = 84381.406 / 3600 * kPi / 180;
  f.g.ObliquitySin2006 = std::sin(eps);
  f.g.ObliquityCos2006 = std::cos(eps);
  f.PlaceAt(0, 0, 0, 0);
  // A point on the ecliptic 90 degrees from the equinox, in equatorial axes.
  f.PlaceAt(1, 0, 100 * std::cos(eps), 100 * std::sin(eps));
  f.g.SwitchYZ = -1;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_NEAR(f.g.ViewPosY[1], 0, 1e-9) << "no height above the ecliptic";
}

TEST(GraphicCoord, HourAngleGridTurnsOnlyTheMeridiansWithSiderealTime) {
  GraphicFixture f;
  BuildSkyGrid(f.g.Grid);
  f.PlainSky(1.0, Unit(1, 0.2, 0.3));
  f.opt.GridMode = 3;
  f.g.ZoomSteps = 8;
  f.g.LocalSiderealTime = 0;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  const SkyGrid before = f.g.Grid;
  f.g.LocalSiderealTime = 0.7;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  EXPECT_EQ(f.g.Grid.GridParallelX, before.GridParallelX);
  EXPECT_EQ(f.g.Grid.GridParallelY, before.GridParallelY);
  EXPECT_NE(f.g.Grid.GridMeridianX, before.GridMeridianX);
  // A meridian turned by L lands where the meridian L further east was.
  f.opt.GridMode = 1;
  f.g.LocalSiderealTime = 0;
  const double step = 2 * kPi / 72;
  f.g.LocalSiderealTime = 3 * step;
  f.opt.GridMode = 3;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  const SkyGrid turned = f.g.Grid;
  f.opt.GridMode = 1;
  GraphicCoord(f.g, f.opt, f.bodies, f.n);
  const size_t a = turned.MeridianIndex(40, 10), b = turned.MeridianIndex(40, 13);
  EXPECT_NEAR(turned.GridMeridianX[a], f.g.Grid.GridMeridianX[b], 2e-6);
  EXPECT_NEAR(turned.GridMeridianY[a], f.g.Grid.GridMeridianY[b], 2e-6);
}

TEST(GraphicCoord, GridSamplingFollowsTheZoomSteps) {
  struct Case {
    int32_t zoom;
    int32_t pointStep, meridianStep, lastPoint;
  };
  for (const Case& c : {Case{0, 5, 3, 160}, Case{4, 5, 3, 160}, Case{5, 2, 1, 170},
                        Case{8, 1, 1, 170}}) {
    GraphicFixture f;
    BuildSkyGrid(f.g.Grid);
    std::fill(f.g.Grid.GridMeridianX.begin(), f.g.Grid.GridMeridianX.end(), 99.0f);
    f.PlainSky(kPi / 2, Unit(1, 0, 0));
    f.opt.GridMode = 1;
    f.g.ZoomSteps = c.zoom;
    GraphicCoord(f.g, f.opt, f.bodies, f.n);
    const SkyGrid& g = f.g.Grid;
    for (int32_t m = 0; m <= g.SkyGridMeridians; ++m) {
      for (int32_t p = -170; p <= 170; ++p) {
        const bool sampled = m % c.meridianStep == 0 && std::abs(p) <= c.lastPoint &&
                             (p + c.lastPoint) % c.pointStep == 0;
        ASSERT_EQ(g.GridMeridianX[g.MeridianIndex(p, m)] != 99.0f, sampled)
            << "zoom " << c.zoom << " meridian " << m << " point " << p;
      }
    }
  }
}

}  // namespace
