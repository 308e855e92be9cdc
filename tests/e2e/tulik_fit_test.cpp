// A real fit in a real terminal, as a user makes it (the road of
// tulik_fit_road.h): (12893) 1998 QS55 imported, fitted in stages, cut and
// fitted again. The fitted orbit's "LAST0.QVX" is then loaded by arven130
// and its geocentric astrometric place on 2030 January 1, 0h TT, is read from
// the table. The figures are printed for the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/fit_home.h"
#include "tests/e2e/terminal_session.h"
#include "tests/e2e/tulik_fit_road.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

TEST(TulikFit, RealArcFittedCutFittedAgainAndCarriedByArven130) {
  if (const std::string why = e2e::RealFitSkipReason(); !why.empty()) GTEST_SKIP() << why;
  e2e::FitHome home;
  const std::string folder = home.Work();
  {
    TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(folder));
    e2e::StagedFit fit;
    ASSERT_NO_FATAL_FAILURE(e2e::FitQs55InStages(s, folder, fit));
    ASSERT_TRUE(e2e::RunMenuCommand(s, "Q", [&s] { return s.Exited(); }));
    EXPECT_EQ(s.ExitStatus(), 0);
    std::printf("(12893) opposition: %d observations, sigma %.3f\", %.1f s\n", fit.opposition.used,
                fit.opposition.sigmaArcsec, fit.opposition.seconds);
    std::printf("(12893) whole arc from the carried start: %d observations, sigma %.3f\", %.1f s\n",
                fit.whole.used, fit.whole.sigmaArcsec, fit.whole.seconds);
    std::printf("(12893) after cutting at 1.8\": %d observations, sigma %.3f\", %.1f s\n%s\n", fit.cut.used,
                fit.cut.sigmaArcsec, fit.cut.seconds, fit.report.c_str());
  }

  // The fitted orbit in the main program, on 2030 January 1, 0h TT.
  const double epoch = e2e::BodySetEpoch(folder + "/LAST0.QVX");
  ASSERT_GT(epoch, 2458480);
  // One tabulation step from the set's epoch to the date, to the millisecond.
  const long long ms = std::llround((2462502.5 - epoch) * 86400000.0);
  char step[48];
  std::snprintf(step, sizeof step, "%lld.%02lld%02lld%02lld%03lld", ms / 86400000, ms / 3600000 % 24,
                ms / 60000 % 60, ms / 1000 % 60, ms % 1000);

  SessionOptions a = e2e::Arven130Options();
  a.folder = folder;
  TerminalSession s({e2e::Arven130Program()}, a);
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::LoadBodySet(s, "LAST0.QVX", step));
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("2030/01/01: 00:00:00", 60));
  ASSERT_TRUE(e2e::ShowAstrometricJ2000(s));
  const std::string screen = s.Screen();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(screen, m, std::regex("QS55 +([0-9 ]+\\.[0-9]+) +([-+] ?[0-9 ]+\\.[0-9]+)")))
      << screen;
  std::printf("arven130, LAST0.QVX on 2030-01-01 0h TT, geocentric astrometric (J2000): RA %s  Dec %s\n",
              m[1].str().c_str(), m[2].str().c_str());
  e2e::QuitFromRunScreen(s);
}

}  // namespace

namespace {

// Lines of a text, without their ends.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Waits for a run's report, answering the pause that comes every 32 cycles.
std::string WaitForReport(TerminalSession& s) {
  std::string screen;
  e2e::Within(120, [&] {
    screen = s.Screen();
    if (screen.find("Program Paused") != std::string::npos) s.Press("Space");
    return screen.find("Best Cycle:") != std::string::npos;
  });
  return screen;
}

}  // namespace

