#include "engine/time_scales.h"

#include <erfa.h>
#include <algorithm>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/math_constants.h"

namespace {

double JD(double y, double m, double d) { return JulianDay(y, m, d) + 2451545; }

TEST(CalendarTest, JulianDayAgainstReferenceDates) {
  // Julian-calendar dates of the classic worked examples.
  EXPECT_EQ(JD(333, 1, 27.5), 1842713.0);
  EXPECT_EQ(JD(-1000, 7, 12.5), 1356001.0);
  EXPECT_EQ(JD(-4712, 1, 1.5), 0.0);
  EXPECT_EQ(JD(2000, 1, 1.5), 2451545.0);
  // The Gregorian calendar starts the day after 1582 October 4 (Julian).
  EXPECT_EQ(JD(1582, 10, 15) - JD(1582, 10, 4), 1);
  // The 80-bit form keeps the fraction of a day to 80 bits.
  Ext ey = 2000, em = 1, ed = 1.5L + 1e-14L;
  EXPECT_NEAR(static_cast<double>(JulianDayExt(ey, em, ed) - 1e-14L), 0, 1e-18);
  // Month and day 0 become 1 in the caller's variables.
  double y = 2000, m = 0, d = 0;
  EXPECT_EQ(JulianDay(y, m, d), -0.5);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);

  // Gregorian dates against the reference library, day by day for a few
  // centuries and sparsely up to 3000.
  for (int year = 1583; year <= 3000; year += (year < 2100 ? 1 : 7)) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 13, 28}) {
        double djm0, djm;
        ASSERT_EQ(eraCal2jd(year, month, day, &djm0, &djm), 0);
        EXPECT_EQ(JD(year, month, day + 0.25), djm0 + djm + 0.25) << year << "-" << month;
        int iy, im, id;
        double fd;
        eraJd2cal(djm0, djm + 0.75, &iy, &im, &id, &fd);
        int32_t y2, m2;
        double d2;
        JulianToDate(djm0 + djm + 0.75, y2, m2, d2);
        EXPECT_EQ(y2, iy);
        EXPECT_EQ(m2, im);
        EXPECT_NEAR(d2, id + fd, 1e-9);
      }
    }
  }
}

TEST(CalendarTest, EveryDayRoundTripsFromMinus4712To3000) {
  const double first = JD(-4712, 1, 1), last = JD(3000, 12, 31);
  int32_t prevDay = 0;
  for (double jd = first; jd <= last; jd += 1) {
    int32_t y, m;
    double d;
    JulianToDate(jd, y, m, d);
    double yy = y, mm = m, dd = d;
    ASSERT_EQ(JulianDay(yy, mm, dd) + 2451545, jd) << y << "-" << m << "-" << d;
    // Consecutive days follow each other (day 1 after a month's end).
    ASSERT_TRUE(d == prevDay + 1 || d == 1 || (y == 1582 && m == 10 && d == 15)) << jd;
    prevDay = static_cast<int32_t>(d);
  }
  int32_t y, m;
  double d;
  JulianToDate(2451545.0, y, m, d);
  EXPECT_EQ(y, 2000);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1.5);
  JulianToDate(2299160.5, y, m, d);
  EXPECT_EQ(m, 10);
  EXPECT_EQ(d, 15.0);
  JulianToDate(2299159.5, y, m, d);
  EXPECT_EQ(d, 4.0);
}

struct CalendarOut {
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string date, time, shortTime;
};

CalendarOut Calendar(Ext Tp, const OptionFlags& opt = {}, const ObserverSite& site = {}) {
  CalendarOut c;
  JulianToCalendar(opt, site, Tp, c.year, c.month, c.day, c.hour, c.minute, c.second, c.date,
                   c.time, c.thousandths, c.shortTime);
  return c;
}

// A date no calendar year of 32 bits can hold (a damaged record) gives the
// end of the range, never a value cast out of range.
TEST(CalendarTest, DatesBeyondThe32BitYearsHoldTheRangesEnd) {
  const std::pair<double, int32_t> cases[] = {{1e12, INT32_MAX}, {-1e12, INT32_MIN}};
  for (const auto& [jd, year] : cases) {
    int32_t y = 0, m = 0;
    double d = 0;
    JulianToDate(jd, y, m, d);
    EXPECT_EQ(y, year) << jd;
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 12);
  }
}

