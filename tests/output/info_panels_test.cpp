// The panels of a clicked body and the readout of a direction, read from
// the console while they wait for their key; the sexagesimal texts checked
// against ERFA's angle splitting.
#include "output/info_panels.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/output/menu_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs a panel until it waits for its key and returns the screen then.
template <class F>
std::string ScreenWhileWaiting(MenuFixture& f, F show) {
  EXPECT_THROW(show(), platform::InputScriptExhausted);
  return f.Screen();
}

bool Has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST(CoordinateReadout, AgreesWithErfaAndMarksTheCases) {
  MenuFixture f;
  const PanelView v = f.Session().Panels();
  // A direction in general position: ERFA's split of its right ascension
  // and declination gives the same digits (to the readout's resolution).
  const double ra = 4.3219876, dec = -0.4123456;
  double angle = 0.25;
  const std::string screen = ScreenWhileWaiting(f, [&] {
    ShowCoordinateReadout(v, std::cos(dec) * std::cos(ra) * 3, std::cos(dec) * std::sin(ra) * 3,
                          std::sin(dec) * 3, 10, 92, 100, 0, angle, -1);
  });
  char sign = 0;
  int h[4], d[4];
  eraA2tf(2, ra, &sign, h);
  eraA2af(1, dec, &sign, d);
  char ra_text[64], dec_text[64];
  std::snprintf(ra_text, sizeof ra_text, "RA (hms)= %2d %2d %2d.%02d", h[0], h[1], h[2], h[3]);
  std::snprintf(dec_text, sizeof dec_text, "Dec(\u00B0'\")=%c%2d %2d %2d.%d", sign, d[0], d[1], d[2], d[3]);
  EXPECT_TRUE(Has(screen, ra_text)) << ra_text << "\n" << screen;
  EXPECT_TRUE(Has(screen, dec_text)) << dec_text << "\n" << screen;
  EXPECT_NEAR(angle, 0.25 * 180 / kPi, 1e-12) << "turned into degrees in place";
  EXPECT_TRUE(Has(screen, "Cdist(\u00B0)=  14.3239"));

  // Along +z and -z: right ascension 0, declination +-90; without a site
  // the hour-angle label stands alone; in decimal units its value is shown
  // without a label.
  struct Row {
    double z;
    int32_t decimal;
    const char* first;
    const char* second;
    const char* hour;  // the start of the hour-angle row (15) from the menu column
  };
  const Row rows[] = {{1, 0, "RA (hms)=  0  0  0.00", "Dec(\u00B0'\")=+90  0  0.0", "HourAng =       "},
                      {-1, 0, "RA (hms)=  0  0  0.00", "Dec(\u00B0'\")=-90  0  0.0", "HourAng =       "},
                      {1, -1, "RA (\u00B0)=     0.000000", "Dec(\u00B0)=    90.000000", "     0.000000   "}};
  for (const Row& r : rows) {
    MenuFixture g;
    g.opt.DecimalUnits = r.decimal;
    const PanelView pv = g.Session().Panels();
    double a = 0;
    const std::string s = ScreenWhileWaiting(g, [&] { ShowCoordinateReadout(pv, 0, 0, r.z, 10, 92, 100, 0, a, 0); });
    EXPECT_TRUE(Has(s, r.first)) << r.first << "\n" << s;
    EXPECT_TRUE(Has(s, r.second)) << r.second << "\n" << s;
    EXPECT_EQ(g.Row(15).substr(91, 16), r.hour) << s;
  }
}

TEST(CoordinateReadout, ATopocentricEquatorialReadoutWaitsWithTheHorizontalOne) {
  MenuFixture f;
  f.opt.Topocentric = -1;
  const PanelView v = f.Session().Panels();
  double a = 0.1;
  // The equatorial readout alone does not wait.
  ShowCoordinateReadout(v, 1, 0, 0, 10, 92, 100, 0, a, 0);
  EXPECT_TRUE(Has(f.Screen(), "RA (hms)="));
  // The horizontal one under it waits, then both go.
  f.input->Type(" ");
  ShowCoordinateReadout(v, 0, 1, 0, 13, 92, 100, -1, a, 0);
  EXPECT_FALSE(Has(f.Screen(), "RA (hms)="));
  EXPECT_FALSE(Has(f.Screen(), "Az "));
  // Nothing at all in orthogonal views.
  f.opt.Orthogonal = -1;
  ShowCoordinateReadout(v, 1, 0, 0, 10, 92, 100, 0, a, 0);
}

