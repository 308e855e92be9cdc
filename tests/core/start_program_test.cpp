// The start-up the program runs (StartProgram): the command line, the home
// folder's configuration and shipped tables, the tables sized for the body
// capacity, in a working folder of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/config_file.h"
#include "core/shipped_tables.h"
#include "core/start_menu_loop.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "tests/core/private_home.h"
#include "tests/support/temp_folder.h"

namespace {

// A program object on a headless console whose home folder is `home`.
struct Started {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
  std::string message;
  bool ok = false;
  Started(const std::string& home, const std::string& commandLine) {
    setenv("ARVEN12DIR", home.c_str(), 1);
    ok = StartProgram(*m, commandLine, message);
  }
};

TEST(StartProgram, TheShippedHomeFolderGivesEveryTable) {
  TempFolder work;
  std::filesystem::current_path(work.Path());
  Started s(SUITE_HOME, "100");
  ASSERT_TRUE(s.ok) << s.message;
  const MainProgram& m = *s.m;
  EXPECT_FALSE(m.Constants.TitleLines[1].empty());
  EXPECT_EQ(m.Options.Geocentric, -1);  // "ARVEN.CFG" as shipped
  EXPECT_EQ(m.Options.Relativity, -1);
  EXPECT_EQ(m.Model.PrecessionTable.size(), 20011u);
  EXPECT_NE(PrecessionRow(m.Model, 500)[2], 0);
  EXPECT_EQ(m.Bodies.BodyColor[0], 255 + 256 * 255);  // the Sun in yellow
  EXPECT_EQ(m.Values.GfxRows, 26);
  EXPECT_DOUBLE_EQ(m.Constants.FieldSpan, M_PI / 2);
  EXPECT_EQ(m.Weights.SubstepSequence[8], 12);
  // Tables for bodies 0 to capacity + 2.
  EXPECT_EQ(m.Bodies.Capacity, 100);
  EXPECT_EQ(m.Bodies.PosX.size(), 103u);
  EXPECT_EQ(m.ObserverDist.size(), 103u);
}

// A home folder holding only its own "ARVEN.CFG": the options come from it,
// every missing table keeps its defaults and the start-up still succeeds.
TEST(StartProgram, AHomeWithOnlyAConfigurationStartsOnDefaults) {
  TempFolder home, work;
  home.Write("CFG/ARVEN.CFG",
             "Value     Toggle\n 0 Geocentric\n-1 Precession\n-1 Ecliptic\n-1 Light-Time\n"
             "-1 Aberration\n 0 Orthogonal\n 0 Decimal_Units\n-1 Refract_RiseSet\n"
             "-1 Limb_RiseSet\n 0 Nutation\n 0 Horizon\n 0 Polar_View\n 0 Help_Language\n"
             " 0 Adapt.Stepsize\n 0 Date in Images\n 0 Yarkovsky n.G.\n 0 Windows 10\n"
             " 0 Topocentric\n 2.5 Graphic radius factor\n");
  // What a program stopped while it replaced files left: dropped; a file of
  // the user's own is kept.
  home.Write("CFG/ARVEN.CFG.tmp", "half a configuration");
  work.Write("FINSTAT.QVF.tmp", "half a checkpoint");
  work.Write("notes.tmp", "the user's");
  std::filesystem::current_path(work.Path());
  Started s(home.Path(), "20");
  EXPECT_FALSE(std::filesystem::exists(home / "CFG/ARVEN.CFG.tmp"));
  EXPECT_FALSE(std::filesystem::exists(work / "FINSTAT.QVF.tmp"));
  EXPECT_TRUE(std::filesystem::exists(work / "notes.tmp"));
  ASSERT_TRUE(s.ok) << s.message;
  const MainProgram& m = *s.m;
  EXPECT_EQ(m.Options.Geocentric, 0);
  EXPECT_EQ(m.Options.Ecliptic, -1);
  EXPECT_EQ(m.Options.Nutation, 0);
  EXPECT_EQ(m.Options.GraphicRadiusFactor, 2.5);
  EXPECT_TRUE(m.Constants.TitleLines[1].empty());
  EXPECT_EQ(PrecessionRow(m.Model, 500)[2], 0);
  EXPECT_EQ(m.Bodies.BodyColor[0], 0);
  EXPECT_EQ(m.Bodies.PosX.size(), 23u);
}

// The settings files as the program meets them: ARVEN.CFG with two lines
// run together is told at start-up, each other option is read from its own
// line and "#" writes the options back as they are (nothing shifted is
// saved); a GEOLOC.CRD far beyond a settings file is told at the start menu
// and the site stays as it was.
TEST(StartProgram, SettingsFilesThatCannotBeReadAreTold) {
  ProgramOnPrivateHome p;
  ASSERT_TRUE(p.told.empty());
  std::string cfg = p.home.Read("CFG/ARVEN.CFG");
  cfg.replace(cfg.find(" 0            Decimal_Units"), 2, "-1");
  cfg.replace(cfg.find(" 0            Topocentric"), 2, "-1");
  cfg.erase(cfg.find("Light-Time") + 10, 1);  // lines 5 and 6 run together
  p.home.Write("CFG/ARVEN.CFG", cfg);
  p.m = std::make_unique<MainProgram>(*p.c);
  std::string message;
  ASSERT_TRUE(StartProgram(*p.m, "100", message)) << message;
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_EQ(p.told[0].title, "ARVEN.CFG");
  EXPECT_EQ(p.told[0].text.rfind("ARVEN.CFG: line 5 holds settings run together (Light-Time, "
                                 "Aberration). Those options keep their defaults",
                                 0),
            0u)
      << p.told[0].text;
  const OptionFlags& o = p.m->Options;
  EXPECT_EQ(o.LightTime, -1);
  EXPECT_EQ(o.Aberration, -1);
  EXPECT_EQ(o.Nutation, -1);
  EXPECT_EQ(o.DecimalUnits, -1);
  EXPECT_EQ(o.Topocentric, -1);
  p.StartModel3("2020.0101");
  p.be->Type("#");  // saved, then "Press a key" waits
  EXPECT_THROW(TextToggles(*p.m), platform::InputScriptExhausted);
  OptionFlags back;
  SetOptionDefaults(back);
  EXPECT_EQ(ReadConfig(back, p.home / "CFG/"), "");
  EXPECT_EQ(back.Aberration, -1);
  EXPECT_EQ(back.Nutation, -1);
  EXPECT_EQ(back.Topocentric, -1);

  p.told.clear();
  p.m->Site.SiteName = "Turin";
  p.home.Write("CFG/GEOLOC.CRD", " 40.5 -3.7 650\nMadrid\n");
  std::filesystem::resize_file(p.home / "CFG/GEOLOC.CRD", uint64_t{2} << 30);
  p.be->Type("\x1B");
  EXPECT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kQuit);
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_EQ(p.told[0].text, "GEOLOC.CRD is 2.0 GB, more than a settings file holds (at most 1 MB): "
                            "it is not read; the observer site stays as it was.");
  EXPECT_EQ(p.m->Site.SiteName, "Turin");
}

}  // namespace
