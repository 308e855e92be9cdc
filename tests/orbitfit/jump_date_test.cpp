// The date of a jump: typed as a Julian Day or as year.MMDD (a year before 0
// keeps its sign on the year alone).
#include "orbitfit/jump_date.h"

#include <gtest/gtest.h>

namespace {

TEST(JumpDate, JulianDaysAndCalendarDates) {
  struct Case {
    const char* text;
    bool ok;
    Ext jd;
  } cases[] = {
      {"J2462502.5", true, 2462502.5L},
      {" j2451545", true, 2451545},
      {"2030.0101", true, 2462502.5L},      // 0h of the day
      {"2030.01015", true, 2462503.0L},     // and its fraction
      {"1582.1015", true, 2299160.5L},      // the first Gregorian day
      {"1582.1004", true, 2299159.5L},      // the last Julian one
      {"-500.0301", true, 1538492.5L},      // 501 BC March 1 (Julian), not year -501 month 96
      {"0", false, 0},
      {"J", false, 0},
      {"today", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ext jd = -1;
    EXPECT_EQ(ParseJumpDate(c.text, jd), c.ok);
    if (c.ok) {
      EXPECT_NEAR(static_cast<double>(jd), static_cast<double>(c.jd), 1e-6);
    }
  }
}

}  // namespace
