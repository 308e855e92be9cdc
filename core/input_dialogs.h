// The typed answers of the start-menu loop and the run loop: the start or
// jump date, the tabulation step, the star magnitude limit and the name of a
// body-set file. Each prompt draws its text, reads one line and converts it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace platform {
class Console;
}

// A date answer converted: a calendar date, or a Julian date when typed as
// one ("J", "D", "C" or "M" prefix), and the "/L" library flag.
struct DateAnswer {
  int32_t Year = 2000, Month = 1;
  double Day = 1;              // with its fraction
  double JulianDate = 0;       // when FileTimeFormat is -1
  int32_t LibraryFlag = 0;     // -1: the answer ended with "/L"
  int32_t FileTimeFormat = 0;  // -1: a Julian date was typed
  // false: a calendar date whose month is not 1 to 12 or whose day lies
  // beyond its month (month 13, day 40, February 30)
  bool Valid = true;
  // false: the answer is no date at all ("abc", "2024.12x"); the fields
  // hold what the number reader made of it
  bool Readable = true;
  bool Escaped = false;  // Esc left the prompt: no date
  std::string Text;      // the answer as typed, trimmed
};

// What a caller says of a date answer it cannot take: "" for a readable
// date of the calendar.
std::string DateRefusal(const DateAnswer& d);

// Converts a typed date: "YYYY,MM,DD", "YYYY.MMDD" (day fraction after the
// four digits), "J2451545.5", "D0" (days from J2000.0), "C1" (Julian
// centuries), "M1" (millennia), each optionally followed by "/L". An empty
// answer is the current date and UT (todayText "YYYY.MMDD", utFraction of a
// day). Non-numeric text reads 0; a year beyond the 32-bit range is held at
// its end (and then lies outside every planetary file).
DateAnswer ParseDateAnswer(std::string answer, const std::string& todayText, double utFraction);

// Converts a typed tabulation step dd.hhmmss into days; empty gives 0, a
// number beyond the 64-bit range ("1e309") gives NaN.
double ParseTabStep(const std::string& answer);

// The date prompt at margin m = (width - 81) / 2 (prefix "Final " when a
// search was chosen). timeZone in hours east.
DateAnswer InputDate(platform::Console& c, int32_t width, bool searchChosen, double timeZone);

// The tabulation step prompt; returns the step in days (0 for an empty
// answer, 1 when a mouse press was waiting). An answer that is no number, or
// a step longer than `longest` days (one advance of the run cannot take
// it), is asked again with a note below the prompt; Esc leaves the prompt
// (0 and *escaped set, when given).
double InputTabStep(platform::Console& c, int32_t width, bool* escaped = nullptr,
                    double longest = HUGE_VAL);

// The star magnitude prompt of the star library load (row 12, column 8).
// Returns the typed line ("" when input was already waiting, which is
// discarded).
std::string AskStarMagnitude(platform::Console& c, double brightestLimit);

