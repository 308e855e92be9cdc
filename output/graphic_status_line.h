// The line of text under the picture of the graphic window: the clock
// (date, time and weekday), the output step, the height of the field and,
// with stars shown, the limiting magnitude and the number of stars drawn;
// and the observer's location in the side panel when the output is
// topocentric.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/graphic_state.h"
#include "output/text_console.h"

// Given the epoch time (days from J2000.0, TT), the clock label (" TT",
// " UT", "MLT" or " LT"), the date text, time text and thousandths of the
// calendar routine, the labels of the time units, the console's text rows
// and the length of the AU; writes the status line at row GfxRows + 1 in
// white and yellow on red, blanks to column GfxCols, then the location row
// of the side panel (cleared when not topocentric). Leaves colour 14 on 1.
void GraphicStatusLine(TextConsole& c, const GraphicState& g, const OptionFlags& opt,
                       const RunState& run, const ObserverSite& site, Ext time,
                       const std::string& clockLabel, const std::string& dateText,
                       const std::string& timeText, int32_t thousandths,
                       std::span<const std::string> timeUnitLabels, int32_t textRows, Ext auInGm);

// The fields of the status line as the masks write them: the clock label
// with its colon, the date, time and hundredths texts, the weekday with its
// blank, the step and its unit letter, the field height and its unit, and
// with stars shown the limiting magnitude and the star count (empty
// without stars).
struct StatusPieces {
  std::string clock, date, time, hundredths, weekday, step, stepUnit, view, viewUnit;
  std::string magnitude, stars;
};

// A run of the line in one console colour (on the line's red background).
struct StatusSegment {
  std::string text;
  int colour;
};

// Given the fields and the columns of the graphic area; returns the line in
// its colours, at most that many columns wide: the full form when it fits,
// else the numbers without their masks' leading blanks and, as long as it
// is still too wide, without the weekday, the hundredths and the step.
std::vector<StatusSegment> FitStatusLine(const StatusPieces& pieces, int32_t columns);

// The weekday index (0 Sunday .. 6 Saturday) of a Julian date; -1 for a
// date the suite does not show (JulianDateShown).
int32_t WeekdayIndex(double julianDate);
// Its name ("Sun" .. "Sat"), three blanks for a date not shown.
std::string WeekdayName(double julianDate);
