#include "core/input_dialogs.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "core/small_dialogs.h"
#include "engine/calendar.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "services/file_text.h"

namespace {

double Num(const std::string& s) { return static_cast<double>(NumberValue(s)); }

double Round(double x, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::nearbyint(x * f) / f;
}

}  // namespace

namespace {

// True when the text is a number, alone ("" is not).
bool IsNumberText(const std::string& text) {
  bool ok = false;
  NumberValue(text, &ok);
  return ok;
}

}  // namespace

std::string DateRefusal(const DateAnswer& d) {
  if (!d.Readable)
    return "\"" + d.Text.substr(0, 24) +
           "\" is not a date: type YYYY.MMDD, YYYY,MM,DD or J and a Julian Day";
  if (!d.Valid) return "No such date: the month runs from 1 to 12, the day within its month";
  return "";
}

DateAnswer ParseDateAnswer(std::string answer, const std::string& todayText, double utFraction) {
  DateAnswer d;
  answer = TrimBlanks(answer);
  d.Text = answer;
  if (answer.size() >= 2) {
    const std::string tail = answer.substr(answer.size() - 2);
    if (tail == "/L" || tail == "/l") {
      answer = TrimBlanks(answer.substr(0, answer.size() - 2));
      d.LibraryFlag = -1;
    }
  }
  if (!answer.empty()) {
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    if (first == 'J' || first == 'D' || first == 'C' || first == 'M') {
      const double x = Num(answer.substr(1));
      d.Readable = IsNumberText(answer.substr(1));
      d.JulianDate = first == 'J'   ? x
                     : first == 'D' ? 2451545 + x
                     : first == 'C' ? 2451545 + 36525 * x
                                    : 2451545 + 365250 * x;
      d.FileTimeFormat = -1;
      JulianToDate(d.JulianDate, d.Year, d.Month, d.Day);
      return d;
    }
  }
  double f = 0;
  if (answer.empty()) {
    answer = todayText;
    f = utFraction;
  }
  const size_t comma = answer.find(',');
  // Each part of the answer must be a number (a part after a comma may be
  // left out: its default is taken).
  {
    size_t from = 0;
    for (int part = 0;; ++part) {
      const size_t to = answer.find(',', from);
      const std::string p = TrimBlanks(answer.substr(from, to == std::string::npos ? to : to - from));
      if (!(IsNumberText(p) || (part > 0 && p.empty())) || part > 2) d.Readable = false;
      if (to == std::string::npos) break;
      from = to + 1;
    }
  }
  if (comma != std::string::npos) {
    d.Year = ToInt32(Num(answer.substr(0, comma)));
    const std::string rest = answer.substr(comma + 1);
    const size_t comma2 = rest.find(',');
    d.Month = ToInt32(Num(rest.substr(0, comma2)));
    if (d.Month == 0) d.Month = 1;
    d.Day = comma2 == std::string::npos ? 1 : Num(rest.substr(comma2 + 1));
  } else {
    // YYYY.MMDD read from its digits, so that 2024.1216 is day 16 exactly.
    double year = 0, month = 0, day = 0;
    SplitSexagesimal(answer, year, month, day);
    if (!std::isfinite(year)) {
      // A number too large for a 64-bit real ("1e400"): its year is held at
      // the end of the range, month and day at their first.
      month = day = 1;
    }
    d.Year = ToInt32(std::trunc(year));
    d.Month = ToInt32(std::trunc(std::fabs(month)));
    d.Day = std::fabs(day) + f;
    if (d.Month <= 0) d.Month = 1;
    if (d.Day <= 0) d.Day = 1;
  }
  d.Valid = IsCalendarDate(d.Year, d.Month, d.Day);
  return d;
}

double ParseTabStep(const std::string& answer) {
  const double v = Num(answer);
  const double d = std::trunc(v);
  const double e = Round(v - d, 9) * 100;
  const double h = std::trunc(e);
  const double g = Round(e - h, 7) * 100;
  const double n = std::trunc(g);
  const double s = Round(g - n, 5) * 100;
  return d + h / 24 + n / 1440 + s / 86400;
}

