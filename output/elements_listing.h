// The orbital elements listing of an output epoch: for every body but the
// Sun, osculating (or barycentric) elements referred to the equator, the
// ecliptic, the mean plane of the system or the orbit plane of the centre
// body, in one of four column sets, on the console or, in a file-output run,
// in the bodies' ".OUT" files; on request also in "OSCEL.DAT".
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/output_state.h"

// Switches of the listing (32-bit, changed by the elements screen's keys).
struct ElementSwitches {
  // 0: a, perihelion longitude, M0, period; 1: q, Tisserand, JD - Tp,
  // period; 2: a, MOID from a reference body and its longitude, period;
  // 3: state vectors in the element frame.
  int32_t ElementPairs = 0;
  int32_t EquinoxOfDate = 0;        // -1: equinox of date, 0: J2000.0
  int32_t BarycentricElements = 0;  // -1: barycentric, 0: osculating heliocentric
  // Console geometry: last console row, row width, rows the console holds.
  int32_t TextRows = 27, TextWidth = 108, ListRowLimit = 2048;
};

// Name of the elements file written on request.
inline const std::string kElementsFileName = "OSCEL.DAT";

// The legend of the console table: its keys and their click areas are read
// by the caller.
//
// Given the body count n (index of the last body), the file mode (0:
// console table), the new-files flag (non-zero: create the ".OUT" files
// first; set to 0 once they are), the back-step switch (only shown), the
// time (days from J2000.0, TT), the element positions (Gm) and velocities
// (km/s) of bodies 0..n (an ordinary body relative to the Sun, the Moon and
// satellites relative to the Earth, in the equatorial frame of the chosen
// equinox), the time-unit labels, the elements-file flag and the equinox
// year (0: the equinox of date): lists the elements and returns in legendRow
// the console row of the first legend line (console mode only). Uses the
// frame's PlaneOrientation and MeanPlaneOrientation and, with EquinoxOfDate,
// its obliquity of date. "OSCEL.DAT" is replaced whole (ReplaceFileAtomically);
// when it cannot be, the file keeps what it held and the cause goes to
// *elementsFileFailure (when given) for the caller to tell.
void WriteElements(OutputContext& ctx, const ElementSwitches& sw, int32_t n, int32_t fileMode,
                   int32_t& newFiles, int32_t backStep, Ext time, std::span<const double> X,
                   std::span<const double> Y, std::span<const double> Z,
                   std::span<const double> VX, std::span<const double> VY,
                   std::span<const double> VZ, std::span<const std::string> unitLabels,
                   int32_t& legendRow, int32_t elementsFile, double equinoxYear,
                   std::string* elementsFileFailure = nullptr);

// The period text of a period in days (already scaled to the listing's
// unit: years, or days for a geocentric row): 13 characters, blank when the
// period is 0 or less or above 9999999999.
std::string PeriodText(double period);

// Tisserand parameter with respect to Jupiter of an orbit of semi-major axis
// a (AU), eccentricity e and inclination incl (degrees).
double TisserandJupiter(double a, double e, double incl);
