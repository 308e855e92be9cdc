#include "data/planetsets/swe_states.h"

#include <swephexp.h>

#include <stdexcept>

#include "data/planetsets/planet_sets.h"

namespace {

constexpr int32 kFlags = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_NONUT | SEFLG_NOABERR |
                         SEFLG_NOGDEFL | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_ICRS | SEFLG_SPEED;

std::array<double, 6> Raw(int planet, bool helio, double jd) {
  double xx[6];
  char serr[AS_MAXCH] = "";
  const int32 flags = helio ? (kFlags | SEFLG_HELCTR) : kFlags;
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

std::array<double, 6> SweStates::StateAu(Body b, double jd) const {
  switch (b) {
    case Body::Mercury: return Raw(SE_MERCURY, true, jd);
    case Body::Venus: return Raw(SE_VENUS, true, jd);
    case Body::Earth: return Raw(SE_EARTH, true, jd);
    case Body::EarthMoon: {
      const std::array<double, 6> e = Raw(SE_EARTH, true, jd);
      const std::array<double, 6> m = Raw(SE_MOON, false, jd);
      const double f = 1 / (1 + De431Masses().EarthMoonRatio);
      std::array<double, 6> s;
      for (int i = 0; i < 6; ++i) s[i] = e[i] + f * m[i];
      return s;
    }
    case Body::Mars: return Raw(SE_MARS, true, jd);
    case Body::Jupiter: return Raw(SE_JUPITER, true, jd);
    case Body::Saturn: return Raw(SE_SATURN, true, jd);
    case Body::Uranus: return Raw(SE_URANUS, true, jd);
    case Body::Neptune: return Raw(SE_NEPTUNE, true, jd);
    case Body::Pluto: return Raw(SE_PLUTO, true, jd);
    case Body::Moon: return Raw(SE_MOON, false, jd);
    case Body::Ceres: return Raw(SE_CERES, true, jd);
    case Body::Pallas: return Raw(SE_PALLAS, true, jd);
    case Body::Vesta: return Raw(SE_VESTA, true, jd);
    case Body::Juno: return Raw(SE_JUNO, true, jd);
    default: break;
  }
  throw std::logic_error("unknown body");
}

std::array<double, 6> SweStates::State(Body b, int32_t date, double fraction) const {
  const double au = De431Masses().AuInKm;
  std::array<double, 6> s = StateAu(b, 2451545.5 + date + fraction);
  for (int i = 0; i < 3; ++i) s[i] *= au * 1e-6;
  for (int i = 3; i < 6; ++i) s[i] *= au / 86400;
  return s;
}
