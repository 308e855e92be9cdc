// Runs started from the libraries on a headless console, on the built home
// folder: the start menu's "*" and "@", and the run's keys "*" and "@" that
// write the bodies to be added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/library_choices.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "core/text_toggles.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/temp_folder.h"

namespace {

class LibraryRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(SUITE_HOME) + "/BIN/ASTEREL2.BIN") ||
        !std::filesystem::exists(std::string(SUITE_HOME) + "/BIN/PL431SN.BIN"))
      GTEST_SKIP() << "the libraries or the planetary sets are not built in " << SUITE_HOME;
    setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
    std::filesystem::current_path(folder.Path());
    std::string message;
    ASSERT_TRUE(StartProgram(*m, "100", message)) << message;
    platform::SetCurrentConsole(c.get());
  }
  void TearDown() override { platform::SetCurrentConsole(nullptr); }

  TempFolder folder;
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
};

TEST_F(LibraryRoad, AsteroidsStartARunAtTheLibraryEpoch) {
  be->Type("*1\rEros\r0\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  EXPECT_EQ(m->PlanetaryModel, 3);  // the first library run loads model 3
  ASSERT_EQ(m->AddedCount, 2);  // placed after the planets, added by the set-up
  EXPECT_EQ(m->Bodies.BodyName[11], "Ceres");
  EXPECT_EQ(m->Bodies.BodyName[12], "Eros");
  EXPECT_EQ(m->Bodies.BodyNumber[12], 433);
  EXPECT_EQ(m->StartEpoch + m->JumpSpan, 2459800.5 - 2451545.5);
  EXPECT_EQ(m->Run.LibraryEpoch, 8255.5);
  EXPECT_EQ(m->Options.KeepAsteroidList, -1);
  RunSetup(*m);
  EXPECT_EQ(m->LastBody, 12);
  EXPECT_EQ(static_cast<double>(m->T), 8255.5);
  // Nothing found goes back to the menu.
  be->Type("*Nowhere\r0\r");
  EXPECT_EQ(StartMenuPass(*m), StartMenuOutcome::kBackToMenu);
}

TEST_F(LibraryRoad, ACometStartsARunAtItsOwnEpoch) {
  be->Type("@1P\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  ASSERT_EQ(m->AddedCount, 1);
  EXPECT_EQ(m->Bodies.BodyName[11], "1P");
  EXPECT_EQ(m->Bodies.RadiusFlag[11], -1);
  EXPECT_EQ(m->CometLabel, "Halley");
  EXPECT_EQ(m->CometLabelBody, m->Bodies.BodyName[11]);  // the body the label names
  EXPECT_EQ(m->Options.NonGravModel, -1);
  EXPECT_EQ(m->StartEpoch + m->JumpSpan, 49400 + 2400000.5 - 2451545.5);
  // Esc in the chooser goes back to the menu.
  be->Type("@\x1B");
  EXPECT_EQ(StartMenuPass(*m), StartMenuOutcome::kBackToMenu);
}

TEST_F(LibraryRoad, RunKeysWriteTheBodiesToAdd) {
  be->Type("3");
  be->Type("2023.0809\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  RunSetup(*m);
  OptionMenuDialogs dialogs;
  AddLibraryDialogs(*m, dialogs);
  be->Type("*4\r0\r");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->RunRestart, -1);
  EXPECT_EQ(m->Bodies.BodiesAdded, -1);
  EXPECT_EQ(m->Options.KeepAsteroidList, -1);
  EXPECT_NE(folder.Read("DAT.TMP").find("Vesta"), std::string::npos);
  // Vesta is now refused; a second call takes nothing.
  be->Type("*4\r0\r");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Bodies.BodiesAdded, 0);
  be->Type("@C/1995 O1\r");
  TextToggles(*m, dialogs);
  EXPECT_EQ(m->Options.CometAdded, -1);
  EXPECT_EQ(m->RunRestart, -1);
  EXPECT_NE(folder.Read("COMET.TMP").find("Hale-Bopp"), std::string::npos);
}

// A body the planetary model carries is never read a second time as a minor
// body: its first copy would pull it from a few kilometres (or from the same
// place) and fling it away. The end-of-run set of a run of model 1 holds the
// model's 32 asteroids after its major bodies (JUNO to BERTHA); read back
// with model 1 they are left out and the user is told, and the run carries
// each body once. A body added during the run that the model carries is
// left out the same way.
TEST_F(LibraryRoad, BodiesOfThePlanetaryModelAreNotReadAgain) {
  be->Type("1");
  be->Type("2022.0809\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  RunSetup(*m);
  ASSERT_EQ(m->LastBody, 45);
  const std::string bodies = folder.Read("FINAL.QVX");
  ASSERT_NE(bodies.find("SYLVIA"), std::string::npos);
  folder.Write("MINE.QVX", bodies + "0 .001 10 0 TESTROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n");
  // What the screens that wait for a key tell, their rows joined.
  std::vector<std::string> told;
  c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
    std::string screen = c->ScreenText();
    if (screen.find("not read again") == std::string::npos) return;
    std::string joined;
    for (const char ch : screen)
      if (ch != '\n' && (ch != ' ' || (!joined.empty() && joined.back() != ' '))) joined += ch;
    // Answered once, while it waits for its key.
    const size_t key = joined.rfind("Press a key to continue");
    if (key != std::string::npos && joined.find_first_not_of(' ', key + 23) == std::string::npos &&
        (told.empty() || told.back() != joined)) {
      told.push_back(joined);
      out.push_back(platform::InputEvent::Key(" "));
    }
  });
  be->Type("MMINE.QVX\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("JUNO, HYGIEA, INTERAMNI, EUROPA, DAVIDA and 27 more of MINE.QVX are bodies of "
                         "the planetary model: not read again"),
            std::string::npos)
      << told[0];
  ASSERT_EQ(m->AddedCount, 1);
  RunSetup(*m);
  ASSERT_EQ(m->LastBody, 46);
  EXPECT_EQ(m->Bodies.BodyName[46], "TESTROCK");
  auto eachOnce = [&] {
    for (int32_t i = 0; i <= m->LastBody; ++i)
      for (int32_t j = 0; j < i; ++j)
        if (m->Bodies.BodyName[i] == m->Bodies.BodyName[j] && m->Bodies.BodyName[i] != "TESTROCK")
          ADD_FAILURE() << m->Bodies.BodyName[i] << " twice: bodies " << j << " and " << i;
  };
  eachOnce();

  // Added during the run (DAT.TMP at the run's date), left out the same way.
  folder.Write("DAT.TMP", "2459800.5\n" + bodies.substr(bodies.find('\n') + 1));
  m->Bodies.BodiesAdded = -1;
  m->ReturnEpoch = static_cast<double>(m->T);
  JumpToDate(*m);
  be->Type("J2022.0810\r");
  EXPECT_THROW(RunLoop(*m), platform::InputScriptExhausted);
  c->SetInputPump({});
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[1].find("and 27 more of DAT.TMP are bodies of the planetary model"), std::string::npos)
      << told[1];
  EXPECT_EQ(m->LastBody, 46);
  eachOnce();
}

