// The road of a real fit in a real terminal, as a user makes it: the 1,401
// observations of (12893) 1998 QS55 that Debian's python3-astroquery ships
// are imported into tulik; the last opposition alone (a copy of the
// positions file cut down, as the user's editor would) is fitted from the
// automatic start; the orbit is carried to the first observation with the
// run menu's G and set as the start (S); the whole arc is fitted from there;
// the bad observations are cut (B) and the arc fitted again. tulik is left
// at the run menu of that last fit.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "tests/e2e/terminal_session.h"

namespace e2e {

inline const std::string kQs55MpcObs =
    "/usr/lib/python3/dist-packages/astroquery/mpc/tests/data/mpc_obs.dat";

// Why the real fit cannot run here, or "" when it can.
inline std::string RealFitSkipReason() {
  if (!TerminalSession::Available()) return "tmux is not installed";
  if (!std::filesystem::exists(kQs55MpcObs)) return "needs python3-astroquery's mpc_obs.dat";
  if (!std::filesystem::exists(std::string(SUITE_HOME) + "/BIN/PL431SN.BIN"))
    return "no shipped planetary files in " + std::string(SUITE_HOME);
  return "";
}

// The MPC records of the JSON list, one per line.
inline std::string Qs55MpcRecords() {
  std::ifstream in(kQs55MpcObs);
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
inline double PackedToJd(double packed) {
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
// every 32 cycles. The automatic start has a random part; a start that
// has not converged by the first pause is restarted (R, distance 1 AU), and
// one told as a failed fit is started again from a new first guess (M, then
// Enter), as a user does.
inline std::string WaitForFitReport(TerminalSession& s, bool restartAtPause) {
  const auto start = std::chrono::steady_clock::now();
  int restarts = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(300)) {
    const std::string screen = s.Screen();
    if (screen.find("Best Cycle:") != std::string::npos) {
      if (!restartAtPause || restarts >= 12 || screen.find("Failed fit") == std::string::npos) return screen;
      ++restarts;
      // The run menu drops the keys typed before it waits: M is typed
      // until the options are up.
      for (int k = 0; k < 20 && s.Screen().find("Enter = Accept Options") == std::string::npos; ++k) {
        s.Type("M");
        usleep(500000);
      }
      s.Press("Enter");
      usleep(500000);
      continue;
    }
    if (screen.find("Program Paused") != std::string::npos) {
      // The pause drops the keys typed ahead once its line is up: a Space
      // that comes before that is lost, so it is pressed until the line goes.
      for (int k = 0; k < 50 && s.Screen().find("Program Paused") != std::string::npos; ++k) {
        s.Press("Space");
        usleep(200000);
      }
      // The cycle of the pause may be the converged one: its report comes
      // at once, and R there would be its menu's residuals.
      usleep(1000000);
      if (s.Screen().find("Best Cycle:") != std::string::npos) continue;
      if (restartAtPause && restarts < 12) {
        ++restarts;
        s.Type("R");
        // Short cycles reach the next pause within a second: the R may be
        // taken by that pause instead, which is then answered as before.
        std::string now;
        for (int k = 0; k < 300; ++k) {
          now = s.Screen();
          if (now.find("New Starting Rho (AU)") != std::string::npos ||
              now.find("Program Paused") != std::string::npos || now.find("Best Cycle:") != std::string::npos)
            break;
          usleep(100000);
        }
        if (now.find("New Starting Rho (AU)") == std::string::npos) continue;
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

// What the report of one fit says.
struct FitFigures {
  double sigmaArcsec = 0;
  int used = 0;
  double seconds = 0;
};

// Accepts the options (the fit starts) and waits for its report.
inline FitFigures RunFit(TerminalSession& s, bool restartAtPause = false) {
  const auto t0 = std::chrono::steady_clock::now();
  s.Press("Enter");
  const std::string screen = WaitForFitReport(s, restartAtPause);
  FitFigures f;
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_NE(screen.find("Converged"), std::string::npos) << screen;
  std::smatch m;
  if (std::regex_search(screen, m, std::regex("s = ([0-9.]+E[-+][0-9]+)")))
    f.sigmaArcsec = std::stod(m[1]) * 3600;
  if (std::regex_search(screen, m, std::regex("Used Observations: +([0-9]+)"))) f.used = std::stoi(m[1]);
  return f;
}

inline const char* const kFitOptionsShown = "Enter = Accept Options";

// Chooses a positions file by name with the options screen's F.
inline void ChoosePositions(TerminalSession& s, const std::string& stem) {
  ASSERT_TRUE(s.WaitFor(kFitOptionsShown, 30));
  s.Type("F");
  ASSERT_TRUE(s.WaitFor("Data File Name ?"));
  s.Type(stem);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Positions Filename    " + stem + ".POS"));
}

// True once done() holds, polled for up to `seconds`; never fails the test.
inline bool Within(double seconds, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(100000);
  }
}

// A command of the run menu, typed as a user does: the menu drops the keys
// typed before it waits, so a key whose work has not shown within a few
// seconds is typed again.
inline bool RunMenuCommand(TerminalSession& s, const std::string& key, const std::function<bool()>& done) {
  for (int k = 0; k < 4; ++k) {
    s.Type(key);
    if (Within(5, done)) return true;
  }
  ADD_FAILURE() << "the run menu did not take " << key << "\n" << s.Screen();
  return false;
}

// Whether the screen shows `text` (a test for RunMenuCommand).
inline std::function<bool()> Showing(const TerminalSession& s, const std::string& text) {
  return [&s, text] { return s.Screen().find(text) != std::string::npos; };
}

// S of the run menu: the start file `source` becomes "STARTING.DAT" (its
// first five lines).
inline bool SetAsStart(TerminalSession& s, const std::string& source) {
  return RunMenuCommand(s, "S", [&s, source] {
    const std::string start = s.ReadFile("STARTING.DAT");
    return !start.empty() && s.ReadFile(source).rfind(start, 0) == 0;
  });
}

// The three fits of the road.
struct StagedFit {
  FitFigures opposition, whole, cut;
  std::string report;  // the screen of the last report
};

// A 100 x 40 terminal for tulik, started in `folder`.
inline SessionOptions FitSessionOptions(const std::string& folder) {
  SessionOptions o;
  o.columns = 100;
  o.rows = 40;
  o.folder = folder;
  return o;
}

// The whole road in tulik, started in `folder`: from the title screen to the
// run menu of the fit after the cut. Checks each stage on the way.
inline void FitQs55InStages(TerminalSession& s, const std::string& folder, StagedFit& out) {
  std::ofstream(folder + "/QS55.MPC") << Qs55MpcRecords();
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(s.WaitFor("Press any key to continue"));
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor(kFitOptionsShown));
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

  ASSERT_NO_FATAL_FAILURE(ChoosePositions(s, "ARC19"));
  out.opposition = RunFit(s, true);
  EXPECT_EQ(out.opposition.used, 108);
  EXPECT_LT(out.opposition.sigmaArcsec, 1.0);

  // The orbit at the first observation of the whole arc becomes the start.
  char jd[32];
  std::snprintf(jd, sizeof jd, "J%.7f", PackedToJd(std::stod(firstObservation)));
  s.Type("G");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY.MMDD)"));
  s.Type(jd);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Repeat GoTo", 60));
  ASSERT_TRUE(SetAsStart(s, "START1.DAT"));
  ASSERT_TRUE(RunMenuCommand(s, "M", Showing(s, kFitOptionsShown)));
  EXPECT_NE(s.ReadFile("STARTING.DAT").find(std::string(jd + 1).substr(0, 13)), std::string::npos)
      << s.ReadFile("STARTING.DAT");

  ASSERT_NO_FATAL_FAILURE(ChoosePositions(s, "QS55"));
  out.whole = RunFit(s);
  EXPECT_EQ(out.whole.used, 1401);
  EXPECT_LT(out.whole.sigmaArcsec, 1.5);

  // Cut at 1.8", then the same arc again from the fitted start.
  ASSERT_TRUE(SetAsStart(s, "START0.DAT"));
  ASSERT_TRUE(RunMenuCommand(s, "B", Showing(s, "New .POS Filename ?")));
  s.Type("QS55C");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Resid. Threshold in RA (arcsecs) ?"));
  s.Type("1.8");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Resid. Threshold in DEC (arcsecs) ?"));
  s.Type("1.8");
  s.Press("Enter");
  // The cut says what it wrote and how many observations it left out.
  ASSERT_TRUE(s.WaitFor("QS55C.POS and QS55C.MAG written: ", 30));
  ASSERT_TRUE(s.WaitFor(" observations cut, "));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Positions Filename    QS55C.POS", 30));
  out.cut = RunFit(s);
  EXPECT_GE(out.cut.used, 1336);
  EXPECT_LT(out.cut.used, 1401);
  EXPECT_LT(out.cut.sigmaArcsec, out.whole.sigmaArcsec);
  out.report = s.Screen();
}

}  // namespace e2e
