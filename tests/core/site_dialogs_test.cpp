// The observer-site and Delta-T dialogs on a headless console: the files
// they write read back as the start-menu loop reads them, each way of giving
// a site, and the keys of the option menu that open them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/constant_tables.h"
#include "core/main_program.h"
#include "core/site_dialogs.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "services/file_text.h"
#include "services/message_box.h"
#include "tests/core/private_home.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// GEOLOC.CRD read as the start-menu loop reads it.
ObserverSite ReadBack(const std::string& text) {
  FileTextReader r(text);
  ObserverSite s;
  s.SiteLatitude = static_cast<double>(r.ReadNumber()) * kDeg;
  s.SiteLongitude = static_cast<double>(r.ReadNumber()) * kDeg;
  s.SiteHeight = static_cast<double>(r.ReadNumber()) / 1e9;
  s.SiteName = r.ReadText();
  if (s.SiteName.empty()) s.SiteName = r.ReadText();
  return s;
}

TEST(GeolocFile, LayoutAndReadingBack) {
  EXPECT_EQ(GeolocText(40.5, -3.7, 650, "Custom Site"),
            " 40.500000  -3.700000    650.0\nCustom Site\n");
  // Every longitude comes back, also those too wide for the mask; a name is
  // read up to its first comma.
  const struct {
    double lat, lon, h;
    const char* name;
    const char* readName;
  } cases[] = {{-33.9, -179.999999, -12, "Loc: Suva, Fiji", "Loc: Suva"},
               {89.5, -100.25, 4200.5, "Ob:568 Maunakea", "Ob:568 Maunakea"},
               {-99.999999, 180, 0, "X", "X"}};
  for (const auto& k : cases) {
    const std::string text = GeolocText(k.lat, k.lon, k.h, k.name);
    const ObserverSite s = ReadBack(text);
    EXPECT_NEAR(s.SiteLatitude / kDeg, k.lat, 5e-7) << text;
    EXPECT_NEAR(s.SiteLongitude / kDeg, k.lon, 5e-7) << text;
    EXPECT_NEAR(s.SiteHeight * 1e9, k.h, 0.05) << text;
    EXPECT_EQ(s.SiteName, k.readName);
  }
}

struct Dialog {
  TempFolder dir;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  GeoSiteTable sites;
  double eccSq = 0;
  ObserverSite site;
  Dialog() {
    dir.Write("CFG/OBSCODES.TXT",
              "Code Longitude  rho cos   rho sin  Name\n"
              "568  204.5278  0.94171  +0.33725 Maunakea Observatory Hawaii\n");
    int32_t n = 0;
    ParseGeoSites("Rome                     Italy                41.867  12.617    55\n", sites, n);
    site = {45 * kDeg, 7.5 * kDeg, 300e-9, "Turin"};
  }
  std::string Cfg() const { return dir.Path() + "/CFG/"; }
  void Run() { InputObserverSite(*c, {Cfg(), sites, eccSq}, site); }
  std::string Geoloc() const { return dir.Read("CFG/GEOLOC.CRD"); }
  bool Shows(const std::string& text) const {
    return c->ScreenText().find(text) != std::string::npos;
  }
};

TEST(ObserverSiteDialog, AcceptingRewritesTheSameSite) {
  Dialog d;
  d.be->Type("y");
  d.Run();
  EXPECT_EQ(d.Geoloc(), " 45.000000   7.500000    300.0\nTurin\n");
  EXPECT_EQ(d.site.SiteName, "Turin");
  EXPECT_EQ(d.be->MouseReporting(), 0);
  // A click on the Y of the prompt accepts too.
  Dialog e;
  e.be->Click(108 - 11, 23);
  e.Run();
  EXPECT_EQ(e.Geoloc(), " 45.000000   7.500000    300.0\nTurin\n");
}

