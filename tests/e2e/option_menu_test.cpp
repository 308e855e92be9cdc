// The option column of the main program's run screen driven through a real
// terminal: the centre body, the reference plane and the tabulation step
// changed from the column (by key and by click) show in the next table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

class OptionMenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  }
  // Model 3 on its record of 2021 February 12, daily steps, to the run screen.
  static void StartRun(TerminalSession& s) {
    ASSERT_TRUE(e2e::ReachStartMenu(s));
    ASSERT_TRUE(e2e::StartModel3Run(s, "Key    Action     Status"));
    ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));
  }
  // The names that begin the table's rows (a name in capitals, then numbers).
  static std::string Names(const std::string& screen) {
    std::string names;
    std::istringstream in(screen);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream w(line);
      std::string name;
      double a = 0, b = 0;
      if (!(w >> name >> a >> b)) continue;
      if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
      names += name + " ";
    }
    return names;
  }
  // The row of the option column that holds label, 0 when none.
  static int RowOf(const TerminalSession& s, const std::string& label) {
    for (int r = 1; r <= 40; ++r)
      if (s.Row(r).find(label) != std::string::npos) return r;
    return 0;
  }
};

TEST_F(OptionMenuRun, CentreFrameAndStepChangedFromTheColumnShowInTheNextTable) {
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  StartRun(s);
  std::string screen = s.Screen();
  // The shipped configuration is geocentric: the Earth has no row.
  EXPECT_EQ(Names(screen).find("EARTH"), std::string::npos) << screen;
  // The column as the terminal shows it, from row 4 at column TextWidth - 24.
  const char* golden[] = {
      "Key    Action     Status", " W   Graph.Window   Off ", " O   Orthogonal     Off ",
      " H   Heliocentric   Off ", " T   Topocentric    Off ", " C   Plan.Centric   Off ",
      " E   Refer. Plane   Equ ", " Z   Horizontal     Off ", " R   Ref.Equinox   Date ",
      " P   Precession     On  ", " N   Nutation       On  ", " A   Aberration     On  ",
      " L   Light-time     On  ", " D   Delta-T        Off ", " B   Back-step      Off ",
      " M   Decim. Units   Off ", " X   Osc.Elements   Off ", " V   Adap.Stepsize  Off ",
      " /   Hide Planets   Off ", " !   Extra Options      ", " U   Time Unit      day ",
      " S   Step Scaling  1.00 ", " F   File Output        ", " G   Geogr. Coord.      ",
      " J   Jump to Date       ", " Y   Cl.Approaches      ", " I   MinMaxZer Dec      ",
      " *   Add Asteroids      ", " @   Add Comet          ", " #   Save Prefer.       ",
      "Esc  Main Menu       \u2588\u2588\u2588",
  };
  // (Rows are UTF-8: the listing's degree signs come before the column, so
  // each line is found by its text; it ends at column 107, and columns 108
  // to 110 of the terminal stay blank.)
  EXPECT_EQ(s.Row(4).substr(83, 24), golden[0]);
  for (int i = 0; i < static_cast<int>(std::size(golden)); ++i) {
    const std::string row = s.Row(4 + i), want = golden[i];
    const size_t at = row.find(want);
    ASSERT_NE(at, std::string::npos) << "row " << 4 + i << "\n" << screen;
    EXPECT_EQ(row.substr(at + want.size()), "   ") << "row " << 4 + i;
  }

  // Centre on Mars from the C line: Mars leaves the table, the Earth comes in.
  s.Type("c");
  ASSERT_TRUE(s.WaitFor("Enter Center Body"));
  ASSERT_TRUE(s.WaitFor("-1 = Fixed Point"));
  s.Type("4");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" C   Plan.Centric   On"));
  screen = s.Screen();
  EXPECT_EQ(Names(screen).find("MARS"), std::string::npos) << screen;
  EXPECT_NE(Names(screen).find("EARTH"), std::string::npos) << screen;
  EXPECT_NE(screen.find("MARS Centric"), std::string::npos) << screen;

  // The reference plane by a click on its line: the equator becomes the ecliptic.
  const int planeRow = RowOf(s, " E   Refer. Plane   Equ");
  ASSERT_GT(planeRow, 0) << screen;
  s.Click(90, planeRow);
  ASSERT_TRUE(s.WaitFor(" E   Refer. Plane   Ecl"));

  // Step scaling 2 from the S line: the next table is two days on.
  s.Type("S");
  ASSERT_TRUE(s.WaitFor("Enter Scale Factor"));
  s.Type("2");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" S   Step Scaling  2.00"));
  s.Type(" ");
  ASSERT_TRUE(s.WaitFor("2459259.5000000", 60)) << s.Screen();
  ASSERT_TRUE(s.WaitFor("Step=   2.000d")) << s.Screen();
  screen = s.Screen();
  EXPECT_NE(screen.find(" E   Refer. Plane   Ecl"), std::string::npos);
  EXPECT_EQ(Names(screen).find("MARS"), std::string::npos) << screen;

  // The comet key opens the comet library's prompt; Esc leaves it.
  s.Type("@");
  ASSERT_TRUE(s.WaitFor(" Comet ? ")) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(OptionMenuRun, RightClickOnALineShowsItsHelpPage) {
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  StartRun(s);
  const int row = RowOf(s, " T   Topocentric");
  ASSERT_GT(row, 0);
  s.Click(86, row, 2);
  ASSERT_TRUE(s.WaitFor("Help message")) << s.Screen();
  EXPECT_TRUE(s.WaitFor("observer's site")) << s.Screen();
}

TEST_F(OptionMenuRun, InGermanARightClickOnALineShowsItsGermanPage) {
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  s.Type("h");
  s.Type("h");
  ASSERT_TRUE(s.WaitFor(" Deutsch "));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Key    Action     Status"));
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));
  const int row = RowOf(s, " T   Topocentric");
  ASSERT_GT(row, 0);
  s.Click(86, row, 2);
  ASSERT_TRUE(s.WaitFor("Topozentrisch.")) << s.Screen();
  EXPECT_NE(s.Screen().find("vom Beobachtungsort auf der Erdoberfläche"), std::string::npos)
      << s.Screen();
  // The page closes with a key and leaves the option as it was.
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));
  EXPECT_EQ(s.Screen().find("Help message"), std::string::npos);
  EXPECT_NE(s.Row(row).find("Topocentric    Off"), std::string::npos) << s.Row(row);
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