// The last opposition of (12893) in a real terminal, three things a user
// met: a typed name longer than the prompt's row imports that file and no
// other whose name is its start; a run that never settles (a start at rest)
// ends after 64 cycles as a failed fit, without formal errors and with what
// to try; and after G, X leaves the report of the date the date's, while
// START0.DAT keeps the fit's start.
TEST(TulikFit, ALongNameARunThatNeverSettlesAndTheReportOfADate) {
  if (const std::string why = e2e::RealFitSkipReason(); !why.empty()) GTEST_SKIP() << why;
  e2e::FitHome home;
  const std::string folder = home.Work();
  std::string arc;
  int records = 0;
  for (const std::string& r : TextLines(e2e::Qs55MpcRecords()))
    if (r.substr(15, 4) >= "2018") arc += r + "\n", ++records;
  ASSERT_EQ(records, 108);
  const std::string stem = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  std::ofstream(folder + "/" + stem + "6789.MPC") << arc;
  std::ofstream(folder + "/" + stem + ".MPC") << arc.substr(0, 81 * 10);
  // At rest where the body is not: no first guess the fit can settle from.
  auto start = [&](const char* velocity) {
    std::ofstream(folder + "/STARTING.DAT")
        << " 2458123.8251007\n 0  0  0  0  QS55\n 148.286630152768581  300.512286487524124  95.5900593172251338\n"
        << velocity << "\n 0  0  0  .111262\n";
  };
  start(" 0  0  0");

  TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(folder));
  ASSERT_TRUE(s.WaitFor("Press any key to continue"));
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor(e2e::kFitOptionsShown));
  s.Type("I");
  ASSERT_TRUE(s.WaitFor("Data File Name ?"));
  s.Type(stem + "6789.MPC");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Positions Filename    " + stem.substr(0, 10), 30)) << s.Screen();
  int observations = 0;
  for (const std::string& l : TextLines(s.ReadFile(stem + "6789.POS")))
    if (l.size() > 70) ++observations;
  EXPECT_EQ(observations, 108);
  EXPECT_FALSE(s.FileExists(stem + ".POS"));

  // The import's options, but the places as they are (not astrometric, not
  // topocentric), and the start from STARTING.DAT.
  for (const char* key : {"M", "T", "U"}) s.Type(key);
  ASSERT_TRUE(s.WaitFor("Auto Starting Cond.    Off"));
  ASSERT_TRUE(s.WaitFor("Topocentric Coord.     Off"));
  s.Press("Enter");
  std::string report = WaitForReport(s);
  EXPECT_NE(s.Row(4).find("Failed fit"), std::string::npos) << report;
  for (int r = 5; r <= 16; ++r) EXPECT_EQ(s.Row(r).find(" s="), std::string::npos) << report;
  EXPECT_NE(report.find("The run did not settle within 64 cycles."), std::string::npos) << report;
  EXPECT_NE(report.find("2 AU suits a"), std::string::npos) << report;

  // From a start the fit settles from, a fit; then the orbit at a date.
  start("-30  0  0");
  ASSERT_TRUE(e2e::RunMenuCommand(s, "M", e2e::Showing(s, e2e::kFitOptionsShown)));
  s.Press("Enter");
  report = WaitForReport(s);
  ASSERT_NE(s.Row(4).find("Converged"), std::string::npos) << report;
  const std::string fitted = s.ReadFile("START0.DAT");
  ASSERT_TRUE(e2e::RunMenuCommand(s, "G", e2e::Showing(s, "Input Date (YYYY.MMDD)")));
  s.Type("J2460645.5");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Repeat GoTo", 60));
  ASSERT_TRUE(e2e::RunMenuCommand(s, "X", e2e::Showing(s, "written: the orbit at the date")));
  const std::string screen = s.Screen();
  EXPECT_NE(s.Row(4).find("Converged"), std::string::npos) << screen;
  EXPECT_NE(s.Row(12).find("JD=2460645.5000000"), std::string::npos) << screen;
  EXPECT_EQ(s.Row(15).rfind("Projection:", 0), 0u) << screen;
  for (int r = 5; r <= 33; ++r) EXPECT_EQ(s.Row(r).find("Converged"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Repeat GoTo"), std::string::npos) << screen;
  EXPECT_EQ(s.ReadFile("START0.DAT"), fitted);
  EXPECT_EQ(s.ReadFile(stem + "6789X.QVX").rfind(" 2460645.5 \n", 0), 0u) << s.ReadFile(stem + "6789X.QVX");
  ASSERT_TRUE(e2e::RunMenuCommand(s, "M", e2e::Showing(s, e2e::kFitOptionsShown)));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(10));
}
