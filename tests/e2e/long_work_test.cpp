// The main program as a user meets it in a terminal of the default size
// (80 x 24) and in one that holds the whole run screen: what the title screen
// says of the size, the view that follows a prompt into the option column
// and scrolls with the wheel, a 1000-year advance shown as it goes and
// stopped with Esc at once, the time it took on the jump line, and the
// progress line of a file-output run with its time left.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::NumberAfter;
using e2e::ReadJumpLine;
using e2e::TerminalSession;

struct TerminalSize {
  int columns, rows;
};

int Lines(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  for (std::string l; std::getline(in, l);) ++n;
  return n;
}

class LongWork : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(LongWork, SizeNoteLongAdvanceStoppedAndFileOutputProgress) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  const TerminalSize size = GetParam();
  const bool small = size.columns < 108 || size.rows < 36;
  e2e::SessionOptions options = e2e::Arven130Options();
  options.columns = size.columns;
  options.rows = size.rows;
  TerminalSession s({e2e::Arven130Program()}, options);
  ASSERT_TRUE(s.Started());

  // The title screen says which size the run screens need when the terminal
  // (tmux cannot be resized by the program) is smaller.
  ASSERT_TRUE(s.WaitFor("Press a key to continue ... "));
  const std::string note = "This terminal has " + std::to_string(size.columns) + " x " +
                           std::to_string(size.rows) +
                           " cells; the run screens need 108 x 36 or more.";
  if (small)
    EXPECT_TRUE(s.WaitFor(note, 5));
  else
    EXPECT_EQ(s.Screen().find("This terminal has"), std::string::npos) << s.Screen();
  // The start menu (its last rows are below an 80 x 24 view).
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Enter Max Magnitude of Stars ("));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("DE431S, no aster."));

  // Model 3 with a tabulation step of a year.
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  s.Type("2021.0212/L");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("365");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));

  if (small) {
    // The header is above the view; the wheel brings it down.
    EXPECT_EQ(s.Screen().find("JD:  2459257.5000000"), std::string::npos) << s.Screen();
    s.Wheel(10, 10, -12);
    EXPECT_TRUE(s.WaitFor("JD:  2459257.5000000", 5));
    s.Wheel(10, 10, 12);
    // The option column is right of the view; the tilted wheel shows it.
    EXPECT_EQ(s.Screen().find("Step Scaling"), std::string::npos) << s.Screen();
    s.Wheel(10, 10, 4, true);
    EXPECT_TRUE(s.WaitFor("S   Step Scaling", 5));
    s.Wheel(10, 10, -4, true);
  }
  // A prompt above the view comes in with its heading (J: the date prompt).
  s.Type("J");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2021.0213");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  // The prompt of the option column comes into view where the user types.
  s.Type("S");
  ASSERT_TRUE(s.WaitFor("Enter Scale Factor"));
  s.Type("1000");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));

  // An advance of 1000 years shows the progress display and stops with Esc
  // twice at the last whole step, the one the display was showing.
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("Advancing to Epoch", 30));
  ASSERT_TRUE(s.WaitFor("y/s:"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Press Esc again if you want to stop"));
  // y.d: whole years, then days / 1000.
  const double yd = NumberAfter(s.Screen(), "y.d:");
  ASSERT_TRUE(yd == yd) << s.Screen();
  const double covered = 365.25 * std::floor(yd) + 1000 * (yd - std::floor(yd));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 10));
  double span = 0, seconds = 0;
  ASSERT_TRUE(ReadJumpLine(s.Screen(), span, seconds)) << s.Screen();
  EXPECT_LT(span, 365000 - 365) << "the advance was not stopped";
  EXPECT_NEAR(span, covered, 2) << "the run went on after the stop";
  // The display showed after a second of work: the line says how long.
  EXPECT_GE(seconds, 1.0) << s.Screen();

  // A file-output run of a year per record shows its progress line, then
  // Esc twice stops it with the records written so far. The run asks for
  // as many records as the model's years still hold: a count past them is
  // refused with that number.
  s.Type("S");
  ASSERT_TRUE(s.WaitFor("Enter Scale Factor"));
  s.Type("1");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));
  s.Type("F");
  ASSERT_TRUE(s.WaitFor("O.K.?  (Y, N, M or S) "));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Enter number of records [default = 100] "));
  s.Type("1e9");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("fit"));
  const double fit = NumberAfter(s.Screen(), "at most ");
  ASSERT_GT(fit, 2000) << s.Screen();  // the run stands less than 1000 years on
  s.Type(std::to_string(static_cast<int>(fit)));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Do you want Time to be recorded as:"));
  s.Type("j");
  ASSERT_TRUE(s.WaitFor("Time left:", 30));
  // The bar's first cell comes at about 1 per cent, which a slow machine
  // may show a while after the time line.
  EXPECT_TRUE(s.WaitFor("\u2593", 30)) << "no bar\n" << s.Screen();
  EXPECT_NE(s.Screen().find("%"), std::string::npos) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Press Esc again if you want to stop"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  const int records = Lines(s.ReadFile("MARS.OUT")) - 3;
  EXPECT_GT(records, 0);
  EXPECT_LT(records, fit);
}

INSTANTIATE_TEST_SUITE_P(Terminals, LongWork,
                         ::testing::Values(TerminalSize{80, 24}, TerminalSize{110, 40}),
                         [](const ::testing::TestParamInfo<TerminalSize>& i) {
                           return std::to_string(i.param.columns) + "x" +
                                  std::to_string(i.param.rows);
                         });

}  // namespace
