// Runs started from the libraries on a headless console, on the built home
// folder: the start menu's "*" and "@", and the run's keys "*" and "@" that
// write the bodies to be added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/library_choices.h"
#include "core/program_road.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "tests/core/temp_folder.h"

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

}  // namespace
