// What the orbit-fit program cannot use is told, in a real terminal, on real
// observations of (12893) 1998 QS55 (those of one week of 1993): an MPC
// file holding junk, a short line, an impossible date and an observatory
// the table does not list, with its good records out of time order, is
// imported with each bad record told by its line and the rest kept, in
// time order, so that the fit starts on it; a file of one observation is
// refused with the number needed; and a run that settles on residuals of
// a tenth of a degree is told as a failed fit with what to try, not as
// converged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/fit_home.h"
#include "tests/e2e/terminal_session.h"
#include "tests/e2e/tulik_fit_road.h"

namespace {

using e2e::TerminalSession;

// The 12 records of 1993 September 17-24 (station 809), in file order.
std::vector<std::string> Week1993() {
  std::istringstream in(e2e::Qs55MpcRecords());
  std::vector<std::string> out;
  for (std::string r; std::getline(in, r);)
    if (r.size() == 80 && r[14] == ' ' && r.compare(15, 4, "1993") == 0) out.push_back(r);
  return out;
}

std::string SkipReason() {
  if (!TerminalSession::Available()) return "tmux is not installed";
  if (!std::filesystem::exists(e2e::kQs55MpcObs)) return "needs python3-astroquery's mpc_obs.dat";
  return "";
}

// From the title screen to the options screen.
bool ReachOptions(TerminalSession& s) {
  if (!s.Started() || !s.WaitFor("Press any key to continue")) return false;
  s.Press("Space");
  return s.WaitFor(e2e::kFitOptionsShown);
}

// The options screen's I with a file name typed.
void Import(TerminalSession& s, const std::string& stem) {
  s.Type("I");
  ASSERT_TRUE(s.WaitFor("Data File Name ?"));
  s.Type(stem);
  s.Press("Enter");
}

// The times of a positions file's observation lines.
std::vector<double> Times(const std::string& pos) {
  std::istringstream in(pos);
  std::vector<double> t;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n <= 3) continue;
    if (line == "0") break;
    t.push_back(std::stod(line));
  }
  return t;
}

TEST(TulikChecks, ImportTellsBadRecordsByLineAndKeepsTheRestInTimeOrder) {
  if (const std::string why = SkipReason(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<std::string> week = Week1993();
  ASSERT_EQ(week.size(), 12u);
  std::string unknown = week[3], impossible = week[5];
  unknown.replace(77, 3, "ZZZ");
  impossible.replace(15, 16, "9999 99 99.99999");
  // Line 1 junk, lines 2-5 the last good records first, 6 an unknown
  // observatory, 7 a short line, 8 an impossible date, 9-13 the others.
  std::string text = "Q7 x.+-Fj 2u9PqVn0bR 77ahs.3 Lk-+ 0.9xT5 rrQ  eW 1Yc8 .. 0p1 zz:T-Xo4m A9!?kkkkk\n";
  for (int k = 8; k < 12; ++k) text += week[k] + "\n";
  text += unknown + "\n" + week[4].substr(0, 79) + "\n" + impossible + "\n";
  for (int k : {0, 1, 2, 6, 7}) text += week[k] + "\n";
  e2e::FitHome home;
  std::ofstream(home.Work() + "/MIX.MPC") << text;

  TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(home.Work()));
  ASSERT_TRUE(ReachOptions(s));
  ASSERT_NO_FATAL_FAILURE(Import(s, "MIX"));
  ASSERT_TRUE(s.WaitFor("Import of MIX.POS"));
  EXPECT_TRUE(s.WaitFor("Line 1: no date \"yyyy mm dd.ddddd\" in columns 16-32; left out."));
  EXPECT_TRUE(s.WaitFor("Line 6: observatory code \"ZZZ\" is not in OBSCODES.PUB; left out."));
  EXPECT_TRUE(s.WaitFor("Line 7: shorter than 80 characters; left out."));
  EXPECT_TRUE(s.WaitFor("Line 8: no date \"yyyy mm dd.ddddd\" in columns 16-32; left out."));
  EXPECT_TRUE(s.WaitFor("4 lines left out: 3 unreadable, 1 of unknown observatories."));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Positions Filename    MIX.POS"));

  // The nine good records, every one at the site of station 809, in time
  // order.
  const std::string pos = s.ReadFile("MIX.POS");
  const std::vector<double> t = Times(pos);
  ASSERT_EQ(t.size(), 9u) << pos;
  EXPECT_TRUE(std::is_sorted(t.begin(), t.end())) << pos;
  EXPECT_EQ(pos.find(" 0.000000  0.000000  0.00000"), std::string::npos) << pos;

  // The fit takes the file: its status screen comes up on it; M goes back.
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Data File: MIX.POS", 30)) << s.Screen();
  EXPECT_EQ(s.Screen().find("not in time order"), std::string::npos);
  ASSERT_TRUE(e2e::Within(30, [&s] {
    s.Type("M");
    return s.Screen().find(e2e::kFitOptionsShown) != std::string::npos;
  })) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
}

TEST(TulikChecks, OneObservationIsRefusedWithTheNumberNeeded) {
  if (const std::string why = SkipReason(); !why.empty()) GTEST_SKIP() << why;
  e2e::FitHome home;
  std::ofstream(home.Work() + "/ONE.MPC") << Week1993().front() << "\n";
  TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(home.Work()));
  ASSERT_TRUE(ReachOptions(s));
  ASSERT_NO_FATAL_FAILURE(Import(s, "ONE"));
  ASSERT_TRUE(s.WaitFor("Positions Filename    ONE.POS"));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Too few observations in ONE.POS: 1 used, at least 3 needed for 6 parameters"));
  EXPECT_EQ(s.Screen().find("Itr:"), std::string::npos);
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor(e2e::kFitOptionsShown));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
}

