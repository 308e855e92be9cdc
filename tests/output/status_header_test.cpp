/*
 * Checks how the status header words the option flags and how it lays them out on a text screen.
 * Part of it feeds flags to BuildHeaderTexts or CurrentHeaderTexts and compares the texts; the
 * rest draws with ShowStatusHeader and reads characters and colours back by row and column, both
 * counted from 1. ShowStatusHeader also leaves the texts it used in the caller's HeaderTexts.
 * Flags are on at -1 and off at 0, and blanks in the texts count, since the pieces are joined as
 * they stand.
 */
#include "output/status_header.h"

#include <gtest/gtest.h>

namespace {

// Rows are filled by position, so the field order must match the table. The flags geo to nutation
// go into OptionFlags; ortho to ltime and the year are passed as arguments.
struct HeaderCase {
  const char* what;
  int32_t geo, topo, planeto, horizon, meanPlane, nutation;
  int32_t ortho, ecl, prec, aberr, ltime;
  double year;
  HeaderTexts want;
};

TEST(BuildHeaderTexts, TableOfOptions) {
  // Rows with several flags on fix which one wins: topocentric over geocentric, planetocentric
  // over both. With precession on, year 0 gives "of Date " and year 1950 gives "of  1950".
  const HeaderCase cases[] = {
      {"heliocentric geometric J2000", 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0,
       {"Heliocentric ", "Orthogonal ", "Equatorial ", "Coordinates ", "Mean ", "Equinox ",
        "of J2000", " (Geometric Positions)  "}},
      {"apparent of date", -1, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1, 0,
       {"Geocentric  ", "  Angular  ", "Equatorial ", "Coordinates ", "True ", "Equinox ",
        "of Date ", " (Corrected for Aberr. & L-time)"}},
      {"topocentric horizon, equinox 1950", -1, -1, 0, -1, 0, 0, 0, 0, -1, 0, -1, 1950,
       {"Topocentric ", "  Angular  ", "Horizontal ", "Coordinates ", "Mean ", "Equinox ",
        "of  1950", " (Corrected for Light-time) "}},
      {"ecliptic wins over horizon, mean plane over both", 0, 0, 0, -1, -1, 0, 0, -1, 0, 0, 0, 0,
       {"Heliocentric ", "  Angular  ", "Mean Plane ", "Coordinates ", "Mean ", "Equinox ",
        "of J2000", " (Geometric Positions)  "}},
      {"planetocentric: five name characters, blanks kept", -1, -1, -1, 0, 0, 0, 0, -1, 0, 0, 0,
       0,
       {"Io   Centric ", "  Angular  ", " Ecliptic  ", "Coordinates ", "Mean ", "Equinox ",
        "of J2000", " (Geometric Positions)  "}},
  };
  BodyTable bodies;
  bodies.Resize(10);
  // Padded with blanks to nine characters; the first five, "Io   ", go before "Centric ".
  bodies.BodyName[5] = "Io       ";
  bodies.CentreBody = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh options for each row, so no flag carries over from the row before.
    OptionFlags opt;
    opt.Geocentric = c.geo;
    opt.Topocentric = c.topo;
    opt.Planetocentric = c.planeto;
    opt.Horizon = c.horizon;
    opt.MeanPlane = c.meanPlane;
    opt.Nutation = c.nutation;
    const HeaderTexts t =
        BuildHeaderTexts(opt, bodies, c.ortho, c.ecl, c.prec, c.aberr, c.ltime, c.year);
    EXPECT_EQ(t.CentreText, c.want.CentreText);
    EXPECT_EQ(t.ProjectionText, c.want.ProjectionText);
    EXPECT_EQ(t.PlaneText, c.want.PlaneText);
    EXPECT_EQ(t.CoordinatesText, c.want.CoordinatesText);
    EXPECT_EQ(t.NutationText, c.want.NutationText);
    EXPECT_EQ(t.EquinoxText, c.want.EquinoxText);
    EXPECT_EQ(t.EquinoxDateText, c.want.EquinoxDateText);
    EXPECT_EQ(t.CorrectionText, c.want.CorrectionText);
  }
}

class StatusHeaderScreen : public ::testing::Test {
 protected:
  // Draws the angular view. Calls within one test write on the same screen, so a later call must
  // cover what an earlier one left.
  void Show(int32_t model, int32_t loaded, const std::string& file, int32_t aberr = 0,
            int32_t ltime = 0, int32_t prec = 0) {
    ShowStatusHeader(screen, opt, bodies, site, texts, model, 0, 0, prec, aberr, ltime, loaded,
                     0, file);
  }
  TextScreen screen{108, 30};
  OptionFlags opt;
  BodyTable bodies;
  ObserverSite site;
  HeaderTexts texts;
};

TEST_F(StatusHeaderScreen, FirstTwoLinesOnRedUpToColumn53) {
  opt.Geocentric = -1;
  opt.Nutation = -1;
  Show(3, 0, "");
  EXPECT_EQ(screen.RowText(1), "    Geocentric    Angular  Equatorial Coordinates");
  EXPECT_EQ(screen.RowText(2), "True Equinox of J2000 (Geometric Positions)");
  for (int c : {1, 53}) {
    EXPECT_EQ(screen.At(1, c).bg, 4);
    EXPECT_EQ(screen.At(2, c).fg, 15);
  }
  EXPECT_EQ(screen.At(1, 54).bg, 0);
}

