// The star panel and the coordinate readout in the menu column, the star
// picker (1, 2, then 3 pixels; brightest first) and the search by name.
#include <gtest/gtest.h>

#include <cmath>

#include "output/info_panels.h"
#include "output/object_picking.h"
#include "output/star_info.h"
#include "output/star_picking.h"
#include "platform/graphic_window.h"
#include "platform/headless_console.h"
#include "tests/output/star_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kColumn = 92, kTextRows = 44;

// A direction from right ascension (hours, minutes, seconds) and
// declination (degrees, minutes, seconds, sign).
Vec3 RaDec(double h, double m, double s, int sign, double d, double dm, double ds) {
  return FromAngles((h + m / 60 + s / 3600) * 15 * kPi / 180,
                    sign * (d + dm / 60 + ds / 3600) * kPi / 180);
}

// The star fixture with a headless console beside a graphic area: every
// wait for a key takes one, and the screen is kept as it was when the key
// was asked for.
struct PanelFixture : StarFixture {
  platform::HeadlessBackend* input = nullptr;
  std::unique_ptr<platform::Console> console;
  std::vector<std::string> screens;  // the screen at each key

  PanelFixture() : StarFixture(720, 432) {
    console = platform::MakeHeadlessConsole(input, 114, kTextRows);
    platform::SetCurrentConsole(console.get());
    console->SetInputPump([this](std::vector<platform::InputEvent>& out) {
      if (input->Pending() > 0) return;
      screens.push_back(console->ScreenText());
      out.push_back(platform::InputEvent::Key("x"));
    });
    g.MenuColumn = kColumn;
    g.LocalSiderealTime = 1.0;
  }
  ~PanelFixture() { platform::SetCurrentConsole(nullptr); }

