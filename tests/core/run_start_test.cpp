// The start of a run from the start menu, as a user types it: the body set
// and the planetary model's own bodies in the tables, the settings a run
// starts with, and the dates and steps it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/model_constants.h"
#include "core/output_frame.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "engine/time_scales.h"
#include "tests/core/private_home.h"

namespace {

// A state set of `count` minor bodies on circular orbits near 2.5 AU.
std::string MinorStateSet(int count) {
  std::string s = "2451545.5\n";
  for (int k = 1; k <= count; ++k)
    s += " 0  .0001  12  0  Rock" + std::to_string(k) + "\n 374  " + std::to_string(k) +
         "  0\n 0  18.8  0\n 0  0  0  0\n";
  return s;
}

// Model 1 brings 32 asteroids after its 13 major bodies: with a capacity of
// 60 a set of 17 bodies would reach the last two slots of the tables, which
// the run keeps for itself. The set is refused with a message that names the
// file; a set that fits is taken.
TEST(RunStart, ABodySetTooLargeForTheTablesIsRefusedNamingTheFile) {
  ProgramOnPrivateHome p("60");
  p.be->Type("12000.0101\r1\r");
  ASSERT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kRun);
  ASSERT_EQ(p.m->PlanetaryModel, 1);
  p.work.Write("BIG.QVX", MinorStateSet(17));
  p.be->Type("MBIG.QVX\r ");
  EXPECT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kBackToMenu);
  const std::string screen = p.c->ScreenText();
  EXPECT_NE(screen.find("BIG.QVX"), std::string::npos) << screen;
  EXPECT_NE(screen.find("more bodies than the body tables hold"), std::string::npos) << screen;

  p.work.Write("FITS.QVX", MinorStateSet(15));
  p.be->Type("MFITS.QVX\r1\r");
  ASSERT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kRun);
  RunSetup(*p.m);
  EXPECT_EQ(p.m->LastBody, 45 + 15);
  PrepareOutputFrame(*p.m);
  EXPECT_EQ(p.m->Bodies.BodyName[60].substr(0, 6), "Rock15");
}

// A Moon tidal value typed in the start menu's extra options (X, A) counts
// relative to the model's nominal value: the nominal 25.82 of model 3 is the
// same run as none typed (the lunar tidal term and a "/L" start on its
// record), 26.82 makes the term larger by 1/25.82.
TEST(RunStart, TheMoonTidalValueCountsRelativeToTheModelsNominal) {
  struct Run {
    double slot4, start;
  };
  auto run = [](const std::string& typed) {
    ProgramOnPrivateHome p;
    if (!typed.empty()) p.be->Type("XA" + typed + "\r\x1B");
    p.be->Type("32030.0101/L\r1\r");
    EXPECT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kRun);
    RunSetup(*p.m);
    return Run{static_cast<double>(p.m->Model.MoonTidalTerm), p.m->StartEpoch};
  };
  const Run none = run(""), nominal = run("25.82"), larger = run("26.82");
  EXPECT_EQ(nominal.slot4, none.slot4);
  EXPECT_EQ(nominal.start, none.start);
  EXPECT_GT(none.start, 10000);  // the record of 2030, not the one nearest J2000
  ModelTables model;
  OptionFlags options;
  SelectModelConstants(model, options, 3, 0, "/nonexistent/");
  EXPECT_NEAR(larger.slot4 / static_cast<double>(model.ModelConstants[4]), 26.82 / 25.82, 1e-12);
}

