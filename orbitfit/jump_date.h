// The date of a jump to a user date: typed as a Julian Day or a calendar
// date, and asked at the prompt of the report's menu (G).
#pragma once

#include <string>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// Given a typed date: "J" followed by a Julian Day, or year.MMDD with the
// day's fraction in further decimals (read from the digits; a negative year
// keeps its sign on the year alone); returns the Julian Day. False for an
// empty answer, 0, text that is no date, or a month or day the calendar
// does not have; *why (when given) then says so in a sentence.
bool ParseJumpDate(const std::string& text, Ext& julianDay, std::string* why = nullptr);

// The date prompt of the report's menu (G): "Input Date (YYYY.MMDD)" at
// rows 26 to 28 from column 44, the answer read there. An answer that
// cannot be taken (no date, no such date, or more than 2000000 days from
// the run's start) is asked again with a note below saying why. Returns
// true with jumpEpoch (days from J2000.0, TT; a UT date made TT) for a date
// taken, false when Esc left the prompt; the prompt's rows are blanked.
bool AskJumpDate(FitState& s, platform::Console& con, Ext& jumpEpoch);
