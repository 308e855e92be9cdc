// Moving the view of the graphic window: the turns of the view axis (and
// the pole they must never pass), panning, the zoom limits, and the mouse
// in the graphic area.
#include "output/view_navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/option_keys.h"
#include "output/graphic_coord.h"
#include "tests/output/menu_fixture.h"
#include "tests/support/menu_values.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Vec3 Unit(double ra, double dec) {
  return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

double Norm(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(ViewTurns, VerticalTurnsStopAtThePoleAndNeverPassIt) {
  // Up (d = -1) toward the north pole and Down toward the south pole, from
  // right ascension 2 h, with the whole-sky field and with a field far wider
  // than any zoom gives (a typed field): the axis must keep its side of the
  // pole, and the last turns are refused within 0.00001 of it.
  for (double field : {kPi / 2, 6.0, 40.0}) {
    for (int32_t d : {-1, 1}) {
      Vec3 v = Unit(kPi / 6, 0.3 * d * -1);
      const double side = std::atan2(v[1], v[0]);
      int32_t turned = 0;
      for (int k = 0; k < 5000; ++k) {
        if (VerticalTurn(v, d, field)) ++turned;
        ASSERT_NEAR(Norm(v), 1, 1e-12);
        ASSERT_LE(std::fabs(v[2]), 1.0);
        ASSERT_NEAR(std::atan2(v[1], v[0]), side, 1e-9) << "the axis passed the pole, field " << field;
      }
      EXPECT_GT(std::fabs(v[2]), 0.999) << field;
      EXPECT_FALSE(VerticalTurn(v, d, field)) << "no turn at the pole, field " << field;
      EXPECT_LT(turned, 5000);
    }
  }
  // Within 0.00001 of the north pole Up is refused and Down is not.
  const double z = 0.999995;
  Vec3 v{std::sqrt(1 - z * z), 0, z};
  const Vec3 before = v;
  EXPECT_FALSE(VerticalTurn(v, -1, kPi / 2));
  EXPECT_EQ(v, before);
  EXPECT_TRUE(VerticalTurn(v, 1, kPi / 2));
  EXPECT_LT(v[2], z);
}

TEST(ViewTurns, AStepIsTwoPercentOfTheField) {
  // Away from the poles one vertical turn moves the axis along its meridian
  // by atan(0.02 F), one horizontal turn along its parallel by 0.02 F.
  const double F = 0.3;
  Vec3 v = Unit(1.0, 0.2);
  VerticalTurn(v, 1, F);  // Down: toward the south
  EXPECT_NEAR(std::asin(v[2]), 0.2 - std::atan(0.02 * F), 1e-12);
  EXPECT_NEAR(std::atan2(v[1], v[0]), 1.0, 1e-12);
  Vec3 h = Unit(1.0, 0.2);
  const double len = std::hypot(h[0], h[1]);
  HorizontalTurn(h, 0.02 * F, len);
  EXPECT_EQ(h[2], Unit(1.0, 0.2)[2]);
  EXPECT_NEAR(std::hypot(h[0], h[1]), len, 1e-15);
  EXPECT_NEAR(std::atan2(h[1], h[0]) - 1.0, -0.02 * F, 2e-4 * F);
}

TEST(ViewKeys, CursorKeysPanOrthogonalViewsAndTurnSkyViews) {
  MenuFixture f;
  GraphicMenuSession s = f.Session();
  f.opt.Orthogonal = -1;
  f.g.FieldHalfWidth = 1000;
  f.g.FieldHalfHeight = 600;
  f.g.ViewAxis = {0, 0, 0};
  struct Row {
    int32_t code;
    double dx, dy;
  };
  // Home and End move by half the field height the ways of Left and Right.
  const Row rows[] = {{platform::key::kLeft, -20, 0},  {platform::key::kRight, 20, 0},
                      {platform::key::kUp, 0, 12},     {platform::key::kDown, 0, -12},
                      {platform::key::kPageUp, 0, 300}, {platform::key::kPageDown, 0, -300},
                      {platform::key::kHome, -300, 0}, {platform::key::kEnd, 300, 0}};
  for (const Row& r : rows) {
    f.g.ViewAxis = {10, 20, 0};
    f.g.ViewPanned = 0;
    CursorKey(s, r.code);
    EXPECT_NEAR(f.g.ViewAxis[0], 10 + r.dx, 1e-12) << r.code;
    EXPECT_NEAR(f.g.ViewAxis[1], 20 + r.dy, 1e-12) << r.code;
    EXPECT_EQ(f.g.ViewPanned, -1) << r.code;
  }
  CursorKey(s, platform::key::kDelete);
  EXPECT_EQ(f.g.ViewAxis[0], 0);
  EXPECT_EQ(f.g.ViewAxis[1], 0);

  // Sky views: Home is 50 turns the way of Left; an axis on the pole is
  // nudged off it first; Delete hands on the key R.
  f.opt.Orthogonal = 0;
  f.g.FieldHalfHeight = 0.5;
  f.g.ViewAxis = Unit(0, 0);
  Vec3 want = f.g.ViewAxis;
  for (int k = 0; k < 50; ++k) HorizontalTurn(want, -0.02 * 0.5, 1);
  CursorKey(s, platform::key::kHome);
  for (int q = 0; q < 3; ++q) EXPECT_NEAR(f.g.ViewAxis[q], want[q], 1e-15);
  f.g.ViewAxis = {0, 0, 1};
  CursorKey(s, platform::key::kRight);
  EXPECT_NEAR(std::hypot(f.g.ViewAxis[0], f.g.ViewAxis[1]), 0.000001, 1e-15);
  EXPECT_GT(f.g.ViewAxis[2], 0);
  s.key.clear();
  CursorKey(s, platform::key::kDelete);
  EXPECT_EQ(s.key, "R");
}

TEST(ViewKeys, ZoomStaysWithinItsLimits) {
  MenuFixture f;
  GraphicMenuSession s = f.Session();
  // Zooming in stops once the field is 4999000 times below the reference
  // (the last step may pass it).
  f.g.ReferenceField = f.g.FieldHalfHeight = kPi / 2;
  f.g.FieldHalfWidth = kPi;
  int32_t accepted = 0;
  for (int k = 0; k < 60; ++k) {
    const double before = f.g.FieldHalfHeight;
    ZoomIn(s);
    if (f.g.FieldHalfHeight < before) ++accepted;
  }
  EXPECT_EQ(accepted, static_cast<int32_t>(std::ceil(2 * std::log2(kZoomLimit))));
  EXPECT_GE(f.g.ReferenceField / f.g.FieldHalfHeight, kZoomLimit);
  EXPECT_LT(f.g.ReferenceField / f.g.FieldHalfHeight, kZoomLimit * std::sqrt(2.0));
  EXPECT_EQ(f.g.ZoomSteps, accepted);
  EXPECT_NEAR(f.g.FieldHalfWidth / f.g.FieldHalfHeight, 2, 1e-12);

  // Zooming out of a sky view stops at the whole sky: pi by pi * a in the
  // map, windowed or full screen, (pi/2) / a by pi/2 in the polar view
  // (a = H/W): the field keeps the window's shape.
  const double a = 432.0 / 720;
  struct Row {
    int32_t polar, full;
    double width, height;
  };
  const Row rows[] = {{0, 0, kPi, kPi * a}, {0, -1, kPi, kPi * a}, {-1, 0, kPi / 2 / a, kPi / 2}};
  for (const Row& r : rows) {
    f.opt.PolarView = r.polar;
    f.g.FullScreen = r.full;
    f.g.FieldHalfHeight = 0.3;
    f.g.FieldHalfWidth = 0.6;
    for (int k = 0; k < 20; ++k) ZoomOut(s);
    EXPECT_DOUBLE_EQ(f.g.FieldHalfWidth, r.width);
    EXPECT_DOUBLE_EQ(f.g.FieldHalfHeight, r.height);
  }
  // An orthogonal view has no whole sky; it stops as far out as zooming in
  // stops in.
  f.opt.Orthogonal = -1;
  f.opt.PolarView = 0;
  f.g.FullScreen = 0;
  f.g.ReferenceField = f.g.FieldHalfHeight = 800;
  f.g.FieldHalfWidth = 1000;
  for (int k = 0; k < 100; ++k) ZoomOut(s);
  EXPECT_TRUE(std::isfinite(f.g.FieldHalfHeight));
  EXPECT_LT(f.g.FieldHalfHeight / f.g.ReferenceField, kZoomLimit * std::sqrt(2.0));
  EXPECT_EQ(f.g.ZoomSteps, -static_cast<int32_t>(std::ceil(2 * std::log2(kZoomLimit))));
}

TEST(ViewKeys, StarBrightnessFollowsTheZoomAndTheBrightnessKeys) {
  MenuFixture f;
  GraphicMenuSession s = f.Session();
  f.g.ReferenceField = f.g.FieldHalfHeight = kPi / 2;
  for (int k = 0; k < 20; ++k) BrightnessKey(s, 1);
  EXPECT_EQ(f.g.BrightnessStep, 16);
  EXPECT_EQ(f.g.BrightnessOffset, -16);
  for (int k = 0; k < 60; ++k) BrightnessKey(s, -1);
  EXPECT_EQ(f.g.BrightnessStep, -8) << "not below -8 at the reference field";
  EXPECT_EQ(f.g.BrightnessOffset, 8);
  // Four zoom steps (a quarter of the field) show two magnitudes fainter.
  for (int k = 0; k < 4; ++k) ZoomIn(s);
  EXPECT_EQ(f.g.BrightnessStep, -8);
  EXPECT_EQ(f.g.BrightnessOffset, 0);
}

TEST(ViewMouse, RightClickCentresOnThePointOrFollowsTheBody) {
  MenuFixture f;
  f.g.FieldHalfHeight = kPi / 2;
  f.g.FieldHalfWidth = kPi;
  f.g.ViewAxis = {1, 0, 0};
  f.bodies.CentreBody = 3;
  // Empty sky: the clicked direction becomes the axis, its pixel the centre.
  {
    GraphicMenuSession s = f.Session();
    MousePressInWindow(s, platform::mouse::kRight, 200, 150);
    EXPECT_EQ(f.g.ViewPanned, -1);
    EXPECT_EQ(f.opt.PickedBodyView, 0);
    EXPECT_FALSE(s.returnNow);
    int32_t w, h, x, y;
    SkyToPixel(f.g, f.opt, w, h, x, y, f.g.ViewAxis, f.g.ViewAxis);
    EXPECT_EQ(x, 360);
    EXPECT_EQ(y, 216);
  }
  // A body within 2 pixels: its panel, then the view follows it.
  f.DrawnAt(5, 400, 300);
  f.g.ViewX[5] = 1;
  f.g.Distance[5] = 700;
  f.input->Type(" ");  // closes the panel
  {
    GraphicMenuSession s = f.Session();
    MousePressInWindow(s, platform::mouse::kRight, 402, 298);
    EXPECT_TRUE(s.returnNow);
    EXPECT_EQ(f.opt.PickedBodyView, -1);
    EXPECT_EQ(f.g.TrackedBody, 5);
    EXPECT_EQ(f.g.ViewPanned, 0);
  }
  // The centre body of a sky view is not drawn: its old pixel picks nothing.
  f.DrawnAt(3, 100, 100);
  {
    GraphicMenuSession s = f.Session();
    MousePressInWindow(s, platform::mouse::kRight, 100, 100);
    EXPECT_FALSE(s.returnNow);
    EXPECT_EQ(f.opt.PickedBodyView, 0);
  }
}

TEST(ViewMouse, RightClickInAnOrthogonalViewMakesTheBodyTheCentre) {
  struct Row {
    int32_t earth, body, planetocentric, geocentric, precession;
  };
  // The Earth gives a geocentric view, the Sun a heliocentric one (also in
  // a full set without the Earth, whose Earth index is then 0), another
  // body a planetocentric one without precession and nutation. The text
  // menu's C with the body typed makes the same centre by the same rule.
  const Row rows[] = {{3, 3, 0, -1, -1}, {3, 0, 0, 0, -1}, {3, 5, -1, 0, 0}, {0, 0, 0, 0, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE("Earth index " + std::to_string(r.earth) + ", body " + std::to_string(r.body));
    MenuFixture f;
    f.bodies.EarthIndex = r.earth;
    f.opt.Orthogonal = -1;
    f.opt.Precession = f.opt.Nutation = -1;
    f.opt.ResetViewAxis = 0;
    f.g.FieldHalfHeight = 800;
    f.g.FieldHalfWidth = 1333;
    f.bodies.CentreBody = 7;
    f.DrawnAt(r.body, 500, 100);
    f.input->Type(" ");  // closes the panel
    GraphicMenuSession s = f.Session();
    MousePressInWindow(s, platform::mouse::kRight, 501, 101);
    EXPECT_EQ(f.bodies.CentreBody, r.body);
    EXPECT_EQ(f.opt.Planetocentric, r.planetocentric);
    EXPECT_EQ(f.opt.Geocentric, r.geocentric);
    EXPECT_EQ(f.opt.Precession, r.precession);
    EXPECT_EQ(f.opt.ResetViewAxis, r.planetocentric);

    OptionFlags o;
    RunState run;
    BodyTable b;
    MenuValues v;
    v.lastBody = 10;
    MenuState text{o, run, b, v.args};
    b.Resize(12);
    b.EarthIndex = r.earth;
    o.Precession = o.Nutation = -1;
    ASSERT_EQ(DispatchOptionKey(text, "C"), MenuDialog::kCenterBody);
    b.CentreBody = r.body;  // typed in the dialog
    FinishOptionDialog(text, MenuDialog::kCenterBody, {});
    EXPECT_EQ(o.Planetocentric, f.opt.Planetocentric);
    EXPECT_EQ(o.Precession, f.opt.Precession);
    EXPECT_EQ(o.Nutation, f.opt.Nutation);
    // The key leaves the Earth's flag on for another planet's view.
    if (r.planetocentric == 0) {
      EXPECT_EQ(o.Geocentric, f.opt.Geocentric);
    }
  }
  {
    // Mars, then Jupiter, then the Earth: the frame of date comes back as it
    // was before the first planet.
    MenuFixture f;
    f.opt.Orthogonal = -1;
    f.opt.Precession = -1;
    f.opt.Nutation = 0;
    f.g.FieldHalfHeight = 800;
    f.g.FieldHalfWidth = 1333;
    for (int32_t body : {4, 5, 3}) {
      f.DrawnAt(body, 500, 100);
      f.input->Type(" ");
      GraphicMenuSession s = f.Session();
      MousePressInWindow(s, platform::mouse::kRight, 501, 101);
      f.DrawnAt(body, 10720, 10432);
      ASSERT_EQ(f.bodies.CentreBody, body);
      EXPECT_EQ(f.opt.Precession, body == 3 ? -1 : 0) << body;
      EXPECT_EQ(f.opt.Nutation, 0) << body;
    }
  }
  // No body there: the clicked point becomes the centre of a heliocentric view.
  MenuFixture f;
  f.opt.Orthogonal = -1;
  f.g.FieldHalfHeight = 800;
  f.g.FieldHalfWidth = 1333.3;
  f.g.ViewAxis = {0, 0, 0};
  GraphicMenuSession s = f.Session();
  MousePressInWindow(s, platform::mouse::kRight, 540, 108);
  EXPECT_NEAR(f.g.ViewAxis[0], 0.5 * 1333.3, 1e-9);
  EXPECT_NEAR(f.g.ViewAxis[1], 0.5 * 800, 1e-9);
  EXPECT_EQ(f.bodies.CentreBody, 0);
  EXPECT_EQ(f.opt.Geocentric, 0);
}

TEST(ViewMouse, LeftClickOnEmptySkyReadsOutTheDirection) {
  MenuFixture f;
  f.g.FieldHalfHeight = kPi / 2;
  f.g.FieldHalfWidth = kPi;
  f.g.ViewAxis = {1, 0, 0};
  f.opt.Geocentric = -1;
  GraphicMenuSession s = f.Session();
  s.key = "x";
  // The centre of the area: right ascension 0, declination 0, on the axis.
  // The readout waits for a key; the screen is read while it waits.
  EXPECT_THROW(MousePressInWindow(s, platform::mouse::kLeft, 360, 216),
               platform::InputScriptExhausted);
  const std::string screen = f.Screen();
  EXPECT_NE(screen.find("Cdist(\u00B0)= 0.000000"), std::string::npos) << screen;
  EXPECT_NE(screen.find("RA (hms)=  0  0  0.00"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Dec(\u00B0'\")=+ 0  0  0.0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("HourAng ="), std::string::npos) << screen;
  f.input->Type(" ");
  MousePressInWindow(s, platform::mouse::kLeft, 360, 216);
  EXPECT_EQ(s.key, "") << "geocentric: nothing more to draw";
  EXPECT_EQ(f.Screen().find("RA (hms)"), std::string::npos) << "wiped after the key";
  f.opt.Geocentric = 0;
  f.input->Type(" ");
  MousePressInWindow(s, platform::mouse::kLeft, 360, 216);
  EXPECT_EQ(s.key, "\xFF") << "heliocentric: the frame is drawn again";
}

}  // namespace
