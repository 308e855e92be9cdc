// Sexagesimal texts of angles for the listings and panels: degrees, arc
// minutes and arc seconds, or hours, minutes and seconds of time. Both
// routines also give the numeric parts, rounded and carried, so that a
// caller can print or compare them itself.
#pragma once

#include <cstdint>
#include <string>

// Given an angle in radians, the steps per second N (rounding resolution:
// 1, 10, 1000 ...) and the range flag (non-zero: 0..360 degrees without
// sign; 0: -90..+90 degrees with sign); returns the sign text ("+", "-", or
// empty in the unsigned form), whole degrees, minutes, the seconds with
// their rounded fraction and the whole text, e.g. "+12 34 56.789". The
// angle is brought into the range by whole periods (360 or 180 degrees);
// both ends belong to it. Degrees are truncated toward zero before the sign
// is split off, and a carry may give 360 (or 90) degrees. An angle that is
// NaN or infinite gives 0 degrees and minutes, NaN seconds, a blank sign
// (signed form) and a text of the usual width with "NaN" in the seconds.
void FormatSexagesimal(double angle, std::string& sign, int32_t& degrees, int32_t& minutes,
                       double& seconds, int32_t steps, std::string& text, int32_t unsignedRange);

// Given an angle in radians and the steps per second N; returns hours,
// minutes, seconds of time (with their rounded fraction) and the text, e.g.
// " 5 59 59.9999". The hours are brought into 0..24 (24 stays), and a carry
// may give 24 hours. An angle that is NaN or infinite gives 0 hours and
// minutes, NaN seconds and a text of the usual width with "NaN" in the
// seconds.
void FormatSexagesimalShort(double angle, int32_t& hours, int32_t& minutes, double& seconds,
                            int32_t steps, std::string& text);
