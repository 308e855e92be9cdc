// Output states of a pass: light-time and aberration correction of the
// integrator's states.
#pragma once

#include <array>
#include <cstdint>

#include "engine/integrator_context.h"

// ConvertFrameStates fills, for bodies 0..n, the 64-bit output positions
// (Gm) and velocities (Step x velocity, as stored) from the 80-bit states,
// corrected for light time (LightTime) and aberration (Aberration) as seen
// from body `ref` (from the Earth for the Moon and geocentric minor bodies).
// dist and rate are each body's distance (Gm) and its rate (Gm per step)
// from the observer; a0x..a0z the end-of-step accelerations of the last
// step; observerVel and observerAccel the observer's velocity and
// acceleration relative to its reference body, in the stored scaling.
void ConvertFrameStates(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y,
                        const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ, double* OX,
                        double* OY, double* OZ, const double* dist, const double* rate,
                        double* OVX, double* OVY, double* OVZ, const Ext* AX, const Ext* AY,
                        const Ext* AZ, int32_t ref, const std::array<double, 3>& observerVel,
                        const std::array<double, 3>& observerAccel);
