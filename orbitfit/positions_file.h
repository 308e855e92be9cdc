// Pieces of the program's own positions file (".POS") and its magnitudes
// companion (".MAG") shared by the MPC and AstDyS importers.
//
// ".POS": line 1 "1 Topocentric Observations of " + the body's name, line 2
// "-1 " + where the data come from + " (Time is TT)" or "(Time is UT)",
// line 3 "2 in the format hh.mmsssss dd.mmssss", one line per observation
// (time as 10000 year + 100 month + day with fraction, negated when
// excluded; right ascension hh.mmsssss; declination dd.mmssss with its sign;
// uncertainty in arcseconds; site: rho sin phi', rho cos phi', longitude in
// degrees east, or a space-borne observer's geocentric X + 1000, Y, Z in Gm),
// and a last line "0". ".MAG": one line "time magnitude" per observation
// with a magnitude; no heading, no end line.
#pragma once

#include <string>

#include "common/extended.h"

// Given an observation file's name; returns the name with its extension
// replaced by ext (".POS", ".MAG", ".TP2"): the part of the file name before
// its first "." (a folder part is kept as it is).
std::string CompanionName(const std::string& fileName, const std::string& ext);

// The three heading lines, each with its line end. source is "from MPC
// formatted data " or "from NeoDys Database"; universalTime picks "UT".
std::string PositionsHeading(const std::string& fileName, const std::string& source,
                             bool universalTime);

// Given a Julian date; returns 10000 year + 100 month + day with its fraction
// of its calendar date.
Ext PackedCalendarDate(Ext jd);

// Given hours (or degrees), minutes and seconds; returns h + m / 100 +
// s / 10000.
inline Ext PackSexagesimal(Ext h, Ext m, Ext s) { return h + m / 100 + s / 10000; }
