// Which dates the calendar has: month lengths and leap years of the Julian
// calendar up to 1582 and of the Gregorian calendar from 1583, checked
// against ERFA (Gregorian) and against the suite's own Julian Dates, which
// must give back every date the rule accepts.
#include "engine/calendar.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time_scales.h"

namespace {

TEST(CalendarDates, LeapYearsMonthsAndDayFractions) {
  struct Case {
    int64_t year;
    int32_t month;
    Ext day;
    bool date;
  } cases[] = {
      {2024, 2, 29.99L, true},  {2023, 2, 29, false},     {2000, 2, 29, true},   {1900, 2, 29, false},
      {1700, 2, 29, false},     {1600, 2, 29, true},      {1583, 2, 28.5L, true}, {1582, 2, 29, false},
      {1500, 2, 29, true},      {1300, 2, 29, true},      {0, 2, 29, true},      {-1, 2, 29, false},
      {-100, 2, 29, true},      {-4713, 2, 29, false},    {-4716, 2, 29, true},  {1582, 10, 10, true},
      {1582, 10, 31.5L, true},  {2024, 4, 30.999L, true}, {2024, 4, 31, false},  {2024, 12, 31.999L, true},
      {2024, 12, 32, false},    {2024, 1, 0.999L, false}, {2024, 1, 1, true},    {2024, 0, 1, false},
      {2024, 13, 1, false},     {9999999, 2, 29, false},  {10000000, 2, 29, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.date)
        << c.year << "-" << c.month << "-" << static_cast<double>(c.day);
  EXPECT_FALSE(IsCalendarDate(2024, 1, std::numeric_limits<Ext>::quiet_NaN()));
}

TEST(CalendarDates, AgreesWithErfaAndWithTheSuitesJulianDates) {
  const double days[] = {0.5, 1, 27.5, 28, 28.75, 29, 29.5, 30, 30.25, 31, 31.5, 32};
  for (int64_t year = -4000; year <= 4000; year += 7) {
    for (int32_t month = 0; month <= 13; ++month) {
      for (const double day : days) {
        const bool date = IsCalendarDate(year, month, day);
        if (year > 1582) {
          double jd0 = 0, jd1 = 0;
          const bool erfa = eraCal2jd(static_cast<int>(year), month, static_cast<int>(std::floor(day)), &jd0, &jd1) == 0;
          EXPECT_EQ(date, erfa) << year << "-" << month << "-" << day;
        }
        if (month < 1 || month > 12) continue;
        // A date of the calendar comes back from its Julian Date; one past
        // its month's end comes back as another month.
        double y = static_cast<double>(year), m = month, d = std::floor(day);
        int32_t backYear = 0, backMonth = 0;
        double backDay = 0;
        JulianToDate(JulianDay(y, m, d) + 2451545, backYear, backMonth, backDay);
        EXPECT_EQ(date, day >= 1 && backYear == year && backMonth == month) << year << "-" << month << "-" << day;
      }
    }
  }
}

}  // namespace
