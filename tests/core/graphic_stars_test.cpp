// The shipped star library in the graphic window of a model-3 run: bright
// stars drawn where ERFA puts them at the date (proper motion, aberration,
// precession and nutation), the stars a zoom adds brought to date even in
// continuous motion, the status line's limit and count, the search by name,
// and the panel of a clicked star.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/number_text.h"
#include "core/graphic_frame.h"
#include "core/output_frame.h"
#include "core/run_jump.h"
#include "core/star_index.h"
#include "output/graphic_coord.h"
#include "output/graphic_menu.h"
#include "output/star_brightness.h"
#include "output/object_picking.h"
#include "output/star_picking.h"
#include "platform/graphic_window.h"
#include "platform/picture_files.h"
#include "tests/core/program_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// Star number of the loaded star named name (0 for none).
int32_t StarNamed(const StarCatalog& s, const std::string& name) {
  for (int32_t j = 1; j <= s.StarCount; ++j) {
    std::string t = s.StarNames[static_cast<size_t>(s.StarInfoWord[j] / 2097152)];
    t = t.substr(0, t.find_last_not_of(' ') + 1);
    if (t == name) return j;
  }
  return 0;
}

// Published positions (ICRS, epoch J2000) and motions of the Hipparcos new
// reduction: degrees, mas/yr (right ascension times cos dec), mas.
struct Published {
  const char* name;
  double ra, dec, pmRaCosDec, pmDec, parallax;
};
constexpr Published kStars[] = {
    {"Sirius", 101.28715533, -16.71611586, -546.01, -1223.07, 379.21},
    {"Betelgeuse", 88.79293899, 7.40706400, 27.54, 11.30, 6.55},
    {"Rigel", 78.63446707, -8.20163837, 1.31, 0.50, 3.78},
    {"Polaris", 37.95456067, 89.26410897, 44.48, -11.85, 7.54},
    {"Spica", 201.29824736, -11.16131949, -42.35, -30.67, 13.06},
};

// The apparent direction of date of a published star, geocentric, on the
// true equator and equinox of date (no frame bias: the suite's axes are the
// mean equator and equinox of J2000).
Vec3 ApparentOfDate(const Published& p, double jdTT) {
  double ra, dec, pmr, pmd, px, rv;
  eraStarpm(p.ra * kDeg, p.dec * kDeg, p.pmRaCosDec * ERFA_DMAS2R / std::cos(p.dec * kDeg),
            p.pmDec * ERFA_DMAS2R, p.parallax / 1000, 0, 2451545.0, 0, jdTT, 0, &ra, &dec, &pmr,
            &pmd, &px, &rv);
  double u[3], pvh[2][3], pvb[2][3], v[3], ab[3];
  eraS2c(ra, dec, u);
  eraEpv00(jdTT, 0, pvh, pvb);
  for (int k = 0; k < 3; ++k) v[k] = pvb[1][k] * ERFA_AULT / ERFA_DAYSEC;
  eraAb(u, v, eraPm(pvh[0]), std::sqrt(1 - eraPdp(v, v)), ab);
  double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3], rnp[3][3], out[3];
  eraPn06a(jdTT, 0, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
  eraRxr(rn, rp, rnp);
  eraRxp(rnp, ab, out);
  return {out[0], out[1], out[2]};
}

struct StarWindow : ProgramOnHome {
  StarWindow() {
    platform::Graphics().Reset();
    m->Graphic.Timer = [] { return 500.0; };
  }
  ~StarWindow() { platform::Graphics().Reset(); }

