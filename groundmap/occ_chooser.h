// The path-file chooser of the ground-track program, and the console size
// that fits the screen (which sets the size of the graphic window).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the chooser keeps from one call to the next: the list page and the
// selected entry. While KeptPosition is 0 both start at 0.
struct ChooserState {
  int32_t Top = 0;
  int32_t Selection = 0;
  int32_t KeptPosition = 0;
};

// Names of the path files (".OCC", any case) of the current folder,
// upper-cased and sorted, at most 602 of them.
std::vector<std::string> ListPathFiles();

// Shows the path files of the current folder beside the prompt at (row,
// column) and lets the user pick one with the arrow and page keys or the
// mouse, or type a name of any length (".OCC" added when it has no "."),
// which scrolls in its field left of the list. Returns the upper-cased name
// of an existing file in name, exit_flag -1 when the user pressed Esc (else
// 0), and defaults_flag 0 when the user switched "Change Defaults" on (else
// -1). A name that names no file shows the list again with a note below the
// prompt that says so. Uses the current console.
void ChooseOccFile(ChooserState& state, int32_t& row, int32_t& column, std::string& name,
                   int32_t& defaults_flag, int32_t& exit_flag);

// The console's cells that fit the screen: columns, rows and the cell size
// in pixels, from the console kit's metrics.
void PathWindowSize(int32_t& columns, int32_t& rows, int32_t& cell_width, int32_t& cell_height);
