// The keys of a running fit and of the run menu on the headless console:
// each run key (typed or clicked on its line) sets its flag, a restart asks
// for a new starting distance with angles only; the run menu after a jump
// takes only M, I, G, S and X, "Set as Start" and "Export" copy the right
// start file, and a right click shows the line's help page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/message_box.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/iteration_status.h"
#include "orbitfit/run_menu.h"
#include "platform/headless_console.h"
#include "tests/core/temp_folder.h"

namespace {

struct Console {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> con = platform::MakeHeadlessConsole(be, 83, 33);
  // The run menu drops sixteen keys typed ahead before it waits.
  void TypedAhead() { be->Type(std::string(16, ' ')); }
};

std::unique_ptr<FitState> State() {
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  return s;
}

TEST(RunKeys, EachKeyTypedOrClickedSetsItsFlag) {
  struct Case {
    const char* typed;
    int clickRow;  // 0: typed
    int32_t pause, ignore, stop, restart, menu;
  } cases[] = {
      {"p", 0, -1, 0, 0, 0, 0},  {"I", 0, 0, -1, 0, 0, 0}, {"s", 0, 0, 0, -1, 0, 0},
      {"m", 0, 0, 0, 0, 0, -1},  {"", 8, -1, 0, 0, 0, 0},  {"", 12, 0, 0, 0, 0, -1},
      {"", 13, 0, 0, 0, 0, 0},   {"x", 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " row " + std::to_string(c.clickRow));
    Console k;
    auto s = State();
    s->ContinuousRuns = -1;
    int32_t pause = 0, ignore = 0;
    if (c.clickRow != 0)
      k.be->Mouse(platform::mouse::kPress, platform::mouse::kLeft, 60, c.clickRow);
    else
      k.be->Type(c.typed);
    CheckRunKeys(*s, *k.con, pause, ignore);
    EXPECT_EQ(pause, c.pause);
    EXPECT_EQ(ignore, c.ignore);
    EXPECT_EQ(s->StopAfterCycle, c.stop);
    EXPECT_EQ(s->ContinuousRuns, c.stop != 0 ? 0 : -1);  // S also ends continuous runs
    EXPECT_EQ(s->MenuRequest, c.menu);
  }
  // A click beside the key list is no key.
  Console k;
  auto s = State();
  int32_t pause = 0, ignore = 0;
  k.be->Mouse(platform::mouse::kPress, platform::mouse::kLeft, 77, 8);
  CheckRunKeys(*s, *k.con, pause, ignore);
  EXPECT_EQ(pause, 0);
}

TEST(RunKeys, RestartAsksForTheStartingDistanceWithAnglesOnly) {
  for (const char* answer : {"2.5\r", "0\r", "\r"}) {
    Console k;
    auto s = State();
    int32_t pause = 0, ignore = 0;
    k.be->Type(std::string("r") + answer);
    CheckRunKeys(*s, *k.con, pause, ignore);
    EXPECT_EQ(s->RestartRequest, -1);
    EXPECT_EQ(s->StartingDistance, answer[0] == '2' ? 2.5L : 1) << answer;
  }
  Console k;
  auto s = State();
  s->AngularOnly = 0;
  s->StartingDistance = 3;
  int32_t pause = 0, ignore = 0;
  k.be->Type("r");
  CheckRunKeys(*s, *k.con, pause, ignore);  // nothing else to read
  EXPECT_EQ(s->RestartRequest, -1);
  EXPECT_EQ(s->StartingDistance, 3);
}

TEST(RunMenu, AfterAJumpOnlyItsFiveKeysAct) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  tmp.Write("START1.DAT", "1\n2\n3\n4\n5\n6\n");
  tmp.Write("START0.DAT", "a\nb\nc\nd\ne\n");
  Console k;
  auto s = State();
  s->JumpMode = -1;
  int32_t full = 1, quit = 0;
  // R, B, D, K, C, Q and a right click are passed over; S sets the start.
  k.TypedAhead();
  k.be->Type("RBDKCQ");
  k.be->Mouse(platform::mouse::kPress, platform::mouse::kRight, 5, 24);
  k.be->Type("s");
  EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(tmp.Read("STARTING.DAT"), "1\n2\n3\n4\n5\n");
  EXPECT_EQ(s->AutoStartingCond, 0);
  EXPECT_EQ(s->ResetAutoStart, -1);
  EXPECT_EQ(s->MenuRequest, -1);
  EXPECT_EQ(s->JumpMode, 0);
}

TEST(RunMenu, ExportQuitIterateAndHelp) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  tmp.Write("START0.DAT", "a\nb\nc\nd\ne\nf\n");
  EXPECT_EQ(ExportName("DEMO.POS"), "DEMOX.QVX");
  std::string shown;
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string& title) {
    shown = title + ": " + text;
    return 1;
  });
  Console k;
  auto s = State();
  s->PositionsFileName = "QS55C.POS";
  s->HlpFolder = tmp.Path() + "/";
  int32_t full = -1, quit = 0;
  k.TypedAhead();
  k.be->Type("X");
  EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
  EXPECT_EQ(tmp.Read("QS55CX.QVX"), "a\nb\nc\nd\ne\n");
  // A right click on the G line shows the run menu's page of G.
  s->HlpFolder = std::string(SUITE_HOME) + "/HLP/";
  k.TypedAhead();
  k.be->Mouse(platform::mouse::kPress, platform::mouse::kRight, 50, 19);
  EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
  if (std::filesystem::exists(s->HlpFolder + "HELPTU2.HLP")) {
    EXPECT_EQ(shown.rfind("Help message: ", 0), 0u) << shown;
  }
  // I continues the fit; Q ends the program.
  k.TypedAhead();
  k.be->Type("i");
  EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
  EXPECT_EQ(full, 0);
  k.TypedAhead();
  k.be->Type("q");
  EXPECT_FALSE(RunMenu(*s, *k.con, full, quit));
  EXPECT_EQ(quit, -1);
  SetMessageBoxPresenter(nullptr);
}

}  // namespace
