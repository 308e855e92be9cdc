// The keys of a running fit and of the run menu on the headless console:
// each run key (typed or clicked on its line) sets its flag, a restart asks
// for a new starting distance with angles only; every command of the run
// menu, typed or clicked on its line, does its work (the files it writes,
// the dialog it runs, what it leaves for the program's loop); after a jump
// only M, I, G, S and X act; a right click on a line shows its help page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orbitfit/fit_startup.h"
#include "orbitfit/iteration_status.h"
#include "orbitfit/run_menu.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"
#include "services/message_box.h"
#include "tests/support/disk_full.h"
#include "tests/support/temp_folder.h"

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

// A distance beyond the option's range (1e999, nan, a negative one) is
// refused with a beep and the range, and asked again; an empty answer or 0
// starts at 1 AU.
TEST(RunKeys, RestartAsksForTheStartingDistanceWithAnglesOnly) {
  const struct {
    const char* typed;
    Ext distance;
    bool refused;
  } cases[] = {
      {"2.5\r", 2.5L, false}, {"0\r", 1, false},         {"\r", 1, false},
      {"1e999\r3\r", 3, true}, {"nan\r\r", 1, true},     {"-2\r1000\r", 1000, true},
      {"1001\r0.00001\r", 0.00001L, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Console k;
    auto s = State();
    int32_t pause = 0, ignore = 0;
    k.be->Type(std::string("r") + c.typed);
    CheckRunKeys(*s, *k.con, pause, ignore);
    EXPECT_EQ(s->RestartRequest, -1);
    EXPECT_EQ(s->StartingDistance, static_cast<Ext>(static_cast<double>(c.distance)));
    EXPECT_EQ(k.be->Beeps() > 0, c.refused);
    EXPECT_EQ(k.be->Pending(), 0u);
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

// A fit as the report leaves it in its folder: the start file, the
// covariance, the positions file of two observations (the second one cut
// out) and their residuals (the first one 3" off in RA).
struct FittedFolder {
  TempFolder dir;
  static constexpr const char* kStart0 =
      " 2459000.5 \n 0  0  15.3  0  12893\n 152.3  -41.2  -17.1 \n 10.1  24.5  11.9 \n 0  0  0  .111262 \n";
  FittedFolder() {
    std::filesystem::current_path(dir.Path());
    dir.Write("START0.DAT", kStart0);
    std::string cov;
    for (int a = 0; a < 6; ++a) {
      for (int b = 0; b < 6; ++b) cov += a == b ? " 1E-06" : " 0";
      cov += "\n";
    }
    dir.Write("CovarExt.dat", cov);
    dir.Write("CovMat.DAT", "Covariances\n");
    dir.Write("QS55.POS", "1 Topocentric Observations of TEST\n-1 from MPC formatted data  (Time is TT)\n"
                          "2 in the format hh.mmsssss dd.mmssss\n"
                          " 20050301.25  1.02 +1.02  1.00  0.5 0.8 204.5\n"
                          "-20050302.25  2.00 -0.12  1.00  0.5 0.8 204.5\n0\n");
    auto residual = [](int line, bool cut, double ra, double dec) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%4d%c%-43s%10.3f%10.3f%10.3f\r\n", line, cut ? '-' : ' ', "", ra, dec, 0.0);
      return std::string(buf);
    };
    dir.Write("RESID.DAT", "heading\r\n\r\n" + residual(4, false, 3.0, 0.1) + residual(5, true, 0.2, 0.1) +
                               "  RMS ---\r\n");
  }
  // Observation marks (the first character of lines 4 and 5) of a written
  // positions file.
  std::string Marks(const std::string& name) const {
    std::istringstream in(dir.Read(name));
    std::string line, marks;
    for (int n = 1; std::getline(in, line); ++n)
      if (n == 4 || n == 5) marks += line.substr(0, 1);
    return marks;
  }
};

std::unique_ptr<FitState> FittedState(bool monteCarlo) {
  auto s = State();
  s->PositionsFileName = "QS55.POS";
  s->ObsLineNo = {4, 5};
  s->LastObs = 1;
  s->ObsWeight = {1, 1};
  s->ExcludedFlag = {0, -1};
  s->AutoStartingCond = -1;
  s->MonteCarloRuns = monteCarlo ? -1 : 0;
  return s;
}

// The last message box a command showed (title: text).
std::string shownBox;

TEST(RunMenu, EveryCommandTypedOrClickedDoesItsWork) {
  // Flags the menu leaves for the program's loop; each starts at 0 except
  // FullReport (-1: a full report is shown).
  struct Left {
    int32_t full = -1, quit = 0, jump = 0, menu = 0, continuous = 0, restart = 0;
  };
  struct Case {
    const char* what;
    bool monteCarlo;
    char key;
    int row;              // the line's row, 0: typed only
    const char* answers;  // typed into the command's own dialog
    bool redraw;          // RunMenu's result: the report is drawn again
    Left left;
    std::function<void(const FittedFolder&, const FitState&)> work;
  };
  const Case cases[] = {
      {"M back to the options", false, 'M', 18, "", false, {.menu = -1}, nullptr},
      {"G a date", false, 'G', 19, "abc\r\r2000.1332\rJ2459000.5\r", false, {.jump = -1},
       [](const FittedFolder&, const FitState& s) { EXPECT_EQ(s.JumpTargetEpoch, 7455.5L); }},
      {"G left with Esc", false, 'G', 0, "2030\x1b", true, {}, nullptr},
      {"R the residuals, then the covariances", false, 'R', 20, "  ", true, {}, nullptr},
      {"I iterate on", false, 'I', 21, "", true, {.full = 0}, nullptr},
      {"I a new random run", true, 'I', 21, "", true, {.full = 0, .restart = -1}, nullptr},
      {"S the fitted start becomes the start", false, 'S', 22, "", true, {.menu = -1},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_EQ(f.dir.Read("STARTING.DAT"), FittedFolder::kStart0);
         EXPECT_EQ(s.AutoStartingCond, 0);
         EXPECT_EQ(s.ResetAutoStart, -1);
         EXPECT_EQ(s.RunMenuNote, "STARTING.DAT written: the next fit starts from START0.DAT.");
       }},
      {"S in random runs does nothing", true, 'S', 0, "", true, {},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_FALSE(std::filesystem::exists(f.dir / "STARTING.DAT"));
         EXPECT_EQ(s.AutoStartingCond, -1);
       }},
      {"C continuous random runs", true, 'C', 22, "", true, {.full = 0, .continuous = -1, .restart = -1}, nullptr},
      {"C outside random runs", false, 'C', 0, "", true, {}, nullptr},
      {"B cuts the observations off by more", false, 'B', 23, "CUT\r1.5\r1.5\r", false, {.menu = -1},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_EQ(f.Marks("CUT.POS"), "--");
         EXPECT_EQ(s.PositionsFileName, "CUT.POS");
         EXPECT_EQ(shownBox, "Cut Bad Data: CUT.POS written: 1 observation cut, 2 of 2 left out of the fit "
                             "(residuals beyond 1.5\" in RA or 1.5\" in Dec).");
       }},
      {"B refuses a threshold that is no number or negative; 0 is 1\"", false, 'B', 0,
       "CUT\rnan\r-1\r0\r1e999\r\r", false, {.menu = -1},
       [](const FittedFolder& f, const FitState&) {
         EXPECT_EQ(f.Marks("CUT.POS"), "--");
         EXPECT_EQ(shownBox, "Cut Bad Data: CUT.POS written: 1 observation cut, 2 of 2 left out of the fit "
                             "(residuals beyond 1\" in RA or 1\" in Dec).");
       }},
      {"B keeps a typed folder out of the name", false, 'B', 0, "/tmp/CUT\r1.5\r1.5\r", false, {.menu = -1},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_EQ(f.Marks("_tmp_CUT.POS"), "--");
         EXPECT_EQ(s.PositionsFileName, "_tmp_CUT.POS");
         EXPECT_FALSE(std::filesystem::exists("/tmp/CUT.POS"));
       }},
      {"D restores the cut observations within", false, 'D', 24, "BACK\r1.5\r1.5\r", false, {.menu = -1},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_EQ(f.Marks("BACK.POS"), "  ");
         EXPECT_EQ(s.PositionsFileName, "BACK.POS");
         EXPECT_EQ(shownBox, "Restore Data: BACK.POS written: 1 observation restored, 0 of 2 left out of the fit "
                             "(residuals within 1.5\" in RA and 1.5\" in Dec).");
       }},
      {"K three clones", false, 'K', 25, "3\r0\r", true, {},
       [](const FittedFolder& f, const FitState& s) {
         std::istringstream in(f.dir.Read("Clones.QVX"));
         int lines = 0;
         for (std::string l; std::getline(in, l);) ++lines;
         EXPECT_EQ(lines, 1 + 4 * 4) << "the epoch, then clones 0 to 3";
         EXPECT_EQ(s.RunMenuNote, "Clones.QVX, DChi2.LOG written: the nominal orbit and 3 clones.");
       }},
      {"K no clones", false, 'K', 0, "0\r", true, {},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_FALSE(std::filesystem::exists(f.dir / "Clones.QVX"));
         EXPECT_EQ(s.RunMenuNote, "No clones made: the number of samples is 1 or more.");
       }},
      {"K refuses a count or a colour beyond its range", false, 'K', 0, "1e999\r-1\r2\r1e7\rnan\r990000\r", true,
       {},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_NE(f.dir.Read("Clones.QVX").find("   990000\n"), std::string::npos);
         EXPECT_EQ(s.CustomColor, 990000);
         EXPECT_EQ(s.RunMenuNote, "Clones.QVX, DChi2.LOG written: the nominal orbit and 2 clones.");
       }},
      {"K has no line in random runs", true, ' ', 25, "", true, {},
       [](const FittedFolder& f, const FitState&) {
         EXPECT_FALSE(std::filesystem::exists(f.dir / "Clones.QVX"));
       }},
      {"X the start as a body set", false, 'X', 26, "", true, {.menu = -1},
       [](const FittedFolder& f, const FitState& s) {
         EXPECT_EQ(f.dir.Read("QS55X.QVX"), FittedFolder::kStart0);
         EXPECT_EQ(s.RunMenuNote, "QS55X.QVX written: the fitted start (START0.DAT) as a body set.");
       }},
      {"Q quits", false, 'Q', 27, "", false, {.quit = -1}, nullptr},
      {"another key redraws", false, 'Z', 0, "", true, {}, nullptr},
  };
  SetMessageBoxPresenter([](const std::string& text, int32_t, const std::string& title) {
    shownBox = title + ": " + text;
    return 1;
  });
  for (const Case& c : cases) {
    for (const bool click : {false, true}) {
      if (click ? c.row == 0 : c.key == ' ') continue;
      SCOPED_TRACE(std::string(c.what) + (click ? ", clicked" : ", typed"));
      shownBox.clear();
      FittedFolder f;
      Console k;
      auto s = FittedState(c.monteCarlo);
      int32_t full = -1, quit = 0;
      k.TypedAhead();
      if (click)
        k.be->Mouse(platform::mouse::kPress, platform::mouse::kLeft, 50, c.row);
      else
        k.be->Type(std::string(1, c.key));
      k.be->Type(c.answers);
      EXPECT_EQ(RunMenu(*s, *k.con, full, quit), c.redraw);
      EXPECT_EQ(k.be->Pending(), 0u) << "the command's dialog took its answers";
      EXPECT_EQ(full, c.left.full);
      EXPECT_EQ(quit, c.left.quit);
      EXPECT_EQ(s->JumpMode, c.left.jump);
      EXPECT_EQ(s->MenuRequest, c.left.menu);
      EXPECT_EQ(s->ContinuousRuns, c.left.continuous);
      EXPECT_EQ(s->RestartRequest, c.left.restart);
      if (c.work) c.work(f, *s);
    }
  }
  SetMessageBoxPresenter(nullptr);
}

