/*
 * Gives DE405 states in Gm and km/s, heliocentric except for the Moon, at dates counted from
 * Julian Date 2451545.5. The constructor opens the table that the states and date limits are read
 * from. Requests for the four big asteroids are passed on to the SweStates object, which is held
 * by reference and must outlive this one.
 */
#include "data/planetsets/de405_states.h"

#include <cmath>
#include <stdexcept>

De405States::De405States(const SweStates& asteroids) : asteroids_(asteroids) {
  if (!table_.Open()) throw std::runtime_error("DE405 table: " + table_.Error());
}

// Rounds inwards, as LastDate does with floor: table ends at offsets -100.5 and 100.5 give the
// dates -100 and 100.
int32_t De405States::FirstDate() const {
  return static_cast<int32_t>(std::ceil(table_.FirstJd() - 2451545.5));
}

int32_t De405States::LastDate() const {
  return static_cast<int32_t>(std::floor(table_.LastJd() - 2451545.5));
}

const EphemerisMasses& De405States::Masses() {
  // The values follow the field order of EphemerisMasses; the closing 0 is Juno's.
  static const EphemerisMasses m{De405Table::Keyword("AU"),     De405Table::Keyword("GMS"),
                                 De405Table::Keyword("GM1"),    De405Table::Keyword("GM2"),
                                 De405Table::Keyword("GMB"),    De405Table::Keyword("GM4"),
                                 De405Table::Keyword("GM5"),    De405Table::Keyword("GM6"),
                                 De405Table::Keyword("GM7"),    De405Table::Keyword("GM8"),
                                 De405Table::Keyword("GM9"),    De405Table::Keyword("EMRAT"),
                                 De405Table::Keyword("MA0001"), De405Table::Keyword("MA0002"),
                                 De405Table::Keyword("MA0004"), 0};
  return m;
}

std::array<double, 6> De405States::State(Body b, int32_t date) const {
  switch (b) {
    case Body::Ceres:
    case Body::Pallas:
    case Body::Vesta:
    case Body::Juno:
      return asteroids_.State(b, date);
    default:
      break;
  }
  // Indexed by the Body value, so the order must match that enumeration; the four asteroids have
  // already returned above.
  static const std::array<De405Table::Body, 15> jpl{
      De405Table::Mercury, De405Table::Venus,   De405Table::Earth,  De405Table::EarthMoonBarycentre,
      De405Table::Mars,    De405Table::Jupiter, De405Table::Saturn, De405Table::Uranus,
      De405Table::Neptune, De405Table::Pluto,   De405Table::Moon};
  const long double jd = 2451545.5L + date;
  long double p[3], v[3], sp[3] = {0, 0, 0}, sv[3] = {0, 0, 0};
  // For the Moon the Sun is not looked up, and sp and sv stay zero, so the table's Moon vector
  // goes out unshifted.
  if (!table_.State(jpl[static_cast<int>(b)], jd, p, v) ||
      (b != Body::Moon && !table_.State(De405Table::Sun, jd, sp, sv)))
    throw std::runtime_error("DE405 does not cover date " + std::to_string(date));
  std::array<double, 6> s;
  for (int i = 0; i < 3; ++i) {
    s[i] = static_cast<double>((p[i] - sp[i]) * 1e-6L);
    s[i + 3] = static_cast<double>((v[i] - sv[i]) / 86400);
  }
  return s;
}
