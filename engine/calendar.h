// The calendar of the suite's dates: the Julian calendar up to 1582, the
// Gregorian calendar from 1583 (the Julian Date routines of time_scales.h
// read 1582 October 5 to 14 as Julian dates, so that October keeps 31 days).
// Years are astronomical: 0 is 1 BC, -1 is 2 BC.
#pragma once

#include <cstdint>

#include "common/extended.h"

// Given a year, a month and a day with its fraction; returns true when the
// month is 1..12 and the day lies from 1 up to (not including) the month's
// last day plus one: 31 days in January, March, May, July, August, October
// and December, 30 in April, June, September and November, and 28 in
// February, 29 in a leap year (every fourth year up to 1582; from 1583 a
// year divisible by 4 but not by 100, or by 400). False for a NaN day.
bool IsCalendarDate(int64_t year, int32_t month, Ext day);