TEST(ObserverSiteDialog, ShowsTheCurrentSite) {
  const struct {
    double lon;
    const char* side;
  } cases[] = {{7.5, "  7.500\xF8 (E)"}, {-3.7, " -3.700\xF8 (W)"}, {0, "  0.000\xF8    "}};
  for (const auto& k : cases) {
    Dialog d;
    d.site.SiteLongitude = k.lon * kDeg;
    d.be->Type("Y");
    // Read the screen before the dialog clears it: the input pump sees it.
    std::string row20;
    d.c->SetInputPump([&](std::vector<platform::InputEvent>&) {
      if (row20.empty()) row20 = d.c->RowText(20);
    });
    d.Run();
    // The degree sign shows as its Unicode glyph.
    EXPECT_NE(row20.find("Lon:  "), std::string::npos) << row20;
    EXPECT_NE(row20.find(k.lon > 0 ? "(E)" : (k.lon < 0 ? "(W)" : "°    ")), std::string::npos)
        << row20;
  }
}

TEST(ObserverSiteDialog, ManualEntry) {
  Dialog d;
  d.be->Type("NM40.5\r-3.7\r650\r");
  d.Run();
  EXPECT_EQ(d.Geoloc(), " 40.500000  -3.700000    650.0\nCustom Site\n");
  EXPECT_DOUBLE_EQ(d.site.SiteLatitude, 40.5 / (180 / kPi));
  EXPECT_DOUBLE_EQ(d.site.SiteHeight, 650e-9);
}

// Typed values that are no place of the globe (the local time of such a
// longitude was undefined) are asked again, with a note under the
// questions.
TEST(ObserverSiteDialog, ManualValuesOffTheGlobeAreAskedAgain) {
  {
    Dialog d;
    d.be->Type("NM95\r");
    EXPECT_THROW(d.Run(), platform::InputScriptExhausted);
    EXPECT_TRUE(d.Shows("Lat: -90 to 90 only")) << d.c->ScreenText();
  }
  {
    // Text that is no number is told so, not answered with the range (the
    // longer note of an earlier answer is blanked).
    Dialog d;
    d.be->Type("NM95\r0x10\r");
    EXPECT_THROW(d.Run(), platform::InputScriptExhausted);
    EXPECT_TRUE(d.Shows("Not a number       ")) << d.c->ScreenText();
    EXPECT_FALSE(d.Shows("-90 to 90")) << d.c->ScreenText();
  }
  Dialog d;
  // Text that is no number ("nan") is no height of 0 m.
  d.be->Type("NM95\r40.5\r1e400\r-400\r-3.7\r1e999\rnan\r2e6\r650\r");
  d.Run();
  EXPECT_EQ(d.Geoloc(), " 40.500000  -3.700000    650.0\nCustom Site\n");
  EXPECT_EQ(d.be->Beeps(), 6);
}

// A GEOLOC.CRD whose numbers cannot be read, or are no place of the globe,
// keeps the site as it was and names the line that holds the fault.
TEST(GeolocFile, ALineThatCannotBeReadKeepsTheSiteAndIsNamed) {
  const struct {
    const char* text;
    const char* said;  // "" when the file's site is taken
  } cases[] = {{" 40.5 -3.7 650\nMadrid\n", ""},
               {"-90 -360 -11000\nEdge\n", ""},
               {"95 0 0\nNorth\n", "line 1: the latitude cannot be read"},
               {"0 1e400 0\nFar\n", "line 1: the longitude cannot be read"},
               {"10 -1e309 0\nFar\n", "line 1: the longitude cannot be read"},
               {"0 0 1e999\nHigh\n", "line 1: the height cannot be read"},
               {"0 0 1e4000\nHigh\n", "line 1: the height cannot be read"},
               {"0 400 0\nRound\n", "line 1: the longitude cannot be read"},
               {"abc 0 0\nJunk\n", "line 1: the latitude cannot be read"},
               {"NaN 0 0\nJunk\n", "line 1: the latitude cannot be read"},
               {"40.5\n-3.7\nnan\nMadrid\n", "line 3: the height cannot be read"},
               {"40.5 -3.7\n", "line 1: the height is missing"}};
  for (const auto& k : cases) {
    ObserverSite s{45 * kDeg, 7.5 * kDeg, 300e-9, "Turin"};
    const std::string said = ReadObserverSiteText(k.text, 180 / kPi, s);
    if (*k.said == '\0') {
      EXPECT_EQ(said, "") << k.text;
      EXPECT_NE(s.SiteName, "Turin") << k.text;
      EXPECT_NE(s.SiteLatitude, 45 * kDeg) << k.text;
    } else {
      EXPECT_NE(said.find(std::string("GEOLOC.CRD, ") + k.said), std::string::npos)
          << k.text << " -> " << said;
      EXPECT_EQ(s.SiteLatitude, 45 * kDeg) << k.text;
      EXPECT_EQ(s.SiteLongitude, 7.5 * kDeg) << k.text;
      EXPECT_EQ(s.SiteHeight, 300e-9) << k.text;
      EXPECT_EQ(s.SiteName, "Turin") << k.text;
    }
  }
}