// A run starts on its own settings: what the run before left (the elements
// screen on, its third column set and the equinox of date, bodies hidden
// from the table) is not carried over, and an ecliptic output set in
// "ARVEN.CFG" shows as the ecliptic reference plane, whose next E is the
// mean plane.
TEST(RunStart, EachRunStartsOnTheTableWithItsOwnSettings) {
  ProgramOnPrivateHome p;
  std::string config = p.home.Read("CFG/ARVEN.CFG");
  config.replace(config.find(" 0            Ecliptic"), 2, "-1");
  p.home.Write("CFG/ARVEN.CFG", config);
  ReadConfig(p.m->Options, p.m->Folders.CfgFolder);
  ASSERT_EQ(p.m->Options.Ecliptic, -1);
  // What a run before this one left.
  p.m->Options.OscElements = -1;
  p.m->Options.HidePlanets = -1;
  p.m->ElementScreen.Switches.ElementPairs = 2;
  p.m->ElementScreen.Switches.EquinoxOfDate = -1;

  p.StartModel3("2000.0101");
  // The first table, the elements screen that X opens, the option column
  // after E; then Esc ends the run.
  p.WatchScreens();
  const std::vector<std::string>& screens = p.screens;
  p.be->Type("X");
  p.be->Type("Z");
  p.be->Type("E");
  p.be->Type("\x1B");
  RunLoop(*p.m);
  ASSERT_GE(screens.size(), 3u);
  const std::string& first = screens.front();
  EXPECT_NE(first.find("Body       long"), std::string::npos) << first;
  EXPECT_NE(first.find(" E   Refer. Plane   Ecl"), std::string::npos) << first;
  EXPECT_NE(first.find(" /   Hide Planets   Off"), std::string::npos) << first;
  bool elements = false, mean = false;
  for (const std::string& s : screens) {
    if (s.find(" Elements ") != std::string::npos) {
      elements = true;
      EXPECT_NE(s.find("(J2000.0)"), std::string::npos) << s;
      EXPECT_NE(s.find("M0"), std::string::npos) << s;  // the first column set
    }
    if (s.find(" E   Refer. Plane   Mean") != std::string::npos) mean = true;
  }
  EXPECT_TRUE(elements);
  EXPECT_TRUE(mean);
}

// A tabulation step longer than one advance of the run can count is
// refused at the prompt (here 99999999999 and 1e308 days: 3-day steps count
// at most 6442450940 days). One that grows too long with the step scaling
// (a million days times 9999) is refused with a message when the run
// advances: the run stays at its epoch and the end-of-run files hold that
// epoch's states, not the garbage of a step count cast out of range.
TEST(RunStart, ATabulationStepTooLongForOneAdvanceIsRefused) {
  ProgramOnPrivateHome p;
  p.StartModel3("2000.0101", "99999999999\r-1e308\r1000000");
  EXPECT_EQ(p.m->Run.TabStep, 1000000);
  EXPECT_EQ(p.be->Beeps(), 1);  // once, at the first refusal
  const Ext start = p.m->T;
  const std::string before = p.work.Read("FINAL.QVF");
  p.be->Type("S9999\r");  // the step scaling
  p.be->Type(" ");     // advance: refused
  p.be->Type("\x1B");  // back to the start menu
  RunLoop(*p.m);
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_EQ(p.told[0].title, "Tabulation step");
  EXPECT_NE(p.told[0].text.find("The run stays at this epoch"), std::string::npos);
  EXPECT_EQ(p.m->T, start);
  EXPECT_EQ(p.work.Read("FINAL.QVF"), before);
}

