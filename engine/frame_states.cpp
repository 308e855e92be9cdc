/*
 * Converts states at the two ends of the integrator's storage: new bodies come in through
 * PrepareAddedBodies, and output states leave through ConvertFrameStates, corrected for light time
 * and aberration. That correction reads end-of-step accelerations, so EnsureEpochAccelerations
 * must first have made them valid for the same time, step and bodies. Stored velocities are per
 * step and carry the step direction, and the arithmetic here relies on that scaling.
 */
#include "engine/frame_states.h"

#include <vector>

#include "engine/rotations.h"

void ConvertFrameStates(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y,
                        const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ, double* OX,
                        double* OY, double* OZ, const double* dist, const double* rate,
                        double* OVX, double* OVY, double* OVZ, const Ext* AX, const Ext* AY,
                        const Ext* AZ, int32_t ref) {
  const auto& observerVel = ctx.Run.ObserverVel;
  const auto& observerAccel = ctx.Run.ObserverAccel;
  const BodyTable& b = ctx.Bodies;
  const Ext k = ctx.Run.Step * static_cast<Ext>(ctx.Model.LightSpeed);
  // As -1 or 0 these act as sign and switch: lt subtracts the light-time shift or removes it, and
  // ab takes the observer's motion off inside that shift, so aberration has no effect with
  // LightTime off.
  const Ext lt = ctx.Options.LightTime != 0 ? -1 : 0;
  const Ext ab = ctx.Options.Aberration != 0 ? -1 : 0;
  const Ext dir = ctx.Run.StepDirection;
  const Ext* const pos[3] = {X, Y, Z};
  const Ext* const vel[3] = {VX, VY, VZ};
  const Ext* const acc[3] = {AX, AY, AZ};
  double* const opos[3] = {OX, OY, OZ};
  double* const ovel[3] = {OVX, OVY, OVZ};
  for (int32_t i = 0; i <= n; ++i) {
    const bool earthBased = i == b.MoonIndex ||
                            (ctx.Options.MinorBodiesGeocentric != 0 && i > b.LastMajorBody);
    const int32_t r = earthBased ? b.EarthIndex : ref;
    const Ext g = earthBased ? 1 : 0;
    if (i == r) {
      for (int a = 0; a < 3; ++a) {
        opos[a][i] = static_cast<double>(pos[a][i]);
        ovel[a][i] = static_cast<double>(vel[a][i]);
      }
      continue;
    }
    // Light time in steps, to match velocities per step: with k = 1000 Gm per step, a distance of
    // 150 Gm gives tau = 0.15.
    const Ext tau = dist[i] / k, tauRate = rate[i] / k;
    for (int a = 0; a < 3; ++a) {
      const Ext v = vel[a][i], vr = vel[a][r];
      opos[a][i] = static_cast<double>(pos[a][i] + lt * dir * tau * (ab * (observerVel[a] + vr) + v));
      // The shift changes both because the velocities change (tau x acceleration) and because the
      // light time itself does (tauRate x velocity), hence the two terms.
      ovel[a][i] = static_cast<double>(
          v + lt * dir *
                  (tau * ((g + ab) * (observerAccel[a] + acc[a][r]) + acc[a][i]) +
                   tauRate * ((g + ab) * (observerVel[a] + vr) + v)));
    }
  }
}

void EnsureEpochAccelerations(IntegratorContext& ctx, ForceModelWork& work, StepDriverState& d,
                              int32_t n, Ext T, const Ext* X, const Ext* Y, const Ext* Z,
                              const Ext* VX, const Ext* VY, const Ext* VZ) {
  const RunState& run = ctx.Run;
  const EndAccelerationStamp& s = d.EndOf;
  // The stamp must match exactly: a changed Step alone makes the stored values wrong, since they
  // are scaled by Step^2.
  if (s.Held && s.Time == T && s.Step == run.Step && s.Direction == run.StepDirection &&
      s.LastBody == n)
    return;
  const size_t size = static_cast<size_t>(n) + 2;
  for (auto* a : {&d.EndAccX, &d.EndAccY, &d.EndAccZ})
    if (a->size() < size) a->resize(size, 0.0L);
  // The force model may round the positions it is given (those of minor
  // bodies held relative to the Earth): it works on copies.
  std::vector<Ext> x(X, X + n + 1), y(Y, Y + n + 1), z(Z, Z + n + 1);
  ComputeAccelerations(ctx, work, n, run.Step * run.Step, run.Step, x.data(), y.data(), z.data(),
                       d.EndAccX.data(), d.EndAccY.data(), d.EndAccZ.data(), VX, VY, VZ, 2, 0, 1);
  d.EndAccX[n + 1] = d.EndAccY[n + 1] = d.EndAccZ[n + 1] = 0;
  d.EndOf = {true, T, run.Step, run.StepDirection, n};
}

void PrepareAddedBodies(IntegratorContext& ctx, int32_t k, int32_t& j0, std::span<Ext> X,
                        std::span<Ext> Y, std::span<Ext> Z, std::span<Ext> VX, std::span<Ext> VY,
                        std::span<Ext> VZ, std::span<Ext> attraction,
                        std::span<Ext> attractionGiven) {
  if (k <= 0) return;
  const int32_t first = j0 + 1, last = j0 + k;
  // Rotation comes first, because body 0, added below, is already in the integration frame; its
  // velocity is also already in step scaling, so f is applied before that sum.
  RotateRangeForwardExt(ctx.Options, ctx.Frame, first, last, X, Y, Z, 0);
  RotateRangeForwardExt(ctx.Options, ctx.Frame, first, last, VX, VY, VZ, 0);
  const Ext f = ctx.Model.KmsPerGmDay * ctx.Run.StepDirection * ctx.Run.Step;
  const bool geocentric = ctx.Options.MinorBodiesGeocentric != 0;
  const int32_t earth = ctx.Bodies.EarthIndex;
  for (int32_t j = first; j <= last; ++j) {
    ctx.Bodies.UnresolvedPass[j] = 0;  // it has come through no encounter yet
    VX[j] *= f;
    VY[j] *= f;
    VZ[j] *= f;
    if (!geocentric) {
      X[j] += X[0];
      Y[j] += Y[0];
      Z[j] += Z[0];
      VX[j] += VX[0];
      VY[j] += VY[0];
      VZ[j] += VZ[0];
    } else {
      attraction[j] = attraction[earth];
      attractionGiven[j] = attractionGiven[earth];
    }
  }
  j0 = last;
}