TEST(RunMenu, ARightClickOnALineShowsItsHelpPage) {
  const std::string folder = std::string(SUITE_HOME) + "/HLP/";
  ASSERT_TRUE(std::filesystem::exists(folder + "HELPTU2.HLP")) << "the build writes the fit program's help pages";
  std::vector<std::string> shown;
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string& title) {
    EXPECT_EQ(title, "Help message");
    shown.push_back(text);
    return 1;
  });
  // The page of a line is the record of its command's place in the menu:
  // M 1, G 2, R 3, I 4, S 5, B 6, D 7, K 8, C 9, X 10.
  struct Case {
    bool monteCarlo;
    int row;
    int32_t page;  // 0: none
    const char* file;
  } cases[] = {
      {false, 18, 1, "HELPTU2.HLP"}, {false, 19, 2, "HELPTU2.HLP"},  {false, 20, 3, "HELPTU2.HLP"},
      {false, 21, 4, "HELPTU2.HLP"}, {false, 22, 5, "HELPTU2.HLP"},  {false, 23, 6, "HELPTU2.HLP"},
      {false, 24, 7, "HELPTU2.HLP"}, {false, 25, 8, "HELPTU2.HLP"},  {false, 26, 10, "HELPTU2.HLP"},
      {true, 22, 9, "HELPTU2.HLP"},  {false, 19, 2, "IHELPTU2.HLP"}, {false, 23, 6, "DHELPTU2.HLP"},
      // The Q line, the blank line of K in random runs and the row above
      // the menu have no page.
      {false, 27, 0, ""},            {true, 25, 0, ""},              {false, 17, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " " + c.file);
    Console k;
    auto s = FittedState(c.monteCarlo);
    s->HlpFolder = folder;
    s->HelpLanguage = c.file[0] == 'I' ? 1 : c.file[0] == 'D' ? 2 : 0;
    int32_t full = -1, quit = 0;
    shown.clear();
    k.TypedAhead();
    k.be->Mouse(platform::mouse::kPress, platform::mouse::kRight, 50, c.row);
    EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
    if (c.page == 0) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    std::string page;
    ASSERT_TRUE(ReadHelpPage(folder + c.file, c.page, page));
    EXPECT_FALSE(page.empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], page);
  }
  SetMessageBoxPresenter(nullptr);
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

