// The road every end-to-end run of the main program starts on: the program in
// its home folder without a graphic window, the title screen, the star
// magnitude prompt, the start menu, then model 3 from a record date with a
// one-day tabulation step; a search of the run screen typed up to its final
// date, and the path map it offers; a body set of the working folder loaded,
// astrometric places in J2000, and the way out.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "tests/e2e/terminal_session.h"

namespace e2e {

inline std::string Arven130Program() { return std::string(SUITE_HOME) + "/arven130"; }

inline bool Arven130Built() { return std::system(("test -x " + Arven130Program()).c_str()) == 0; }

// A 110 x 40 terminal, the suite's home folder, no graphic window.
inline SessionOptions Arven130Options() {
  SessionOptions o;
  o.columns = 110;
  o.rows = 40;
  o.env = {{"ARVEN12DIR", std::string(SUITE_HOME) + "/"}, {"SUITE_NO_WINDOW", "1"}};
  return o;
}

// From the title screen to the start menu, with the answer to the star
// library's magnitude prompt (Enter alone: the default limit).
inline ::testing::AssertionResult ReachStartMenu(TerminalSession& s,
                                                 const std::string& starAnswer = "") {
  if (!s.WaitFor("Press a key to continue ... ")) return ::testing::AssertionFailure() << "no title";
  s.Type("x");
  if (!s.WaitFor("Enter Max Magnitude of Stars ("))
    return ::testing::AssertionFailure() << "no star prompt";
  if (!starAnswer.empty()) {
    // Keys that arrive while the prompt is being shown are taken as typed
    // ahead (the defaults): the answer comes once it is up, as a user's.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    s.Type(starAnswer);
    if (!s.WaitFor("[default = 7.0] " + starAnswer))
      return ::testing::AssertionFailure() << "the answer was not taken";
  }
  s.Press("Enter");
  if (!s.WaitFor("Esc.   Quit")) return ::testing::AssertionFailure() << "no start menu";
  return ::testing::AssertionSuccess();
}

// From the start menu: the planetary model of menu key `model` at the typed
// date, a one-day step, until the run screen shows runScreenText.
inline ::testing::AssertionResult StartModelRun(TerminalSession& s, const std::string& model,
                                                const std::string& date,
                                                const std::string& runScreenText) {
  s.Type(model);
  if (!s.WaitFor("(press ENTER to get to current date & time)"))
    return ::testing::AssertionFailure() << "no date prompt";
  s.Type(date);
  s.Press("Enter");
  if (!s.WaitFor("Input Tab. Step (dd.hhmmss)")) return ::testing::AssertionFailure() << "no step prompt";
  s.Type("1");
  s.Press("Enter");
  if (!s.WaitFor(runScreenText, 60))
    return ::testing::AssertionFailure() << "no \"" << runScreenText << "\"\n" << s.Screen();
  return ::testing::AssertionSuccess();
}

// From the start menu: model 3 at 2021 February 12 on a record of its files,
// a one-day step, until the run screen shows runScreenText.
inline ::testing::AssertionResult StartModel3Run(TerminalSession& s, const std::string& runScreenText) {
  return StartModelRun(s, "3", "2021.0212/L", runScreenText);
}

// Key Y of the run screen: the search type, the bodies (none for the Moon
// searches), the limit, no earlier results to warn of, and the final date;
// true once the events are listed (or the screen shows `until`).
inline ::testing::AssertionResult SearchUpTo(
    TerminalSession& s, const std::string& type, const std::string& bodies,
    const std::string& limit, const std::string& finalDate,
    const std::string& until = "Press a key to continue, Esc to terminate output") {
  s.Type("Y");
  if (!s.WaitFor(" C = Custom Coord.")) return ::testing::AssertionFailure() << "no search menu";
  s.Type(type);
  if (!bodies.empty()) {
    if (!s.WaitFor("-1=All,#-#=Range")) return ::testing::AssertionFailure() << "no body question";
    s.Type(bodies);
    s.Press("Enter");
  }
  if (!s.WaitFor("(0=Cancel)")) return ::testing::AssertionFailure() << "no limit question";
  s.Type(limit);
  s.Press("Enter");
  if (!s.WaitFor("Input Final Date (YYYY,MM,DD or YYYY.MMDD)"))
    return ::testing::AssertionFailure() << "no final date";
  s.Type(finalDate);
  s.Press("Enter");
  if (!s.WaitFor(until, 300))
    return ::testing::AssertionFailure() << "no \"" << until << "\"\n" << s.Screen();
  return ::testing::AssertionSuccess();
}

// Waits until the program's working folder holds the file.
inline bool WaitForFile(const TerminalSession& s, const std::string& name, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!s.FileExists(name) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return s.FileExists(name);
}

// In the path-map program that the run started, at its list of path files:
// the file `downs` lines below the first is drawn and saved as PATHMAP.BMP,
// then the list is left and the run screen comes back.
inline ::testing::AssertionResult DrawPathMapFromTheList(TerminalSession& s, int downs) {
  for (int k = 0; k < downs; ++k) s.Press("Down");
  if (downs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  s.Press("Enter");
  if (!WaitForFile(s, "PATHMAP.BMP", 30)) return ::testing::AssertionFailure() << "no PATHMAP.BMP";
  // The key is only read once the program says the picture is saved.
  if (!s.WaitFor("Press a key to go on, Esc to leave this file", 30))
    return ::testing::AssertionFailure() << "no word of the saved picture\n" << s.Screen();
  s.Press("Space");
  if (!s.WaitFor(" Data File Name ? ")) return ::testing::AssertionFailure() << "no list again";
  s.Press("Escape");
  if (!s.WaitFor("Spacebar for Next Step", 30))
    return ::testing::AssertionFailure() << "no run screen\n" << s.Screen();
  return ::testing::AssertionSuccess();
}

// Waits until two captures of the screen 300 ms apart are alike.
inline bool WaitForSettledScreen(const TerminalSession& s, double seconds = 20) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  std::string before = s.Screen();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string now = s.Screen();
    if (now == before) return true;
    before = std::move(now);
  }
  return false;
}

