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

TEST(Tulik, TheConfigurationFileIsEditedFromTheScreen) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulik";
  e2e::FitHome home;
  // The user's editor: here a script that switches the topocentric
  // coordinates on in the file it is given.
  const std::string editor = home.Root() + "/edit.sh";
  {
    std::ofstream(editor) << "#!/bin/sh\nsed -i 's/^ 0            Topocentric/-1            Topocentric/' \"$1\"\n";
  }
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  SessionOptions o = Options(home);
  o.env = {{"VISUAL", editor}};
  TerminalSession s({program}, o);
  ASSERT_TRUE(ReachOptions(s));
  ASSERT_TRUE(s.WaitFor("Topocentric Coord.     Off"));
  s.Type("#");
  ASSERT_TRUE(s.WaitFor("Topocentric Coord.     On")) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
}
