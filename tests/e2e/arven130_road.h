// The road every end-to-end run of the main program starts on: the program in
// its home folder without a graphic window, the title screen, the star
// magnitude prompt, the start menu, then model 3 from a record date with a
// one-day tabulation step.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// From the title screen to the start menu.
inline ::testing::AssertionResult ReachStartMenu(TerminalSession& s) {
  if (!s.WaitFor("Press a key to continue ... ")) return ::testing::AssertionFailure() << "no title";
  s.Type("x");
  if (!s.WaitFor("Enter Max Magnitude of Stars ("))
    return ::testing::AssertionFailure() << "no star prompt";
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

}  // namespace e2e
