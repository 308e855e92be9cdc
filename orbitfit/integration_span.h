// The orbit-fit program's integration driver: carries the whole N-body state
// over a span given as whole steps plus a remainder, keeping the working
// frame fresh, controlling an adaptive step, switching the Earth's
// oblateness on the fitted body near the Earth, and adding the fitted
// velocity impulse at the end of the span.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Tolerances of the adaptive step: the relative error estimate of the last
// body must not exceed the upper one; below the lower one the step may grow.
inline constexpr Ext kFitUpperTolerance = 5e-17L;
inline constexpr Ext kFitLowerTolerance = 2e-19L;

// Given the number of whole steps of Step days and the remainder (days, 0 for
// none; decreased in the adaptive remainder phase), the caller's frame epoch
// (the epoch the working frame was last set up for), n, the time (days from
// J2000.0), the state arrays of bodies 0..n, arrays for the end-of-step
// accelerations and the impulse flag (non-zero: add the fitted velocity
// impulse to body n at the end). Advances time and state; Step and
// PreviousStep keep the values of the last step.
//
// With JumpMode on and a Progress display set, every 30th step draws the
// progress bar and reads the stop key; a confirmed stop sets AbortFlag and
// returns at once, as does a Cancel flag found set before any step. When no
// halving of the step gives an acceptable error estimate, StepFailed is set
// with StepMessage and the state is left at the end of the last good step.
void IntegrateSpan(FitDynamics& d, int32_t wholeSteps, Ext& remainder, Ext& frameEpoch, int32_t n,
                   Ext& time, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ, Ext* AX, Ext* AY,
                   Ext* AZ, int32_t impulse);

// Adds the fitted impulse (ImpulseRadial, ImpulseTransverse, ImpulseNormal,
// km/s, relative to the Sun's motion) to body n's stored velocity and sets
// NonGravA4 to minus the Modified Julian Date of `time`.
void ApplyImpulse(FitDynamics& d, int32_t n, Ext time, const Ext* X, const Ext* Y, const Ext* Z,
                  Ext* VX, Ext* VY, Ext* VZ);

// Power of 2 by which a rejected step is divided (at least 1) and by which an
// accepted one may grow (0..64), for a finite error estimate.
int32_t FitRejectionExponent(Ext error);
int32_t FitGrowthExponent(Ext error);
