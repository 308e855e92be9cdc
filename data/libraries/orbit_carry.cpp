/*
 * Carries asteroid orbits between epochs by integration and returns them as osculating elements.
 * Carry takes a batch of orbits through one integration and gives the elements back in the order
 * of the input. CarryCovariance relies on that order: it sends two shifted orbits for each element
 * and pairs the results by position. CarryElements sends a single orbit. A library epoch off 0h or
 * a variance that is not positive throws.
 */
#include "data/libraries/orbit_carry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/libraries/library_model.h"
#include "data/planetsets/asteroid_orbits.h"
#include "data/planetsets/swe_states.h"
#include "engine/elements.h"
#include "engine/run_tables.h"

namespace {

AsteroidElements CatalogueElements(const AsteroidSource& s) {
  AsteroidElements el;
  el.Number = s.Number;
  el.EpochMjd = s.EpochJd - 2400000.5;
  el.e = s.e;
  el.a = s.a;
  el.i = s.i;
  el.Node = s.Node;
  el.Peri = s.w;
  el.M = s.M;
  return el;
}

// The ephemeris' asteroids less the one carried (a body would otherwise
// meet itself).
std::vector<Body> PerturbersFor(int32_t number) {
  std::vector<Body> out{Body::Mercury};
  for (Body b : AsteroidPerturbers()) {
    if ((b == Body::Ceres && number == 1) || (b == Body::Pallas && number == 2) ||
        (b == Body::Juno && number == 3) || (b == Body::Vesta && number == 4))
      continue;
    out.push_back(b);
  }
  return out;
}

// Elements (a, e, i, Node, w, M) of heliocentric states in Gm and km/s, on
// the ecliptic and equinox of J2000.
std::array<double, 6> ElementsOfState(const std::array<double, 6>& s) {
  const OsculatingElements el =
      StateToElementsExt(SunCentredBasis(LibraryModelTables()), 0, s[0], s[1], s[2], s[3], s[4], s[5]);
  return {static_cast<double>(el.a), static_cast<double>(el.e), static_cast<double>(el.i),
          static_cast<double>(el.node), static_cast<double>(el.w), static_cast<double>(el.M)};
}

std::vector<std::array<double, 6>> Carry(const SweStates& ephemeris,
                                         const std::vector<AsteroidElements>& orbits, int32_t number,
                                         double libraryJd) {
  // Whole days from 2451545.5, as the grid's start is an integer: 2461000.5 gives 9455. The grid
  // holds this one date, hence s[0] below.
  const double date = libraryJd - 2451545.5;
  if (date != std::floor(date)) throw std::runtime_error("the library epoch is not at 0h");
  RecordGrid grid;
  grid.First = static_cast<int32_t>(date);
  grid.Step = 1;
  grid.Count = 1;
  // Steps short enough for Mercury and for the perihelion passage of the
  // closest orbit.
  double q = 1e9;
  for (const AsteroidElements& el : orbits) q = std::min(q, el.a * (1 - el.e));
  // The step in days shrinks with the perihelion distance q: 0.25 AU gives 10 * 0.125 = 1.25. The
  // cap of 2 holds from about 0.34 AU outward, the floor of 0.5 below about 0.14 AU.
  const long double step = std::clamp(10 * std::pow(q, 1.5), 0.5, 2.0);
  const std::vector<BodyStates> states = CarryAsteroids(orbits, ephemeris, grid, PerturbersFor(number), step);
  std::vector<std::array<double, 6>> out;
  for (const BodyStates& s : states) out.push_back(ElementsOfState(s[0]));
  return out;
}

// The shorter way round the circle, with its sign: 0.1 less 359.9 is 0.2, not -359.8.
double AngleDifference(double x, double y) {
  double d = std::fmod(x - y, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

AsteroidSource CarryElements(const SweStates& ephemeris, const AsteroidSource& orbit, double libraryJd) {
  const auto el = Carry(ephemeris, {CatalogueElements(orbit)}, orbit.Number, libraryJd)[0];
  // The copy keeps number, name, magnitude and the other values that do not depend on the epoch.
  AsteroidSource out = orbit;
  out.EpochJd = libraryJd;
  out.a = el[kParamA];
  out.e = el[kParamE];
  out.i = el[kParamI];
  out.Node = el[kParamNode];
  out.w = el[kParamW];
  out.M = el[kParamM];
  return out;
}

Matrix6 CarryCovariance(const SweStates& ephemeris, const SbdbOrbit& record, double libraryJd) {
  // The covariance's own elements and epoch are the starting point; they can differ from those in
  // record.Elements.
  const AsteroidSource& base = record.CovarianceElements;
  std::vector<AsteroidElements> orbits;
  std::array<double, 6> step{};
  for (size_t k = 0; k < 6; ++k) {
    step[k] = std::sqrt(record.Covariance[k][k]);
    // Written as a negation so that NaN, the root of a negative variance, is caught too.
    if (!(step[k] > 0)) throw std::runtime_error(base.Name + ": a variance is not positive");
    for (int sign : {1, -1}) {
      AsteroidSource moved = base;
      // The order here must match the rows of the covariance, since k indexes both.
      double* field[6] = {&moved.a, &moved.e, &moved.i, &moved.Node, &moved.w, &moved.M};
      *field[k] += sign * step[k];
      orbits.push_back(CatalogueElements(moved));
    }
  }
  const auto el = Carry(ephemeris, orbits, record.Elements.Number, libraryJd);
  Matrix6 J{};
  for (size_t k = 0; k < 6; ++k) {
    const auto& plus = el[2 * k];
    const auto& minus = el[2 * k + 1];
    for (size_t r = 0; r < 6; ++r) {
      // From the inclination on, the elements are angles and may wrap at 360 between the two
      // orbits. The orbits started two steps apart, hence the divisor 2 * step.
      const double d = r >= kParamI ? AngleDifference(plus[r], minus[r]) : plus[r] - minus[r];
      J[r][k] = d / (2 * step[k]);
    }
  }
  return Transform(J, record.Covariance);
}
