#include "engine/frame_states.h"

void ConvertFrameStates(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y,
                        const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ, double* OX,
                        double* OY, double* OZ, const double* dist, const double* rate,
                        double* OVX, double* OVY, double* OVZ, const Ext* AX, const Ext* AY,
                        const Ext* AZ, int32_t ref, const std::array<double, 3>& observerVel,
                        const std::array<double, 3>& observerAccel) {
  const BodyTable& b = ctx.Bodies;
  const Ext k = ctx.Run.Step * static_cast<Ext>(ctx.Model.LightSpeed);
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
    const Ext tau = dist[i] / k, tauRate = rate[i] / k;
    for (int a = 0; a < 3; ++a) {
      const Ext v = vel[a][i], vr = vel[a][r];
      opos[a][i] = static_cast<double>(pos[a][i] + lt * dir * tau * (ab * (observerVel[a] + vr) + v));
      ovel[a][i] = static_cast<double>(
          v + lt * dir *
                  (tau * ((g + ab) * (observerAccel[a] + acc[a][r]) + acc[a][i]) +
                   tauRate * ((g + ab) * (observerVel[a] + vr) + v)));
    }
  }
}
