// Output states of a pass: light-time and aberration correction of the
// integrator's states.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/force_model.h"
#include "engine/integrator_context.h"
#include "engine/step_driver.h"

// ConvertFrameStates fills, for bodies 0..n, the 64-bit output positions
// (Gm) and velocities (Step x velocity, as stored) from the 80-bit states,
// corrected for light time (LightTime) and aberration (Aberration) as seen
// from body `ref` (from the Earth for the Moon and geocentric minor bodies).
// dist and rate are each body's distance (Gm) and its rate (Gm per step)
// from the observer; a0x..a0z the end-of-step accelerations of the last
// step. The observer's velocity and acceleration relative to its reference
// body (RunState ObserverVel, ObserverAccel, in the stored scaling) enter
// with the aberration.
void ConvertFrameStates(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y,
                        const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ, double* OX,
                        double* OY, double* OZ, const double* dist, const double* rate,
                        double* OVX, double* OVY, double* OVZ, const Ext* AX, const Ext* AY,
                        const Ext* AZ, int32_t ref);

// EnsureEpochAccelerations makes the driver's end-of-step accelerations
// (EndAccX..Z, Step^2 x acceleration, the ones ConvertFrameStates reads)
// hold for the stored states of bodies 0..n at time T (days from J2000.0)
// with the current Step and StepDirection. When the last step did not end
// there with them (a jump of no length, a step changed since, bodies added,
// a step that did not compute them), they are computed by the force model
// from copies of the positions (Gm) and the velocities (Step x velocity);
// entry n + 1 (the fixed point of the output) is at rest. The states are
// not changed.
void EnsureEpochAccelerations(IntegratorContext& ctx, ForceModelWork& work, StepDriverState& d,
                              int32_t n, Ext T, const Ext* X, const Ext* Y, const Ext* Z,
                              const Ext* VX, const Ext* VY, const Ext* VZ);

// PrepareAddedBodies converts the k bodies j0 + 1 .. j0 + k, appended with
// heliocentric states in the output frame (Gm, km/s), into the integrator's
// storage: rotated into the integration frame, made barycentric (or kept
// relative to the Earth with MinorBodiesGeocentric, taking the Earth's
// attraction terms) and velocities scaled to Gm per step with StepDirection.
// j0 becomes j0 + k.
void PrepareAddedBodies(IntegratorContext& ctx, int32_t k, int32_t& j0, std::span<Ext> X,
                        std::span<Ext> Y, std::span<Ext> Z, std::span<Ext> VX, std::span<Ext> VY,
                        std::span<Ext> VZ, std::span<Ext> attraction,
                        std::span<Ext> attractionGiven);
