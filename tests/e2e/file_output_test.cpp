// Key F of the option column through a real terminal: the set-up screen
// confirms the run, the records are written and the run goes on on the
// text screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

TEST(FileOutputE2e, KeyFWritesTheRecordsAsked) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Spacebar for Next Step"));
  s.Type("F");
  ASSERT_TRUE(s.WaitFor("O.K.?  (Y, N, M or S) "));
  EXPECT_NE(s.Screen().find("MERCURY.OUT"), std::string::npos);
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Enter number of records [default = 100] "));
  s.Type("4");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Do you want Time to be recorded as:"));
  s.Type("j");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  std::istringstream mars(s.ReadFile("MARS.OUT"));
  int lines = 0;
  for (std::string l; std::getline(mars, l);) ++lines;
  EXPECT_EQ(lines, 3 + 4) << s.ReadFile("MARS.OUT");
}

}  // namespace
