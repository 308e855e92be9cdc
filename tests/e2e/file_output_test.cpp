// Key F of the option column through a real terminal: the set-up screen
// confirms the run, the records are written and the run goes on on the
// text screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const std::string kProgram = std::string(SUITE_HOME) + "/arven130";

TEST(FileOutputE2e, KeyFWritesTheRecordsAsked) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (std::system(("test -x " + kProgram).c_str()) != 0) GTEST_SKIP() << "arven130 not built";
  SessionOptions o;
  o.columns = 110;
  o.rows = 40;
  o.env = {{"ARVEN12DIR", std::string(SUITE_HOME) + "/"}, {"SUITE_NO_WINDOW", "1"}};
  TerminalSession s({kProgram}, o);
  ASSERT_TRUE(s.WaitFor("Press a key to continue ... "));
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Enter Max Magnitude of Stars ("));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  s.Type("2021.0212/L");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("1");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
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
