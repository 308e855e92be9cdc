/*
 * Reads body states from the Swiss Ephemeris and converts them to the suite's units. State goes
 * through StateAu to Read, which maps a Body to the library's number and centre, and Raw makes the
 * one library call and checks its result. The ephemeris path and the open files belong to the
 * library and not to the object, so an SweStates must outlive all reading, and destroying one
 * closes the files for any other.
 */
#include "data/planetsets/swe_states.h"

#include <swephexp.h>

#include <stdexcept>

#include "data/planetsets/planet_sets.h"

namespace {

// The flags together ask for geometric positions without light time, aberration or deflection, on
// fixed J2000 axes, as Cartesian coordinates. SEFLG_SPEED is what fills the last three values.
constexpr int32 kFlags = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_NONUT | SEFLG_NOABERR |
                         SEFLG_NOGDEFL | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_ICRS | SEFLG_SPEED;

// centre: SEFLG_HELCTR, SEFLG_BARYCTR, or 0 for the Earth's centre.
std::array<double, 6> Raw(int planet, int32 centre, double jd) {
  double xx[6];
  char serr[AS_MAXCH] = "";
  const int32 flags = kFlags | centre;
  const int32 r = swe_calc(jd, planet, flags, xx, serr);
  // Without its file the library falls back to a lower-precision theory:
  // only the file's own values are accepted.
  if (r < 0 || (r & SEFLG_SWIEPH) == 0)
    throw std::runtime_error("ephemeris files do not cover JD " + std::to_string(jd) + " for body " +
                             std::to_string(planet) + ": " + serr);
  return {xx[0], xx[1], xx[2], xx[3], xx[4], xx[5]};
}

}  // namespace

SweStates::SweStates(const std::string& ephemerisPath) {
  swe_set_ephe_path(const_cast<char*>(ephemerisPath.c_str()));
}

SweStates::~SweStates() { swe_close(); }

std::array<double, 6> SweStates::StateAu(Body b, double jd) const { return Read(b, true, jd); }

std::array<double, 6> SweStates::BarycentricAu(Body b, double jd) const { return Read(b, false, jd); }

std::array<double, 6> SweStates::Read(Body b, bool helio, double jd) {
  const int32 centre = helio ? SEFLG_HELCTR : SEFLG_BARYCTR;
  switch (b) {
    case Body::Mercury: return Raw(SE_MERCURY, centre, jd);
    case Body::Venus: return Raw(SE_VENUS, centre, jd);
    case Body::Earth: return Raw(SE_EARTH, centre, jd);
    case Body::EarthMoon: {
      const std::array<double, 6> e = Raw(SE_EARTH, centre, jd);
      const std::array<double, 6> m = Raw(SE_MOON, 0, jd);
      // The Moon's share of the pair's mass. With a ratio near 81.3 it is about 0.01215, which
      // puts the barycentre some 4670 km from the Earth's centre. As the Moon's state is relative
      // to the Earth, the sum holds for either centre.
      const double f = 1 / (1 + De431Masses().EarthMoonRatio);
      std::array<double, 6> s;
      for (int i = 0; i < 6; ++i) s[i] = e[i] + f * m[i];
      return s;
    }
    case Body::Mars: return Raw(SE_MARS, centre, jd);
    case Body::Jupiter: return Raw(SE_JUPITER, centre, jd);
    case Body::Saturn: return Raw(SE_SATURN, centre, jd);
    case Body::Uranus: return Raw(SE_URANUS, centre, jd);
    case Body::Neptune: return Raw(SE_NEPTUNE, centre, jd);
    case Body::Pluto: return Raw(SE_PLUTO, centre, jd);
    case Body::Moon: return Raw(SE_MOON, 0, jd);
    case Body::Ceres: return Raw(SE_CERES, centre, jd);
    case Body::Pallas: return Raw(SE_PALLAS, centre, jd);
    case Body::Vesta: return Raw(SE_VESTA, centre, jd);
    case Body::Juno: return Raw(SE_JUNO, centre, jd);
    default: break;
  }
  throw std::logic_error("unknown body");
}

std::array<double, 6> SweStates::State(Body b, int32_t date, double fraction) const {
  const double au = De431Masses().AuInKm;
  // Date 0 is 0h of 2 January 2000, half a day after the J2000.0 epoch.
  std::array<double, 6> s = StateAu(b, 2451545.5 + date + fraction);
  for (int i = 0; i < 3; ++i) s[i] *= au * 1e-6;
  // 1 AU/day is about 1731.46 km/s, so 0.0172 AU/day gives 29.8 km/s.
  for (int i = 3; i < 6; ++i) s[i] *= au / 86400;
  return s;
}
