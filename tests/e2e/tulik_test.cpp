// The orbit-fit programs in a real terminal: tulik shows its title screen,
// then its options screen in its double-line frame, accepts the options,
// says that the positions file it was given holds no observations, comes
// back to the options and ends with Esc; tulikx starts the same way.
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
  ASSERT_TRUE(s.WaitFor("Press any key to continue"));
  EXPECT_NE(s.Screen().find("Orbit Determination of Minor Bodies"), std::string::npos);  // the banner
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("TULIK  -  Orbit Determination of a Minor Body"));
  // The frame: 82 columns over the 33 rows of the console.
  EXPECT_EQ(s.Row(1).substr(0, 3), "╔");
  EXPECT_NE(s.Row(1).find("═╗"), std::string::npos);
  EXPECT_EQ(s.Row(2).substr(0, 3), "║");
  EXPECT_EQ(s.Row(33).substr(0, 3), "╚");
  EXPECT_NE(s.Row(33).find("═╝"), std::string::npos);
  EXPECT_NE(s.Screen().find("Esc    End of program"), std::string::npos);

  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Cannot read DEMO.POS."));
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
  ASSERT_TRUE(s.WaitFor("Press any key to continue"));
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("TULIK  -  Orbit Determination of a Minor Body"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
