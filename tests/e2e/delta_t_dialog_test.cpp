// The Delta-T dialog opened from the option column of the run screen in a
// real terminal: a fixed Delta-T chosen there shows in the column, and the
// key switches it off again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

TEST(DeltaTDialogRun, FixedDeltaTFromTheColumn) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, " D   Delta-T        Off"));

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
