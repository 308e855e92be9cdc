// The graphic menu: the column of graphic options beside the graphic
// window, with their states, the correction switches under it, and the loop
// that polls the keyboard and the mouse until a key or a click asks the run
// loop to act: draw the frame again, integrate the next step, jump to a
// date, or go back to the text output. Clicks on a menu line act as its key
// (a right click shows its help page); clicks in the graphic area pick,
// read out and centre (view_navigation.h); the keys' actions are in
// graphic_menu_keys.h. The loop also paces continuous motion, the clock lock
// (one step when the computer's clock reaches the simulated time of day)
// and the recording of numbered pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/graphic_menu_keys.h"
#include "output/graphic_state.h"
#include "output/numbered_pictures.h"

namespace platform {
class Console;
}

// One line of the menu: its key, text (label and status) and colour.
struct GraphicMenuLine {
  char key;
  std::string text;
  int32_t colour;
};

// The lines of the menu for the current flags, in their order.
std::vector<GraphicMenuLine> GraphicMenuLines(const GraphicState& g, const OptionFlags& opt,
                                              const GraphicMenuArgs& a, double stepScaling,
                                              int32_t timeUnit);

// How the menu's lines are shared out: the first column takes the rows 2 to
// textRows - 3 (the row under them shows the view's centre, the last two
// the correction switches), a second column the rows 2 to its last row
// (0: no second column); the lines left over are not shown.
struct MenuSplit {
  int32_t first = 0, second = 0, leftOut = 0;
};
MenuSplit SplitMenu(int32_t lines, int32_t textRows, int32_t secondLastRow);

// The line under the picture while every line of the menu is shown.
inline constexpr const char* kKeyLine = "Press a Key to select Option, Spacebar for Next Step";
// What a menu says when not all of its lines fit: how many terminal rows
// would show them all.
std::string MenuNeedsRowsText(int32_t rows);

// How the menu and the text at the foot of the area's cells (the key line,
// or what the menu needs) share the console: the text broken at blanks
// into lines no wider than the area (gfxCols; the correction switches
// stand right of it), on the last rows, under the status line (row gfxRows
// + 1), or where there are too few of them right above it; a second column
// of the menu (when it has one) ends above them; and the split of the
// lines.
struct MenuLayout {
  MenuSplit split;
  int32_t secondLastRow = 0;
  std::vector<std::string> foot;
  std::vector<int32_t> footRows;  // the rows of the foot's lines, top to bottom
};
MenuLayout LayOutMenu(int32_t lines, int32_t textRows, int32_t gfxRows, int32_t gfxCols,
                      bool secondColumn, const std::string& footText);

// The fewest terminal rows that show all of a menu of that many lines in a
// window of the windowed set-up (a sky map's area is 26 / 41 as high as
// the other views'), with or without a second column, with the key line
// under it in an area at most widest columns wide.
int32_t MenuRowsNeeded(int32_t lines, bool skyMap, bool secondColumn, int32_t widest);

// Status words of the menu: on/off (0 "Off ", -1 "On  ", 1 "Aut ", 2
// "Man "), grid kinds, trace modes and planet sizes; and the console colour
// of a line by its flag's value.
std::string OnOffWord(int32_t v);
std::string GridWord(int32_t v);
std::string TraceWord(int32_t v);
std::string SizeWord(int32_t v);
int32_t MenuLineColour(int32_t v);

// Given the console's text rows (changed when a view key sets the window up
// again); draws the menu (unless the previous call ended idle or the view
// is full screen), then polls keys and clicks until one asks the run loop
// to act. On return run.RedrawOnly is 0 (draw the frame again) or -1
// (integrate the next step first), run.RestartFlag 0, opt.GraphicWindow 0
// when the user went back to the text output, and the arguments hold what
// the keys changed.
void GraphicToggles(platform::Console& c, GraphicState& g, OptionFlags& opt, RunState& run,
                    BodyTable& bodies, ObserverSite& site, int32_t& textRows, GraphicMenuArgs& a);
