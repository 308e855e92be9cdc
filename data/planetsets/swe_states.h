// States of the DE431-derived Swiss Ephemeris files, evaluated at full double
// precision through the library: geometric positions, ICRF axes (taken as the
// mean equator and equinox of J2000), heliocentric, the Moon relative to the
// Earth. Used by the data tool and its tests only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/planetsets/planet_sets.h"

class SweStates {
 public:
  // ephemerisPath: the folder of the .se1 files.
  explicit SweStates(const std::string& ephemerisPath);
  ~SweStates();
  SweStates(const SweStates&) = delete;
  SweStates& operator=(const SweStates&) = delete;

  // State of b at 0h TT of date (days from Julian Date 2451545.5) plus
  // fraction days: x, y, z in Gm and vx, vy, vz in km/s. Throws when the files
  // do not cover the date.
  std::array<double, 6> State(Body b, int32_t date, double fraction = 0) const;

  // The same in AU and AU/day, as the library gives it.
  std::array<double, 6> StateAu(Body b, double julianDate) const;

  // Barycentric state in AU and AU/day (the Moon's relative to the Earth).
  std::array<double, 6> BarycentricAu(Body b, double julianDate) const;

  // Julian dates (0h) of the first and last day that every body is covered.
  static constexpr double kFirstJd = -251291.5 + 200;
  static constexpr double kLastJd = 3693382.5 - 200;

 private:
  static std::array<double, 6> Read(Body b, bool helio, double jd);
};
