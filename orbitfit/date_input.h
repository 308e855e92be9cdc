// The small date dialog of the fit program's options menu: a calendar date
// asked for in a three-line box beside a menu line (the custom reference
// equinox).
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"

namespace platform {
class Console;
}

// Asks "Year ? ", "Month ? " and "Day ? " at column 63 of rows row, row + 1
// and row + 2, in a box of 14 blanks from column 62 (black on cyan, cleared
// again in yellow on blue afterwards). A year of 0 (or an empty or
// non-numeric answer) abandons the entry at once: abandon = -1, label and
// epoch keep their contents. A year beyond -200000..200000, a month beyond
// 0..12 or a day beyond 0..31 (1e999 among them), and a month or day that is
// no number, are refused with a beep and the range below the box, and asked
// again. Otherwise abandon = 0, a month or day of 0 is
// taken as 1, the day may carry a fraction, epoch = days from J2000.0 of the
// date and label = "J" + year + "." + (month - 1), as J2015.6 for 2015
// July 1 and J-500.0 for January of the year -500.
void InputCalendarDate(platform::Console& con, int32_t row, std::string& label, Ext& epoch,
                       int32_t& abandon);

// The label of a year and month as above.
std::string EquinoxLabel(Ext year, Ext month);