  // The run on 2021 February 12 with the stars to V 7.0, the equator and
  // equinox of date with nutation and aberration, and the graphic window
  // open on a field of the given height about axis.
  void Open(double fieldDegrees, const Vec3& axis) {
    LoadDefaultStars();
    m->Options.Geocentric = -1;
    StartOnRecord(3, "2021.0212");
    OptionFlags& o = m->Options;
    o.Precession = o.Nutation = o.Aberration = -1;
    o.Ecliptic = o.Topocentric = 0;
    m->RefYear = 0;
    o.GraphicWindow = -1;
    OpenGraphicWindow(*m);
    o.StarsShown = -1;
    o.ResetViewAxis = 0;
    GraphicState& g = m->Graphic;
    g.FieldHalfHeight = fieldDegrees / 2 * kDeg;
    g.FieldHalfWidth = g.FieldHalfHeight * g.AreaWidth / g.AreaHeight;
    g.ViewAxis = axis;
    g.ViewPanned = -1;
    // The stars as the zoom to this field shows them.
    RecomputeStarBrightness(g);
  }
  // One frame of the run loop's graphic pass; K leaves the menu.
  void Frame() {
    PrepareOutputFrame(*m);
    if (m->Graphic.CleanStart == 0) be->Type("K");  // the first frame clears by itself
    GraphicPass(*m);
  }
  double JdTT() const { return 2451545.0 + static_cast<double>(m->T); }
  std::pair<int32_t, int32_t> PixelOf(const Vec3& v) {
    int32_t W, H, col, row;
    GraphicState copy = m->Graphic;
    SkyToPixel(copy, m->Options, W, H, col, row, m->Graphic.ViewAxis, v);
    return {col, row};
  }
  // Saves the next frame as a picture (I, then K to leave the menu) and
  // reads it back; a copy goes beside the build's home folder to be looked at.
  std::vector<platform::Rgb> Picture(const std::string& copyName, int& w, int& h) {
    const std::string name = PictureName(m->Graphic.PictureCount);
    PrepareOutputFrame(*m);
    be->Type("IK");
    GraphicPass(*m);
    std::vector<platform::Rgb> px;
    EXPECT_TRUE(platform::ReadPicture(name, w, h, px)) << name;
    std::error_code ec;
    std::filesystem::copy_file(name, std::string(SUITE_HOME) + "/../" + copyName,
                               std::filesystem::copy_options::overwrite_existing, ec);
    return px;
  }
  std::pair<int32_t, int32_t> Drawn(int32_t j) const {
    return {m->Graphic.StarScreenX[static_cast<size_t>(j)],
            m->Graphic.StarScreenY[static_cast<size_t>(j)]};
  }
};

TEST(GraphicStars, BrightStarsAtThePixelsOfTheirErfaDirectionsOfDate) {
  if (!ProgramOnHome::HomeHas("PL431SN.BIN"))
    GTEST_SKIP() << "the model-3 planetary set or the star library is not built";
  for (const Published& p : kStars) {
    StarWindow w;
    // A 10-degree field whose centre is 2 degrees off the star.
    const Vec3 axis = {std::cos((p.ra + 2) * kDeg) * std::cos((p.dec + 1) * kDeg),
                       std::sin((p.ra + 2) * kDeg) * std::cos((p.dec + 1) * kDeg),
                       std::sin((p.dec + 1) * kDeg)};
    w.Open(10, axis);
    w.Frame();
    const int32_t j = StarNamed(w.m->Stars, p.name);
    ASSERT_NE(j, 0) << p.name;
    const Vec3 want = ApparentOfDate(p, w.JdTT());
    const auto [col, row] = w.PixelOf(want);
    const auto [x, y] = w.Drawn(j);
    std::printf("%-10s drawn at (%d, %d), ERFA's direction of date at (%d, %d); %.2f px per arcmin\n",
                p.name, x, y, col, row, w.m->Graphic.AreaHeight / (10.0 * 60));
    EXPECT_LE(std::abs(x - col), 1) << p.name;
    EXPECT_LE(std::abs(y - row), 1) << p.name;
    // Without aberration the star would be more than a pixel away: the test
    // sees the correction.
    double u[3] = {want[0], want[1], want[2]};
    const Vec3 star{w.m->Stars.StarDirX[j], w.m->Stars.StarDirY[j], w.m->Stars.StarDirZ[j]};
    double mine[3] = {star[0], star[1], star[2]};
    EXPECT_LT(eraSepp(u, mine) / ERFA_DAS2R, 1.0) << p.name << ": arcseconds from ERFA";
  }
}

