// The end of a jump with event searches: the list of bodies that took part
// in events ("CLOSAPP.LST"), the event file shown page by page, and the offer
// to draw the ground paths with the path-map program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/suite_state.h"
#include "platform/console.h"

// The "CLOSAPP.LST" text: one line per body 1..n whose eventBodyFlag is set,
// its number ("#####  ") and its 9-character name.
std::string CloseApproachList(const BodyTable& b, int32_t n,
                              const std::vector<int32_t>& eventBodyFlag);

// Shows the first `lines` lines of file (UTF-8 text, shown in the console's
// code page) followed by the lines of `after` (those the file could not
// take; file "" for none of its own) on the console, TextRows - 2 lines a
// page, each page closed by the continue prompt; Esc or the end of the
// lines ends the display.
void ShowEventFile(platform::Console& c, const std::string& file, int32_t lines, int32_t textRows,
                   const std::vector<std::string>& after = {});

// Starts the path-map program and waits for it: the one in the working
// folder, else the one in homeFolder (the suite's home, "" for none). It runs
// in the working folder, where the path files are. Returns false when it is
// in neither place or could not be started.
bool StartPathMapProgram(const std::string& homeFolder = "");

// The path-map offer: asks "Display Paths (Y or N) ?  " and, on Y, runs
// startProgram (StartPathMapProgram when empty). Returns true when the
// program was started.
bool OfferPathMap(platform::Console& c, int32_t margin, int32_t textWidth,
                  const std::function<bool()>& startProgram);
