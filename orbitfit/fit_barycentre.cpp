/*
 * Finds the mass-weighted mean position and velocity in one pass and subtracts them in a second,
 * so the sums see only unshifted states. Masses 3 and 1 at x = 0 and 4 give bx = 1 and end at -1
 * and 3.
 */
#include "orbitfit/fit_barycentre.h"

void ShiftToBarycentre(int32_t n, const Ext* mass, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, int32_t moonIndex, int32_t earthIndex, Ext& bx, Ext& by, Ext& bz) {
  // An index outside 0..n, or equal indices, makes every body count as absolute.
  const bool moon = moonIndex >= 0 && moonIndex <= n && earthIndex >= 0 && earthIndex <= n &&
                    moonIndex != earthIndex;
  Ext M = 0, sx = 0, sy = 0, sz = 0, su = 0, sv = 0, sw = 0;
  for (int32_t i = 0; i <= n; ++i) {
    Ext x = X[i], y = Y[i], z = Z[i], u = VX[i], v = VY[i], w = VZ[i];
    if (moon && i == moonIndex) {  // absolute state of the Moon
      x += X[earthIndex];
      y += Y[earthIndex];
      z += Z[earthIndex];
      u += VX[earthIndex];
      v += VY[earthIndex];
      w += VZ[earthIndex];
    }
    M += mass[i];
    sx += mass[i] * x;
    sy += mass[i] * y;
    sz += mass[i] * z;
    su += mass[i] * u;
    sv += mass[i] * v;
    sw += mass[i] * w;
  }
  if (M == 0) M = 1;
  bx = sx / M;
  by = sy / M;
  bz = sz / M;
  const Ext bu = su / M, bv = sv / M, bw = sw / M;
  for (int32_t i = 0; i <= n; ++i) {
    // The Earth's own shift already carries the Moon along.
    if (moon && i == moonIndex) continue;
    X[i] -= bx;
    Y[i] -= by;
    Z[i] -= bz;
    VX[i] -= bu;
    VY[i] -= bv;
    VZ[i] -= bw;
  }
}