// Bodies added during a run: the running bodies go on exactly as in the
// same run without them (a massless body pulls nobody), bit for bit, both
// for an asteroid of the library at the run's date (converted from its
// elements on the way) and for a body whose file lies weeks before it (the
// run goes there and comes back), in a model run and in a run from a full
// N-body file (which stays one: its steps keep their extrapolation level).
TEST_F(LibraryRoad, AddedMasslessBodiesLeaveTheRunningOnesAsTheyWere) {
  struct Program {
    platform::HeadlessBackend* be = nullptr;
    std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
    std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
  };
  const std::string earlier =
      "2459760.5\n0 0.001 10 0 TESTROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n";
  for (const bool fullSet : {false, true})
  for (const bool library : {true, false}) {
    SCOPED_TRACE(fullSet ? "full N-body file" : "model 3");
    Program with, without;
    for (Program* p : {&with, &without}) {
      std::string message;
      ASSERT_TRUE(StartProgram(*p->m, "100", message)) << message;
      platform::SetCurrentConsole(p->c.get());
      p->be->Type("3");
      p->be->Type("2022.0809\r1\r");
      ASSERT_EQ(StartMenuPass(*p->m), StartMenuOutcome::kRun);
      RunSetup(*p->m);
      if (fullSet) {
        // The same state, as the full N-body file of that date.
        if (p == &with) folder.Write("FULL.QVF", folder.Read("FINAL.QVF"));
        p->be->Type("FFULL.QVF\r1\r");
        ASSERT_EQ(StartMenuPass(*p->m), StartMenuOutcome::kRun);
        RunSetup(*p->m);
      }
      p->m->Integration.Console = nullptr;
    }
    const int32_t n = without.m->LastBody;
    platform::SetCurrentConsole(with.c.get());
    if (library) {
      with.be->Type("*99942\r0\r");
    } else {
      folder.Write("DAT.TMP", earlier);
      with.m->Bodies.BodiesAdded = -1;
      with.m->ReturnEpoch = static_cast<double>(with.m->T);
      JumpToDate(*with.m);  // as the run loop does after the menu
    }
    // The add (a jump to the body's epoch and one back), then a year on.
    with.be->Type("J2023.0809\r");
    without.be->Type("J2023.0809\r");
    EXPECT_THROW(RunLoop(*with.m), platform::InputScriptExhausted);
    platform::SetCurrentConsole(without.c.get());
    EXPECT_THROW(RunLoop(*without.m), platform::InputScriptExhausted);
    ASSERT_EQ(with.m->LastBody, n + 1) << library;
    EXPECT_EQ(with.m->Bodies.BodyName[n + 1], library ? "Apophis" : "TESTROCK");
    EXPECT_EQ(with.m->T, without.m->T);
    EXPECT_NEAR(static_cast<double>(TdbToTt(with.m->T)), 8255.5 + 365, 1e-9);  // typed in TT
    EXPECT_EQ(with.m->Bodies.FullNBody, fullSet ? -1 : 0);
    const BodyTable& a = with.m->Bodies;
    const BodyTable& b = without.m->Bodies;
    for (int32_t i = 0; i <= n; ++i) {
      EXPECT_EQ(a.BodyMass[i], b.BodyMass[i]) << i << " " << library;
      EXPECT_TRUE(a.PosX[i] == b.PosX[i] && a.PosY[i] == b.PosY[i] && a.PosZ[i] == b.PosZ[i] &&
                  a.VelX[i] == b.VelX[i] && a.VelY[i] == b.VelY[i] && a.VelZ[i] == b.VelZ[i])
          << "body " << i << (library ? " (library)" : " (earlier file)") << ": "
          << static_cast<double>(a.PosX[i] - b.PosX[i]) << " Gm in x";
    }
  }
}

