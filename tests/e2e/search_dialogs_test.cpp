// The search set-up dialogs of the run screen's option column, driven
// through a real terminal: the search-type menu and its questions, and the
// overwrite warning when earlier results lie in the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

TEST(SearchDialogsRun, SearchTypeQuestionsAndOverwriteWarning) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Spacebar for Next Step"));
  // Earlier results in the working folder: each search set-up warns.
  std::ofstream(s.Folder() + "/MINDIST.DAT") << "earlier results\n";

  // A spatial search of body 4 against all others: the body question, then
  // the distance limit with the farthest-distance choice of a single body.
  s.Type("Y");
  ASSERT_TRUE(s.WaitFor(" C = Custom Coord."));
  s.Type("S");
  ASSERT_TRUE(s.WaitFor("-1=All,#-#=Range"));
  s.Type("4");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Dmax (/1000 Km)"));
  ASSERT_TRUE(s.WaitFor("/A = Farthest dist."));
  s.Type("500");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Existing datafiles will be overwritten"));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));

  // The extremum search warns too, and N goes back to the run screen.
  s.Type("I");
  ASSERT_TRUE(s.WaitFor(" S = Stationary"));
  s.Type("M");
  ASSERT_TRUE(s.WaitFor("   -1=All"));
  s.Type("-1");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Existing datafiles will be overwritten"));
  s.Type("n");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  EXPECT_EQ(s.ReadFile("MINDIST.DAT"), "earlier results\n");

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit(20));
}

}  // namespace