TEST(CalendarTest, CalendarTextsAndCarries) {
  CalendarOut c = Calendar(0.5L);
  EXPECT_EQ(c.date, "   2000/01/01");
  EXPECT_EQ(c.time, "12:00:00");
  EXPECT_EQ(c.shortTime, "12:00");
  EXPECT_EQ(c.thousandths, 0);
  EXPECT_EQ(c.hour, 12);

  const Ext sec = 1.0L / 86400;
  // 23:59:59.994 stays; 23:59:59.996 becomes the next day's midnight.
  c = Calendar(1 - 0.006L * sec);
  EXPECT_EQ(c.time, "23:59:59");
  EXPECT_EQ(c.thousandths, 994);
  EXPECT_EQ(c.date, "   2000/01/01");
  c = Calendar(1 - 0.004L * sec);
  EXPECT_EQ(c.time, "00:00:00");
  EXPECT_EQ(c.thousandths, 0);
  EXPECT_EQ(c.date, "   2000/01/02");

  // The carry rolls over the month and the year.
  struct Roll {
    double y, m, d;
    const char* next;
  };
  const Roll rolls[] = {{2000, 1, 31, "   2000/02/01"}, {2000, 2, 29, "   2000/03/01"},
                        {1999, 12, 31, "   2000/01/01"}, {1582, 10, 4, "   1582/10/15"},
                        {-45, 12, 31, "    -44/01/01"}};
  for (const Roll& r : rolls) {
    double y = r.y, m = r.m, d = r.d;
    c = Calendar(JulianDay(y, m, d) + 0.5L + 1 - 0.003L * sec);
    EXPECT_EQ(c.date, r.next);
    EXPECT_EQ(c.time, "00:00:00");
  }
  // Rounded minutes never show 24:00.
  c = Calendar(1 - 20 * sec);
  EXPECT_EQ(c.time, "23:59:40");
  EXPECT_EQ(c.shortTime, "00:00");

  // Local times: zone time of the rounded longitude, or mean local time.
  OptionFlags opt;
  opt.Horizon = -1;
  ObserverSite site;
  site.SiteLongitude = 37.5 / 180 * static_cast<double>(Pi);  // 2.5 h: zone +2 h (half to even)
  c = Calendar(0.5L, opt, site);
  EXPECT_EQ(c.time, "14:00:00");
  opt.MeanLocalTime = -1;
  c = Calendar(0.5L, opt, site);
  EXPECT_EQ(c.time, "14:30:00");
  site.SiteLongitude = -1.6;
  c = Calendar(0.0L, opt, site);
  EXPECT_EQ(c.date, "   1999/12/31");
}

