// A real fit in a real terminal, as a user makes it: the 1,401 observations
// of (12893) 1998 QS55 that Debian's python3-astroquery ships are imported;
// the last opposition alone (a copy of the positions file cut down in the
// user's editor) is fitted from the automatic start; the orbit is carried to
// the first observation with the run menu's G and set as the start (S); the
// whole arc is fitted from there; the bad observations are cut (B) and the
// arc fitted again. The fitted orbit's "LAST0.QVX" is then loaded by arven130
// and its geocentric astrometric place on 2030 January 1, 0h TT, is read from
// the table. The figures are printed for the record.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/fit_home.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const std::string kMpcObs = "/usr/lib/python3/dist-packages/astroquery/mpc/tests/data/mpc_obs.dat";

// The MPC records of the JSON list, one per line.
std::string MpcRecords() {
  std::ifstream in(kMpcObs);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string out;
  const std::string key = "\"original_record\":\"";
  for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p)) {
    p += key.size();
    const size_t e = text.find('"', p);
    out += text.substr(p, e - p) + "\n";
  }
  return out;
}

// Julian Date of a packed Gregorian date 10000 y + 100 m + day.
double PackedToJd(double packed) {
  int y = static_cast<int>(packed / 10000);
  int m = static_cast<int>(packed / 100) - 100 * y;
  const double d = packed - 10000.0 * y - 100.0 * m;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const int a = y / 100, b = 2 - a + a / 4;
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5;
}

// Waits for the report of a converged fit, answering the pause that comes
// every 32 cycles. The automatic start takes a random velocity; a start that
// has not converged by the first pause is restarted (R, distance 1 AU), as a
// user does: from 1 AU the last opposition converges in some seven starts
// of eight.
std::string WaitForReport(TerminalSession& s, bool restartAtPause) {
  const auto start = std::chrono::steady_clock::now();
  int restarts = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(300)) {
    const std::string screen = s.Screen();
    if (screen.find("Best Cycle:") != std::string::npos) return screen;
    if (screen.find("Program Paused") != std::string::npos) {
      s.Press("Space");
      if (restartAtPause && restarts < 12) {
        ++restarts;
        s.Type("R");
        if (!s.WaitFor("New Starting Rho (AU)", 30)) break;
        s.Type("1");
        s.Press("Enter");
      }
      usleep(500000);
    }
    usleep(100000);
  }
  ADD_FAILURE() << "no report\n" << s.Screen();
  return {};
}

struct Fit {
  double sigmaArcsec = 0;
  int used = 0;
  double seconds = 0;
};

// Accepts the options (the fit starts) and waits for its report.
Fit RunFit(TerminalSession& s, bool restartAtPause = false) {
  const auto t0 = std::chrono::steady_clock::now();
  s.Press("Enter");
  const std::string screen = WaitForReport(s, restartAtPause);
  Fit f;
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_NE(screen.find("Converged"), std::string::npos) << screen;
  std::smatch m;
  if (std::regex_search(screen, m, std::regex("s = ([0-9.]+E[-+][0-9]+)")))
    f.sigmaArcsec = std::stod(m[1]) * 3600;
  if (std::regex_search(screen, m, std::regex("Used Observations: +([0-9]+)"))) f.used = std::stoi(m[1]);
  return f;
}

const char* const kOptions = "Enter = Accept Options";

// Chooses a positions file by name with the options screen's F.
void ChoosePositions(TerminalSession& s, const std::string& stem) {
  ASSERT_TRUE(s.WaitFor(kOptions, 30));
  s.Type("F");
  ASSERT_TRUE(s.WaitFor("Data File Name ?"));
  s.Type(stem);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Positions Filename    " + stem + ".POS"));
}

