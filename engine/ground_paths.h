// Ground paths of occultations and eclipses: where on the Earth the line
// through two bodies (or from a body towards a star) meets the surface, with
// the local geometry and the widths of the path there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_tables.h"

// What FindSpot reads besides its arguments.
struct FindSpotInputs {
  const OptionFlags& Options;
  const BodyTable& Bodies;
  double EquationOfEquinoxes = 0;  // radians
  double LibraryEpoch = 0;         // days from J2000.0
  int32_t StarScaleCode = 0;       // q of the star of a body-star event
};

// One point of a ground path.
struct GroundSpot {
  bool AxisOnEarth = false;
  double Longitude = 0, Latitude = 0;  // degrees, east positive; geodetic
  double Wmin = 0, HWmin = 0, HWmax = 0, HWerr = 0;  // km
  double Azimuth = 0;   // degrees from the south through the west
  double Altitude = 0;  // degrees
};

// Given UT (day count from J2000.0 plus one half), the bodies A (at N) and B
// (at F, or a star whose unit direction F is), geocentric positions N and F
// (Gm, equator of date) and the radii RN and RF (Gm), intersects the line
// from N along F - N (or along F for a star) with the Earth's ellipsoid
// (radius of CentreBody, squared eccentricity 0.006694378). A line that
// misses the Earth gives AxisOnEarth false. An axis at the zenith has
// azimuth 0.
GroundSpot FindSpot(const FindSpotInputs& in, double ut, int32_t A, int32_t B,
                    const std::array<double, 3>& N, const std::array<double, 3>& F, double RN,
                    double RF);

// True when a ground point (latDeg, lonDeg, degrees) lies inside the
// geographic window of `window` degrees around the site (siteLat, siteLon,
// radians): within the window in latitude, and in longitude (measured the
// short way round, scaled by the cosine of the site's latitude).
bool InsideGeoWindow(double siteLat, double siteLon, double latDeg, double lonDeg, double window);

// Name of the path file of a solar-eclipse event: "SuMo" + the counter in
// the picture "00090" ("9" a literal) + ".OCC", e.g. 1 gives "SuMo00091.OCC".
std::string SolarPathFileName(int32_t counter);

// The event a ground path is traced for (from the angular evaluation).
struct PathEvent {
  double Tau = 0;            // refined step fraction
  double T = 0;              // TT, day count from J2000.0 plus one half
  double LtA = 0, LtB = 0;   // light times, step units
  double DistA = 0, DistB = 0;  // Gm
  double Theta = 0;          // separation, degrees
  double Rate = 0;           // apparent angular rate, degrees per second
  double SunDec = 0, SunRA = 0;  // the Sun seen from the Earth, radians
  int32_t A = 0, B = 0;      // bodies (B the star of a body-star event)
  bool Star = false;
  std::array<double, 3> StarDir{};  // unit vector of the star
  std::string Title, Record;
};

// Name of the path file of an event of bodies A and B (or A and a star of
// record number starRecord): parts of the two names joined, ".OCC".
std::string PathFileName(const BodyTable& b, int32_t A, int32_t B, bool star, int32_t starRecord);

struct IntegrationRun;
struct EventSearchState;
// Traces the ground path of an accepted occultation or eclipse around its
// time and appends its points to the event's path file (with a header line
// before the first), and in topocentric runs the record to "SELOCC.DAT".
void WriteGroundPath(IntegrationRun& r, EventSearchState& state, const PathEvent& ev);