// A time whose date lies beyond the calendar's reach (a Delta T of 1e300 s,
// or no number at all) gives texts of the usual widths that say so, and
// parts that are a defined date, never a value cast out of range.
TEST(CalendarTest, DatesBeyondTheCalendarHaveDefinedTexts) {
  for (Ext t : {static_cast<Ext>(NAN), static_cast<Ext>(HUGE_VAL), -static_cast<Ext>(HUGE_VAL),
                1e20L, -1e300L, 1.0000001e8L - 2451545}) {
    const CalendarOut c = Calendar(t);
    EXPECT_EQ(c.date, " out of range") << static_cast<double>(t);
    EXPECT_EQ(c.time, "--:--:--");
    EXPECT_EQ(c.shortTime, "--:--");
    EXPECT_EQ(c.hour, 0);
    EXPECT_EQ(c.thousandths, 0);
  }
  // Dates just inside keep their calendar date (ERFA's Gregorian calendar
  // for the late one) within the seven places of the year.
  int iy = 0, im = 0, id = 0;
  double fd = 0;
  ASSERT_EQ(eraJd2cal(0.99999e8, 0.0, &iy, &im, &id, &fd), 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%7d/%02d/%02d", iy, im, id);
  EXPECT_EQ(Calendar(0.99999e8L + 0.5L - 2451545).date, expected);
  const std::string early = Calendar(-1e8L + 1 - 2451545).date;
  EXPECT_EQ(early.size(), 13u);
  EXPECT_EQ(early.substr(0, 4), "-278") << early;
}

TEST(DeltaTTest, ModesAndPolynomialRows) {
  RunState run;
  auto at = [&](double year) { return DeltaT(run, (year - 2000) * 365.25L) * 86400; };
  // Row values at the start of each row (u = 0 where the row is centred
  // there), and a few points inside rows.
  struct Row {
    double year, seconds;
  };
  const Row rows[] = {
      {2000, 63.8303},     {1900, -2.79},    {1800, 13.72},   {1700, 8.83},  {1600, 120},
      {1000, 1574.2},      {0, 10583.6},     {1920, 21.2},    {1950, 29.07}, {1975, 45.45},
      {1860, 7.6199998856}, {2010, 73.897 - 18.9 + 14.084 - 2.83},
      {2030, 61.42 + 0.32217 * 30 + 0.005589 * 900},
      {2100, -20 + 32 * 2.8 * 2.8 - 0.5628 * 50},
      {2200, -20 + 32 * 3.8 * 3.8},   {-600, -20 + 32 * 24.2 * 24.2},
  };
  for (const Row& r : rows) EXPECT_NEAR(at(r.year), r.seconds, 2e-9) << r.year;
  // The rows are not forced to meet: a jump at 2015 and at 2050.
  EXPECT_GT(std::fabs(at(2014.4) - at(2014.6)), 0.1);
  // Y = 1986 - 0.5 rounds to 1986 (half to even): the 1986-2005 row.
  EXPECT_NEAR(at(1985.5), 63.8303 + 0.329225 * -14.5 - 0.0522713 * 14.5 * 14.5 +
                              0.0027282 * -3048.625 + 0.000432392 * 44205.0625 -
                              0.00001419196 * -640973.40625 - 0.00000144749 * 9294114.390625,
              1e-6);
  // The orbit-fit form keeps the cubic row to 2020.
  EXPECT_NEAR(DeltaTOrbitFit(17 * 365.25L) * 86400, 73.897 - 1.89 * 17 + 0.14084 * 289 - 0.00283 * 4913, 1e-9);
  EXPECT_NEAR(at(2017), 61.42 + 0.32217 * 17 + 0.005589 * 289, 1e-9);

  run.DeltaTMode = 2;
  run.DeltaTCoefA = 69.2;
  EXPECT_EQ(DeltaT(run, -1e6), 69.2 / 86400);
  run.DeltaTMode = 3;
  run.DeltaTCoefB = 0.5;
  run.DeltaTCoefC = 0.01;
  EXPECT_EQ(DeltaT(run, 0), 69.2 / 86400);
  EXPECT_NEAR(DeltaT(run, 3652.5) * 86400, 69.2 + 5 + 1, 1e-12);
}

TEST(SiderealTimeTest, AgreesWithIau1982) {
  EXPECT_DOUBLE_EQ(SiderealTime(0, 0), 280.46061837 / 180 * M_PI);
  for (double d = -365250; d <= 365250; d += 1234.567) {
    const double gmst = eraGmst82(ERFA_DJ00, d);
    const double mine = SiderealTime(d, 0);
    EXPECT_NEAR(std::remainder(mine - gmst, 2 * M_PI), 0, 3e-8) << d;
    EXPECT_GE(mine, 0);
    EXPECT_LT(mine, 2 * M_PI);
    EXPECT_NEAR(std::remainder(SiderealTime(d, 1.1) - mine - 1.1, 2 * M_PI), 0, 1e-12);
  }
}

}  // namespace

// TDB - TT against ERFA's full series (at the geocentre) over 1600 to 2200
// and within 2 ms anywhere in the DE431 span.
TEST(TdbMinusTtTest, AgreesWithTheFullSeries) {
  double worst = 0;
  for (double jd = 2305447.5; jd < 2524594.5; jd += 36.3) {
    const double full = eraDtdb(jd, 0, 0.5, 0, 0, 0);  // seconds
    worst = std::max(worst, std::fabs(static_cast<double>(TdbMinusTt(jd - 2451545)) * 86400 - full));
  }
  EXPECT_LT(worst, 2e-5);
  for (double t : {-2700000.0, -1000000.0, 1200000.0})
    EXPECT_LT(std::fabs(static_cast<double>(TdbMinusTt(t)) * 86400), 0.002);
}

