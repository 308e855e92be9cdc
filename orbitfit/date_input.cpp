#include "orbitfit/date_input.h"

#include "common/number_text.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "services/typed_answers.h"

namespace {

constexpr int32_t kBoxColumn = 62;

void ClearBox(platform::Console& con, int32_t row) {
  for (int32_t r = row; r <= row + 2; ++r) con.PrintAt(r, kBoxColumn, std::string(14, ' '));
}

// A typed answer at column 63 of a row after its prompt, asked again while
// it lies outside least..most (the note of the values taken on the row below
// the box); its value, 0 for an empty answer or, with noNumberIsEmpty, for
// text that is no number.
Ext Ask(platform::Console& con, int32_t row, int32_t boxRow, const char* prompt, double least,
        double most, const char* note, bool noNumberIsEmpty = false) {
  NumberQuestion q(row, kBoxColumn + 1, most, boxRow + 3, kBoxColumn, note, 12);
  q.Least = least;
  q.Prompt = prompt;
  q.NoNumberIsEmpty = noNumberIsEmpty;
  return AskNumberWithin(con, q).Value;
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
  // The years of the long-term precession; any text that is no number
  // leaves the date.
  Ext year = Ask(con, row, row, "Year ? ", -200000, 200000, "-2e5 to 2e5", true);
  Ext month = 0, day = 0;
  if (year != 0) {
    month = Ask(con, row + 1, row, "Month ? ", 0, 12, "0 to 12");
    day = Ask(con, row + 2, row, "Day ? ", 0, 31, "0 to 31");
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