DateAnswer InputDate(platform::Console& c, int32_t width, bool searchChosen, double timeZone) {
  const int m = (width - 81) / 2;
  const std::string prefix = searchChosen ? "Final " : "";
  const int d = m + (searchChosen ? 17 : 20);
  c.EnableMouse(platform::mouse::kPress);
  c.ShowCursor(true);
  c.Color(14, 1);
  c.PrintAt(9, d, "Input " + prefix + "Date (YYYY,MM,DD or YYYY.MMDD) ");
  c.PrintAt(10, d + 3, "or Julian Day (");
  c.Color(12);
  c.Print("J");
  c.Color(14);
  c.Print("#######.#####) ");
  c.PrintAt(11, d - 3, "(press ENTER to get to current date & time) ");
  c.Color(15, 0);
  c.Print(std::string(12, ' '));
  c.Locate(11, d + 41);
  bool clicked = false;  // a click takes the current date and time
  bool escaped = false;
  const std::string answer =
      ReadTypedAnswer(c, 40, true, &clicked, AnswerStyle::kPrompt, &escaped);
  c.DisableMouse();
  c.Color(14, 1);
  if (escaped) {
    DateAnswer d;
    d.Escaped = true;
    return d;
  }
  // The system date and the current UT for an empty answer.
  const std::string today = platform::LocalDateText();  // "MM-DD-YYYY"
  std::string todayText = "2000.0101";
  if (today.size() >= 10)
    todayText = today.substr(6, 4) + "." + today.substr(0, 2) + today.substr(3, 2);
  const double f = std::floor(platform::SecondsTimer()) / 86400 - timeZone / 24;
  return ParseDateAnswer(answer, todayText, f);
}

double InputTabStep(platform::Console& c, int32_t width, bool* escaped, double longest) {
  const int m = (width - 81) / 2;
  const int b = m + 24;
  // The columns from the prompt to the frame's inner edge: the answer and
  // the refusals stay inside the frame.
  const size_t inner = static_cast<size_t>(m + 80 - b + 1);
  c.EnableMouse(platform::mouse::kPress);
  c.ShowCursor(true);
  double step = 0;
  bool left = false;
  size_t noteRows = 0;  // rows of the last refusal
  for (bool asked = false;; asked = true) {
    c.Color(14, 1);
    c.PrintAt(13, b, "Input Tab. Step (dd.hhmmss) ");
    c.PrintAt(14, b, "(press ENTER for 1 d step)  ");
    c.Color(15, 0);
    c.Print(std::string(7, ' '));
    c.Locate(14, m + 53);
    bool clicked = false;
    const std::string answer =
        TrimBlanks(ReadTypedAnswer(c, 20, true, &clicked, AnswerStyle::kPrompt, &left));
    if (left || clicked) {
      step = clicked ? 1 : 0;
      break;
    }
    // A number too large for a step in days ("1e309") is no step either.
    std::string refused = "is not a step: days.hhmmss, Esc leaves";
    if (answer.empty() || IsNumberText(answer)) {
      step = ParseTabStep(answer);
      if (std::fabs(step) <= longest) break;  // never NaN
      if (std::isfinite(step))
        refused = "is too long: at most " + TrimBlanks(GeneralNumber(std::floor(longest), 15)) +
                  " d, Esc leaves";
    }
    // Said below the prompt, broken at blanks within the frame, and asked
    // again; the rows of a longer refusal before are blanked.
    if (!asked) c.Beep();
    c.Color(14, 1);
    c.PrintAt(14, b, std::string(inner, ' '));
    const std::vector<std::string> note =
        WrapAtBlanks("\"" + answer.substr(0, 12) + "\" " + refused, inner);
    for (size_t k = 0; k < std::max(note.size(), noteRows); ++k) {
      std::string row = k < note.size() ? note[k] : "";
      row.resize(inner, ' ');
      c.PrintAt(16 + static_cast<int>(k), b, row);
    }
    noteRows = std::max(noteRows, note.size());
  }
  c.Color(14, 1);
  c.PrintAt(14, b, std::string(inner, ' '));
  for (size_t k = 0; k < noteRows; ++k) c.PrintAt(16 + static_cast<int>(k), b, std::string(inner, ' '));
  c.DisableMouse();
  c.ShowCursor(false);
  if (escaped != nullptr) *escaped = left;
  return step;
}

std::string AskStarMagnitude(platform::Console& c, double brightestLimit) {
  char limit[16];
  std::snprintf(limit, sizeof limit, "%.1f", brightestLimit);
  c.Color(14, 1);
  c.PrintAt(12, 8, std::string("Enter Max Magnitude of Stars (") + limit +
                       ") or Magn. Range [default = 7.0] ");
  c.Idle(100);
  const std::string waiting = c.InKey();
  if (!waiting.empty()) {
    c.FlushInput();
    return "";
  }
  c.ShowCursor(true);
  const std::string line = ReadTypedAnswer(c, 20, false, nullptr, AnswerStyle::kPrompt);
  c.ShowCursor(false);
  return TrimBlanks(line);
}
