#include "engine/barycentre.h"

#include <algorithm>
#include <vector>

namespace {

// Whether body moon of bodies 0..n is held relative to body earth: both are
// bodies of the set, and two different ones.
bool MoonRelative(int32_t n, int32_t moon, int32_t earth) {
  return moon >= 0 && moon <= n && earth >= 0 && earth <= n && moon != earth;
}

// The mass-weighted mean of the vectors (X, Y, Z) of bodies 0..n, the body
// moon counted at its vector plus the Earth's when both are bodies of the
// set (its vector is then relative to the Earth); (0, 0, 0) with all masses 0.
void MassWeightedMean(int32_t n, const Ext* mass, const Ext* X, const Ext* Y, const Ext* Z,
                      int32_t moon, int32_t earth, Ext& cx, Ext& cy, Ext& cz) {
  const bool relative = MoonRelative(n, moon, earth);
  Ext total = 0, sx = 0, sy = 0, sz = 0;
  for (int32_t i = 0; i <= n; ++i) {
    Ext x = X[i], y = Y[i], z = Z[i];
    if (relative && i == moon) {
      x += X[earth];
      y += Y[earth];
      z += Z[earth];
    }
    total += mass[i];
    sx += mass[i] * x;
    sy += mass[i] * y;
    sz += mass[i] * z;
  }
  if (total == 0) total = 1;
  cx = sx / total;
  cy = sy / total;
  cz = sz / total;
}

}  // namespace

void ShiftToBarycentre(int32_t n, const Ext* mass, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, int32_t moonIndex, int32_t earthIndex, Ext& bx, Ext& by, Ext& bz) {
  Ext bu = 0, bv = 0, bw = 0;
  MassWeightedMean(n, mass, X, Y, Z, moonIndex, earthIndex, bx, by, bz);
  MassWeightedMean(n, mass, VX, VY, VZ, moonIndex, earthIndex, bu, bv, bw);
  const bool moon = MoonRelative(n, moonIndex, earthIndex);
  for (int32_t i = 0; i <= n; ++i) {
    if (moon && i == moonIndex) continue;  // relative to the Earth, which moves with the rest
    X[i] -= bx;
    Y[i] -= by;
    Z[i] -= bz;
    VX[i] -= bu;
    VY[i] -= bv;
    VZ[i] -= bw;
  }
}

void ReduceToBarycentre(IntegratorContext& ctx, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                        Ext* VY, Ext* VZ, Ext& bx, Ext& by, Ext& bz) {
  const BodyTable& b = ctx.Bodies;
  const int32_t upper = ctx.Options.MinorBodiesGeocentric != 0 ? std::min(b.MoonIndex, n) : n;
  const bool minorWeight = ctx.Options.MinorBodyPerturb != 0;
  std::vector<Ext> mass(b.BodyMass.begin(), b.BodyMass.begin() + upper + 1);
  if (!minorWeight)
    for (int32_t i = b.LastPerturber + 1; i <= upper; ++i) mass[i] = 0;
  ShiftToBarycentre(upper, mass.data(), X, Y, Z, VX, VY, VZ, b.MoonIndex, b.EarthIndex, bx, by, bz);
}

void BarycentrePosition(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                        double& bx, double& by, double& bz) {
  const BodyTable& b = ctx.Bodies;
  Ext cx = 0, cy = 0, cz = 0;
  MassWeightedMean(b.LastMajorBody, b.BodyMass.data(), X, Y, Z, b.MoonIndex, b.EarthIndex, cx, cy,
                   cz);
  bx = static_cast<double>(cx);
  by = static_cast<double>(cy);
  bz = static_cast<double>(cz);
}
