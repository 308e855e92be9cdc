// A real fit in a real terminal, as a user makes it (the road of
// tulik_fit_road.h): (12893) 1998 QS55 imported, fitted in stages, cut and
// fitted again. The fitted orbit's "LAST0.QVX" is then loaded by arven130
// and its geocentric astrometric place on 2030 January 1, 0h TT, is read from
// the table. The figures are printed for the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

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