// TT <-> TDB against ERFA's full series, both ways.
TEST(TimeScaleConversions, TtAndTdbAgainstErfa) {
  for (double tt = -146000; tt <= 73000; tt += 1234.567) {  // 1600 to 2200
    const double erfa = eraDtdb(2451545.0, tt, 0.5, 0, 0, 0) / 86400;
    EXPECT_NEAR(static_cast<double>(TtToTdb(tt)) - tt, erfa, 2e-5 / 86400) << tt;
    EXPECT_NEAR(static_cast<double>(TdbToTt(TtToTdb(tt)) - tt), 0, 1e-12) << tt;
  }
}

// UT -> TT takes Delta T at the TT found, for every law: the result's own
// UT is the one given, to a small fraction of a millisecond.
TEST(TimeScaleConversions, UtToTtSolvesEachLawToItsOwnUt) {
  struct Case {
    const char* what;
    int32_t mode;
    double a, b, c;
    double ut;  // days from J2000.0
  };
  const Case cases[] = {
      {"automatic 2024", 1, 0, 0, 0, 8857.5},
      {"automatic -3000", 1, 0, 0, 0, -1826250.0},
      {"automatic near +1e8 JD", 1, 0, 0, 0, 9.7e7},
      {"fixed", 2, 69.2, 0, 0, 8857.5},
      {"custom, Delta T 161 days", 3, 0, 1000, 100, -138229.5},
      {"custom, rate 0.99 day per day", 3, 0, 0.99 * 31557600, 0, 3652.5},
      {"custom, rate -5 days per day", 3, 0, -5 * 31557600, 0, 3652.5},
  };
  for (const Case& k : cases) {
    RunState run;
    run.DeltaTMode = k.mode;
    run.DeltaTCoefA = k.a;
    run.DeltaTCoefB = k.b;
    run.DeltaTCoefC = k.c;
    double tt = 0;
    ASSERT_TRUE(UtToTt(run, k.ut, tt)) << k.what;
    EXPECT_NEAR((TtToUt(run, tt) - k.ut) * 86400, 0, 1e-6 + 1e-15 * std::fabs(k.ut) * 86400)
        << k.what;
  }
  // A rate of a day per day or more: the clock would stand or run back,
  // and a UT has no single TT; a UT that is no number has none either.
  RunState run;
  run.DeltaTMode = 3;
  run.DeltaTCoefA = 0;
  double tt = 0;
  for (double rate : {1.0, 1.5, 1e6}) {
    run.DeltaTCoefB = rate * 31557600;
    EXPECT_FALSE(UtToTt(run, 3652.5, tt)) << rate;
  }
  run.DeltaTCoefB = 0;
  run.DeltaTCoefC = 1e9;  // the rate passes a day per day a few days out
  EXPECT_FALSE(UtToTt(run, 36525, tt));
  run.DeltaTMode = 1;
  EXPECT_FALSE(UtToTt(run, std::nan(""), tt));
  EXPECT_FALSE(UtToTt(run, HUGE_VAL, tt));
}

// Where the automatic law falls back (0.28 s at mid-1919), a fraction of a
// second of UT has no TT: it gets the TT of the jump, which lies between the
// TT of the UT just before the gap and of the UT just after it.
TEST(TimeScaleConversions, UtInAGapOfTheAutomaticLawTakesTheJump) {
  RunState run;
  run.DeltaTMode = 1;
  const double jump = (1919.5 - 2000) * 365.25;  // the decimal year rounds to 1920 from here
  const double before = DeltaT(run, jump - 1e-7), after = DeltaT(run, jump + 1e-7);
  ASSERT_LT(after, before - 0.2 / 86400);
  double tt = 0, low = 0, high = 0;
  const double ut = jump - (before + after) / 2;  // inside the gap
  ASSERT_TRUE(UtToTt(run, ut, tt));
  EXPECT_NEAR((tt - jump) * 86400, 0, 1e-3);
  ASSERT_TRUE(UtToTt(run, jump - before - 1.0 / 86400, low));
  ASSERT_TRUE(UtToTt(run, jump - after + 1.0 / 86400, high));
  EXPECT_LT(low, tt);
  EXPECT_GT(high, tt);
}

