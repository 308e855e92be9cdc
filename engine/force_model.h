// The force model of the N-body integration: the h^2-scaled accelerations of
// bodies 0..N at one substep.
//
// The bodies fall into two groups. The active bodies 0..LastActiveBody (the
// Sun, the major bodies and the minor bodies whose attraction counts) pull
// on one another; the passive bodies after them (minor bodies that attract
// nothing) only feel the active ones. A passive body's acceleration depends
// on its own state and on what the active bodies look like during the call,
// so the passive bodies can be computed apart, in any grouping, with the same
// arithmetic as in one call: ComputeAccelerations is ActiveBodyForces, then
// PassiveBodyForces over the passive bodies, then
// RoundGeocentricActiveBodies.
//
// Two bodies at one place (a body set that holds one body twice) pull on
// each other in no direction: such a pair adds nothing, so that every
// acceleration stays finite.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/integrator_context.h"
#include "engine/minor_body_forces.h"

// The bodies that pull on every passive body, as one call sees them, in the
// order in which their pulls are summed: the major bodies (except those whose
// PerturberOff is set), then the perturbing asteroids of the models that
// carry them. Positions are barycentric (the Moon's too); the 80-bit columns
// serve ExtendedPrecision on, the 64-bit ones off.
struct PullList {
  std::vector<Ext> X, Y, Z, GF;
  std::vector<double> X64, Y64, Z64, GF64;
  int32_t Count = 0;
  int32_t EarthSlot = -1;  // the Earth's entry, or -1

  void Resize(int32_t bound);
};

// Working storage of the force model, sized once for the body capacity and
// reused by every call.
struct ForceModelWork {
  // 64-bit copies of the positions and gravity factors (pair terms with
  // ExtendedPrecision off).
  std::vector<double> X64, Y64, Z64, GF64;
  // Pair sums: 64-bit with ExtendedPrecision off, 80-bit with it on.
  std::vector<double> SumX64, SumY64, SumZ64;
  std::vector<Ext> SumX, SumY, SumZ;
  // Geocentric positions of the minor bodies held relative to the Earth.
  std::vector<double> GeoX, GeoY, GeoZ;
  // Barycentric positions of the active bodies during a call (the Moon and
  // the geocentric minor bodies are stored relative to the Earth).
  std::vector<Ext> BaryX, BaryY, BaryZ;
  MinorForceWork Minor;
  PullList Pulls;
  // Number of calls since the work was sized.
  int64_t CallCount = 0;

  // Sizes every table for bodies 0..bound.
  void Resize(int32_t bound);
};

// What the passive bodies read of the active bodies during one call.
struct ActiveBodiesView {
  const PullList* Pulls = nullptr;
  Ext SunX = 0, SunY = 0, SunZ = 0, SunGF = 0;          // the Sun's position and factor
  Ext EarthX = 0, EarthY = 0, EarthZ = 0, EarthGF = 0;  // the Earth's
  Ext EarthAX = 0, EarthAY = 0, EarthAZ = 0;            // the Earth's acceleration
};

// ComputeAccelerations(N, h^2, h, X, Y, Z, AX, AY, AZ, VX, VY, VZ, mode, m, n)
// fills AX..AZ for bodies 0..N with h^2 x acceleration (Gm), given positions
// in Gm (barycentric; the Moon, and with MinorBodiesGeocentric the minor
// bodies, relative to the Earth) and velocities h x velocity (read by the
// minor-body terms only), for GravityFactor(i) = h^2 GravConstant BodyMass(i).
// The positions are returned as they came, except that those of geocentric
// minor bodies come back rounded to 64-bit. mode is 1 at the start of a
// step, 0 at a substep (m of n), 2 at the end of a step.
void ComputeAccelerations(IntegratorContext& ctx, ForceModelWork& work, int32_t n, Ext h2, Ext h,
                          Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ, const Ext* VX,
                          const Ext* VY, const Ext* VZ, int32_t mode, int32_t substep,
                          int32_t count);

// The last active body for last body n: every body with MinorBodyPerturb
// on; otherwise the major bodies (the Earth and the Moon always) and the
// minor bodies up to LastPerturber.
int32_t LastActiveBody(const IntegratorContext& ctx, int32_t n);

// The accelerations of the active bodies 0..last (last = LastActiveBody),
// for gravity factors gf of the call, into AX..AZ (the Moon's and the
// geocentric minor bodies' relative to the Earth's, as their positions are
// stored). The positions are only read; their barycentric form, which the
// passive bodies read, is kept in `work` until the next call.
void ActiveBodyForces(IntegratorContext& ctx, ForceModelWork& work, const Ext* gf, int32_t n,
                      int32_t last, const ForceCallInfo& call, const Ext* X, const Ext* Y,
                      const Ext* Z, Ext* AX, Ext* AY, Ext* AZ);

// The view of the active bodies that ActiveBodyForces left in work and
// AX..AZ, with its pull list filled into `pulls`.
ActiveBodiesView ViewOfActiveBodies(const IntegratorContext& ctx, const ForceModelWork& work,
                                    int32_t n, const Ext* gf, const Ext* AX, const Ext* AY,
                                    const Ext* AZ, PullList& pulls);

// The accelerations of the passive bodies j0..j1 (all above LastActiveBody),
// from the active bodies as `active` shows them. X..Z and AX..AZ hold body j
// at element j - j0 (the call's velocity arrays at j - call.First). Reads
// and writes only those elements and the bodies' minor-body state.
void PassiveBodyForces(IntegratorContext& ctx, MinorForceWork& minor,
                       const ActiveBodiesView& active, const ForceCallInfo& call, int32_t j0,
                       int32_t j1, Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ);

// Geocentric minor bodies are held in 64-bit: rounds the positions of the
// active ones among bodies 0..last (the passive ones are rounded by
// PassiveBodyForces).
void RoundGeocentricActiveBodies(const IntegratorContext& ctx, int32_t n, int32_t last, Ext* X,
                                 Ext* Y, Ext* Z);