  // Row r of the screen at the k-th key, from the panel's column to the
  // last character that is not blank (the columns before it are blank).
  std::string PanelRow(size_t k, int r) const {
    size_t at = 0;
    for (int i = 1; i < r; ++i) at = screens[k].find('\n', at) + 1;
    std::string line = screens[k].substr(at, screens[k].find('\n', at) - at);
    line = line.size() >= kColumn ? line.substr(kColumn - 1) : "";
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

// Betelgeuse as the catalogue holds it: V 0.42 (code 48), 152 pc, M1.
int AddBetelgeuse(StarFixture& f) {
  f.spectral[71] = "M1";
  return f.Add({RaDec(5, 55, 10.3053, 1, 7, 24, 25.426), -1, 152000, f.AddName("Betelgeuse"),
                f.AddDesignation("alf Ori"), 71, 0, 27989, 48});
}

TEST(StarPanel, CatalogueLinesThenTheEquatorialReadoutUntilAKey) {
  PanelFixture f;
  f.PlainSky(0.3, RaDec(5, 40, 0, 1, 0, 0, 0));
  const int j = AddBetelgeuse(f);
  f.Connect();
  f.opt.ProperMotionOff = -1;  // the catalogue distance
  ShowStarInfo(*f.console, f.g, f.opt, j, 20, kColumn, f.g.ViewAxis, 0, kTextRows);
  ASSERT_EQ(f.screens.size(), 1u) << "one key";
  EXPECT_EQ(f.PanelRow(0, 20), "          alf Ori");
  EXPECT_EQ(f.PanelRow(0, 21), " Betelgeuse");
  EXPECT_EQ(f.PanelRow(0, 22), " Library #:  27989");
  EXPECT_EQ(f.PanelRow(0, 23), "m =  0.4  Sp.Type: M1");
  EXPECT_EQ(f.PanelRow(0, 24), "Distance=  152.00 pc");
  EXPECT_EQ(f.PanelRow(0, 25).substr(0, 10), "Cdist(\xC2\xB0)=");
  EXPECT_EQ(f.PanelRow(0, 26), "RA (hms)=  5 55 10.30");
  EXPECT_EQ(f.PanelRow(0, 27), "Dec(\xC2\xB0'\")=+ 7 24 25.4");
  EXPECT_EQ(f.PanelRow(0, 28), "HourAng =");
  // After the key the panel is wiped.
  EXPECT_EQ(f.console->RowText(21).substr(kColumn - 1, 22), std::string(22, ' '));
}

TEST(StarPanel, MagnitudeFollowsTheDistanceTheStarHasMovedTo) {
  PanelFixture f;
  f.PlainSky(0.3, {1, 0, 0});
  // A star 10 pc away coming straight at us: its coded motion -100 along
  // its direction takes it to half its distance in 2e11 days.
  StarFixture::Entry e{{1, 0, 0}, 20, 10000, 0, 0, 10, 0, 0, 231};  // V 5.0
  f.Add(e);
  f.Connect();
  f.motion[1] = -100;
  f.g.Sky.StarMotionX = f.motion;
  f.g.Sky.StarMotionY = f.g.Sky.StarMotionZ = std::span<const int32_t>();
  // p = d (u/1000 + 2.5e-17 t m) = 10000 (0.001 - 0.0005) at t = 2e11 days.
  ShowStarInfo(*f.console, f.g, f.opt, 1, 20, kColumn, f.g.ViewAxis, 2e11L, kTextRows);
  EXPECT_EQ(f.PanelRow(0, 23), "m =  3.5  Sp.Type: S0");  // 5 + 5 log10(0.5)
  EXPECT_EQ(f.PanelRow(0, 24), "Distance=    5.00 pc");
}

TEST(StarPanel, TopocentricEquatorialShowsBothReadoutsForOneKey) {
  PanelFixture f;
  f.PlainSky(0.3, {1, 0, 0});
  const int j = AddBetelgeuse(f);
  f.Connect();
  f.opt.Topocentric = -1;
  f.g.ZenithAxis = Unit(0.2, 0.9, 0.4);
  ShowStarInfo(*f.console, f.g, f.opt, j, 20, kColumn, f.g.ViewAxis, 0, kTextRows);
  ASSERT_EQ(f.screens.size(), 1u);
  EXPECT_EQ(f.PanelRow(0, 28).substr(0, 10), "HourAng = ");
  EXPECT_GT(f.PanelRow(0, 28).size(), 15u) << "the hour angle, topocentric";
  EXPECT_EQ(f.PanelRow(0, 29).substr(0, 3), "Az ");
  EXPECT_EQ(f.PanelRow(0, 30).substr(0, 3), "Alt");
}

TEST(CoordinateReadout, LabelsAndValuesOfEachKind) {
  struct Case {
    const char* what;
    int ecliptic, decimal, horizontal;
    Vec3 dir;
    std::string first, second, hour;  // rows + 3, + 4, + 5 (prefixes)
  };
  const Case cases[] = {
      {"north pole", 0, 0, 0, {0, 0, 1}, "RA (hms)=  0  0  0.00", "Dec(\xC2\xB0'\")=+90  0  0.0",
       "HourAng ="},
      {"south pole", 0, 0, 0, {0, 0, -1}, "RA (hms)=  0  0  0.00", "Dec(\xC2\xB0'\")=-90  0  0.0", "HourAng ="},
      {"ecliptic", -1, 0, 0, RaDec(6, 0, 0, 1, 0, 0, 0), "Lon(\xC2\xB0'\")= 90  0  0.0",
       "Lat(\xC2\xB0'\")=+ 0  0  0.0", ""},
      {"decimal", 0, -1, 0, RaDec(6, 0, 0, 1, 30, 0, 0), "RA (\xC2\xB0)=    90.000000",
       "Dec(\xC2\xB0)=    30.000000", "   327.295780"},
      {"azimuth", 0, 0, -1, FromAngles(0.5, 0.25), "Az (\xC2\xB0'\")=331 21  7.6",
       "Alt(\xC2\xB0'\")=+14 19 26.2", ""}};
  for (const Case& c : cases) {
    PanelFixture f;
    f.opt.Ecliptic = c.ecliptic;
    f.opt.DecimalUnits = c.decimal;
    double angle = 0.5;
    ShowCoordinateReadout(PanelView{*f.console, f.g, f.opt, kTextRows}, c.dir[0], c.dir[1],
                          c.dir[2], 10, kColumn, 100, c.horizontal, angle, 0);
    ASSERT_EQ(f.screens.size(), 1u) << c.what;
    EXPECT_EQ(f.PanelRow(0, 13), c.first) << c.what;
    EXPECT_EQ(f.PanelRow(0, 14), c.second) << c.what;
    EXPECT_EQ(f.PanelRow(0, 15), c.hour) << c.what;
    if (c.horizontal == 0) {
      EXPECT_EQ(f.PanelRow(0, 12), "Cdist(\xC2\xB0)=  28.6479") << c.what;
    }
    EXPECT_NEAR(angle, 28.6478897565, 1e-9) << "turned into degrees in place";
  }
  // Orthogonal views: nothing shown, no wait.
  PanelFixture f;
  f.opt.Orthogonal = -1;
  double angle = 0.5;
  ShowCoordinateReadout(PanelView{*f.console, f.g, f.opt, kTextRows}, 1, 0, 0, 10, kColumn, 100, 0,
                        angle, 0);
  EXPECT_TRUE(f.screens.empty());
  EXPECT_EQ(angle, 0.5);
}

// Three stars drawn at pixels chosen by hand: a bright one, a fainter one
// two pixels right of it and a third apart.
struct PickFixture : PanelFixture {
  PickFixture() {
    PlainSky(0.3, {1, 0, 0});
    Add({{1, 0, 0}, -4, 1000, AddName("Bright")});
    Add({{1, 0, 0}, 8, 1000, AddName("Faint")});
    Add({{1, 0, 0}, 4, 1000, AddName("Apart")});
    Connect();
    g.FirstStarIndex = 1;
    Place(1, 100, 100);
    Place(2, 102, 100);
    Place(3, 110, 100);
  }
  void Place(int j, int x, int y) {
    g.StarScreenX[j] = x;
    g.StarScreenY[j] = y;
  }
  int Pick(int x, int y) {
    int32_t found = 0, star = -5;
    PickStarAtPoint(*console, g, opt, 0, x, y, 20, kColumn, found, g.ViewAxis, star, kTextRows);
    EXPECT_EQ(found, star != 0 ? -1 : 0);
    return star;
  }
};

TEST(StarPicker, ExactHitFirstThenOneThenTwoPixelsAwayBrightestFirst) {
  PickFixture f;
  EXPECT_EQ(f.Pick(102, 100), 2) << "an exact hit on the fainter star wins";
  EXPECT_EQ(f.Pick(101, 100), 1) << "both one pixel away: the brighter";
  EXPECT_EQ(f.Pick(112, 101), 3) << "two pixels away: the third pass";
  EXPECT_EQ(f.Pick(113, 100), 0) << "three pixels away: nothing";
  EXPECT_EQ(f.screens.size(), 3u) << "a panel for each star found";
  EXPECT_EQ(f.PanelRow(2, 21).substr(0, 6), " Apart");
  // A star fainter than the frame's level is not picked.
  f.g.FirstStarIndex = 2;
  EXPECT_EQ(f.Pick(102, 100), 1);
}

// Bodies and stars for the search by name; the frame's pixels set by hand.
struct LocateFixture : PanelFixture {
  LocateFixture() {
    PlainSky(0.3, {1, 0, 0});
    for (int i = 0; i <= 5; ++i) {
      bodies.BodyName[i] = std::vector<std::string>{"Sun", "Mercury", "Venus", "Earth", "Mars",
                                                    "Jupiter"}[i];
      g.ScreenX[i] = 50 + 10 * i;
      g.ScreenY[i] = 60;
    }
    n = 5;
    Add({{1, 0, 0}, -6, 1000, AddName("Sirius"), AddDesignation("alf CMa"), 0, 0, 126500});
    Add({{1, 0, 0}, -1, 1000, AddName("Betelgeuse"), AddDesignation("alf Ori")});
    Add({{1, 0, 0}, 10, 1000, 0, AddDesignation("58 Ori")});
    Add({{1, 0, 0}, 14, 1000, AddName("Meissa"), AddDesignation("lam Ori")});  // not drawn
    Add({{1, 0, 0}, 2, -8400000, AddName("M42"), AddDesignation("NGC 1976")});
    Add({{1, 0, 0}, 6, 1000, 0, AddDesignation("the1 Ori")});
    Add({{1, 0, 0}, 6, 1000, 0, AddDesignation("xi Ori")});
    Connect();
    g.FirstStarIndex = 2;  // the 14-key star is fainter than the frame
    const int px[][2] = {{0, 0},     {300, 200}, {320, 150}, {5000, 40},
                         {9, 9},     {400, 300}, {330, 160}, {340, 170}};
    for (int j = 1; j <= 7; ++j) {
      g.StarScreenX[j] = px[j][0];
      g.StarScreenY[j] = px[j][1];
    }
  }
  LocatedObject Find(const std::string& text) {
    std::string t = text;
    return LocateByName(g, opt, bodies, n, t);
  }
  std::pair<int, int> Pointer() const {
    return {platform::Graphics().PointerX(), platform::Graphics().PointerY()};
  }
};

TEST(LocateByName, StarsByNumberNameAndDesignationGetThePointer) {
  LocateFixture f;
  struct Case {
    std::string text;
    int kind, found, placed;
    std::pair<int, int> pointer;
  };
  const Case cases[] = {
      {"  sirius ", 2, 1, -1, {301, 201}},
      {"126500", 2, 1, -1, {301, 201}},         // library number
      {"BETEL", 2, 2, -1, {321, 151}},          // part of a name
      {"ALF ORI", 2, 2, -1, {321, 151}},        // lettered designation
      {"ALP ORI", 2, 2, -1, {321, 151}},        // alpha's other spelling
      {"KSI ORI", 2, 7, -1, {341, 171}},
      {"the1 ori", 2, 6, -1, {331, 161}},
      {"58 ORI", 3, 3, 0, {722, 434}},          // numbered; drawn outside the window
      {"LAM ORI", 0, 0, 0, {-1, -1}},           // not drawn in this frame
      {"1004", 0, 0, 0, {-1, -1}},              // its library number: not drawn either
      {"NGC 1976", 2, 5, -1, {401, 301}},       // lettered match by its number's last three
      {"M42", 2, 5, -1, {401, 301}},
      {"ARS", 1, 4, -1, {90, 60}},              // a body's name before any star
  };
  for (const Case& c : cases) {
    platform::Graphics().MovePointer(-1, -1);
    const LocatedObject o = f.Find(c.text);
    EXPECT_EQ(o.kind, c.kind) << c.text;
    EXPECT_EQ(o.found, c.found) << c.text;
    EXPECT_EQ(o.placed, c.placed) << c.text;
    EXPECT_EQ(f.Pointer(), c.pointer) << c.text;
  }
}

TEST(LocateByName, AConstellationOnlyHighlightsAndAHiddenBodyIsShownAgain) {
  LocateFixture f;
  platform::Graphics().MovePointer(-1, -1);
  std::string text = "ori";
  const LocatedObject o = LocateByName(f.g, f.opt, f.bodies, f.n, text);
  EXPECT_EQ(text, "ORI");
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(f.g.HighlightConstellation, 60);
  EXPECT_EQ(f.g.HighlightStarConstellation, f.desigCodes[2]) << "the code of \"alf Ori\"";
  EXPECT_EQ(f.Pointer(), std::make_pair(-1, -1));
  // The next search clears the highlights.
  f.Find("SIRIUS");
  EXPECT_EQ(f.g.HighlightConstellation, 0);
  EXPECT_EQ(f.g.HighlightStarConstellation, 0);

  // Hidden bodies: the one found is shown again; the list stays marked as
  // hiding while another body is hidden.
  f.bodies.ShownFlag[4] = f.bodies.ShownFlag[5] = 0;
  f.opt.HidePlanets = -1;
  EXPECT_EQ(f.Find("mars").found, 4);
  EXPECT_EQ(f.bodies.ShownFlag[4], -1);
  EXPECT_EQ(f.opt.HidePlanets, -1);
  EXPECT_EQ(f.Find("jupiter").found, 5);
  EXPECT_EQ(f.opt.HidePlanets, 0);
}

}  // namespace
