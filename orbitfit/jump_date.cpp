/*
 * Turns a typed date into the epoch of a jump in two stages. ParseJumpDate works on the text alone
 * and gives either a Julian Day or a reason for refusing. AskJumpDate repeats the prompt, passes
 * each answer through it, moves the result to days from J2000.0 and then checks its distance from
 * the start of the run. The reason for a refusal is kept and shown as a note on the next pass.
 */
#include "orbitfit/jump_date.h"

#include <cmath>

#include "common/blank_text.h"
#include "engine/calendar.h"
#include "engine/time_scales.h"
#include "orbitfit/message_lines.h"
#include "platform/console.h"
#include "services/file_text.h"
#include "services/typed_answers.h"

namespace {

constexpr Ext kLongestUserJump = 2000000;  // days

}  // namespace

bool ParseJumpDate(const std::string& text, Ext& julianDay, std::string* why) {
  const std::string t = TrimBlanks(text);
  auto refuse = [&](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  // The quoted answer is cut to 16 characters, which keeps the note short enough for the three
  // rows AskJumpDate gives it.
  const std::string noDate = "\"" + t.substr(0, 16) + "\" is no date: type YYYY.MMDD, or J and a Julian Day.";
  if (t.empty()) return refuse("Type a date, or press Esc to go back.");
  if (t[0] == 'J' || t[0] == 'j') {
    bool ok = false;
    const Ext jd = NumberValue(t.substr(1), &ok);
    // Zero is refused even when it reads as a number. No other range check is made on a Julian Day
    // here.
    if (!ok || jd == 0) return refuse(noDate);
    julianDay = jd;
    return true;
  }
  bool ok = false;
  const Ext v = NumberValue(t, &ok);
  if (!ok || v == 0) return refuse(noDate);
  if (std::fabs(v) > 1e7L) return refuse("The year " + t.substr(0, 16) + " lies beyond every record.");
  // year.MMDDdd... read from its digits (2030.0101 is day 1 exactly); a
  // negative year keeps its sign on the year alone.
  double year = 0, month = 0, day = 0;
  SplitSexagesimal(t, year, month, day);
  month = std::fabs(month);
  day = std::fabs(day);
  // The year and month are whole numbers of at most eight and two digits.
  if (!IsCalendarDate(static_cast<int64_t>(year), static_cast<int32_t>(month), day))
    return refuse("No such date: the month runs from 1 to 12, the day within its month.");
  Ext y = year, m = month, d = day;
  // The offset turns days counted from J2000.0 into a full Julian Day, the same scale as the J
  // form.
  julianDay = 2451545 + JulianDayExt(y, m, d);
  return true;
}

bool AskJumpDate(FitState& s, platform::Console& con, Ext& jumpEpoch) {
  std::string note;
  con.Color(14, 1);
  for (int32_t r = 26; r <= 31; ++r) con.PrintAt(r, 44, std::string(38, ' '));
  for (;;) {
    con.Color(14, 1);
    con.PrintAt(26, 45, std::string(35, ' '));
    con.ShowCursor(true);
    con.PrintAt(26, 44, "Input Date (YYYY.MMDD)");
    con.Color(12);
    con.PrintAt(27, 44, "or Julian Day (");
    con.Color(14);
    con.Print("J");
    con.Color(12);
    con.Print("#######.##)");
    con.Color(14);
    con.PrintAt(28, 44, std::string(30, ' '));
    if (!note.empty()) {
      con.Color(12);
      PrintMessageLines(con, 29, 31, 44, 38, note);
      con.Color(14);
    }
    con.Locate(28, 44);
    bool escaped = false;
    const std::string typed = ReadTypedAnswer(con, 28, false, nullptr, AnswerStyle::kDialog, &escaped);
    con.ShowCursor(false);
    Ext jd = 0;
    std::string why;
    bool taken = !escaped && ParseJumpDate(typed, jd, &why);
    if (taken) {
      jumpEpoch = jd - 2451545;
      if (s.UniversalTime != 0) jumpEpoch = OrbitFitUtToTt(jumpEpoch);
      // The limit is tested after the UT conversion, on the value handed back. jumpEpoch is
      // already overwritten when the test fails, so a caller may use it only after true.
      taken = std::fabs(jumpEpoch - s.RunStartEpoch) <= kLongestUserJump;
      if (!taken) why = "The date lies more than 2000000 days from the fit's epoch.";
    }
    if (escaped || taken) {
      con.Color(14, 1);
      for (int32_t r = 24; r <= 31; ++r) con.PrintAt(r, 44, std::string(38, ' '));
      return taken;
    }
    con.Beep();
    note = why;
    con.Color(14, 1);
    // PrintMessageLines blanks only the rows it fills, so a shorter note would leave the end of a
    // longer one standing.
    for (int32_t r = 29; r <= 31; ++r) con.PrintAt(r, 44, std::string(38, ' '));
  }
}