// A close approach closer than its step can resolve (Apophis and the Earth
// on 2029 April 13 in steps of 3 days) is told in words when the search's
// integration passes it, on the results page and in the files, with what
// resolves it; with the adaptive step on, the same search finds the
// approach of the published predictions (21:46 TT, 38,000 km: 38,550 from
// the library's orbit carried without its thermal drift), and nothing is
// told.
TEST_F(LibraryRoad, AnApproachTheStepCannotResolveIsToldAndTheAdaptiveStepResolvesIt) {
  for (const bool adaptive : {false, true}) {
    ShownBoxes boxes;
    TempFolder run;
    std::filesystem::current_path(run.Path());
    auto program = std::make_unique<MainProgram>(*c);
    MainProgram& p = *program;
    std::string message;
    ASSERT_TRUE(StartProgram(p, "100", message)) << message;
    be->Type("*99942\r0\r1\r");
    ASSERT_EQ(StartMenuPass(p), StartMenuOutcome::kRun);
    RunSetup(p);
    ASSERT_EQ(p.Bodies.BodyName[11], "Apophis");
    std::string page;  // the results page, when it waits for its key
    c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
      if (page.empty() && c->ScreenText().find("Press a key to continue, Esc") != std::string::npos) {
        page = c->ScreenText();
        out.push_back(platform::InputEvent::Key(" "));
      }
    });
    if (adaptive) be->Type("V");
    be->Type("YS11/3\r50000\r2029.0501\r");
    EXPECT_THROW(RunLoop(p), platform::InputScriptExhausted);
    c->SetInputPump({});
    const std::string mindist = run.Read("MINDIST.DAT"), warning = run.Read("WARNING.DAT");
    const size_t at = mindist.find("2029/04/13");
    ASSERT_NE(at, std::string::npos) << mindist;
    const std::string record = mindist.substr(mindist.rfind('\n', at) + 1, 200);
    if (!adaptive) {
      EXPECT_EQ(record[5], '*') << record;
      EXPECT_NE(warning.find(record.substr(0, 60)), std::string::npos) << warning;
      // The passage told when the integration passed it, as the state
      // before it shows it.
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].first, "Close encounter not resolved");
      for (const std::string& text : {boxes.boxes[0].second, warning})
        EXPECT_NE(text.find("(99942) Apophis passed EARTH on 2029/04/13 near 21:4"), std::string::npos)
            << text;
      EXPECT_NE(boxes.boxes[0].second.find("at about 38,5"), std::string::npos) << boxes.boxes[0].second;
      for (const std::string& text : {mindist, warning, page}) {
        EXPECT_NE(text.find("Not resolved: 1 minimum marked *"), std::string::npos) << text;
        EXPECT_NE(text.find("adaptive step (key V"), std::string::npos) << text;
      }
    } else {
      EXPECT_EQ(record[5], '2') << record;
      EXPECT_EQ(mindist.find("Not resolved"), std::string::npos) << mindist;
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_EQ(warning.find("Close encounter"), std::string::npos) << warning;
      // Time (TT) and distance (Gm) of the record.
      int hh = 0, mm = 0, ss = 0;
      double jd2000 = 0, d = 0;
      ASSERT_EQ(std::sscanf(record.c_str() + record.find("2029/04/13") + 11, "%d:%d:%d %lf %lf",
                            &hh, &mm, &ss, &jd2000, &d),
                5)
          << record;
      EXPECT_NEAR(hh * 60 + mm + ss / 60.0, 21 * 60 + 46, 1) << record;
      EXPECT_NEAR(d, 0.038550, 0.001) << record;
    }
  }
}

