// Interpolation of the motion inside the integration step just taken, used
// by every event refinement: a quintic Hermite polynomial through the
// positions, rates and second derivatives at the two ends of the step, in
// the normalised step time t (0 at the start, 1 at the end). Rates are per
// step (velocity times the step length h) and second derivatives per step
// squared (acceleration times h^2). Also the states at the ends of the step
// and the test of two bodies standing at one place over it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/extended.h"
#include "engine/vec3.h"

// Given t, the values Y0 and Y1, the rates D0 and D1 and the second
// derivatives S0 and S1 at the two ends, returns in Y and D the value and
// the rate at t, and adds the size of the fifth-order term,
// |c5 t^3 (1 - t)^2|, to errorSum. t outside [0, 1] extrapolates.
void InterpolateHermite5(double t, double Y1, double Y0, double& Y, double D1, double D0,
                         double& D, double S1, double S0, double& errorSum);

// The start and end states of bodies over the step (views of the run's
// arrays; indices 0..N, N+1 for the origin point of a close-approach search).
struct StepStates {
  const Ext *X0 = nullptr, *Y0 = nullptr, *Z0 = nullptr;     // positions, Gm
  const Ext *VX0 = nullptr, *VY0 = nullptr, *VZ0 = nullptr;  // per step
  const Ext *AX0 = nullptr, *AY0 = nullptr, *AZ0 = nullptr;  // per step squared
  const Ext *X1 = nullptr, *Y1 = nullptr, *Z1 = nullptr;
  const Ext *VX1 = nullptr, *VY1 = nullptr, *VZ1 = nullptr;
  const Ext *AX1 = nullptr, *AY1 = nullptr, *AZ1 = nullptr;
};

// Position p and rate v of body a minus body b (b < 0: body a alone) at step
// fraction t. The remainder estimates of the three coordinates are added to
// errorSum.
void InterpolateRelative(const StepStates& s, int32_t a, int32_t b, double t, Vec3& p, Vec3& v,
                         double& errorSum);

// The start (end = false) or end state of body a minus body b, unscaled.
void EndPoint(const StepStates& s, int32_t a, int32_t b, bool end, Vec3& p, Vec3& v);

inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Norm(const Vec3& a) { return __builtin_sqrt(Dot(a, a)); }
inline Vec3 Minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// True when positions a and b seen from one centre lie closer together than
// a billionth of their distance.
inline bool Coincide(const Vec3& a, const Vec3& b) {
  return Norm(Minus(a, b)) <= 1e-9 * std::max(Norm(a), Norm(b));
}

// True when bodies i and j are at one place at both ends of the step: seen
// from the centre body O they lie closer together than a billionth of their
// distance, below what the angular functions resolve (a body listed twice
// in a set). Such a pair has no separation to reach a minimum: it makes no
// event, and neither body is a further member of the other's multiple
// conjunction.
bool AtOnePlace(const StepStates& st, int32_t i, int32_t j, int32_t O);