TEST(RunMenu, SetAsStartWithoutItsFileKeepsTheAutomaticStart) {
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  Console k;
  auto s = State();
  s->AutoStartingCond = -1;
  int32_t full = -1, quit = 0;
  k.TypedAhead();
  k.be->Type("S");
  EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
  EXPECT_FALSE(std::filesystem::exists(tmp / "STARTING.DAT"));
  EXPECT_EQ(s->AutoStartingCond, -1);
  EXPECT_EQ(s->ResetAutoStart, 0);
  EXPECT_EQ(s->RunMenuNote, "START0.DAT cannot be read: nothing is written.");
}

// What the menu's commands tell on the way: a name for B (or D) that gives
// no file in the working folder is asked again with the reason; clones that
// cannot be written are told in a box, and the report stays on the screen.
TEST(RunMenu, RefusalsAndFailuresAreToldWhereTheReportStays) {
  FittedFolder f;
  std::vector<std::string> boxes;
  SetMessageBoxPresenter([&boxes](const std::string& text, int32_t, const std::string& title) {
    boxes.push_back(title + ": " + text);
    return 1;
  });
  {
    // Asked again: the reason is on the screen while the name is asked.
    Console k;
    auto s = FittedState(false);
    int32_t full = -1, quit = 0;
    k.TypedAhead();
    k.be->Type("B../NAME\r");
    k.be->SetIdleLimitMs(100);
    EXPECT_THROW(RunMenu(*s, *k.con, full, quit), platform::InputScriptExhausted);
    EXPECT_NE(k.con->RowText(31).find("A name in this folder, no \".\" first."), std::string::npos)
        << k.con->ScreenText();
  }
  {
    // And gone once a name is taken, under the thresholds' prompts.
    Console k;
    auto s = FittedState(false);
    int32_t full = -1, quit = 0;
    k.TypedAhead();
    k.be->Type("B../NAME\rCUT\r1.5\r1.5\r");
    EXPECT_FALSE(RunMenu(*s, *k.con, full, quit));
    EXPECT_EQ(k.con->ScreenText().find("A name in this folder"), std::string::npos) << k.con->ScreenText();
    EXPECT_EQ(k.be->Beeps(), 1);
    EXPECT_EQ(s->PositionsFileName, "CUT.POS");
    EXPECT_FALSE(std::filesystem::exists(f.dir.Path() + "/../NAME.POS"));
  }
  {
    Console k;
    auto s = FittedState(false);
    s->NParams = 6;
    for (int32_t i = 1; i <= 6; ++i) s->FitParamFlags[i] = -1;
    int32_t full = -1, quit = 0;
    k.con->PrintAt(1, 1, " 2005/ 3/ 1  JD=2453430.75");
    k.TypedAhead();
    k.be->Type("K3\r0\r");
    boxes.clear();
    {
      DiskFull disk(0);
      EXPECT_TRUE(RunMenu(*s, *k.con, full, quit));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Make Clones: Clones.QVX", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("cannot be written"), std::string::npos) << boxes[0];
    EXPECT_EQ(k.con->RowText(1).rfind(" 2005/ 3/ 1  JD=2453430.75", 0), 0u) << k.con->ScreenText();
    EXPECT_FALSE(std::filesystem::exists(f.dir / "Clones.QVX"));
  }
  SetMessageBoxPresenter(nullptr);
}
