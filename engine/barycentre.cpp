#include "engine/barycentre.h"

#include <algorithm>

void ReduceToBarycentre(IntegratorContext& ctx, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                        Ext* VY, Ext* VZ, Ext& bx, Ext& by, Ext& bz) {
  const BodyTable& b = ctx.Bodies;
  const int32_t moon = b.MoonIndex, earth = b.EarthIndex;
  const int32_t upper = ctx.Options.MinorBodiesGeocentric != 0 ? std::min(moon, n) : n;
  const bool minorWeight = ctx.Options.MinorBodyPerturb != 0;
  Ext total = 0, sx = 0, sy = 0, sz = 0, wx = 0, wy = 0, wz = 0;
  for (int32_t i = 0; i <= upper; ++i) {
    const Ext m = (i > b.LastPerturber && !minorWeight) ? 0 : b.BodyMass[i];
    Ext x = X[i], y = Y[i], z = Z[i], vx = VX[i], vy = VY[i], vz = VZ[i];
    if (i == moon) {
      x += X[earth];
      y += Y[earth];
      z += Z[earth];
      vx += VX[earth];
      vy += VY[earth];
      vz += VZ[earth];
    }
    total += m;
    sx += m * x;
    sy += m * y;
    sz += m * z;
    wx += m * vx;
    wy += m * vy;
    wz += m * vz;
  }
  if (total == 0) total = 1;
  bx = sx / total;
  by = sy / total;
  bz = sz / total;
  const Ext ux = wx / total, uy = wy / total, uz = wz / total;
  for (int32_t i = 0; i <= upper; ++i) {
    if (i == moon) continue;  // relative to the Earth, which moves with the rest
    X[i] -= bx;
    Y[i] -= by;
    Z[i] -= bz;
    VX[i] -= ux;
    VY[i] -= uy;
    VZ[i] -= uz;
  }
}

void BarycentrePosition(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                        double& bx, double& by, double& bz) {
  const BodyTable& b = ctx.Bodies;
  Ext total = 0, sx = 0, sy = 0, sz = 0;
  for (int32_t i = 0; i <= b.LastMajorBody; ++i) {
    const Ext m = b.BodyMass[i];
    Ext x = X[i], y = Y[i], z = Z[i];
    if (i == b.MoonIndex) {
      x += X[b.EarthIndex];
      y += Y[b.EarthIndex];
      z += Z[b.EarthIndex];
    }
    total += m;
    sx += m * x;
    sy += m * y;
    sz += m * z;
  }
  if (total == 0) total = 1;
  bx = static_cast<double>(sx / total);
  by = static_cast<double>(sy / total);
  bz = static_cast<double>(sz / total);
}
