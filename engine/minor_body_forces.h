// Force terms that act on minor bodies only: the non-gravitational
// acceleration of comets and asteroids, the Earth's field for bodies held
// relative to the Earth (satellites), and the Earth's oblateness for minor
// bodies near the Earth. Each adds to the body's h^2-scaled acceleration and
// acts back on nothing. They are evaluated from inside ComputeAccelerations.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/integrator_context.h"

// State kept per body between calls (indexed 0..ArrayBound): the quadratic
// c0 + s (c1 + s c2) of the delayed heliocentric distance over the current
// step, and the osculating semi-major axis of the last start- or end-of-step
// evaluation.
struct MinorForceWork {
  std::vector<double> DelayC0, DelayC1, DelayC2, SemiMajorAxis;
  void Resize(size_t n);
};

// Arguments of one force-model call that the minor-body terms need.
struct ForceCallInfo {
  Ext H2;            // h^2 of the (sub)step, days^2
  Ext H;             // h, days
  const Ext* VX;     // velocity arrays of the call: h x velocity, Gm, from
  const Ext* VY;     // body First on
  const Ext* VZ;
  int32_t Mode;      // 1 start of step, 0 substep, 2 end of step
  int32_t Substep;   // m
  int32_t Count;     // n
  Ext SunGF;         // GravityFactor(0) of the call
  Ext SunVX, SunVY, SunVZ;  // the Sun's entry of the velocity arrays
  int32_t First = 0;        // the body at element 0 of VX..VZ
};

// Non-gravitational acceleration of minor body j, added to (ax, ay, az).
// Given the body's and the Sun's barycentric positions (Gm); uses the radial,
// transverse and normal parameters NonGravA1..A3 and the law NonGravModel
// (-1 the Marsden law, 1 the inverse-square law divided by BodyNumber, 0
// none). A body with NonGravA2 >= 0.1, or under the inverse-square law with
// BodyNumber 0, gets nothing. With AsymmetricNonGrav on and ListParam(j) not
// 0, the Marsden law is taken at the two-body distance of ListParam(j) days
// earlier, falling back to the present distance where that is undefined.
void NonGravAcceleration(IntegratorContext& ctx, MinorForceWork& work, const ForceCallInfo& call,
                         int32_t j, Ext xj, Ext yj, Ext zj, Ext xs, Ext ys, Ext zs, Ext& ax,
                         Ext& ay, Ext& az);

// The Earth's zonal harmonics J2..J4 and atmospheric drag on a satellite j at
// geocentric position (x, y, z) (Gm); gfEarth is GravityFactor(Earth). A
// satellite at the Earth's centre gets nothing.
void SatelliteTerms(IntegratorContext& ctx, const ForceCallInfo& call, int32_t j, double x,
                    double y, double z, Ext gfEarth, Ext& ax, Ext& ay, Ext& az);

// The Earth's attraction with its oblateness on a minor body at (dx, dy, dz)
// from the Earth (Gm); nothing for a body at the Earth's centre.
void NearEarthOblateness(IntegratorContext& ctx, Ext dx, Ext dy, Ext dz, Ext gfEarth, Ext& ax,
                         Ext& ay, Ext& az);
