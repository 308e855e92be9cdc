// Real terminal back end of the console through ncurses (wide-character
// build). Console bytes are shown as their Unicode glyphs in the 16 console
// colours; keys and xterm mouse reports are read from the terminal without
// waiting; a resized terminal shows the logical screen again from its top
// left. The terminal is restored when the back end ends, at exit, on a fatal
// signal and around started programs.
#pragma once

#include <memory>

#include "platform/console.h"

namespace platform {

// A console on the real terminal, or nullptr when standard input or output
// is not a terminal.
std::unique_ptr<Console> MakeTerminalConsole(int columns = 80, int rows = 25);

}  // namespace platform
