/*
 * Works out the relative motion of two bodies within one step or at its ends. InterpolateRelative
 * and EndPoint gather the state arrays by axis and take differences through Diff; the first passes
 * them to the quintic one axis at a time, the second returns them as stored. AtOnePlace compares
 * two bodies through EndPoint alone, without interpolating.
 */
#include "engine/step_interpolation.h"

#include <cmath>

void InterpolateHermite5(double t, double Y1, double Y0, double& Y, double D1, double D0,
                         double& D, double S1, double S0, double& errorSum) {
  const double delta = Y1 - Y0;
  const double c1 = D0;
  const double c2 = S0 / 2;
  // c3 and c4 make the rate and second derivative at t = 1 equal D1 and S1; c5 takes what is left,
  // so that the terms add up to Y1 there.
  const double c3 = 10 * delta - 4 * D1 - 6 * D0 + S1 / 2 - 3 * c2;
  const double c4 = (D1 - S1 / 4 - D0) - 1.5 * (c3 + c2);
  const double c5 = delta - c1 - c2 - c3 - c4;
  Y = ((((c5 * t + c4) * t + c3) * t + c2) * t + c1) * t + Y0;
  D = (((5 * c5 * t + 4 * c4) * t + 3 * c3) * t + 2 * c2) * t + c1;
  errorSum += std::fabs(c5 * t * t * t * (1 - t) * (1 - t));
}

namespace {

// Component k (0 x, 1 y, 2 z) of array set `which` for body a minus body b.
inline double Diff(const Ext* const* arr, int k, int32_t a, int32_t b) {
  const Ext* p = arr[k];
  // Subtracting in Ext before rounding to double keeps digits that two already rounded positions
  // would lose when the bodies are close.
  return static_cast<double>(b >= 0 ? p[a] - p[b] : p[a]);
}

}  // namespace

void InterpolateRelative(const StepStates& s, int32_t a, int32_t b, double t, Vec3& p, Vec3& v,
                         double& errorSum) {
  const Ext* x0[3] = {s.X0, s.Y0, s.Z0};
  const Ext* v0[3] = {s.VX0, s.VY0, s.VZ0};
  const Ext* a0[3] = {s.AX0, s.AY0, s.AZ0};
  const Ext* x1[3] = {s.X1, s.Y1, s.Z1};
  const Ext* v1[3] = {s.VX1, s.VY1, s.VZ1};
  const Ext* a1[3] = {s.AX1, s.AY1, s.AZ1};
  for (int k = 0; k < 3; ++k)
    InterpolateHermite5(t, Diff(x1, k, a, b), Diff(x0, k, a, b), p[k], Diff(v1, k, a, b),
                        Diff(v0, k, a, b), v[k], Diff(a1, k, a, b), Diff(a0, k, a, b), errorSum);
}

void EndPoint(const StepStates& s, int32_t a, int32_t b, bool end, Vec3& p, Vec3& v) {
  const Ext* x0[3] = {s.X0, s.Y0, s.Z0};
  const Ext* v0[3] = {s.VX0, s.VY0, s.VZ0};
  const Ext* x1[3] = {s.X1, s.Y1, s.Z1};
  const Ext* v1[3] = {s.VX1, s.VY1, s.VZ1};
  for (int k = 0; k < 3; ++k) {
    p[k] = Diff(end ? x1 : x0, k, a, b);
    v[k] = Diff(end ? v1 : v0, k, a, b);
  }
}

bool AtOnePlace(const StepStates& st, int32_t i, int32_t j, int32_t O) {
  for (const bool end : {false, true}) {
    Vec3 a, da, b, db;
    EndPoint(st, i, O, end, a, da);
    EndPoint(st, j, O, end, b, db);
    if (!Coincide(a, b)) return false;
  }
  return true;
}
