// The elements screen of a run driven through a real terminal: the option
// column's X shows it, its keys change the columns and the plane, a click
// on Spacebar's prompt advances, a right click on a legend key shows that
// key's help page, and any other key goes back to the listing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

TEST(ElementsScreenE2e, KeysClicksAndHelpPageOnTheRunScreen) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Key    Action     Status"));

  s.Type("X");
  ASSERT_TRUE(s.WaitFor("Osculating Elements (J2000.0) at JD 2459257.500000")) << s.Screen();
  ASSERT_TRUE(s.WaitFor("Any Other Key for Normal Ephemeris Output"));
  s.Type("&");
  ASSERT_TRUE(s.WaitFor("Tiss        JD-Tp")) << s.Screen();
  s.Type("q");
  ASSERT_TRUE(s.WaitFor(" MeanPlane Osculating Elements")) << s.Screen();

  // The legend starts below the last body's row: find the row of "D".
  int legend = 0;
  for (int r = 1; r <= 40 && legend == 0; ++r)
    if (s.Row(r).find("D   Equin. of Date") != std::string::npos) legend = r;
  ASSERT_GT(legend, 2) << s.Screen();
  s.Click(60, legend, 2);  // right button
  ASSERT_TRUE(s.WaitFor("Refers the elements")) << s.Screen();
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" MeanPlane Osculating Elements")) << s.Screen();

  // A click on "Press Spacebar" advances one day.
  int prompt = 0;
  for (int r = 1; r <= 40 && prompt == 0; ++r)
    if (s.Row(r).find("Press Spacebar for Next Step") != std::string::npos) prompt = r;
  ASSERT_GT(prompt, legend) << s.Screen();
  s.Click(10, prompt);
  ASSERT_TRUE(s.WaitFor("at JD 2459258.500000", 60)) << s.Screen();

  s.Type("z");
  ASSERT_TRUE(s.WaitFor("Key    Action     Status")) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
}

}  // namespace
