// The orbit-fit programs in a real terminal: tulik starts on its options
// screen in its double-line frame with its title, accepts the options,
// indexes the planetary file of the chosen set and shows what it found,
// comes back to the options and ends with Esc; tulikx starts the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

SessionOptions Options() {
  SessionOptions o;
  o.columns = 100;
  o.rows = 40;
  o.env = {{"ARVEN12DIR", SUITE_HOME}};
  return o;
}

TEST(Tulik, StartsShowsItsFrameAndTitleAndLeavesWithEsc) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulik";
  ASSERT_TRUE(std::filesystem::exists(program));
  TerminalSession s({program}, Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(s.WaitFor("TULIK  -  Orbit Determination of a Minor Body"));
  // The frame: 82 columns over the 33 rows of the console.
  EXPECT_EQ(s.Row(1).substr(0, 3), "╔");
  EXPECT_NE(s.Row(1).find("═╗"), std::string::npos);
  EXPECT_EQ(s.Row(2).substr(0, 3), "║");
  EXPECT_EQ(s.Row(33).substr(0, 3), "╚");
  EXPECT_NE(s.Row(33).find("═╝"), std::string::npos);
  EXPECT_NE(s.Screen().find("Esc    End of program"), std::string::npos);

  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Planetary file PL431SN.BIN: "));
  EXPECT_NE(s.Screen().find("Positions file DEMO.POS is missing or empty"), std::string::npos);
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("Enter  Accept the options"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
}

TEST(Tulik, SecondBuildStartsTheSameWay) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/tulikx";
  ASSERT_TRUE(std::filesystem::exists(program));
  TerminalSession s({program}, Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(s.WaitFor("TULIK  -  Orbit Determination of a Minor Body"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
