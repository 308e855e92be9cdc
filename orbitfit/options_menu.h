// The options screen of the fit program: one console screen on which the
// user switches the fit options, chooses the parameters that the fit solves
// for, picks or imports the observation file, edits the configuration file,
// and accepts the options (Enter) or ends the program (Esc). Every line can
// be clicked; a right click on a line shows the help page of its key.
//
// Screen (83 x 33 console): the main column of 21 option lines at column 26,
// rows 8 to 28, each with its status word in the colour of its value (green
// on, red off, yellow and cyan for the other modes); the constraints at
// column 2, rows 8 to 16; the 13 fitted parameters at column 2, rows 18 to
// 30; the first three lines of the positions file at rows 29 to 31; Enter,
// Esc and the help language at row 32.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FitState;
namespace platform {
class Console;
}

// What the options screen calls in other parts of the program.
struct OptionsMenuServices {
  // A double click on a fitted-parameter line (row 18 to 30): shows the
  // parameter's starting value, rewrites the starting file when a new value
  // is typed, and complements the parameter's flag. Empty: the double click
  // only redraws the screen.
  std::function<void(FitState&, platform::Console&, int32_t row)> EditStartingValue;
};

// Runs the options screen until Enter (the options as set are accepted) or
// Esc (QuitRequested = -1, the screen cleared in grey on black). Keys act on
// the options of s as described in options_menu.cpp; the configuration file
// is written and read again around the editor (key #).
void ToggleOptions(FitState& s, platform::Console& con, const OptionsMenuServices& services = {});
