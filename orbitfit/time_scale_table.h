// The time-scale tables of the observation importers: "LEAPSECS.DAT"
// (Julian date from which a value holds, TAI - UTC in seconds) and
// "DUT1.DAT" (Julian date, UT1 - UTC in seconds), both newest first, numbers
// separated by blanks, commas or line ends and read in pairs to the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"

struct TimeScaleTable {
  std::vector<Ext> Date;   // Julian dates, in file order
  std::vector<Ext> Value;  // seconds, with the offset given to the reader added
  bool Descending = true;  // dates strictly falling (as the tools write them)
  int32_t Dropped = 0;     // pairs beyond the capacity, not stored
};

// Room for daily UT1 - UTC values over more than two centuries.
inline constexpr int32_t kTimeScaleCapacity = 100000;

// Given the file's text and an offset in seconds added to every value
// (32.184 turns TAI - UTC into TT - UTC); fills t.
void ParseTimeScaleTable(const std::string& text, Ext offsetSeconds, TimeScaleTable& t);

// The same reading the file at path; false (and an empty table) when it
// cannot be read.
bool ReadTimeScaleTable(const std::string& path, Ext offsetSeconds, TimeScaleTable& t);

// Given a Julian date; sets seconds to the value of the first pair in file
// order whose date is earlier than jd and returns true, or returns false
// (seconds untouched) when no pair is earlier.
bool TimeScaleCorrection(const TimeScaleTable& t, Ext jd, Ext& seconds);

// The importers' correction of a UTC Julian date, in seconds: with
// universalTime off TT - UTC from the leap-second table, and before its first
// date (or without a table) the fit program's Delta T (UTC was kept within a
// second of UT); with universalTime on UT1 - UTC from the daily table, 0
// outside it.
Ext UtcCorrectionSeconds(const TimeScaleTable& t, bool universalTime, Ext jd);