TEST(GraphicStars, ZoomShowsFainterStarsBroughtToDateAndTheStatusLineCountsThem) {
  if (!ProgramOnHome::HomeHas("PL431SN.BIN"))
    GTEST_SKIP() << "the model-3 planetary set or the star library is not built";
  StarWindow w;
  const Vec3 orion = {std::cos(83 * kDeg), std::sin(83 * kDeg), 0};
  w.Open(90, orion);
  GraphicState& g = w.m->Graphic;
  g.ReferenceField = g.FieldHalfHeight;
  g.BrightnessStep = 0;
  RecomputeStarBrightness(g);  // zoom step 0: stars to V 5.0
  w.Frame();
  const StarCatalog& s = w.m->Stars;
  auto countTo = [&](int key) {
    int32_t k = 0;
    for (int32_t j = 1; j <= s.StarCount; ++j) k += StarKey(s.StarMagCode[j]) <= key;
    return k;
  };
  EXPECT_EQ(g.ShownStarCount, countTo(12));
  const std::string status = w.c->RowText(g.GfxRows + 1);
  EXPECT_NE(status.find(" *m 5.0:" + FormatUsing("#######", countTo(12))), std::string::npos)
      << status;

  // Zoom in two steps (half the field) in continuous motion: stars to V 6.0,
  // and the new ones are in their places of date although continuous motion
  // skips the refresh.
  w.m->Options.ContinuousMotion = -1;
  w.m->Options.StarsRefresh = 0;
  g.FieldHalfHeight /= 2;
  g.FieldHalfWidth /= 2;
  RecomputeStarBrightness(g);
  EXPECT_EQ(g.BrightnessOffset, -4);
  w.Frame();
  EXPECT_EQ(g.ShownStarCount, countTo(16));
  EXPECT_NE(w.c->RowText(g.GfxRows + 1).find(" *m 6.0:"), std::string::npos);
  int checked = 0;
  for (int32_t p = g.FirstStarIndex; p < w.m->Stars.MagnitudeStart[12]; ++p) {
    const int32_t j = s.StarOrder[p];
    const Vec3 d{s.StarDirX[j], s.StarDirY[j], s.StarDirZ[j]};
    ASSERT_NEAR(std::hypot(d[0], d[1], d[2]), 1, 1e-9) << "star " << j << " has no direction";
    const auto [x, y] = w.Drawn(j);
    if (x == -16) continue;
    EXPECT_EQ(std::make_pair(x, y), w.PixelOf(d));
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(GraphicStars, SearchByNameAndThePanelOfAClickedStar) {
  if (!ProgramOnHome::HomeHas("PL431SN.BIN"))
    GTEST_SKIP() << "the model-3 planetary set or the star library is not built";
  StarWindow w;
  const Vec3 orion = {std::cos(88 * kDeg) * std::cos(-5 * kDeg),
                      std::sin(88 * kDeg) * std::cos(-5 * kDeg), std::sin(-5 * kDeg)};
  w.Open(40, orion);
  w.Frame();
  GraphicState& g = w.m->Graphic;
  const StarCatalog& s = w.m->Stars;
  const int32_t betelgeuse = StarNamed(s, "Betelgeuse"), sirius = StarNamed(s, "Sirius");
  ASSERT_NE(betelgeuse, 0);
  const auto [bx, by] = w.Drawn(betelgeuse);
  ASSERT_GT(bx, 0);

  struct Case {
    std::string text;
    int32_t kind, found, placed;
  };
  const Case cases[] = {{"SIRIUS", 2, sirius, -1},
                        {"alf ori", 2, betelgeuse, -1},  // the library spells it "alp Ori"
                        {std::to_string(s.StarRecordNumber[betelgeuse]), 2, betelgeuse, -1},
                        {"ORI", 0, 0, 0}};
  for (const Case& c : cases) {
    platform::Graphics().MovePointer(-1, -1);
    std::string text = c.text;
    const LocatedObject o = LocateByName(g, w.m->Options, w.m->Bodies, w.m->LastBody, text);
    EXPECT_EQ(o.kind, c.kind) << c.text;
    EXPECT_EQ(o.found, c.found) << c.text;
    EXPECT_EQ(o.placed, c.placed) << c.text;
    if (o.kind == 2) {
      const auto [x, y] = w.Drawn(o.found);
      EXPECT_EQ(platform::Graphics().PointerX(), x + 1) << c.text;
      EXPECT_EQ(platform::Graphics().PointerY(), y + 1) << c.text;
    }
  }
  // The constellation: its boundary (number of "Ori" among the labels) and
  // the stars whose designations end in "Ori".
  EXPECT_EQ(s.ConstellationLabels[static_cast<size_t>(g.HighlightConstellation)], "Ori");
  const std::string& d = s.StarDesigs[static_cast<size_t>(s.StarInfoWord[betelgeuse] % 8192)];
  EXPECT_EQ(g.HighlightStarConstellation, s.StarDesigIndex[static_cast<size_t>(s.StarInfoWord[betelgeuse] % 8192)])
      << d;

  // A click on Betelgeuse's pixel: its panel with the name, designation,
  // magnitude and direction of date, until a key.
  std::string panel;
  w.c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
    if (w.be->Pending() > 0) return;
    panel = w.c->ScreenText();
    out.push_back(platform::InputEvent::Key("x"));
  });
  int32_t found = 0, star = 0;
  PickStarAtPoint(*w.c, g, w.m->Options, w.m->T, bx, by, 10, g.MenuColumn, found, g.ViewAxis,
                  star, w.m->Values.TextRows);
  EXPECT_EQ(star, betelgeuse);
  for (const char* text : {"alp Ori", "Betelgeuse", "Library #:", "m =  0.", "Sp.Type: M",
                           "RA (hms)=  5 56", "Dec(\xC2\xB0'\")=+ 7 24"})
    EXPECT_NE(panel.find(text), std::string::npos) << text << "\n" << panel;
}

