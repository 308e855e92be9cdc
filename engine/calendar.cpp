/*
 * Checks a date's month and day range; the year alone picks the leap rule, so February 1500 has 29
 * days and February 1900 has 28.
 */
#include "engine/calendar.h"

namespace {

bool IsLeapYear(int64_t year) {
  if (year <= 1582) return year % 4 == 0;
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

bool IsCalendarDate(int64_t year, int32_t month, Ext day) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  const int32_t last = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
  return day >= 1 && day < last + 1;
}
