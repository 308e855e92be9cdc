// The force model of the N-body integration: the h^2-scaled accelerations of
// bodies 0..N at one substep.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/integrator_context.h"
#include "engine/minor_body_forces.h"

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
  MinorForceWork Minor;
  // Number of calls since the work was sized.
  int64_t CallCount = 0;

  // Sizes every table for bodies 0..bound.
  void Resize(int32_t bound);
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
