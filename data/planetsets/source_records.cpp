/*
 * Collects the states of one source on a record grid and adapts them to the force model. One of
 * the two readers fills GridRecords first; MatchRelativisticPeriods then derives the reference
 * terms and changes the velocities in place. ReferToInnerBarycentre takes the records as they
 * stand and returns a changed copy, so sets with different asteroids can share the same records.
 */
#include "data/planetsets/source_records.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/planetsets/record_fit.h"
#include "engine/physical_constants.h"
#include "engine/relativistic_term.h"

namespace {

// Multiplying by kKmsPerGmDay takes km/s to Gm/day; MatchRelativisticPeriods divides by it on the
// way back.
std::array<Ext, 6> ToGmDay(const std::array<double, 6>& s) {
  return {s[0], s[1], s[2], s[3] * kKmsPerGmDay, s[4] * kKmsPerGmDay, s[5] * kKmsPerGmDay};
}

// The Moon is left out because its states are geocentric, and a term in the Sun's attraction needs
// a heliocentric one.
bool FromSource(Body b) { return b != Body::Moon && !FromCatalogue(b); }

}  // namespace

// The position stays fixed and only the speed is solved for, so the state must have a nonzero
// distance and speed. With used equal to the state's own term the change is zero. For a nearly
// circular orbit the relative change is about two thirds of the difference: used - own = 3e-9
// raises the speed by 2e-9 of itself.
std::array<Ext, 3> PeriodMatchingVelocityChange(Ext gm, Ext c, const std::array<Ext, 6>& s, Ext used) {
  const Ext own = RelativisticAttractionTerm(gm, c, s[0], s[1], s[2], s[3], s[4], s[5]);
  const Ext r = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  const Ext v = std::sqrt(s[3] * s[3] + s[4] * s[4] + s[5] * s[5]);
  // rel is the potential that belongs to the 6 GM / (c^2 r) part of the attraction: integrating 6
  // GM^2 / (c^2 r^3) over r gives 3 GM^2 / (c^2 r^2).
  const Ext g = gm / r, rel = 3 * g * g / (c * c);
  // The model's energy with the state's own term; with `used` the same
  // radial period needs the energy scaled by ((1 + used) / (1 + own))^(2/3).
  const Ext energy = v * v / 2 - g - own * g - rel;
  const Ext wanted = energy * std::cbrt(((1 + used) / (1 + own)) * ((1 + used) / (1 + own)));
  const Ext speed = std::sqrt(2 * (wanted + used * g + rel + g));
  const Ext f = (speed - v) / v;
  return {f * s[3], f * s[4], f * s[5]};
}

GridRecords ReadDe431Records(const SweStates& files, const RecordGrid& grid,
                             const std::vector<Body>& bodies, int threads) {
  GridRecords out;
  out.From = Source::De431;
  out.Grid = grid;
  std::vector<BodyStates> fitted = FitRecordStates(files, grid, threads);
  for (size_t i = 0; i < FittedBodies().size(); ++i) out.States[FittedBodies()[i]] = std::move(fitted[i]);
  auto read = [&](Body b) {
    BodyStates& s = out.States[b];
    // Keeps the fitted states stored above from being replaced by the files' own, and skips a body
    // listed twice.
    if (!s.empty()) return;
    s.reserve(grid.Count);
    for (int32_t k = 0; k < grid.Count; ++k) s.push_back(files.State(b, grid.Date(k)));
  };
  for (Body b : bodies) {
    if (FromCatalogue(b) || b == Body::EarthMoon) continue;
    read(b);
  }
  // Read even when bodies does not name them, because ReferToInnerBarycentre needs the asteroids
  // that a set leaves out.
  for (Body b : {Body::Ceres, Body::Pallas, Body::Vesta, Body::Juno}) read(b);
  return out;
}

