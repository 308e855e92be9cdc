/*
 * Integrates massless asteroids from their catalogue epoch to the record dates of a grid, together
 * with the Sun and a chosen list of perturbers. CarryAsteroids gathers masses and heliocentric
 * states into one Start, Sun first, perturbers next, asteroids last, and shifts it to the
 * barycentre. Two Carry calls then read that Start at the same time, one running forward in time
 * and one backward, and write separate records of a shared result sized beforehand.
 */
#include "data/planetsets/asteroid_orbits.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/integrator_setup.h"
#include "engine/physical_constants.h"
#include "engine/step_driver.h"

namespace {

constexpr int32_t kLevel = 7;

// Mass and State run in parallel: index 0 is the Sun, then come the perturbers, then the
// asteroids. State is first filled with heliocentric values and becomes barycentric just before
// the runs.
struct Start {
  std::vector<long double> Mass;          // 10^24 kg
  std::vector<std::array<long double, 6>> State;  // barycentric, Gm and Gm/day
  double Date = 0;                        // days from Julian Date 2451545.5
};

// One direction of the run: from the start to each target date in turn,
// writing the heliocentric states of bodies first.. into out at the record
// index of each date.
void Carry(const Start& start, int32_t direction, const RecordGrid& grid,
           const std::vector<int32_t>& records, int32_t first, long double longestStep,
           std::vector<BodyStates>& out) {
  const int32_t n = static_cast<int32_t>(start.Mass.size()) - 1;
  IntegratorSetup setup(n + 1);
  BodyTable& bodies = setup.bodies;
  RunState& run = setup.run;
  bodies.LastMajorBody = first - 1;
  bodies.LastPerturber = first - 1;
  bodies.EarthIndex = 1;
  bodies.MoonIndex = bodies.Capacity;
  bodies.NoMoonModel = -1;
  setup.options.PointMassOnly = -1;
  for (int32_t i = 0; i <= n; ++i) {
    bodies.BodyMass[i] = start.Mass[i];
    bodies.PosX[i] = start.State[i][0];
    bodies.PosY[i] = start.State[i][1];
    bodies.PosZ[i] = start.State[i][2];
    // A backward run is a forward run with the velocities reversed, as Newtonian gravity is
    // symmetric in time; toKms turns the sign back on output.
    bodies.VelX[i] = direction * start.State[i][3];
    bodies.VelY[i] = direction * start.State[i][4];
    bodies.VelZ[i] = direction * start.State[i][5];
  }
  // With a step of one day, Gm per step equals Gm per day, so the start velocities go in unscaled.
  run.Step = 1;
  run.PreviousStep = 1;
  run.StepDirection = direction;

  long double now = start.Date;
  for (int32_t k : records) {
    const long double span = std::fabs(grid.Date(k) - now);
    // Rounds up to whole steps no longer than longestStep; the 1e-9 keeps rounding noise from
    // adding a step. With 48.25, a span of 96.5 gives 2 steps and a span of 100 gives 3 of 33.33
    // days. A zero span gives none, and the current state is written as it is.
    const long double steps = std::ceil(span / longestStep - 1e-9L);
    if (steps > 0) {
      const long double h = span / steps;
      if (h != run.Step) {
        run.PreviousStep = run.Step;
        run.Step = h;
        // The velocity arrays hold Gm per step, so a new step length means handing them over here,
        // after PreviousStep and Step have been set.
        PrepareGravityFactors(setup.ctx, n, bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data());
      }
      for (long double s = 0; s < steps; ++s)
        setup.Step(n, kLevel);
    }
    now = grid.Date(k);
    const long double toKms = direction / (run.Step * kKmsPerGmDay);
    for (int32_t i = first; i <= n; ++i)
      out[i - first][k] = {static_cast<double>(bodies.PosX[i] - bodies.PosX[0]),
                           static_cast<double>(bodies.PosY[i] - bodies.PosY[0]),
                           static_cast<double>(bodies.PosZ[i] - bodies.PosZ[0]),
                           static_cast<double>((bodies.VelX[i] - bodies.VelX[0]) * toKms),
                           static_cast<double>((bodies.VelY[i] - bodies.VelY[0]) * toKms),
                           static_cast<double>((bodies.VelZ[i] - bodies.VelZ[0]) * toKms)};
  }
}

}  // namespace

