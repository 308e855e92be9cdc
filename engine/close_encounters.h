// Close encounters and the step: whether one step of the integration can
// resolve the passage of two bodies by each other, and the watch that, in
// every step of the run, finds the passages of minor bodies by the bodies
// that pull them which the step cannot resolve.
//
// A passage at closest distance q and relative speed v there lasts about
// tau = q / v: seen along the path, the pull of one body on the other has
// its singularities a time tau off the real time axis. Over a step h the
// extrapolation step of level k (k + 1 stages) then integrates the pull with
// a relative error near 128 exp(-(2k + 3) asinh(2 tau / h)), the rate at
// which a fit of its order converges on such a function (measured on
// two-body passages of every strength, hyperbolic and bound, and of levels
// 3 to 8). Times the strength of the passage, mu / (q v^2) (half the bending
// of a weak one), this is the error it leaves in the relative velocity.
// A planet's perihelion in the default steps of 3 days (tau near 9 days)
// leaves 1e-15; an asteroid passing the Earth at 38,000 km (tau near 1.4
// hours) leaves its velocity wrong by more than itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/integrator_context.h"

// The closest approach of two bodies on their two-body relative orbit, from
// their relative position r (Gm) and velocity w (Gm/day) and the gravity mu
// (G times the masses whose pull acts, Gm^3/day^2), and what a step of h
// days at extrapolation level `level` leaves of it.
struct EncounterEstimate {
  double Distance = 0;       // Gm
  double Speed = 0;          // relative speed at the closest approach, Gm/day
  double Time = 0;           // days from the state to the closest approach along w (0 when past)
  double Duration = 0;       // Distance / Speed, days
  double VelocityError = 0;  // estimated relative error of the relative velocity after the step
};
EncounterEstimate EstimateEncounter(const std::array<double, 3>& r, const std::array<double, 3>& w,
                                    double mu, double h, int32_t level);

// The step resolves an encounter whose estimated velocity error stays below
// a billionth (for an asteroid at 10 km/s, some 30 km in a century): five
// orders of magnitude above what the steps leave at a planet's perihelion.
inline constexpr double kLargestResolvedError = 1e-9;
inline bool StepCannotResolve(const EncounterEstimate& e) {
  return e.VelocityError > kLargestResolvedError;
}

// G times the masses of bodies a and b whose pull the force model lets act
// on the other (0 for two minor bodies that ignore each other).
double PairGravity(const IntegratorContext& ctx, int32_t n, int32_t a, int32_t b);

// A passage the step did not resolve, as it is told: the minor body and the
// body it passed.
struct UnresolvedEncounter {
  std::string BodyName, MassiveName;
  double Number = 0;    // the minor body's number (BodyTable::BodyNumber)
  double Time = 0;      // closest approach, days from J2000.0 plus 0.5, in the time of the records
  std::string TimeLabel = " TT";
  double Distance = 0;  // Gm
  double Speed = 0;     // km/s
  double Duration = 0;  // days
  double Step = 0;      // days
};

// The watch of one run: the state of the step being taken, and the
// passages told since the body set was read (each once: the same minor
// body passing the same body within two steps is the same passage).
//
// One step's end is the next one's start: what the watch read at the end
// of a step serves the next, unless the state changed in between in a way
// that rotating the frame, moving the barycentre and rescaling the
// velocities (none of which changes a passage) do not cover: a call of the
// run begins (its caller may have changed anything), or bodies are
// removed. The run calls ResetWatch then.
struct EncounterWatch {
  // Bodies 0..n at the start (S) and the end (E) of the step: barycentric
  // positions (Gm) and velocities along the direction of the run (Gm per
  // step of StartStep or EndStep days).
  std::vector<double> SX, SY, SZ, SVX, SVY, SVZ, EX, EY, EZ, EVX, EVY, EVZ;
  double StartStep = 1, EndStep = 1;
  // The bodies that pull the minor bodies, and for each minor body and
  // each of them the radial rate r.w at the end of the last step.
  std::vector<int32_t> Pulling;
  std::vector<double> Rates;
  std::vector<double> PullingStates;  // work of the step's end
  std::vector<char> Hit;
  bool Chained = false;      // the end of the last step is the start of this one
  int32_t ChainedLast = -1;  // ... for bodies 0..ChainedLast
  bool RatesKnown = false;   // Rates hold the start of this step

  std::vector<UnresolvedEncounter> Told;
  size_t Shown = 0;  // Told[Shown..] are not yet shown on the screen
};

// Forgets the passages told and clears the marks of bodies 0..last (a body
// set read afresh: no body has passed anything yet).
void ForgetEncounters(EncounterWatch& w, BodyTable& b, int32_t last);

// The state changed outside the steps: the next step starts from what the
// state holds, not from the end of the last one.
inline void ResetWatch(EncounterWatch& w) { w.Chained = false; }

// The start of a step of bodies 0..n (the stored form: the Moon and the
// geocentric minor bodies relative to the Earth, velocities times Step).
void WatchStepStart(EncounterWatch& w, const IntegratorContext& ctx, int32_t n, const Ext* X,
                    const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ);

// After the step of h days from time t0 (days from J2000.0, TDB) at
// `level`: every minor body whose distance from a body that pulls it went
// through a minimum that the step cannot resolve has its
// BodyTable::UnresolvedPass set (unless it holds an earlier passage), and
// the passage is added to w.Told unless it was told already. labelTime
// turns the time of the minimum (days from J2000.0 plus 0.5, TDB) into the
// time of the records, labelled timeLabel. Returns the number added.
int32_t WatchStepEnd(EncounterWatch& w, IntegratorContext& ctx, int32_t n, const Ext* X,
                     const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ,
                     Ext t0, Ext h, int32_t level, const std::string& timeLabel,
                     const std::function<double(double)>& labelTime);