// A run from a full N-body file 9.5 days before the last Julian Date the
// suite shows (1e8), in steps of 5 days: the second advance would step past
// it and is refused in words, so the end-of-run files hold a date that F
// reads back; J refuses a date past the edge and takes one before it.
TEST(RunStart, ARunStopsAtTheEdgeOfTheDatesTheSuiteShows) {
  ProgramOnPrivateHome p;
  p.work.Write("EDGE.QVF", "99999990.5\n1\n"
                           " 1989100 696000 0 0 SUN\n 0 0 0\n 0 0 0\n"
                           " 5.97 6378 0 0 EARTH\n 149.6 0 0\n 0 29.78 0\n");
  p.be->Type("FEDGE.QVF\r5\r");
  ASSERT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kRun);
  RunSetup(*p.m);
  const Ext start = p.m->T;
  p.be->Type("  ");  // two advances: the second refused
  p.be->Type("JJ100000005\r ");  // a key after the message
  p.WatchScreens();
  EXPECT_THROW(RunLoop(*p.m), platform::InputScriptExhausted);  // asks again
  EXPECT_EQ(p.m->T, start + 5);
  bool told = false;
  for (const std::string& screen : p.screens)
    told = told || screen.find("The date lies beyond the dates the suite can show") != std::string::npos;
  EXPECT_TRUE(told);
  p.be->Type("JJ99999997.5\r");  // 2 days on, short of the edge; the next table waits
  EXPECT_THROW(RunLoop(*p.m), platform::InputScriptExhausted);
  EXPECT_NEAR(static_cast<double>(TdbToTt(p.m->T)), 99999997.5 - 2451545, 1e-7);
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_EQ(p.told[0].title, "End of the dates");
  EXPECT_NE(p.told[0].text.find("The next epoch lies beyond the dates the suite can show (Julian "
                                "Dates from -100000000 to 100000000). The run stays at this epoch."),
            std::string::npos)
      << p.told[0].text;
  EXPECT_EQ(p.be->Beeps(), 1);
  // The end-of-run files of the epoch reached are read back by F.
  const Ext reached = p.m->T;
  std::string message;
  ASSERT_TRUE(WriteEndOfRunFiles(*p.m, message)) << message;
  p.be->Type("FFINAL.QVF\r5\r");
  ASSERT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kRun) << p.c->ScreenText();
  RunSetup(*p.m);
  EXPECT_NEAR(static_cast<double>(p.m->T - reached), 0, 1e-6);  // the file's 15 digits
}

// A date that does not exist is asked again with a message; a Julian Day
// millions of years from every record of the planetary files says that the
// date lies outside their range.
TEST(RunStart, DatesThatDoNotExistOrLieBeyondTheFilesAreRefused) {
  ProgramOnPrivateHome p;
  p.be->Type("32024.1340\r ");  // month 13: the message, a key
  p.be->Type("2024.0215\r1\r");
  ASSERT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kRun);
  EXPECT_EQ(p.be->Beeps(), 1);
  // 2024 February 15, 0h TT: Julian Date 2460355.5, from its planetary
  // record (the run's time is TDB).
  EXPECT_NEAR(static_cast<double>(TdbToTt(p.m->StartEpoch + p.m->JumpSpan + 0.5L)),
              2460355.5 - 2451545, 1e-9);

  p.be->Type("3J1e12\r1\r ");
  EXPECT_EQ(StartMenuPass(*p.m), StartMenuOutcome::kBackToMenu);
  EXPECT_NE(p.c->ScreenText().find("The date lies outside the range of planetary file"),
            std::string::npos)
      << p.c->ScreenText();
}

// With decimal units a click on the distance column's title of the sky
// listing shows every distance in Gm; a second click goes back to AU.
TEST(RunStart, TheDistanceTitleSwitchesTheSkyListingToGm) {
  ProgramOnPrivateHome p;
  p.StartModel3("2000.0101");
  p.WatchScreens();
  p.be->Type("M");
  p.be->Click(45, 5);
  p.be->Type(" ");
  p.be->Click(45, 5);
  p.be->Type(" ");
  p.be->Type("\x1B");
  RunLoop(*p.m);
  std::vector<std::string> units;
  for (const std::string& s : p.screens) {
    const size_t title = s.find("True D (");
    if (title == std::string::npos) continue;
    const std::string unit = s.substr(title + 8, 2);
    if (units.empty() || units.back() != unit) units.push_back(unit);
  }
  EXPECT_EQ(units, (std::vector<std::string>{"AU", "Gm", "AU"}));
}

}  // namespace
