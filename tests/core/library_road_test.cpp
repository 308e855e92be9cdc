// Runs started from the libraries on a headless console, on the built home
// folder: the start menu's "*" and "@", and the run's keys "*" and "@" that
// write the bodies to be added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/library_choices.h"
#include "core/program_road.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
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
// run goes there and comes back).
TEST_F(LibraryRoad, AddedMasslessBodiesLeaveTheRunningOnesAsTheyWere) {
  struct Program {
    platform::HeadlessBackend* be = nullptr;
    std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
    std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);
  };
  const std::string earlier =
      "2459760.5\n0 0.001 10 0 TESTROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n";
  for (const bool library : {true, false}) {
    Program with, without;
    for (Program* p : {&with, &without}) {
      std::string message;
      ASSERT_TRUE(StartProgram(*p->m, "100", message)) << message;
      platform::SetCurrentConsole(p->c.get());
      p->be->Type("3");
      p->be->Type("2022.0809\r1\r");
      ASSERT_EQ(StartMenuPass(*p->m), StartMenuOutcome::kRun);
      RunSetup(*p->m);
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
    EXPECT_EQ(with.m->T, 8255.5L + 365);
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
// on 2029 April 13 in steps of 3 days) is told in words on the results page
// and in the files, with what resolves it; with the adaptive step on, the
// same search finds the approach of the published predictions (21:46 TT,
// 38,000 km: 38,550 from the library's orbit carried without its thermal
// drift).
TEST_F(LibraryRoad, AnApproachTheStepCannotResolveIsToldAndTheAdaptiveStepResolvesIt) {
  for (const bool adaptive : {false, true}) {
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
      for (const std::string& text : {mindist, warning, page}) {
        EXPECT_NE(text.find("Not resolved: 1 minimum marked *"), std::string::npos) << text;
        EXPECT_NE(text.find("adaptive step (key V"), std::string::npos) << text;
      }
    } else {
      EXPECT_EQ(record[5], '2') << record;
      EXPECT_EQ(mindist.find("Not resolved"), std::string::npos) << mindist;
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

}  // namespace
