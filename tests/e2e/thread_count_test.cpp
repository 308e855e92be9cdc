// The main program in a real terminal with a few hundred asteroids of the
// shipped library: a jump over decades shows its progress and ends in the
// same state, byte for byte in the end-of-run files, on one thread and on
// every thread of the machine.
#include <gtest/gtest.h>

#include <string>

#include "platform/worker_pool.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

struct RunFiles {
  std::string final;    // FINAL.QVF
  std::string bodies;   // FINAL.QVX
  bool progressShown = false;
};

// Asteroids 1 to 300 of the library at its epoch (2022 August 9), then the
// jump to 2052 August 9 with key J; the end-of-run files after Esc.
void LibraryJump(const std::string& threads, RunFiles& files) {
  e2e::SessionOptions o = e2e::Arven130Options();
  o.env.push_back({"SUITE_THREADS", threads});
  TerminalSession s({e2e::Arven130Program()}, o);
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor("Enter Asteroid Name, Number, Range or .LST FileName (0 to end): "));
  s.Type("1-300");
  s.Press("Enter");
  s.Type("0");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)", 30));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 120));
  s.Type("J");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  s.Type("2052.0809");
  s.Press("Enter");
  // The prompt took the table off the screen: the next table is the jump's end.
  files.progressShown = s.WaitFor("Jumping to Epoch", 60);
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 600));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  files.final = s.ReadFile("FINAL.QVF");
  files.bodies = s.ReadFile("FINAL.QVX");
}

TEST(ThreadCountE2e, LibraryAsteroidsJumpToTheSameStateOnOneAndOnEveryThread) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  RunFiles one, all;
  ASSERT_NO_FATAL_FAILURE(LibraryJump("1", one));
  ASSERT_NO_FATAL_FAILURE(LibraryJump(std::to_string(platform::MachineThreadCount()), all));
  EXPECT_TRUE(one.progressShown);  // thirty years take the one thread a few seconds
  ASSERT_FALSE(one.final.empty());
  // 2052 August 9.0 TT, as the run's TDB
  EXPECT_NEAR(std::stod(one.final.substr(0, one.final.find('\n'))), 2470758.5, 3e-8);
  EXPECT_NE(one.final.find("Ceres"), std::string::npos);
  EXPECT_NE(one.final.find("Pallas"), std::string::npos);
  EXPECT_TRUE(one.final == all.final) << "FINAL.QVF differs";
  EXPECT_TRUE(one.bodies == all.bodies) << "FINAL.QVX differs";
}

}  // namespace