// The epoch (Julian Day, TT) on the first line of a body set.
inline double BodySetEpoch(const std::string& path) {
  double epoch = 0;
  std::ifstream(path) >> epoch;
  return epoch;
}

// In arven130's start menu: loads the body set `file` of the working folder
// (M), with the tabulation step `step` (dd.hhmmss...), until the run screen
// is up.
inline ::testing::AssertionResult LoadBodySet(TerminalSession& s, const std::string& file,
                                              const std::string& step) {
  s.Type("m");
  if (!s.WaitFor(" Data File Name ? ")) return ::testing::AssertionFailure() << "no file prompt";
  s.Type(file);
  s.Press("Enter");
  if (!s.WaitFor("Input Tab. Step (dd.hhmmss)")) return ::testing::AssertionFailure() << "no step prompt";
  s.Type(step);
  s.Press("Enter");
  if (!s.WaitFor("Spacebar for Next Step", 60))
    return ::testing::AssertionFailure() << "no run screen\n" << s.Screen();
  return ::testing::AssertionSuccess();
}

// On arven130's run screen: the astrometric place (aberration off, light
// time on), on the mean equator and equinox of J2000.
inline ::testing::AssertionResult ShowAstrometricJ2000(TerminalSession& s) {
  s.Type("A");
  if (!s.WaitFor("(Corrected for Light-time)")) return ::testing::AssertionFailure() << "aberration stays on";
  s.Type("R");
  if (!s.WaitFor("Enter Ref. Year")) return ::testing::AssertionFailure() << "no equinox prompt";
  s.Type("2000");
  s.Press("Enter");
  if (!s.WaitFor("Mean Equinox of  2000")) return ::testing::AssertionFailure() << "not J2000";
  // The heading comes before the rows: the table is read once the screen
  // has stopped changing.
  if (!WaitForSettledScreen(s)) return ::testing::AssertionFailure() << "the table is still changing";
  return ::testing::AssertionSuccess();
}

// The number that follows `label` on the screen (after blanks); NaN when the
// label is not there.
inline double NumberAfter(const std::string& screen, const std::string& label) {
  const size_t at = screen.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(screen.c_str() + at + label.size(), nullptr);
}

// The jump line of the listing: "<span> d jumped in <seconds>s".
inline bool ReadJumpLine(const std::string& screen, double& span, double& seconds) {
  const size_t at = screen.find(" d jumped in");
  if (at == std::string::npos) return false;
  const size_t start = screen.rfind('\n', at);
  span = std::strtod(screen.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr);
  seconds = std::strtod(screen.c_str() + at + 12, nullptr);
  return true;
}

// Types an answer and its Enter, then waits for what should follow.
inline ::testing::AssertionResult Answer(TerminalSession& s, const std::string& text,
                                         const std::string& expected) {
  s.Type(text);
  s.Press("Enter");
  if (!s.WaitFor(expected))
    return ::testing::AssertionFailure() << "no \"" << expected << "\"\n" << s.Screen();
  return ::testing::AssertionSuccess();
}

// A home folder of the test's own: the built home's data folders linked, a
// copy of its CFG/ (the site and Delta-T dialogs write there).
struct PrivateHome {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("arven_home_" + std::to_string(::getpid()));
  PrivateHome() {
    namespace fs = std::filesystem;
    fs::remove_all(path);
    fs::create_directories(path);
    for (const char* d : {"BIN", "ASC", "IMG", "HLP"})
      fs::create_directory_symlink(fs::path(SUITE_HOME) / d, path / d);
    fs::copy(fs::path(SUITE_HOME) / "CFG", path / "CFG", fs::copy_options::recursive);
  }
  ~PrivateHome() { std::filesystem::remove_all(path); }
};

// Leaves arven130's run screen and the program.
inline void QuitFromRunScreen(TerminalSession& s) {
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
}

}  // namespace e2e
