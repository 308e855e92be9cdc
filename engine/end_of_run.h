// The end of a jump with event searches: the list of bodies that took part
// in events ("CLOSAPP.LST"), the event file shown page by page, and the offer
// to draw the ground paths with the path-map program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/close_encounters.h"
#include "engine/run_tables.h"
#include "platform/console.h"

// The "CLOSAPP.LST" text: one line per body 1..n whose eventBodyFlag is set,
// its number ("#####  ") and its 9-character name.
std::string CloseApproachList(const BodyTable& b, int32_t n,
                              const std::vector<int32_t>& eventBodyFlag);

// Shows the first `lines` lines of file (UTF-8 text, shown in the console's
// code page; file "" for none) and then the lines of `after` on the
// console, TextRows - 2 lines a page, each page closed by the continue
// prompt; Esc or the last line ends the display.
void ShowEventFile(platform::Console& c, const std::string& file, int32_t lines, int32_t textRows,
                   const std::vector<std::string>& after = {});

// The words that close the event file and "WARNING.DAT" of a close-approach
// search when `count` minima (marked "*" over the last digit of the first
// number) were not resolved: their step (the longest, `step` days) was too
// long for the interpolation of the encounter, so their time, distance and
// speed are wrong; and what resolves them. Empty when count is 0.
std::vector<std::string> UnresolvedNote(int64_t count, double step);

// The lines of "WARNING.DAT" that tell a close encounter the step could not
// resolve: the minor body, the body it passed, when, how close and how
// fast, and what resolves it (at most 104 characters each).
std::vector<std::string> EncounterLines(const UnresolvedEncounter& e);

// The words of the screen that tell the passages told[first..] (the first
// three by name, then how many more, and whether "WARNING.DAT" lists them:
// inFile) and what resolves them; "" when there are none.
std::string EncounterMessage(const std::vector<UnresolvedEncounter>& told, size_t first,
                             bool inFile);

// The words that close the event files of a search after `count` records
// marked "!" over the last digit of the first number: the records of a body
// whose motion had come through an unresolved encounter (`passes`: the
// encounters, 1 + index into told); empty when count is 0.
std::vector<std::string> AfterUnresolvedNote(int64_t count, const std::vector<int32_t>& passes,
                                             const std::vector<UnresolvedEncounter>& told);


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
