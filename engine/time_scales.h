// Time scales and calendars. Times are days from J2000.0 (JD 2451545.0). The
// dynamics runs in TDB, the time of the planetary ephemerides and of their
// records; a time shown or written as TT is TDB minus TdbMinusTt, and UT is
// TT minus Delta T. Calendar dates before 1582 October 15 are Julian, later
// ones Gregorian.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "engine/run_tables.h"

// The Julian Dates whose calendar date and time the suite shows: their years
// fit the seven places of its date texts (about -278000 to 269000) and the
// dates themselves the nine integer places of its Julian Date fields.
inline constexpr double kFirstShownJulianDate = -1e8;
inline constexpr double kLastShownJulianDate = 1e8;
// True when the Julian Date jd lies within them (NaN does not).
bool JulianDateShown(double jd);

// TT - UT in days at T days from J2000.0: fixed (DeltaTMode 2: coefficient A
// seconds), custom (3: A + B t + C t^2 seconds, t in Julian years from
// J2000.0) or, in every other mode, the automatic piecewise polynomials in
// the decimal year.
double DeltaT(const RunState& run, Ext T);

// TDB - TT in days at T days from J2000.0 (either scale): the periodic
// difference of the two, at most 1.7 ms, from its leading terms (the annual
// term, its harmonic and the terms of Jupiter and Saturn; within 0.02 ms of
// the full series for 1600 to 2200).
Ext TdbMinusTt(Ext T);
// Conversions of the run's time. Every time here is in days from J2000.0
// (JD 2451545.0); a caller that holds a time plus one half (the origin of
// JulianToCalendar) takes the half off before and puts it back after. Delta
// T never changes the integrated time (TDB): only what is typed and shown.
//
// TT of the run's time T (TDB), and the run's time of a TT instant.
Ext TdbToTt(Ext tdb);
Ext TtToTdb(Ext tt);
// UT of a TT instant: TT minus the run's Delta T at that TT.
double TtToUt(const RunState& run, double tt);
// TT of a UT instant: the TT whose UT it is, Delta T taken at that TT,
// solved to about a microsecond. False when the run's Delta T
// law gives no single TT: its slope reaches 1 day per day on the way (the
// clock would stand or run backward) or the solution does not settle. A UT
// that falls where the law jumps ahead gets the TT of the jump.
bool UtToTt(const RunState& run, double ut, double& tt);
// UT of the run's time (TDB), by the run's Delta T law whether or not
// DeltaTMode shows it (mode 0 gives the automatic law): the time of the
// Earth's rotation, of an observer's place and of the computer's clock.
Ext TdbToUt(const RunState& run, Ext tdb);
// The same by the automatic Delta T law, whatever the run's mode.
Ext TdbToUtAutomatic(Ext tdb);
// The run's time (TDB) of a UT instant (UtToTt, then TtToTdb); false where
// UtToTt is.
bool UtToTdb(const RunState& run, double ut, Ext& tdb);
// The run's time (TDB) as the listings and screens show it: UT when
// DeltaTMode is on, else TT.
Ext TdbToShown(const RunState& run, Ext tdb);
// True when event records are labelled UT (Topocentric, or Delta T on
// other than for a search's jump alone: SearchDeltaT), else they are TT.
bool EventTimesInUt(const RunState& run, const OptionFlags& o);
// The run's time (TDB) as its event records label it: UT or TT
// (EventTimesInUt).
Ext TdbToEventTime(const RunState& run, const OptionFlags& o, Ext tdb);
// True when the run's time T (TDB) is a date the suite can show: its Julian
// Date (the epoch of the end-of-run files) lies within the shown ones
// (JulianDateShown), and so does the Julian Date the listings show
// (TdbToShown).
bool RunTimeShown(const RunState& run, Ext T);
// The orbit-fit program's automatic Delta T (80-bit result): the decimal year
// kept at 80 bits and the cubic row of 2005-2015 extended to 2020.
Ext DeltaTOrbitFit(Ext T);
// The orbit-fit program's conversions by that Delta T, days from J2000.0:
// UT of a TT instant (Delta T at the TT), and TT of a UT instant (Delta T
// taken at the UT itself, as the program reads observation times).
Ext OrbitFitTtToUt(Ext tt);
Ext OrbitFitUtToTt(Ext ut);

// Calendar date of the integer day number Z (a Julian Day at noon) plus the
// day fraction F: year, month and the day with its fraction (Meeus's
// algorithm; Gregorian when Z is above 2299160, Julian before).
void CalendarOfDayNumber(Ext Z, Ext F, int32_t& year, int32_t& month, Ext& day);

// Days from J2000.0 of the calendar date year, month, day (day with
// fraction). A month or day of 0 is replaced by 1 in the caller's variable.
double JulianDay(double& year, double& month, double& day);
// The same with 80-bit arguments and result (the orbit-fit program's form).
Ext JulianDayExt(Ext& year, Ext& month, Ext& day);

// Calendar date of the full Julian Date JD: year, month and the day with its
// fraction.
void JulianToDate(double JD, int32_t& year, int32_t& month, double& day);

// Carries a second of 60 into the minute and a minute of 60 into the hour;
// an hour that reaches 24 becomes 0 of the next day, whose date (year,
// month, whole day) is that of the day number Z + 1, Z being the integer day
// number the uncarried date came from (CalendarOfDayNumber's Z).
void CarryTimeOfDay(Ext Z, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                    int32_t& minute, int32_t& second);

// Calendar date and time of Tp = days from J2000.0 plus one half (callers
// subtract Delta T for UT). With Horizon on, the time is local: mean local
// time of SiteLongitude with MeanLocalTime, else the zone time of the
// longitude rounded to whole hours. Gives the parts, the date text
// ("   2000/01/01": year in seven places), the time text ("12:00:00"), the
// thousandths of a second and the short time text ("12:00", minutes
// rounded). A time within 5 ms of the next second is carried up, through the
// day, month and year. A time whose date is not shown (JulianDateShown, NaN
// included) gives the texts " out of range", "--:--:--" and "--:--" of the
// same widths, and year 0, month and day 1, the rest 0.
void JulianToCalendar(const OptionFlags& opt, const ObserverSite& site, Ext Tp, int32_t& year,
                      int32_t& month, int32_t& day, int32_t& hour, int32_t& minute,
                      int32_t& second, std::string& dateText, std::string& timeText,
                      int32_t& thousandths, std::string& shortText);

// The same for a time whose zone is given: L is the zone's offset from the
// time Tp in days (0 leaves Tp as it is: the texts of a UT time stay UT,
// whatever Horizon says, as the files labelled UT need them).
void CalendarOfZoneTime(Ext Tp, Ext L, int32_t& year, int32_t& month, int32_t& day,
                        int32_t& hour, int32_t& minute, int32_t& second, std::string& dateText,
                        std::string& timeText, int32_t& thousandths, std::string& shortText);

// Greenwich mean sidereal angle (IAU 1982) at d days from J2000.0 (UT) plus
// the longitude (radians, east positive), in [0, 2 pi).
double SiderealTime(double d, double longitude);
