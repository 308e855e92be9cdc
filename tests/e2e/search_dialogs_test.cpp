// The search set-up dialogs of the run screen's option column, driven
// through a real terminal: the search-type menu and its questions, the
// overwrite warning when earlier results lie in the working folder, and the
// search that runs once the warning is accepted.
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
  // Confirmed: the run asks for the final date and searches up to it.
  ASSERT_TRUE(s.WaitFor("Input Final Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2021.0301");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Press a key to continue, Esc to terminate output", 60));
  const std::string events = s.ReadFile("MINDIST.DAT");
  EXPECT_EQ(events.find("earlier results"), std::string::npos);
  EXPECT_NE(events.find("Date"), std::string::npos) << events;
  s.Type("x");
  // The run goes on at the final date (widened to whole steps of 3 days).
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  EXPECT_TRUE(s.WaitFor("2021/03/0"));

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
  // Refused: no jump, and the search's file is left as it was.
  EXPECT_TRUE(s.WaitFor("2021/03/0"));
  EXPECT_EQ(s.ReadFile("MINDIST.DAT"), events);

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit(20));
}

}  // namespace
