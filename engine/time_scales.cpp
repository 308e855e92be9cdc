/*
 * Converts days from J2000.0 between TDB, TT and UT, and between day counts and calendar dates.
 * TDB reaches UT through TT: the periodic term comes off first, then Delta T at that TT. The way
 * back, UtToTdb, solves for TT by iteration in UtToTt and then adds the periodic term. Delta T
 * follows the run's mode or the automatic table, which the orbit-fit functions use with a later
 * end for one row. Calendar texts come from CalendarOfZoneTime, which splits the shifted time with
 * CalendarOfDayNumber and leaves rounding carries to CarryTimeOfDay.
 */
#include "engine/time_scales.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "common/rounding.h"
#include "engine/math_constants.h"

namespace {

// Delta T in seconds of the automatic mode for the decimal year y; the row
// of the cubic fit from 2005 on ends at cubicEnd. 80-bit; the main program
// rounds the value to 64 bits.
Ext DeltaTSecondsExt(Ext y, double cubicEnd) {
  // The row is picked by the year rounded to a whole number, but the polynomial takes y unrounded:
  // 1899.6 picks the row starting at 1900, with u = -0.4.
  const double Y = std::nearbyint(static_cast<double>(y));
  Ext u;
  if (Y < -500) {
    u = (y - 1820) / 100;
    return static_cast<Ext>(-20 + 32 * u * u);
  }
  if (Y < 500) {
    u = y / 100;
    return static_cast<Ext>(
        10583.6L + u * (-1014.41L + u * (33.78311L + u * (-5.952053L + u * (-0.1798452L + u * (0.022174192L + u * 0.0090316521L))))));
  }
  if (Y < 1600) {
    u = (y - 1000) / 100;
    return static_cast<Ext>(
        1574.2L + u * (-556.01L + u * (71.23472L + u * (0.319781L + u * (-0.8503463L + u * (-0.005050998L + u * 0.0083572073L))))));
  }
  if (Y < 1700) {
    u = y - 1600;
    return static_cast<Ext>(120 + u * (-0.9808L + u * (-0.01532L + u / 7129)));
  }
  if (Y < 1800) {
    u = y - 1700;
    return static_cast<Ext>(8.83L + u * (0.1603L + u * (-0.0059285L + u * (0.00013336L - u / 1174000))));
  }
  if (Y < 1860) {
    u = y - 1800;
    return static_cast<Ext>(
        13.72L + u * (-0.332447L + u * (0.0068612L + u * (0.0041116L + u * (-0.00037436L + u * (0.0000121272L + u * (-0.0000001699L + u * 0.000000000875L)))))));
  }
  if (Y < 1900) {
    u = y - 1860;
    // The leading constant is rounded to single precision, about 1e-7 below 7.62; writing 7.62L
    // would shift the results slightly.
    return static_cast<Ext>(static_cast<Ext>(7.62f) +
                               u * (0.5737L + u * (-0.251754L + u * (0.01680668L + u * (-0.0004473624L + u / 233174)))));
  }
  if (Y < 1920) {
    u = y - 1900;
    return static_cast<Ext>(-2.79L + u * (1.494119L + u * (-0.0598939L + u * (0.0061966L - 0.000197L * u))));
  }
  if (Y < 1941) {
    u = y - 1920;
    return static_cast<Ext>(21.2L + u * (0.84493L + u * (-0.0761L + 0.0020936L * u)));
  }
  if (Y < 1961) {
    u = y - 1950;
    return static_cast<Ext>(29.07L + u * (0.407L + u * (-0.00429185L + u / 2547)));
  }
  if (Y < 1986) {
    u = y - 1975;
    return static_cast<Ext>(45.45L + u * (1.067L + u * (-0.0038462L - u / 718)));
  }
  if (Y < 2005) {
    u = y - 2000;
    return static_cast<Ext>(
        63.8303L + u * (0.329225L + u * (-0.0522713L + u * (0.0027282L + u * (0.000432392L + u * (-0.00001419196L - 0.00000144749L * u))))));
  }
  // For 2017 a cubicEnd of 2015 leaves the next row to give about 68.51 s, while 2020 lets this
  // one give about 68.57 s.
  if (Y < cubicEnd) {
    u = y - 2000;
    return static_cast<Ext>(73.897L + u * (-1.89L + u * (0.14084L - 0.00283L * u)));
  }
  if (Y < 2050) {
    u = y - 2000;
    return static_cast<Ext>(61.42L + u * (0.32217L + 0.005589L * u));
  }
  u = (y - 1820) / 100;
  // The linear correction shrinks to zero towards 2150. For 2100, u = 2.8 gives 230.88 - 28.14 =
  // 202.74 s.
  if (Y < 2150) return static_cast<Ext>(-20 + 32 * u * u - 0.5628L * (2150 - y));
  return static_cast<Ext>(-20 + 32 * u * u);
}

double DeltaTSeconds(Ext y, double cubicEnd) { return static_cast<double>(DeltaTSecondsExt(y, cubicEnd)); }

// Delta T in days of the automatic mode at T days from J2000.0.
double AutomaticDeltaT(Ext T) {
  const double y = static_cast<double>(2000 + T / 365.25L);
  return DeltaTSeconds(y, 2015) / 86400;
}

constexpr Ext kSingle122 = static_cast<Ext>(122.1f);

std::string Format(const char* fmt, int a, int b, int c = 0) {
  char buf[48];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

}  // namespace

// Counts years from March, so that a leap day ends the year. For Z = 2451545 and F = 0: alpha =
// 15, A = 2451558, B = 2453082, C = 6715, D = 2452653, E = 14, which gives day 1, month 1, year
// 2000.
void CalendarOfDayNumber(Ext Z, Ext F, int32_t& year, int32_t& month, Ext& day) {
  Ext A = Z;
  if (Z > 2299160) {
    const Ext alpha = std::floor((Z - 1867216.25L) / 36524.25L);
    A = Z + 1 + alpha - std::floor(alpha / 4);
  }
  const Ext B = A + 1524;
  const Ext C = std::floor((B - kSingle122) / 365.25L);
  const Ext D = std::floor(365.25L * C);
  const Ext E = std::floor((B - D) / static_cast<Ext>(30.6001));
  day = B - D + F - std::floor(static_cast<Ext>(30.6001) * E);
  // E runs from 4 (March) to 15 (February); January and February still belong to the March-based
  // year before, so their year is one more than C - 4716.
  month = ToInt32(E < 14 ? E - 1 : E - 13);
  // Beyond the 32-bit years (a damaged date) the year is held at the range's end.
  year = ToInt32(month > 2 ? C - 4716 : C - 4715);
}

bool JulianDateShown(double jd) {
  return jd >= kFirstShownJulianDate && jd <= kLastShownJulianDate;
}

double DeltaT(const RunState& run, Ext T) {
  if (run.DeltaTMode == 2) return run.DeltaTCoefA / 86400;
  if (run.DeltaTMode == 3) {
    const double t = static_cast<double>(T / 365.25L);
    return (run.DeltaTCoefA + run.DeltaTCoefB * t + run.DeltaTCoefC * t * t) / 86400;
  }
  return AutomaticDeltaT(T);
}

Ext TdbMinusTt(Ext T) {
  const Ext t = T / 36525;  // Julian centuries
  const Ext seconds = 0.001657L * std::sin(628.3076L * t + 6.2401L) +
                      0.000022L * std::sin(575.3385L * t + 4.2970L) +
                      0.000014L * std::sin(1256.6152L * t + 6.1969L) +
                      0.000005L * std::sin(606.9777L * t + 4.0212L) +
                      0.000005L * std::sin(52.9691L * t + 0.4444L) +
                      0.000002L * std::sin(21.3299L * t + 5.5431L) +
                      0.000010L * t * std::sin(628.3076L * t + 4.2490L);
  return seconds / 86400;
}

// TtToTdb uses the same function without iterating: the difference drifts by only about 3e-10
// second per second, so evaluating it 1.7 ms off changes nothing that matters.
Ext TdbToTt(Ext tdb) { return tdb - TdbMinusTt(tdb); }

Ext TtToTdb(Ext tt) { return tt + TdbMinusTt(tt); }

double TtToUt(const RunState& run, double tt) { return tt - DeltaT(run, tt); }

bool UtToTt(const RunState& run, double ut, double& tt) {
  if (!std::isfinite(ut)) return false;
  // The root of g(x) = ut + DeltaT(x) - x by Newton's method, the slope of
  // Delta T from a difference over two days (exact for the custom quadratic
  // law, which then settles in a step or two).
  auto g = [&](double x) { return ut + DeltaT(run, x) - x; };
  // The fixed part, 1e-11 day, is just under a microsecond. The relative part takes over beyond
  // about 11000 days, where x grows too coarse for the fixed one alone.
  auto settled = [](double x, double change) {
    return std::fabs(change) <= 1e-11 + 4 * std::numeric_limits<double>::epsilon() * std::fabs(x);
  };
  double x = ut, gx = g(x);
  double below = NAN, above = NAN;  // iterates with g > 0 and g < 0
  for (int i = 0; i < 60 && std::isfinite(gx); ++i) {
    if (settled(x, gx)) {
      tt = x;
      return true;
    }
    (gx > 0 ? below : above) = x;
    const double slope = (DeltaT(run, x + 1) - DeltaT(run, x - 1)) / 2;
    // Written as a negation so that a NaN slope fails too. Past this test 1 - slope is positive,
    // so the step always has the sign of g. With a fixed Delta T the slope is 0 and one step
    // reaches the root.
    if (!(slope < 1)) return false;
    x += gx / (1 - slope);
    gx = g(x);
  }
  // Where the law jumps ahead (the automatic rows do not meet), a few UT
  // seconds have no TT and the steps go to and fro across the jump: the
  // jump itself, found by halving between the two sides.
  if (!std::isfinite(below) || !std::isfinite(above) || std::fabs(above - below) > 1) return false;
  // Halving keeps g > 0 at below and not above zero at above, so the result lies just before the
  // jump. A gap of one day needs at most about 37 halvings; 200 is only a ceiling.
  for (int i = 0; i < 200 && !settled(below, above - below); ++i) {
    const double mid = below + (above - below) / 2;
    (g(mid) > 0 ? below : above) = mid;
  }
  tt = below;
  return true;
}

Ext TdbToUt(const RunState& run, Ext tdb) {
  const Ext tt = TdbToTt(tdb);
  return tt - DeltaT(run, tt);
}

Ext TdbToUtAutomatic(Ext tdb) {
  const Ext tt = TdbToTt(tdb);
  return tt - AutomaticDeltaT(tt);
}

// On failure tdb keeps the caller's value.
bool UtToTdb(const RunState& run, double ut, Ext& tdb) {
  double tt = 0;
  if (!UtToTt(run, ut, tt)) return false;
  tdb = TtToTdb(tt);
  return true;
}

Ext TdbToShown(const RunState& run, Ext tdb) {
  return run.DeltaTMode != 0 ? TdbToUt(run, tdb) : TdbToTt(tdb);
}

bool EventTimesInUt(const RunState& run, const OptionFlags& o) {
  return o.Topocentric != 0 || (run.DeltaTMode != 0 && run.SearchDeltaT == 0);
}

Ext TdbToEventTime(const RunState& run, const OptionFlags& o, Ext tdb) {
  return EventTimesInUt(run, o) ? TdbToUt(run, tdb) : TdbToTt(tdb);
}

bool RunTimeShown(const RunState& run, Ext T) {
  // The run's own Julian Date is what its end-of-run files carry.
  if (!JulianDateShown(static_cast<double>(2451545 + T))) return false;
  return JulianDateShown(static_cast<double>(2451545 + TdbToShown(run, T)));
}

Ext DeltaTOrbitFit(Ext T) { return DeltaTSecondsExt(2000 + T / 365.25L, 2020) / 86400; }

Ext OrbitFitTtToUt(Ext tt) { return tt - DeltaTOrbitFit(tt); }

// Not the exact inverse of OrbitFitTtToUt, which takes Delta T at the TT: where Delta T grows by
// 0.5 s a year, a round trip differs by about a microsecond.
Ext OrbitFitUtToTt(Ext ut) { return ut + DeltaTOrbitFit(ut); }

namespace {

template <typename T>
Ext JulianDayOf(T& year, T& month, T& day) {
  if (month == 0) month = 1;
  if (day == 0) day = 1;
  Ext y = year, m = month;
  if (month < 3) {
    y = static_cast<Ext>(year) - 1;
    m = static_cast<Ext>(month) + 12;
  }
  Ext B = 0;
  // The dates 5 to 14 October 1582, which the calendar change skipped, are counted as Julian.
  const bool julian = year < 1582 || (year == 1582 && month < 10) ||
                      (year == 1582 && month == 10 && day < 15);
  if (!julian) {
    const Ext A = std::floor(y / 100);
    B = 2 - A + std::floor(A / 4);
  }
  // For 2000 January 1.5: y = 1999, m = 13, B = -13, and 2452653 + 428 - 13 - 1524.5 - 2451545 +
  // 1.5 = 0, the origin J2000.0.
  return std::floor(365.25L * (y + 4716)) + std::floor(static_cast<Ext>(30.6001) * (m + 1)) + B -
         1524.5L - 2451545 + day;
}

}  // namespace

double JulianDay(double& year, double& month, double& day) {
  return static_cast<double>(JulianDayOf(year, month, day));
}

Ext JulianDayExt(Ext& year, Ext& month, Ext& day) { return JulianDayOf(year, month, day); }

void JulianToDate(double JD, int32_t& year, int32_t& month, double& day) {
  // Julian Dates turn over at noon and calendar days at midnight, hence the half day: JD 2451545.0
  // gives Z = 2451545 and a fraction of 0.5, so day 1.5.
  const Ext x = static_cast<Ext>(JD) + 0.5L;
  const Ext Z = std::floor(x);
  Ext d;
  CalendarOfDayNumber(Z, x - Z, year, month, d);
  day = static_cast<double>(d);
}

void JulianToCalendar(const OptionFlags& opt, const ObserverSite& site, Ext Tp, int32_t& year,
                      int32_t& month, int32_t& day, int32_t& hour, int32_t& minute,
                      int32_t& second, std::string& dateText, std::string& timeText,
                      int32_t& thousandths, std::string& shortText) {
  Ext L = 0;
  if (opt.Horizon != 0) {
    // Both forms give a fraction of a day. For 23 degrees (in radians) the second has 1.53 hours,
    // rounds to 2 and returns 2/24.
    L = opt.MeanLocalTime != 0 ? site.SiteLongitude / TwoPi
                               : std::floor(12 * site.SiteLongitude / Pi + 0.5L) / 24;
  }
  CalendarOfZoneTime(Tp, L, year, month, day, hour, minute, second, dateText, timeText,
                     thousandths, shortText);
}

void CarryTimeOfDay(Ext Z, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                    int32_t& minute, int32_t& second) {
  // Seconds must go before minutes and minutes before hours, so that 23:59:60 ripples through to
  // 24.
  if (second == 60) {
    second = 0;
    ++minute;
  }
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
  if (hour != 24) return;
  hour = 0;
  Ext next;
  // Going through the day number gets month ends, leap days and the 1582 change right; the zero
  // fraction makes next a whole day.
  CalendarOfDayNumber(Z + 1, 0, year, month, next);
  day = static_cast<int32_t>(next);
}

void CalendarOfZoneTime(Ext Tp, Ext L, int32_t& year, int32_t& month, int32_t& day,
                        int32_t& hour, int32_t& minute, int32_t& second, std::string& dateText,
                        std::string& timeText, int32_t& thousandths, std::string& shortText) {
  // A bias of 1/65536 second keeps exact times from falling a hair short.
  const Ext x = Tp + 2451545 + 1 / (86400.0L * 65536);
  if (!JulianDateShown(static_cast<double>(x + L - 0.5L))) {
    // No calendar date: texts of the usual widths that say so, and parts
    // that index nothing beyond a month's first day.
    year = 0;
    month = day = 1;
    hour = minute = second = thousandths = 0;
    dateText = " out of range";
    timeText = "--:--:--";
    shortText = "--:--";
    return;
  }
  const Ext Z = std::floor(x + L);
  const Ext F = x - Z + L;
  Ext fd;
  CalendarOfDayNumber(Z, F, year, month, fd);

  const Ext dayFloor = std::floor(fd);
  day = static_cast<int32_t>(dayFloor);
  const Ext h = 24 * (fd - dayFloor);
  hour = static_cast<int32_t>(std::floor(h));
  const Ext n = 60 * (h - hour);
  minute = static_cast<int32_t>(std::floor(n));
  const Ext s = 60 * (n - minute);
  second = static_cast<int32_t>(std::floor(s));
  thousandths = static_cast<int32_t>(std::floor(1000 * (s - second)));

  // Short time: minutes rounded; 23:59:30 and later show 00:00.
  int32_t hh = hour;
  // Taken from the unrounded minutes before the carry below. The wrap past midnight leaves the
  // date alone, so 23:59:40 gives 00:00 beside the old day in dateText.
  int32_t mm = static_cast<int32_t>(std::nearbyint(n));
  if (mm == 60) {
    mm = 0;
    hh = (hh + 1) % 24;
  }

  // Carry of the rounded thousandths, through to the calendar date.
  if (thousandths >= 995) {
    ++second;
    thousandths = 0;
  }
  CarryTimeOfDay(Z, year, month, day, hour, minute, second);

  dateText = Format("%7d/%02d/%02d", year, month, day);
  timeText = Format("%02d:%02d:%02d", hour, minute, second);
  shortText = Format("%02d:%02d", hh, mm);
}

double SiderealTime(double d, double longitude) {
  const Ext D = d;
  const Ext theta =
      (280.46061837L + 360.98564736629L * D + 2.907879e-13L * D * D - 5.3016e-22L * D * D * D) /
          DegPerRad +
      longitude;
  // The floor, unlike a remainder that keeps the sign, brings negative angles into range as well:
  // -1 becomes 2 pi - 1.
  const double r = static_cast<double>(theta - std::floor(theta / TwoPi) * TwoPi);
  // Rounding to 64 bits must not give a full turn.
  return r >= static_cast<double>(TwoPi) ? 0 : r;
}