// The star colour of a drawn star at its level in the frame.
platform::Rgb ColourOf(const MainProgram& m, int32_t j) {
  const StarCatalog& s = m.Stars;
  const int32_t row = m.Graphic.StarColors != 0 ? (s.StarInfoWord[j] % 2097152) / 8192 / 10 : 0;
  const int32_t level = StarKey(s.StarMagCode[j]) + m.Graphic.BrightnessOffset;
  return m.Constants.StarClassColors[static_cast<size_t>(row)][static_cast<size_t>(level + 128)];
}

const Published& Named(const char* name) {
  for (const Published& p : kStars)
    if (std::string(p.name) == name) return p;
  return kStars[0];
}

TEST(GraphicStars, PicturesOfOrionAndTheWholeNorthernSkyWithStarsWhereErfaPutsThem) {
  if (!ProgramOnHome::HomeHas("PL431SN.BIN"))
    GTEST_SKIP() << "the model-3 planetary set or the star library is not built";
  struct View {
    const char* copy;
    double field;  // degrees high
    Vec3 axis;
    bool polar;
    std::vector<const char*> stars;
  };
  const View views[] = {
      // Orion, 20 degrees high, with boundaries, labels, names and the
      // equatorial grid.
      {"core_stars_orion.BMP", 20, {std::cos(84 * kDeg), std::sin(84 * kDeg), 0}, false,
       {"Betelgeuse", "Rigel"}},
      // The polar view about the north celestial pole at its widest field.
      {"core_stars_polar.BMP", 180, {0, 0, 1}, true, {"Polaris", "Betelgeuse"}},
  };
  for (const View& v : views) {
    StarWindow w;
    w.Open(v.field, v.axis);
    GraphicState& g = w.m->Graphic;
    OptionFlags& o = w.m->Options;
    if (v.polar) {
      o.PolarView = -1;
      g.FieldHalfHeight = kPi / 2;
      g.FieldHalfWidth = g.FieldHalfHeight * g.AreaWidth / g.AreaHeight;
      RecomputeStarBrightness(g);
    }
    g.ConstellationBoundaries = g.ConstellationLabels = g.StarNames = g.StarColors = -1;
    o.GridMode = 1;
    o.GridLabels = -1;
    w.Frame();  // the first frame of the window clears itself
    int W = 0, H = 0;
    const std::vector<platform::Rgb> px = w.Picture(v.copy, W, H);
    ASSERT_EQ(static_cast<size_t>(W) * H, px.size());
    for (const char* name : v.stars) {
      const int32_t j = StarNamed(w.m->Stars, name);
      ASSERT_NE(j, 0) << name;
      const auto [col, row] = w.PixelOf(ApparentOfDate(Named(name), w.JdTT()));
      ASSERT_TRUE(col >= 0 && row >= 0 && col < W && row < H) << name;
      EXPECT_EQ(px[static_cast<size_t>(row) * W + col], ColourOf(*w.m, j)) << v.copy << " " << name;
    }
    // The bright stars of the picture in their class colours: Betelgeuse
    // (M) orange, Rigel (B) blue-white.
    if (v.stars[1] == std::string("Rigel")) {
      EXPECT_EQ(ColourOf(*w.m, StarNamed(w.m->Stars, "Betelgeuse")), platform::MakeRgb(240, 200, 150));
      EXPECT_EQ(ColourOf(*w.m, StarNamed(w.m->Stars, "Rigel")), platform::MakeRgb(115, 200, 255));
    }
  }
}

