// The Delta-T dialog opened from the option column of the run screen in a
// real terminal: a fixed Delta-T chosen there shows in the column, and the
// key switches it off again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const std::string kProgram = std::string(SUITE_HOME) + "/arven130";

TEST(DeltaTDialogRun, FixedDeltaTFromTheColumn) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (std::system(("test -x " + kProgram).c_str()) != 0) GTEST_SKIP() << "arven130 not built";
  SessionOptions o;
  o.columns = 110;
  o.rows = 40;
  o.env = {{"ARVEN12DIR", std::string(SUITE_HOME) + "/"}, {"SUITE_NO_WINDOW", "1"}};
  TerminalSession s({kProgram}, o);
  ASSERT_TRUE(s.Started());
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
  ASSERT_TRUE(s.WaitFor(" D   Delta-T        Off", 60)) << s.Screen();

  s.Type("d");
  ASSERT_TRUE(s.WaitFor("Select Mode")) << s.Screen();
  ASSERT_TRUE(s.WaitFor("Esc  Off"));
  s.Type("f");
  ASSERT_TRUE(s.WaitFor("Enter Delta-T"));
  s.Type("69");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" D   Delta-T        Fix")) << s.Screen();
  // D again switches it off without a dialog.
  s.Type("d");
  ASSERT_TRUE(s.WaitFor(" D   Delta-T        Off")) << s.Screen();

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