TEST(BodyPanel, ShowsDistanceUnitAndApparentDiameterInTheirMarks) {
  struct Row {
    double radius, distance;
    const char* rho;
    const char* diameter;
  };
  // The Moon from the Earth (below 1 Gm: Gm), a disc of 31' in minutes,
  // of 2 degrees in degrees, of 40" in seconds.
  const double moonR = 0.0017374, moonD = 0.3844;
  const double sec = kPi / 648000;
  const Row rows[] = {
      {moonR, moonD, "Rho (Gm)=   0.38440000", "AppD.(')=  31.076"},
      {std::sin(kPi / 180) * 150, 150, "Rho (AU)=   1.00268807", "AppD.(\u00B0)=   2.000"},
      {std::sin(20 * sec) * 700, 700, "Rho (AU)=   4.67921099", "AppD.(\")=  40.000"},
  };
  for (const Row& r : rows) {
    MenuFixture f;
    f.bodies.CentreBody = 3;
    f.bodies.BodyName[4] = "Moon";
    f.bodies.BodyRadius[4] = r.radius;
    f.g.Distance[4] = r.distance;
    f.g.LitFraction[4] = 0.25;
    f.g.MagnitudeShown[4] = -11.21f;
    f.g.AngleShownA[4] = 91.5f;
    f.g.AngleShownB[4] = 0;
    f.g.ViewX[4] = 1;
    GraphicMenuSession s = f.Session();
    int32_t row = 20;
    const std::string screen = ScreenWhileWaiting(f, [&] {
      ShowObjectInfo(s.Panels(), f.bodies, 149.5978707, 4, row, 92, {1, 0, 0}, s.PanelTables());
    });
    EXPECT_TRUE(Has(screen, "Obj: Moon      m=-11.2")) << screen;
    EXPECT_TRUE(Has(screen, r.rho)) << r.rho << "\n" << screen;
    EXPECT_TRUE(Has(screen, "Phase   =  0.2500"));
    EXPECT_TRUE(Has(screen, "Elngs(\u00B0)=  91.5,   0.0"));
    EXPECT_TRUE(Has(screen, r.diameter)) << r.diameter << "\n" << screen;
    EXPECT_EQ(row, 20);
  }
}

TEST(BodyPanel, OrthogonalViewsListTheOffsetFromTheCentreBody) {
  MenuFixture f;
  f.opt.Orthogonal = -1;
  f.bodies.CentreBody = 3;
  f.g.DisplayPosX[3] = 10;
  f.g.DisplayPosX[5] = 10 + 3 * 149.5978707;
  f.g.DisplayPosY[5] = 4 * 149.5978707;
  GraphicMenuSession s = f.Session();
  int32_t row = 20;
  const std::string screen = ScreenWhileWaiting(f, [&] {
    ShowObjectInfo(s.Panels(), f.bodies, 149.5978707, 5, row, 92, {0, 0, 0}, s.PanelTables());
  });
  EXPECT_EQ(row, 24) << "raised by 4";
  EXPECT_TRUE(Has(screen, "X =  3.000000E+00 AU")) << screen;
  EXPECT_TRUE(Has(screen, "Y =  4.000000E+00")) << screen;
  EXPECT_TRUE(Has(screen, "R =  5.000000E+00 AU")) << screen;
  // In continuous motion a click shows nothing.
  f.opt.ContinuousMotion = -1;
  ShowObjectInfo(s.Panels(), f.bodies, 149.5978707, 5, row, 92, {0, 0, 0}, s.PanelTables());
}

}  // namespace