#ifdef PLANETSETS_WITH_DE405
GridRecords ReadDe405Records(const De405States& table, const RecordGrid& grid,
                             const std::vector<Body>& bodies, int threads) {
  GridRecords out;
  out.From = Source::De405;
  out.Grid = grid;
  std::vector<Body> wanted = bodies;
  wanted.insert(wanted.end(), {Body::Earth, Body::EarthMoon, Body::Moon, Body::Ceres, Body::Pallas, Body::Vesta});
  for (Body b : wanted) {
    if (FromCatalogue(b)) continue;
    BodyStates& s = out.States[b];
    if (!s.empty()) continue;
    s.reserve(grid.Count);
    for (int32_t k = 0; k < grid.Count; ++k) s.push_back(table.State(b, grid.Date(k)));
  }
  // Replaces the table's own barycentre states read in the loop.
  out.States[Body::EarthMoon] = FitDe405Barycentre(table, grid, threads);
  return out;
}
#endif

// Meant to run once on freshly read records, since a second pass would start from velocities
// already changed. The grid needs at least one record for the mean to exist.
void MatchRelativisticPeriods(GridRecords& records, const EphemerisMasses& masses) {
  const Ext au = masses.AuInKm * 1e-6L;
  const Ext gmUnit = au * au * au;  // AU^3/day^2 to Gm^3/day^2
  const Ext sunGm = SunGm(masses) * gmUnit;
  const int32_t n = records.Grid.Count;
  // The reference terms first, from the source's own states.
  for (auto& [b, states] : records.States) {
    if (!FromSource(b) || b == Body::Earth) continue;
    // The body's own GM is added because the motion relative to the Sun follows the sum of both.
    const Ext gm = sunGm + BodyGm(masses, b) * gmUnit;
    Ext sum = 0;
    for (const auto& s : states) {
      const std::array<Ext, 6> q = ToGmDay(s);
      sum += RelativisticAttractionTerm(gm, kLightSpeed, q[0], q[1], q[2], q[3], q[4], q[5]);
    }
    records.ReferenceTerm[b] = static_cast<double>(sum / n);
  }
  const bool hasEarth = records.States.count(Body::Earth) != 0;
  // at() throws if the records hold the Earth without the barycentre.
  if (hasEarth) records.ReferenceTerm[Body::Earth] = records.ReferenceTerm.at(Body::EarthMoon);

  // Then the velocities; the Earth moves with the barycentre.
  for (auto& [b, states] : records.States) {
    if (!FromSource(b) || b == Body::Earth) continue;
    const Ext gm = sunGm + BodyGm(masses, b) * gmUnit;
    const Ext used = records.ReferenceTerm.at(b);
    for (int32_t k = 0; k < n; ++k) {
      const std::array<Ext, 3> dv = PeriodMatchingVelocityChange(gm, kLightSpeed, ToGmDay(states[k]), used);
      for (int i = 0; i < 3; ++i) {
        const double change = static_cast<double>(dv[i] / kKmsPerGmDay);
        states[k][i + 3] += change;
        // Adding the same change to both keeps the Earth's velocity relative to the barycentre.
        if (b == Body::EarthMoon && hasEarth) records.States.at(Body::Earth)[k][i + 3] += change;
      }
    }
  }
}

BodyStates ReferToInnerBarycentre(const GridRecords& records, const EphemerisMasses& masses, Body b,
                                  const std::vector<Body>& setBodies) {
  BodyStates out = records.States.at(b);
  if (b != Body::Jupiter && b != Body::Saturn && b != Body::Uranus && b != Body::Neptune && b != Body::Pluto)
    return out;
  std::vector<Body> missing;
  for (Body a : {Body::Ceres, Body::Pallas, Body::Vesta, Body::Juno})
    if (records.States.count(a) && BodyGm(masses, a) > 0 &&
        std::find(setBodies.begin(), setBodies.end(), a) == setBodies.end())
      missing.push_back(a);
  Ext total = SunGm(masses);
  for (Body a : missing) total += BodyGm(masses, a);
  for (size_t k = 0; k < out.size(); ++k)
    for (Body a : missing) {
      // The weighted sum of the asteroids' states is the barycentre's heliocentric state, and
      // subtracting it moves the origin there. A weight of 5e-10 at 400 Gm shifts the origin by
      // 2e-7 Gm, or 0.2 km.
      const Ext w = BodyGm(masses, a) / total;
      for (int i = 0; i < 6; ++i) out[k][i] -= static_cast<double>(w * records.States.at(a)[k][i]);
    }
  return out;
}