TEST(TulikChecks, ARunSettledOnDegreesIsToldAsAFailedFit) {
  if (const std::string why = SkipReason(); !why.empty()) GTEST_SKIP() << why;
  e2e::FitHome home;
  std::string text;
  for (const std::string& r : Week1993()) text += r + "\n";
  std::ofstream(home.Work() + "/W93.MPC") << text;
  // A start 2 AU from the Sun in the direction of the first observation,
  // moving as no body seen from there moves; only Vz0 is fitted, so the run
  // settles within a few cycles on some 10 arcminutes.
  std::ofstream(home.Work() + "/STARTING.DAT")
      << "2449247.7590266\n 0 0 0 0 W93\n 303.4 22.3 9.5\n 0 20 8\n 0 0 0 0\n";
  TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(home.Work()));
  ASSERT_TRUE(ReachOptions(s));
  ASSERT_NO_FATAL_FAILURE(Import(s, "W93"));
  ASSERT_TRUE(s.WaitFor("Positions Filename    W93.POS"));
  for (const char* key : {"1", "2", "3", "4", "5", "U"}) s.Type(key);
  ASSERT_TRUE(s.WaitFor("Auto Starting Cond.    Off"));
  ASSERT_TRUE(s.WaitFor(" 5   Vy0   Off"));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Best Cycle:", 60)) << s.Screen();
  const std::string screen = s.Screen();
  EXPECT_EQ(screen.find("Converged"), std::string::npos) << screen;
  EXPECT_NE(screen.find("   Failed fit "), std::string::npos) << screen;
  // Why and what to try, in the rows under "Failed fit" on the left.
  std::string told;
  for (int r = 19; r <= 27; ++r) {
    std::string row = s.Row(r).substr(0, 42);
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) told += (told.empty() ? "" : " ") + row;
  }
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      told, m, std::regex("The RMS, ([0-9.]+E[-+][0-9]+) deg, is far beyond any astrometric error\\.")))
      << screen;
  EXPECT_GT(std::stod(m[1]), 1.0 / 60);  // some 0.17 degrees
  EXPECT_NE(told.find("Try another starting distance: 2 AU suits a main-belt asteroid"), std::string::npos) << told;
  EXPECT_NE(told.find("or a start from STARTING.DAT (U off)."), std::string::npos) << told;
  ASSERT_TRUE(e2e::RunMenuCommand(s, "Q", [&s] { return s.Exited(); }));
}

}  // namespace
