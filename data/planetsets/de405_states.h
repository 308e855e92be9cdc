// States of JPL DE405 (the ephemeris of the DE406 sets) read from Debian's
// table: heliocentric, ICRF axes, the Moon relative to the Earth. Ceres,
// Pallas and Vesta, which DE405 carries only as masses, come from the
// DE431-derived asteroid files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/ephemeris/de405_table.h"
#include "data/planetsets/planet_sets.h"
#include "data/planetsets/swe_states.h"

class De405States {
 public:
  // Opens the installed table; throws with the reader's message on failure.
  explicit De405States(const SweStates& asteroids);

  // State of b at 0h TDB of date (days from Julian Date 2451545.5): x, y, z
  // in Gm and vx, vy, vz in km/s. Throws outside the table.
  std::array<double, 6> State(Body b, int32_t date) const;

  // First and last whole dates (days from Julian Date 2451545.5) covered.
  int32_t FirstDate() const;
  int32_t LastDate() const;

  // DE405's own masses and astronomical unit, from the table's keywords.
  static const EphemerisMasses& Masses();

 private:
  De405Table table_;
  const SweStates& asteroids_;
};
