// The main program in a real terminal with a few hundred asteroids: a
// file-output run over decades shows its progress line and writes the same
// files, byte for byte, on one thread and on every thread of the machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/worker_pool.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

// An element set of `count` main-belt asteroids at JD 2460000.5.
void WriteAsteroidSet(const std::string& path, int count) {
  std::ofstream out(path);
  out << "-2460000.5\n";
  char line[160];
  for (int k = 0; k < count; ++k) {
    const double a = 2.1 + 1.3 * k / count, e = 0.02 + 0.25 * std::fabs(std::sin(1.7 * k)),
                 i = 20 * std::fabs(std::sin(0.9 * k));
    std::snprintf(line, sizeof line, " 0 0 15 0 A%04d\n %.6f %.6f %.6f\n %.6f %.6f %.6f 0 0\n 0 0 0 0\n",
                  k + 1, e, i, std::fmod(47.3 * k, 360.0), std::fmod(83.1 * k, 360.0), a,
                  std::fmod(137.5 * k, 360.0));
    out << line;
  }
}

struct RunFiles {
  std::string final;                // FINAL.QVF
  std::vector<std::string> tables;  // the .OUT files of the file-output run
  bool progressShown = false;
};

// The set from the start menu at a tabulation step of a year, then a
// file-output run of `records` records; the program's files at the end.
void AsteroidRun(const std::string& threads, int asteroids, int records, RunFiles& files) {
  e2e::SessionOptions o = e2e::Arven130Options();
  o.env.push_back({"SUITE_THREADS", threads});
  TerminalSession s({e2e::Arven130Program()}, o);
  ASSERT_TRUE(s.Started());
  WriteAsteroidSet(s.Folder() + "/BELT.QVX", asteroids);
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  s.Type("m");
  ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
  s.Type("BELT.QVX");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("365.06");  // 365.25 days
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 120));
  s.Type("F");
  ASSERT_TRUE(s.WaitFor("O.K.?  (Y, N, M or S) "));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Enter number of records [default = 100] "));
  s.Type(std::to_string(records));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Do you want Time to be recorded as:"));
  s.Type("j");
  files.progressShown = s.WaitFor("Time left:", 60);
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 600));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  files.final = s.ReadFile("FINAL.QVF");
  for (const std::string& name : s.Files())
    if (name.size() > 4 && name.substr(name.size() - 4) == ".OUT")
      files.tables.push_back(name + "\n" + s.ReadFile(name));
}

TEST(ThreadCountE2e, AsteroidRunWritesTheSameFilesOnOneAndOnEveryThread) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  // 300 asteroids over 30 years, a record a year.
  RunFiles one, all;
  ASSERT_NO_FATAL_FAILURE(AsteroidRun("1", 300, 30, one));
  ASSERT_NO_FATAL_FAILURE(AsteroidRun(std::to_string(platform::MachineThreadCount()), 300, 30, all));
  EXPECT_TRUE(one.progressShown);
  ASSERT_FALSE(one.final.empty());
  EXPECT_NE(one.final.find("A0300"), std::string::npos);
  EXPECT_TRUE(one.final == all.final) << "FINAL.QVF differs";
  // One table per body (the Sun's included), 30 records each.
  ASSERT_EQ(one.tables.size(), all.tables.size());
  EXPECT_GE(one.tables.size(), 300u);
  for (size_t k = 0; k < one.tables.size(); ++k)
    EXPECT_TRUE(one.tables[k] == all.tables[k]) << one.tables[k].substr(0, one.tables[k].find('\n'));
}

}  // namespace
