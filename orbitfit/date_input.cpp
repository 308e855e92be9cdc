#include "orbitfit/date_input.h"

#include "common/free_format.h"
#include "common/number_text.h"
#include "engine/time_scales.h"
#include "platform/console.h"

namespace {

constexpr int32_t kBoxColumn = 62;

void ClearBox(platform::Console& con, int32_t row) {
  for (int32_t r = row; r <= row + 2; ++r) con.PrintAt(r, kBoxColumn, std::string(14, ' '));
}

// A typed answer at column 63 of a row after its prompt; its numeric value.
Ext Ask(platform::Console& con, int32_t row, const char* prompt) {
  con.PrintAt(row, kBoxColumn + 1, prompt);
  return NumericValue(con.LineInput(12));
}

}  // namespace

std::string EquinoxLabel(Ext year, Ext month) {
  std::string y = GeneralNumber(year);
  if (year > 0 && !y.empty() && y[0] == ' ') y.erase(0, 1);
  std::string m = GeneralNumber(month - 1);
  if (!m.empty() && (m[0] == ' ' || m[0] == '-')) m.erase(0, 1);
  return "J" + y + "." + m;
}

void InputCalendarDate(platform::Console& con, int32_t row, std::string& label, Ext& epoch,
                       int32_t& abandon) {
  con.Color(0, 3);
  abandon = 0;
  con.ShowCursor(true);
  ClearBox(con, row);
  Ext year = Ask(con, row, "Year ? ");
  Ext month = 0, day = 0;
  if (year != 0) {
    month = Ask(con, row + 1, "Month ? ");
    day = Ask(con, row + 2, "Day ? ");
  } else {
    abandon = -1;
  }
  if (month == 0) month = 1;
  if (day == 0) day = 1;
  con.Color(14, 1);
  con.ShowCursor(false);
  ClearBox(con, row);
  if (abandon != 0) return;
  const Ext m = month;
  epoch = JulianDayExt(year, month, day);
  label = EquinoxLabel(year, m);
}