TEST_F(StatusHeaderScreen, AModelWithoutItsMoonSaysItObservesFromTheBarycentre) {
  bodies.NoMoonModel = -1;
  opt.Geocentric = -1;
  for (int32_t ortho : {0, -1}) {
    ShowStatusHeader(screen, opt, bodies, site, texts, 5, ortho, 0, 0, 0, 0, 0, 0, "");
    const std::string line = screen.RowText(1);
    // This centre text has 15 characters, three more than "Geocentric  ". With the indent the line
    // takes 4 + 15 + 11 + 11 + 12 = 53 columns, exactly the width of the band.
    EXPECT_EQ(line.substr(4, 15), "EM-Barycentric ");
    EXPECT_EQ(line.substr(19, 11), ortho != 0 ? "Orthogonal " : "  Angular  ");
    EXPECT_EQ(screen.At(1, 53).bg, 4);  // the red band keeps its end
    EXPECT_EQ(screen.At(1, 54).bg, 0);
  }
  // The file headers say it too; the Sun's view and a site keep their words.
  EXPECT_EQ(texts.CentreText, "EM-Barycentric ");
  // A site wins over the barycentre wording even while NoMoonModel is still on.
  opt.Topocentric = -1;
  EXPECT_EQ(CurrentHeaderTexts(opt, bodies).CentreText, "Topocentric ");
  opt.Topocentric = opt.Geocentric = 0;
  EXPECT_EQ(CurrentHeaderTexts(opt, bodies).CentreText, "Heliocentric ");
}

TEST_F(StatusHeaderScreen, ModelNameTwiceWithoutBodySet) {
  opt.Geocentric = -1;
  opt.Nutation = -1;
  Show(7, 0, "", -1);
  EXPECT_EQ(screen.Text(3, 1, 6), "DE406M");
  EXPECT_EQ(screen.Text(3, 48, 53), "DE406M");
  EXPECT_EQ(screen.At(3, 1).fg, 13);
  EXPECT_EQ(screen.At(3, 1).bg, 1);
  // Apparent place without the topocentric site: the kind of coordinates.
  EXPECT_EQ(screen.Text(3, 10, 41), "    - Apparent Coordinates -    ");
  EXPECT_EQ(screen.Foreground(), 14);
  // Model 10, reached through satellite sets, is named too.
  Show(10, 0, "", -1);
  // The blank after the five letters matters: it covers the M of "DE406M" drawn by the call
  // before.
  EXPECT_EQ(screen.Text(3, 1, 6), "PLXSH ");
  EXPECT_EQ(screen.Text(3, 48, 53), "PLXSH ");
  EXPECT_EQ(screen.At(3, 1).fg, 10);
}

TEST_F(StatusHeaderScreen, BodySetNameEndsInColumn53) {
  opt.Geocentric = -1;
  Show(1, -1, "MYSET.QVX");
  // The name is cut at the dot and set flush right: five letters take columns 49 to 53, the eleven
  // of the next name 43 to 53.
  EXPECT_EQ(screen.Text(3, 49, 53), "MYSET");
  EXPECT_EQ(screen.At(3, 49).bg, 2);
  Show(1, -1, "NOEXTENSION");
  EXPECT_EQ(screen.Text(3, 43, 53), "NOEXTENSION");  // whole, over the blanks before it
  // Astrometric: light time only, J2000, geocentric.
  Show(1, -1, "A", 0, -1, 0);
  EXPECT_EQ(screen.Text(3, 10, 42), "   - Astrometric Coordinates -   ");
}

// A model number without a name leaves the name field blank, and the middle of the row is still
// written.
TEST_F(StatusHeaderScreen, ModelOutsideRangeIsEmpty) {
  Show(12, 0, "");
  EXPECT_EQ(screen.At(3, 1).ch, ' ');
  // Heliocentric: the Moon rule wins.
  EXPECT_EQ(screen.Text(3, 13, 39), "  - Moon is Geocentric -   ");
}

TEST_F(StatusHeaderScreen, TopocentricSiteZeroIsSouthWest) {
  opt.Geocentric = opt.Topocentric = -1;
  site.SiteName = "Home";
  // Heights are held in Gm: 1.234e-6 Gm times 1e9 m is 1234 m.
  site.SiteHeight = 1.234e-6;  // 1234 m
  Show(3, 0, "");
  EXPECT_EQ(screen.Text(3, 10, 45), "Lat =  0.000\xF8 S   Lon =   0.000\xF8 W  ");
  EXPECT_EQ(screen.RowText(4), "         Alt =  1234 m     Home");
  site.SiteLatitude = -0.5;
  site.SiteLongitude = 0.25;
  Show(3, 0, "");
  // Angles are held in radians and shown in degrees without a sign, the letter giving the side:
  // -0.5 becomes 28.648 S and 0.25 becomes 14.324 E.
  EXPECT_EQ(screen.Text(3, 10, 45), "Lat = 28.648\xF8 S   Lon =  14.324\xF8 E  ");
}

}  // namespace
