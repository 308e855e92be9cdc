// The orbit-fit programs in a real terminal: tulik leaves its title screen
// for its options screen in its double-line frame, accepts the options,
// says on a screen of its own that the positions file it was given cannot
// be read, comes back to the options and ends with Esc; tulikx starts the same way, its title
// naming it. The options screen's keys, help pages and configuration file
// in a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/fit_home.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

// A session in the test's own home folder.
SessionOptions Options(const e2e::FitHome& home) {
  SessionOptions o;
  o.columns = 100;
  o.rows = 40;
  o.folder = home.Work();
  return o;
}

const char* const kMenuHeader = "Toggle       Action          Status";

// From the start to the options screen: a title screen, where there is one,
// waits for a key; "\\" is that key, and the options screen drops it.
bool ReachOptions(TerminalSession& s) {
  if (!s.Started()) return false;
  s.Type("\\");
  return s.WaitFor(kMenuHeader);
}

TEST(Tulik, StartsOnItsOptionsScreenAndLeavesWithEsc) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulik";
  ASSERT_TRUE(std::filesystem::exists(program));
  e2e::FitHome home;
  TerminalSession s({program}, Options(home));
  ASSERT_TRUE(ReachOptions(s));
  // The frame: 82 columns over the 33 rows of the console.
  EXPECT_EQ(s.Row(1).substr(0, 3), "╔");
  EXPECT_NE(s.Row(1).find("═╗"), std::string::npos);
  EXPECT_EQ(s.Row(2).substr(0, 3), "║");
  EXPECT_EQ(s.Row(33).substr(0, 3), "╚");
  EXPECT_NE(s.Row(33).find("═╝"), std::string::npos);
  EXPECT_NE(s.Screen().find("Esc = Quit"), std::string::npos);

  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Cannot read DEMO.POS."));
  // On a screen of its own, not over the options' lines.
  const std::string told = s.Screen();
  EXPECT_EQ(told.find("Toggle       Action"), std::string::npos) << told;
  EXPECT_EQ(told.find(" AF "), std::string::npos) << told;
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("Enter = Accept Options"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
}

TEST(Tulik, SecondBuildStartsTheSameWay) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulikx";
  ASSERT_TRUE(std::filesystem::exists(program));
  e2e::FitHome home;
  TerminalSession s({program}, Options(home));
  // Its title says which build runs.
  ASSERT_TRUE(s.WaitFor("tulikx: observatory parallax constants"));
  ASSERT_TRUE(ReachOptions(s));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace

TEST(Tulik, OptionKeysHelpPagesAndTheConfigurationFile) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulik";
  e2e::FitHome home;
  {
    TerminalSession s({program}, Options(home));
    ASSERT_TRUE(ReachOptions(s));
    // A right click on the O line shows its page.
    s.Click(30, 8, 2);
    ASSERT_TRUE(s.WaitFor("Help message")) << s.Screen();
    ASSERT_TRUE(s.WaitFor("Orthogonal coordinates.")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor(kMenuHeader));
    // O and a click on the L line switch their options; H gives Italian
    // pages.
    s.Type("o");
    ASSERT_TRUE(s.WaitFor("Orthogonal Coord.      On")) << s.Screen();
    s.Click(5, 11);
    ASSERT_TRUE(s.WaitFor("L Minor Pl. 3")) << s.Screen();
    s.Type("H");
    ASSERT_TRUE(s.WaitFor(" H  Help  Ital")) << s.Screen();
    s.Click(30, 9, 2);
    ASSERT_TRUE(s.WaitFor("Coordinate geocentriche.")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor(kMenuHeader));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 0);
  }
  // The options are kept in TULIK.CFG and come back at the next start.
  std::ifstream in(home.Config());
  const std::string config((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(config.find("\n-1            Orthogonal\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\n-1              Minor Pl.\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\n 1            Help_Language\n"), std::string::npos) << config;
  {
    TerminalSession s({program}, Options(home));
    ASSERT_TRUE(ReachOptions(s));
    EXPECT_TRUE(s.WaitFor("Orthogonal Coord.      On")) << s.Screen();
    EXPECT_TRUE(s.WaitFor(" H  Help  Ital")) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
  }
}

// The configuration file edited from the options screen (#), by an editor
// that switches an option and runs two lines together: each option still
// comes from its own line, the line run together is named and its two
// options keep their values, and leaving the screen writes the file whole
// again. arven130 reads its constants of the same file by their labels and
// names a line of them that is run together.
TEST(Tulik, TheConfigurationFileIsEditedFromTheScreen) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulik";
  e2e::FitHome home;
  const std::string shipped = [&] {
    std::ifstream in(home.Config());
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }();
  // The user's editor: here a script that switches the topocentric
  // coordinates on and joins lines 13 and 14 of the file it is given.
  const std::string editor = home.Root() + "/edit.sh";
  {
    std::ofstream(editor) << "#!/bin/sh\nsed -i 's/^ 0            Topocentric/-1            Topocentric/; "
                             "13{N;s/\\n//}' \"$1\"\n";
  }
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  SessionOptions o = Options(home);
  o.env = {{"VISUAL", editor}};
  {
    TerminalSession s({program}, o);
    ASSERT_TRUE(ReachOptions(s));
    ASSERT_TRUE(s.WaitFor("Topocentric Coord.     Off"));
    s.Type("#");
    ASSERT_TRUE(s.WaitFor("line 13 holds settings run together (Universal Time, Weighted")) << s.Screen();
    ASSERT_TRUE(s.WaitFor("writes TULIK.CFG anew")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Topocentric Coord.     On")) << s.Screen();
    const std::string screen = s.Screen();
    EXPECT_NE(screen.find("Weighted Fitting       Off"), std::string::npos) << screen;
    EXPECT_EQ(screen.find(" WF"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Starting Dist (AU)      1 "), std::string::npos) << screen;
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
  }
  std::string expected = shipped;
  expected.replace(expected.find(" 0            Topocentric"), 2, "-1");
  {
    std::ifstream in(home.Config());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), expected);
  }

  // The constants' lines 28 and 29 run together, as arven130 finds them.
  expected.replace(expected.find("\n 2.15         m (default"), 1, "");
  std::ofstream(home.Config()) << expected;
  SessionOptions a = e2e::Arven130Options();
  a.folder = home.Work();
  a.env[0] = {"ARVEN12DIR", home.Root() + "/"};
  TerminalSession m({e2e::Arven130Program()}, a);
  ASSERT_TRUE(e2e::ReachStartMenu(m));
  m.Type("3");
  ASSERT_TRUE(m.WaitFor("TULIK.CFG: line 28 holds settings run together (r_o (default is 2.808), m")) << m.Screen();
  m.Press("Space");
  ASSERT_TRUE(m.WaitFor("(press ENTER to get to current date & time)")) << m.Screen();
  e2e::QuitFromRunScreen(m);
}