TEST(TulikFit, RealArcFittedCutFittedAgainAndCarriedByArven130) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(kMpcObs)) GTEST_SKIP() << "needs python3-astroquery's mpc_obs.dat";
  if (!std::filesystem::exists(std::string(SUITE_HOME) + "/BIN/PL431SN.BIN"))
    GTEST_SKIP() << "no shipped planetary files in " << SUITE_HOME;
  e2e::FitHome home;
  const std::string folder = home.Work();
  std::ofstream(folder + "/QS55.MPC") << MpcRecords();

  SessionOptions o;
  o.columns = 100;
  o.rows = 40;
  o.folder = folder;
  {
    TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, o);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitFor("Press any key to continue"));
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor(kOptions));
    s.Type("I");
    ASSERT_TRUE(s.WaitFor("Data File Name ?"));
    s.Type("QS55");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Positions Filename    QS55.POS", 30));
    if (s.Screen().find("Import of QS55.POS") != std::string::npos) s.Press("Enter");

    // The last opposition, cut out of the positions file.
    std::istringstream all(s.ReadFile("QS55.POS"));
    std::string line, arc, firstObservation;
    for (int n = 1; std::getline(all, line); ++n) {
      if (n <= 3) {
        arc += line + "\n";
        continue;
      }
      std::istringstream w(line);
      double date = 0;
      w >> date;
      if (n == 4) firstObservation = std::to_string(date);
      if (date >= 20180101) arc += line + "\n";
    }
    std::ofstream(folder + "/ARC19.POS") << arc << "0\n";

    ChoosePositions(s, "ARC19");
    const Fit opposition = RunFit(s, true);
    EXPECT_EQ(opposition.used, 108);
    EXPECT_LT(opposition.sigmaArcsec, 1.0);

    // The orbit at the first observation of the whole arc becomes the start.
    char jd[32];
    std::snprintf(jd, sizeof jd, "J%.7f", PackedToJd(std::stod(firstObservation)));
    s.Type("G");
    ASSERT_TRUE(s.WaitFor("Input Date (YYYY.MMDD)"));
    s.Type(jd);
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Repeat GoTo", 60));
    s.Type("S");
    usleep(300000);
    s.Type("M");
    ASSERT_TRUE(s.WaitFor(kOptions, 30));
    EXPECT_NE(s.ReadFile("STARTING.DAT").find(std::string(jd + 1).substr(0, 13)), std::string::npos)
        << s.ReadFile("STARTING.DAT");

    ChoosePositions(s, "QS55");
    const Fit whole = RunFit(s);
    EXPECT_EQ(whole.used, 1401);
    EXPECT_LT(whole.sigmaArcsec, 1.5);

    // Cut at 1.8", then the same arc again from the fitted start.
    s.Type("S");
    usleep(300000);
    s.Type("B");
    ASSERT_TRUE(s.WaitFor("New .POS Filename ?"));
    s.Type("QS55C");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Resid. Threshold in RA (arcsecs) ?"));
    s.Type("1.8");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Resid. Threshold in DEC (arcsecs) ?"));
    s.Type("1.8");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Positions Filename    QS55C.POS", 30));
    const Fit cut = RunFit(s);
    EXPECT_GE(cut.used, 1336);
    EXPECT_LT(cut.used, 1401);
    EXPECT_LT(cut.sigmaArcsec, whole.sigmaArcsec);
    const std::string report = s.Screen();
    s.Type("Q");
    ASSERT_TRUE(s.WaitForExit(30));
    EXPECT_EQ(s.ExitStatus(), 0);
    std::printf("(12893) opposition: %d observations, sigma %.3f\", %.1f s\n", opposition.used,
                opposition.sigmaArcsec, opposition.seconds);
    std::printf("(12893) whole arc from the carried start: %d observations, sigma %.3f\", %.1f s\n",
                whole.used, whole.sigmaArcsec, whole.seconds);
    std::printf("(12893) after cutting at 1.8\": %d observations, sigma %.3f\", %.1f s\n%s\n", cut.used,
                cut.sigmaArcsec, cut.seconds, report.c_str());
  }

  // The fitted orbit in the main program, on 2030 January 1, 0h TT.
  double epoch = 0;
  std::ifstream(folder + "/LAST0.QVX") >> epoch;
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
  s.Type("m");
  ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
  s.Type("LAST0.QVX");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type(step);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("2030/01/01: 00:00:00", 60));
  s.Type("A");  // no aberration: the astrometric place
  ASSERT_TRUE(s.WaitFor("(Corrected for Light-time)"));
  s.Type("R");
  ASSERT_TRUE(s.WaitFor("Enter Ref. Year"));
  s.Type("2000");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Mean Equinox of  2000"));
  const std::string screen = s.Screen();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(screen, m, std::regex("QS55 +([0-9 ]+\\.[0-9]+) +([-+] ?[0-9 ]+\\.[0-9]+)")))
      << screen;
  std::printf("arven130, LAST0.QVX on 2030-01-01 0h TT, geocentric astrometric (J2000): RA %s  Dec %s\n",
              m[1].str().c_str(), m[2].str().c_str());
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
}

}  // namespace