const std::vector<Body>& AsteroidPerturbers() {
  static const std::vector<Body> bodies{Body::Venus,   Body::EarthMoon, Body::Mars,  Body::Jupiter, Body::Saturn,
                                        Body::Uranus,    Body::Neptune, Body::Pluto,   Body::Ceres,
                                        Body::Pallas,    Body::Vesta,   Body::Juno};
  return bodies;
}

std::vector<BodyStates> CarryAsteroids(const std::vector<AsteroidElements>& elements,
                                       const SweStates& ephemeris, const RecordGrid& grid,
                                       const std::vector<Body>& perturbers, long double maxStep) {
  if (elements.empty()) return {};
  for (const AsteroidElements& el : elements)
    if (el.EpochMjd != elements[0].EpochMjd)
      throw std::runtime_error("asteroid elements of different epochs");
  const EphemerisMasses& m = De431Masses();
  const long double au = m.AuInKm * 1e-6L;
  const long double toMass = au * au * au / kGravConstant;  // GM in AU^3/day^2 to 10^24 kg

  Start start;
  start.Date = elements[0].EpochMjd - 51545;
  // floor keeps the fraction from 0 up to 1 for epochs before the zero date too: -0.25 becomes day
  // -1 and fraction 0.75.
  const int32_t whole = static_cast<int32_t>(std::floor(start.Date));
  const double fraction = start.Date - whole;
  start.Mass.push_back(m.Sun * toMass);
  start.State.push_back({0, 0, 0, 0, 0, 0});
  for (Body b : perturbers) {
    start.Mass.push_back(BodyGm(m, b) * toMass);
    const std::array<double, 6> s = ephemeris.State(b, whole, fraction);
    start.State.push_back({s[0], s[1], s[2], s[3] * kKmsPerGmDay, s[4] * kKmsPerGmDay,
                           s[5] * kKmsPerGmDay});
  }
  const int32_t first = static_cast<int32_t>(start.Mass.size());
  for (const AsteroidElements& el : elements) {
    start.Mass.push_back(0);
    start.State.push_back(ElementsToState(el, m.Sun * au * au * au, au));
  }

  // To the barycentre of the perturbers (the asteroids carry no weight).
  long double cx = 0, cy = 0, cz = 0, ux = 0, uy = 0, uz = 0, total = 0;
  for (size_t i = 0; i < start.Mass.size(); ++i) {
    const long double w = start.Mass[i];
    total += w;
    cx += w * start.State[i][0];
    cy += w * start.State[i][1];
    cz += w * start.State[i][2];
    ux += w * start.State[i][3];
    uy += w * start.State[i][4];
    uz += w * start.State[i][5];
  }
  // The asteroids are shifted too, although they added no weight, because their states were
  // heliocentric like the rest.
  for (auto& s : start.State) {
    s[0] -= cx / total;
    s[1] -= cy / total;
    s[2] -= cz / total;
    s[3] -= ux / total;
    s[4] -= uy / total;
    s[5] -= uz / total;
  }

  std::vector<int32_t> forward, backward;
  for (int32_t k = 0; k < grid.Count; ++k) (grid.Date(k) >= start.Date ? forward : backward).push_back(k);
  // Carry moves from record to record in one direction, so the backward list must start with the
  // date nearest the epoch.
  std::reverse(backward.begin(), backward.end());
  std::vector<BodyStates> out(elements.size(), BodyStates(grid.Count));
  // Both runs write into out at once, which works because it already has its full size and no
  // record index is in both lists.
  std::thread back([&] { Carry(start, -1, grid, backward, first, maxStep, out); });
  Carry(start, 1, grid, forward, first, maxStep, out);
  back.join();
  return out;
}
