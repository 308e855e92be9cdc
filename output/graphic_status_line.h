// The line of text under the picture of the graphic window: the clock
// (date, time and weekday), the output step, the height of the field and,
// with stars shown, the limiting magnitude and the number of stars drawn;
// and the observer's location in the side panel when the output is
// topocentric.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/extended.h"
#include "engine/suite_state.h"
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

// The weekday index (0 Sunday .. 6 Saturday) of a Julian date; -1 for a
// date the suite does not show (JulianDateShown).
int32_t WeekdayIndex(double julianDate);
// Its name ("Sun" .. "Sat"), three blanks for a date not shown.
std::string WeekdayName(double julianDate);
