// The fit program's title screen: the five banner lines of "TITLE.T82" in
// the text-data folder, what the program does, which of the two builds
// runs (tulik or tulikx), the revision line and a key to go on.
#pragma once

#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// Shows the screen and waits for a key. A missing or short title file
// leaves blank banner lines.
void ShowTitle(const FitState& s, platform::Console& con);
