// Where the parts of the fit program that are built apart plug into the run:
// the options screen and its configuration file, the clone maker and the
// clone colour ramp. The program fills what it has at start-up; an empty
// entry means that piece is not there and the caller says so or goes
// without it (see each entry).
#pragma once

#include <cstdint>
#include <functional>

#include "common/extended.h"

struct FitState;
namespace platform {
class Console;
}

struct FitProgramHooks {
  // The options screen of each pass of the options loop (Enter accepts, Esc
  // sets QuitRequested). Empty: the program's first options screen.
  std::function<void(FitState&, platform::Console&)> ToggleOptions;
  // The configuration file, read before and written after the options
  // screen. Empty: the options stay as they are in memory.
  std::function<void(FitState&)> ReadFitConfig, WriteFitConfig;
  // Clones of the fitted orbit from the start files and "CovarExt.dat": n
  // clones into "Clones.QVX" (mode 0), or one start perturbed by about one
  // sigma per parameter into "INCRVECT.DAT" (mode 1, n 1). Empty: the run
  // menu's K says the clones are not available, and a jump to a date shows
  // the nominal orbit without the projection of its uncertainty.
  std::function<void(FitState&, platform::Console&, int32_t n, int32_t mode)> MakeClones;
  // Colour code of a chi-square increment for clones and random runs.
  // Empty: the random-run body sets carry the code 0 (the main program's
  // default colour).
  std::function<int32_t(FitState&, Ext dchi2)> CloneColorCode;
};

// The hooks of this program, filled by its start-up (and by tests).
FitProgramHooks& ProgramHooks();
