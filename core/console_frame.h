// The look of the main program's full-screen pages: the double-line frame
// round the console, the four-line banner, and the title screen shown once at
// start-up (which also times the processor's time-stamp counter).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class Console;
}

// Sets the console to columns x rows (a refused size is ignored), clears it
// in yellow on blue and draws the double-line frame in foreground on
// background: corners 201 187 200 188, horizontals 205, verticals 186.
void DrawConsoleFrame(platform::Console& c, int32_t foreground, int32_t background, int32_t rows,
                      int32_t columns);

// Prints title lines 1..4 (entries 1..4 of titleLines) on rows row..row+3
// from column, in colour (background unchanged), and the tags "ext" and "01"
// on console row 4 at columns a+49 and a+69, a = (width - 81) / 2.
void ShowBanner(platform::Console& c, const std::array<std::string, 6>& titleLines,
                int32_t colour, int32_t row, int32_t column, int32_t width);

// Inputs of the title screen.
struct TitleScreenSetup {
  const std::array<std::string, 6>* TitleLines = nullptr;
  int32_t TextRows = 27, StartWidth = 81;
  int32_t Windows10 = 0;        // picture scale: -1 gives 1.25, 1 gives 0.84
  std::string PicturePath;      // "TRANS.BMP" in the picture folder
  // The console size of the run screens, asked of the terminal at once; a
  // terminal that stays smaller is told on the title screen.
  int32_t RunColumns = 108, RunRows = 36;
};

// The note of the title screen for a terminal of columns x rows cells when
// the run screens need runColumns x runRows; empty when the terminal is
// large enough.
std::string TerminalSizeNote(int columns, int rows, int runColumns, int runRows);

// Shows the title screen, waits for a key or a mouse press and returns
// MsPerTick, milliseconds per count of the time-stamp counter measured over
// the wait (0 when the clock or the counter did not move forward).
double TitleScreen(platform::Console& c, const TitleScreenSetup& setup);