TEST(GraphicStars, PicturesOfTheMoonBeforeAndWhileItOccultsSpica) {
  if (!ProgramOnHome::HomeHas("PL406S.BIN"))
    GTEST_SKIP() << "the DE405 planetary set or the star library is not built";
  // Seen from the place where swetest puts the central occultation of
  // Spica on 2024 July 14 (106.90 W, 44.27 N) at 03:19:54 UT, and 90
  // minutes before; a field 2 degrees high following the Moon.
  struct Moment {
    const char* copy;
    const char* jdUt;
    bool hidden;
  };
  for (const Moment& t : {Moment{"core_stars_moon_before.BMP", "J2460505.576319", false},
                          Moment{"core_stars_moon_spica.BMP", "J2460505.638819", true}}) {
    StarWindow w;
    w.LoadDefaultStars();
    w.m->Options.Geocentric = -1;
    w.StartOnRecord(8, "2024.0714");
    OptionFlags& o = w.m->Options;
    o.Precession = o.Nutation = o.Aberration = o.LightTime = -1;
    o.Topocentric = -1;
    o.Ecliptic = 0;
    w.m->Site.SiteLatitude = 44.27 * kDeg;
    w.m->Site.SiteLongitude = -106.90 * kDeg;
    w.m->Run.DeltaTMode = 1;
    w.be->Type(std::string(t.jdUt) + "\r");
    JumpToDate(*w.m);
    o.GraphicWindow = -1;
    OpenGraphicWindow(*w.m);
    o.StarsShown = -1;
    o.ResetViewAxis = 0;
    GraphicState& g = w.m->Graphic;
    g.FieldHalfHeight = 1 * kDeg;
    g.FieldHalfWidth = g.FieldHalfHeight * g.AreaWidth / g.AreaHeight;
    RecomputeStarBrightness(g);
    g.StarNames = g.StarColors = -1;
    o.PickedBodyView = -1;
    const int32_t moon = w.m->Bodies.MoonIndex;
    g.TrackedBody = moon;
    w.Frame();
    int W = 0, H = 0;
    const std::vector<platform::Rgb> px = w.Picture(t.copy, W, H);
    const int32_t spica = StarNamed(w.m->Stars, "Spica");
    ASSERT_NE(spica, 0);
    const auto [sx, sy] = w.Drawn(spica);
    ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < W && sy < H) << sx << "," << sy;
    const double r = g.ApparentRadius[static_cast<size_t>(moon)] * g.AreaHeight /
                     (2 * g.FieldHalfHeight);
    const double d = std::hypot(sx - g.ScreenX[static_cast<size_t>(moon)],
                                sy - g.ScreenY[static_cast<size_t>(moon)]);
    std::printf("%s: Spica %.1f px from the Moon's centre, its radius %.1f px\n", t.copy, d, r);
    const platform::Rgb at = px[static_cast<size_t>(sy) * W + sx];
    if (t.hidden) {
      EXPECT_LT(d, 0.1 * r) << "central";
      EXPECT_NE(at, ColourOf(*w.m, spica)) << "behind the Moon";
    } else {
      EXPECT_GT(d, 1.2 * r);
      EXPECT_EQ(at, ColourOf(*w.m, spica));
    }
  }
}

}  // namespace
