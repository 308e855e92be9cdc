// Reader of the JPL DE405 planetary ephemeris in the table form that Debian
// ships: 1143 records of 32 days from JD 2436912.5 (1959 December 9) to JD
// 2473488.5 (2060 January 30), each a row of 1018 little-endian doubles
// (Chebyshev coefficients in km, the JPL record without its two dates)
// stored one after the other at a fixed stride. The constants, masses and
// DE405's own initial conditions come from the table's keywords.
#pragma once

#include <string>
#include <vector>

class De405Table {
 public:
  // Bodies in JPL's numbering.
  enum Body {
    Mercury = 1, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto,
    Moon,                 // geocentric
    Sun,
    EarthMoonBarycentre,  // the JPL record's third body
  };

  // Opens the table in `folder` (the installed one when empty). Returns false
  // with a message in Error() when a file is missing or its layout differs.
  bool Open(const std::string& folder = "");
  const std::string& Error() const { return error_; }

  // Julian dates (TDB) of the first and last instant covered.
  double FirstJd() const;
  double LastJd() const;

  // A numeric keyword of the table (e.g. "AU", "EMRAT", "GMS", "X3"); NaN
  // when there is no such keyword.
  static double Keyword(const std::string& name);

  // Position (km) and velocity (km/day) of `body` at Julian date jd (TDB):
  // barycentric in the ICRF axes, the Moon relative to the Earth. Returns
  // false outside the table.
  bool State(Body body, long double jd, long double pos[3], long double vel[3]) const;

 private:
  bool Component(int index, long double jd, long double pos[3], long double vel[3]) const;

  std::vector<double> rows_;  // rows one after the other
  int rowCount_ = 0;
  int rowLength_ = 0;
  double startMjd_ = 0, spanDays_ = 0;
  std::string error_;
};