TEST(ObserverSiteDialog, ObservatoryCode) {
  Dialog d;
  // A code of other than three characters is asked again; an unknown code
  // says so and asks again; a known one is taken.
  d.be->Type("N");
  d.be->Click(108 - 10, 20);  // the line "O  Observatory Code"
  d.be->Type("56\r999\r 568\r");
  d.Run();
  EXPECT_EQ(d.site.SiteName, "Ob:568 Maunakea Observ");
  EXPECT_NEAR(d.site.SiteLongitude, 204.5278 * kDeg, 1e-15);
  EXPECT_NEAR(d.site.SiteLatitude, 19.826 * kDeg, 1e-4);
  EXPECT_NEAR(d.site.SiteHeight, 4.2e-6, 0.1e-6);
  EXPECT_EQ(d.eccSq, 0.006694378);
  EXPECT_EQ(ReadBack(d.Geoloc()).SiteName, "Ob:568 Maunakea Observ");
}

TEST(ObserverSiteDialog, EmptyAnswersGoBackToTheCurrentSite) {
  Dialog d;
  d.be->Type("NO\rNL\rY");
  d.Run();
  EXPECT_EQ(d.site.SiteName, "Turin");
  EXPECT_EQ(ReadBack(d.Geoloc()).SiteName, "Turin");
}

TEST(ObserverSiteDialog, MissingCodeListAndLibrarySite) {
  Dialog d;
  std::filesystem::remove(d.dir / "CFG/OBSCODES.TXT");
  std::string seen;
  d.c->SetInputPump([&](std::vector<platform::InputEvent>&) {
    if (d.Shows("Obs. not found!") && d.Shows("OBSCODES.TXT missing!")) seen = "both";
  });
  d.be->Type("NO568\r ");
  d.be->Type("\r");     // back to the current site
  d.be->Type("NLPARIS\r ");  // not found, a key, asked again
  d.be->Type("rome\r");
  d.Run();
  EXPECT_EQ(seen, "both");
  EXPECT_EQ(d.site.SiteName, "Loc: Rome              ");
  EXPECT_DOUBLE_EQ(d.site.SiteLatitude, 41.867f / (180 / kPi));
  EXPECT_DOUBLE_EQ(d.site.SiteHeight, 55e-9);
}

struct DeltaT {
  TempFolder dir;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  RunState run;
  bool Run() { return InputDeltaTMode(*c, dir.Path() + "/", run); }
};

TEST(DeltaTDialog, Modes) {
  DeltaT d;
  d.be->Type("a");
  EXPECT_TRUE(d.Run());
  EXPECT_EQ(d.run.DeltaTMode, 1);
  d.be->Type("F69.25\r");
  EXPECT_TRUE(d.Run());
  EXPECT_EQ(d.run.DeltaTMode, 2);
  EXPECT_EQ(d.run.DeltaTCoefA, 69.25);
  d.be->Type("\x1B");
  EXPECT_FALSE(d.Run());  // Esc chooses no mode
  EXPECT_EQ(d.run.DeltaTMode, 0);
  d.be->Click(85, 21);  // the line " F   Fixed    "
  d.be->Type("\r");
  d.Run();
  EXPECT_EQ(d.run.DeltaTMode, 2);
  EXPECT_EQ(d.run.DeltaTCoefA, 0);  // an empty answer
  EXPECT_FALSE(d.dir.Read("DELTAT.COF").size());
}

