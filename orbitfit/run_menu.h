// The run menu at the end of a full report: M back to the options, G to a
// date (again), R the residuals, I iterate on, C continuous Monte Carlo
// runs or S set as start, B cut bad data, D restore data, K clones, X export
// the start as a body set, Q quit; keys, left clicks on a line, and a right
// click for the line's help page. After a jump to a date only M, I, G, S and
// X act.
#pragma once

#include <cstdint>

#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// Draws the menu (at column 44 of rows 18..27, or column 1 of rows 24..28
// after a jump) and the best cycle line, then waits for a command and
// carries it out. Returns true when the report is to be drawn again (and
// waits here again while fullReport stays set), false when the report's
// call ends. quit is set by Q.
bool RunMenu(FitState& s, platform::Console& con, int32_t& fullReport, int32_t& quit);

// The command of a key in the menu of the moment ("" when the menu does not
// take it): a mouse click is turned into its line's key by the caller.
bool RunMenuTakesKey(int32_t jumpMode, char key);

// Name of the body set that X writes for a positions file: the part before
// the first "." followed by "X.QVX" ("DEMO.POS" gives "DEMOX.QVX").
std::string ExportName(const std::string& positionsFile);
