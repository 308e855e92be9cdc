// The observation loader: reads a positions file (".POS") and its
// magnitudes companion (".MAG") into the observation table.
//
// Heading: line 1 "CalendarDates code ... name" (the body's name is the last
// word, 8 characters kept), line 2 the station mode (negative: every
// observation carries rho sin phi', rho cos phi', longitude in degrees, or a
// space-borne observer's X + 1000, Y, Z in Gm; positive: latitude, longitude
// in degrees and height in metres; 0: one site for all, after the end line),
// line 3 the angle format (1 decimal hours, 2 packed sexagesimal, other
// values decimal degrees). Then the observations as free-format numbers:
// time (packed calendar date 10000 y + 100 m + day when CalendarDates, else
// a Julian date; negative: excluded), three observed numbers, the station
// numbers (and a radar observation's second station); a time of 0 ends the
// list. A radar observation has a negative first number: a second number of
// 0 makes it a range, else a Doppler with that sign.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/extended.h"
#include "orbitfit/observation_table.h"

// Given the first line of a positions file; returns the observed body's
// name: its last word, 8 characters kept.
std::string HeadingBodyName(const std::string& firstLine);

// Given the positions file's name and the options; fills obs. uniform gives
// the deviates in [0, 1) of the random exclusion (MonteCarloExclude; the
// first observation is never dropped). Returns an empty text, or the reason
// the load stopped early, with its line number (a number that cannot be
// read, a file that cannot be opened); what was read before stays loaded.
std::string LoadObservations(const std::string& PositionsFileName,
                             const ObservationOptions& opt, ObservationTable& obs,
                             const std::function<Ext()>& uniform = nullptr);

// Angles of observations 0..LastObs to decimal degrees by the angle format
// code: 1 multiplies decimal hours by 15, 2 unpacks sexagesimal values
// (hours for the equatorial longitude). Radar and rectangular observations
// and ObsC are left alone.
void NormaliseObservationAngles(int32_t OrthogonalCoords, int32_t EquatorialCoords,
                                int32_t formatCode, ObservationTable& obs);

// Given a packed sexagesimal value (h.mmss... or d.mmss...); returns degrees
// (15 per hour with hoursFlag). The sign of v applies to all three parts.
Ext SexagesimalToDegrees(int32_t hoursFlag, Ext v);

// Directions to rectangular vectors, in place for indices 0..last: A and B
// longitude and latitude in degrees, C the distance in AU, given; x, y, z in
// Gm returned. With AngularOnly the length is AuInGm (0.01 with
// EarthSatellite) and radar values are copied into B and C unchanged.
void ObservationVectors(int32_t last, int32_t AngularOnly, int32_t EarthSatellite,
                        const std::vector<int32_t>& RadarType, std::vector<Ext>& A,
                        std::vector<Ext>& B, std::vector<Ext>& C);