TEST(DeltaTDialog, CustomKeepsOrReplacesEachCoefficient) {
  DeltaT d;
  d.dir.Write("DELTAT.COF", "64.5\n.3125\r\n-.0000125\n");
  d.be->Type("C\r\r\r");
  d.Run();
  EXPECT_EQ(d.run.DeltaTMode, 3);
  EXPECT_EQ(d.run.DeltaTCoefA, 64.5);
  EXPECT_EQ(d.run.DeltaTCoefB, .3125);
  EXPECT_EQ(d.run.DeltaTCoefC, -.0000125);
  double a = 0, b = 0, c = 0;
  EXPECT_EQ(ReadDeltaTCoefficients(d.dir.Read("DELTAT.COF"), a, b, c), "");
  EXPECT_EQ(a, 64.5);
  EXPECT_EQ(b, .3125);
  EXPECT_EQ(c, -.0000125);
  d.be->Type("c\r1.5\r\r");
  d.Run();
  EXPECT_EQ(d.run.DeltaTCoefA, 64.5);
  EXPECT_EQ(d.run.DeltaTCoefB, 1.5);
  ReadDeltaTCoefficients(d.dir.Read("DELTAT.COF"), a, b, c);
  EXPECT_EQ(b, 1.5);
  EXPECT_EQ(c, -.0000125);
}

TEST(DeltaTDialog, CustomWithoutAFileStartsFromTheCurrentCoefficients) {
  DeltaT d;
  d.run.DeltaTCoefA = 12;
  d.be->Type("C\r\r3\r");
  d.Run();
  double a = 0, b = 0, c = 0;
  ReadDeltaTCoefficients(d.dir.Read("DELTAT.COF"), a, b, c);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 3);
}

// A Delta T the calendar cannot follow (a date then becomes no number or a
// year of billions) is refused where it is typed, with the values taken,
// and asked again; nothing that is no number reaches DELTAT.COF.
TEST(DeltaTDialog, ValuesBeyondTheDatesAreAskedAgain) {
  const char* refused[] = {"1e999", "-1e999", "1e308", "1e20", "nan", "abc", "1000001"};
  for (const char* v : refused) {
    DeltaT d;
    d.be->Type(std::string("F") + v + "\r-250000\r");
    d.Run();
    EXPECT_EQ(d.run.DeltaTCoefA, -250000) << v;
    EXPECT_EQ(d.be->Beeps(), 1) << v;
  }
  // The custom law: each coefficient within its own values.
  DeltaT d;
  d.dir.Write("DELTAT.COF", "64.5\n.3125\n-.0000125\n");
  d.be->Type("C1e999\r-1e999\r70\r1001\rnan\r2\r100.5\r1e4000\r-0.5\r");
  d.Run();
  EXPECT_EQ(d.run.DeltaTCoefA, 70);
  EXPECT_EQ(d.run.DeltaTCoefB, 2);
  EXPECT_EQ(d.run.DeltaTCoefC, -0.5);
  EXPECT_EQ(d.be->Beeps(), 6);
  EXPECT_EQ(d.dir.Read("DELTAT.COF"), " 70\n 2\n-.5\n");
}