// The run's dates the suite shows: its own Julian Date (TDB) within
// +-1e8, and with Delta T on its UT too (Delta T is about 2900 days at
// -1e8, so the UT leaves first there).
TEST(TimeScaleConversions, RunTimeShownAtTheEdges) {
  RunState run;
  run.DeltaTMode = 0;
  const double last = kLastShownJulianDate - 2451545, first = kFirstShownJulianDate - 2451545;
  EXPECT_TRUE(RunTimeShown(run, last - 1));
  EXPECT_FALSE(RunTimeShown(run, last + 1e-3));
  EXPECT_TRUE(RunTimeShown(run, first + 1));
  EXPECT_FALSE(RunTimeShown(run, first - 1e-3));
  EXPECT_FALSE(RunTimeShown(run, std::nan("")));
  run.DeltaTMode = 1;
  EXPECT_GT(DeltaT(run, first), 2500);
  EXPECT_FALSE(RunTimeShown(run, first + 1));
  EXPECT_TRUE(RunTimeShown(run, first + 4000));
  EXPECT_TRUE(RunTimeShown(run, last - 1));
}

// The run's time (TDB) to UT against ERFA (TDB -> TT, then TT -> UT1 by the
// run's Delta T); the time the screens show and the records label take UT
// or TT by their settings, and a UT goes back to the same TDB.
TEST(TimeScaleConversions, RunTimeToUtShownAndLabelled) {
  const double tdb = 8857.25;  // 2024 April
  double tt1, tt2, ut1, ut2;
  ASSERT_EQ(eraTdbtt(2451545.0, tdb, eraDtdb(2451545.0, tdb, 0.5, 0, 0, 0), &tt1, &tt2), 0);
  RunState fixed;
  fixed.DeltaTMode = 2;
  fixed.DeltaTCoefA = 69.184;
  ASSERT_EQ(eraTtut1(tt1, tt2, 69.184, &ut1, &ut2), 0);
  EXPECT_NEAR((static_cast<double>(TdbToUt(fixed, tdb)) - (ut1 - 2451545.0 + ut2)) * 86400, 0,
              2e-5);

  // Delta T off still gives UT by the automatic law; the automatic
  // conversion ignores a fixed law.
  RunState off;
  off.DeltaTMode = 0;
  RunState automatic;
  automatic.DeltaTMode = 1;
  const double autoUt = static_cast<double>(TdbToUt(automatic, tdb));
  EXPECT_EQ(static_cast<double>(TdbToUt(off, tdb)), autoUt);
  EXPECT_EQ(static_cast<double>(TdbToUtAutomatic(tdb)), autoUt);
  EXPECT_NEAR(static_cast<double>(TdbToTt(tdb)) - autoUt, DeltaT(automatic, TdbToTt(tdb)), 1e-12);

  RunState search = automatic;  // Delta T on for a search's jump alone
  search.SearchDeltaT = -1;
  struct Case {
    const char* what;
    const RunState* run;
    int32_t topocentric;
    bool shownUt, labelledUt;
  };
  const Case cases[] = {
      {"Delta T off", &off, 0, false, false},
      {"fixed Delta T", &fixed, 0, true, true},
      {"off, topocentric", &off, -1, false, true},
      {"on for a search's jump", &search, 0, true, false},
  };
  for (const Case& k : cases) {
    OptionFlags o;
    o.Topocentric = k.topocentric;
    const Ext ut = TdbToUt(*k.run, tdb), tt = TdbToTt(tdb);
    EXPECT_EQ(TdbToShown(*k.run, tdb), k.shownUt ? ut : tt) << k.what;
    EXPECT_EQ(TdbToEventTime(*k.run, o, tdb), k.labelledUt ? ut : tt) << k.what;
  }
  Ext back = 0;
  ASSERT_TRUE(UtToTdb(fixed, static_cast<double>(TdbToUt(fixed, tdb)), back));
  EXPECT_NEAR(static_cast<double>(back - tdb) * 86400, 0, 1e-5);
  EXPECT_FALSE(UtToTdb(fixed, std::nan(""), back));
}
