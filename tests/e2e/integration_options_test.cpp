// The integration options of the main program in a real terminal: set from
// the start menu's X, they hold in the run and show again under the option
// column's "!", and switching the collision trap on leaves its two logs in
// the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const std::string kProgram = std::string(SUITE_HOME) + "/arven130";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(IntegrationOptionsRun, SetInTheStartMenuAndSeenFromTheRun) {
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

  // The panel from the start menu: order 16, collision trap with no cut.
  s.Type("X");
  ASSERT_TRUE(s.WaitFor(" G. Integ. Order: 14  Normal")) << s.Screen();
  s.Type("G");
  ASSERT_TRUE(s.WaitFor(" G. Integ. Order: 16  Medium")) << s.Screen();
  s.Type("I");
  ASSERT_TRUE(s.WaitFor("Input val.(ENTER for no cut)")) << s.Screen();
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" I. Trap Collisions:  On")) << s.Screen();
  s.Type("x");  // X closes the panel like Esc
  EXPECT_EQ(ReadText(s.Folder() + "/COLLIS.LOG"), "     TJ2000          #1      #2   \n");
  EXPECT_EQ(ReadText(s.Folder() + "/EJECTED.LOG"), "     TJ2000          #\n");

  // A run of model 3; the option column's "!" shows the same switches.
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  s.Type("2021.0212/L");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("1");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60)) << s.Screen();
  s.Type("!");
  ASSERT_TRUE(s.WaitFor(" G. Integ. Order: 16  Medium")) << s.Screen();
  EXPECT_TRUE(s.WaitFor(" I. Trap Collisions:  On")) << s.Screen();
  EXPECT_TRUE(s.WaitFor(" A. Moon Tid. Accel: Default")) << s.Screen();
  s.Type("!");  // ! closes it like Esc
  s.Type(" ");
  ASSERT_TRUE(s.WaitFor("2459258.5000000", 60)) << s.Screen();

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