// A DELTAT.COF line that cannot be read (no number, beyond the values
// taken, empty or missing) is named; its coefficient keeps the value it
// had, the others are read from their own lines.
TEST(DeltaTDialog, ALineOfTheFileThatCannotBeReadIsNamed) {
  const struct {
    const char* text;
    double a, b, c;
    const char* said;
  } cases[] = {{"64.5\n.3125\n-.0000125\n", 64.5, .3125, -.0000125, ""},
               {"1e4000\n1e4000\n1e4000\n", 1, 2, 3, "line 1: the coefficient A"},
               {"64.5\nInf\n3\n", 64.5, 2, 3, "line 2: the coefficient B"},
               {"64.5\n.5\n-1e999\n", 64.5, .5, 3, "line 3: the coefficient C"},
               {"2e6\n.5\n.25\n", 1, .5, .25, "line 1: the coefficient A"},
               {"64.5\n", 64.5, 2, 3, "line 2: the coefficient B is missing"},
               {"64.5\n.5\n", 64.5, .5, 3, "line 3: the coefficient C is missing"},
               {"64.5\n\n-.25\n", 64.5, 2, -.25, "line 2: the coefficient B is missing"},
               {"", 1, 2, 3, "line 1: the coefficient A is missing"},
               {"64.5 s\r\n.5\r\n-.25\r\n", 64.5, .5, -.25, ""}};
  for (const auto& k : cases) {
    double a = 1, b = 2, c = 3;
    const std::string said = ReadDeltaTCoefficients(k.text, a, b, c);
    EXPECT_EQ(a, k.a) << k.text;
    EXPECT_EQ(b, k.b) << k.text;
    EXPECT_EQ(c, k.c) << k.text;
    if (*k.said == '\0')
      EXPECT_EQ(said, "") << k.text;
    else
      EXPECT_NE(said.find(std::string("DELTAT.COF, ") + k.said), std::string::npos) << said;
  }
  // The dialog tells it in a message box and goes on with what it kept.
  DeltaT d;
  std::string told;
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string&) {
    told = text;
    return 0;
  });
  d.run.DeltaTCoefA = 69;
  d.dir.Write("DELTAT.COF", "1e4000\n0\n0\n");
  d.be->Type("C\r\r\r");
  d.Run();
  SetMessageBoxPresenter(nullptr);
  EXPECT_NE(told.find("line 1: the coefficient A cannot be read"), std::string::npos) << told;
  EXPECT_EQ(d.run.DeltaTCoefA, 69);
  EXPECT_EQ(d.dir.Read("DELTAT.COF"), " 69\n 0\n 0\n");

  // A file far beyond a settings file (sparse: no disk taken) is not read.
  d.dir.Write("DELTAT.COF", "1\n2\n3\n");
  std::filesystem::resize_file(d.dir / "DELTAT.COF", uint64_t{1} << 30);
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string&) {
    told = text;
    return 0;
  });
  d.be->Type("C\r\r\r");
  d.Run();
  SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(told, "DELTAT.COF is 1.0 GB, more than a settings file holds (at most 1 MB): it is "
                  "not read; the coefficients stay as they were.");
  EXPECT_EQ(d.run.DeltaTCoefA, 69);
}

// Keys G and D of the option menu open the dialogs.
TEST(SiteMenuKeys, OpenTheDialogs) {
  TempFolder dir;
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 108, 36);
  auto m = std::make_unique<MainProgram>(*c);
  SetConstantTables(m->Constants);
  m->Values.TextWidth = 108;
  m->Values.TextRows = 36;
  m->Bodies.Resize(20);
  m->Bodies.ArrayBoundCopy = 20;
  m->Bodies.LastMajorBody = 10;
  m->LastBody = 10;
  m->Run.TabStep = 1;
  m->Run.DeltaTMode = 0;
  m->Folders.CfgFolder = dir.Path() + "/";
  m->Folders.HlpFolder = std::string(SUITE_HOME) + "/HLP/";
  OptionMenuDialogs dialogs;
  AddSiteDialogs(*m, dialogs);
  be->Type("GNM1\r2\r3\r");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Site.SiteName, "Custom Site");
  EXPECT_EQ(dir.Read("GEOLOC.CRD"), "  1.000000   2.000000      3.0\nCustom Site\n");
  be->Type("DF40\r");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Run.DeltaTMode, 2);
  EXPECT_EQ(m->Run.DeltaTCoefA, 40);
}

// The site library is read once, at start-up: a run finds its sites even
// when the file changed afterwards, and no run reads it again.
TEST(ObserverSiteDialog, TheSiteLibraryIsReadOnceAtStartUp) {
  ProgramOnPrivateHome p;
  p.home.Write("CFG/GEOSITES.DAT", "");
  p.StartModel3("2000.0101");
  OptionMenuDialogs dialogs;
  AddSiteDialogs(*p.m, dialogs);
  p.be->Type("GNLrome\r");
  while (p.be->Pending() > 0) TextToggles(*p.m, dialogs);
  EXPECT_EQ(p.m->Site.SiteName, "Loc: Rome              ");
}

}  // namespace