// Apophis from the start menu's library, then J to 2036 at the default
// step: the jump passes the Earth in 2029 in steps of 3 days, and says so
// while it runs (the message comes before it has reached 2036), in words
// and in WARNING.DAT; a later search (back to 2022) marks its records of
// the body with "!" (the 2033 approach to the Earth among them) and says
// after which encounter, while the 2029 minima it passes itself are "*".
TEST_F(LibraryRoad, AJumpTellsAnEncounterItCannotResolveAndLaterSearchesMarkTheBody) {
  std::vector<std::pair<std::string, double>> told;  // text, T when shown
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string& title) {
    if (title == "Close encounter not resolved") told.emplace_back(text, static_cast<double>(m->T));
    return 1;
  });
  be->Type("*99942\r0\r1\r");
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  RunSetup(*m);
  ASSERT_EQ(m->Bodies.BodyName[11], "Apophis");
  // The search is typed once the jump has shown 2036 (the message takes
  // the keys typed ahead of it).
  std::string page;
  bool searched = false;
  c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
    const std::string screen = c->ScreenText();
    if (!searched && screen.find("TT:   2036/01/01") != std::string::npos) {
      searched = true;
      for (const char k : std::string("YS11\r30000\r2022.0809\r"))
        out.push_back(platform::InputEvent::Key(std::string(1, k)));
    }
    if (page.empty() && screen.find("Press a key to continue, Esc") != std::string::npos) {
      page = screen;
      out.push_back(platform::InputEvent::Key(" "));
    }
  });
  be->Type("J2036,1,1\r");
  EXPECT_THROW(RunLoop(*m), platform::InputScriptExhausted);
  c->SetInputPump({});
  SetMessageBoxPresenter({});

  ASSERT_FALSE(told.empty()) << static_cast<double>(m->T) << "\n" << folder.Read("MINDIST.DAT") << c->ScreenText();
  EXPECT_NE(told[0].first.find("(99942) Apophis passed EARTH on 2029/04/13 near 21:4"),
            std::string::npos)
      << told[0].first;
  EXPECT_LT(told[0].second, 2029.5 * 365.25 - 2000 * 365.25);  // while the jump was at 2029
  EXPECT_EQ(m->Bodies.UnresolvedPass[11], 1);

  const std::string mindist = folder.Read("MINDIST.DAT"), warning = folder.Read("WARNING.DAT");
  std::istringstream in(mindist);
  std::string earth2033;
  int after = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.size() > 6 && l[5] == '!') ++after;
    if (l.find("2033/04/") != std::string::npos && l.find("Apophis   EARTH") != std::string::npos)
      earth2033 = l;
  }
  ASSERT_FALSE(earth2033.empty()) << mindist << c->ScreenText();
  EXPECT_EQ(earth2033.substr(0, 6), " 9994!") << earth2033;
  EXPECT_NE(warning.find(earth2033), std::string::npos) << warning;
  for (const std::string& text : {mindist, warning, page})
    EXPECT_NE(text.find("! After an unresolved encounter: " + std::to_string(after) + " events marked !"),
              std::string::npos)
        << text;
  EXPECT_NE(mindist.find("(99942) Apophis passing EARTH on 2029/04/13"), std::string::npos) << mindist;
}

}  // namespace
