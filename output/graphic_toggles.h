// The graphic menu: the column of graphic options beside the graphic
// window, with their states, the correction switches under it, and the loop
// that polls the keyboard and the mouse until a key or a click asks the run
// loop to act: draw the frame again, integrate the next step, jump to a
// date, or go back to the text output. Clicks on a menu line act as its key
// (a right click shows its help page); clicks in the graphic area pick,
// read out and centre (view_navigation.h); the keys' actions are in
// graphic_keys.h. The loop also paces continuous motion, the clock lock
// (one step when the computer's clock reaches the simulated time of day)
// and the recording of numbered pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/extended.h"
#include "engine/suite_state.h"
#include "output/graphic_keys.h"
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

// The fewest terminal rows that show all of a menu of that many lines in a
// window of the windowed set-up (a sky map's area is 26 / 41 as high as
// the other views'), with or without a second column.
int32_t MenuRowsNeeded(int32_t lines, bool skyMap, bool secondColumn);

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
