#include "engine/force_model.h"

#include <algorithm>
#include <cmath>

void ForceModelWork::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&X64, &Y64, &Z64, &GF64, &SumX64, &SumY64, &SumZ64, &GeoX, &GeoY, &GeoZ})
    t->assign(n, 0.0);
  for (auto* t : {&SumX, &SumY, &SumZ}) t->assign(n, 0.0L);
  Minor.Resize(n);
  CallCount = 0;
}

namespace {

// The two bodies' mutual pull: the pair sum of j gains GF(i) d / r^3 and that
// of i loses GF(j) d / r^3 (when `react`), d = r_i - r_j. The 64-bit form
// keeps 1/r^2 and 1/r^3 in 80-bit and rounds differences, factors and sums.
inline void PairTerm64(ForceModelWork& w, int32_t i, int32_t j, bool react) {
  const double dx = w.X64[i] - w.X64[j], dy = w.Y64[i] - w.Y64[j], dz = w.Z64[i] - w.Z64[j];
  const Ext r2 = static_cast<Ext>(dx) * dx + static_cast<Ext>(dy) * dy + static_cast<Ext>(dz) * dz;
  const Ext inv3 = 1 / (r2 * std::sqrt(r2));
  const double fi = static_cast<double>(w.GF64[i] * inv3);
  w.SumX64[j] += fi * dx;
  w.SumY64[j] += fi * dy;
  w.SumZ64[j] += fi * dz;
  if (react) {
    const double fj = static_cast<double>(w.GF64[j] * inv3);
    w.SumX64[i] -= fj * dx;
    w.SumY64[i] -= fj * dy;
    w.SumZ64[i] -= fj * dz;
  }
}

inline void PairTerm80(ForceModelWork& w, const Ext* gf, const Ext* X, const Ext* Y, const Ext* Z,
                       int32_t i, int32_t j, bool react) {
  const Ext dx = X[i] - X[j], dy = Y[i] - Y[j], dz = Z[i] - Z[j];
  const Ext r2 = dx * dx + dy * dy + dz * dz;
  const Ext inv3 = 1 / (r2 * std::sqrt(r2));
  const Ext fi = gf[i] * inv3;
  w.SumX[j] += fi * dx;
  w.SumY[j] += fi * dy;
  w.SumZ[j] += fi * dz;
  if (react) {
    const Ext fj = gf[j] * inv3;
    w.SumX[i] -= fj * dx;
    w.SumY[i] -= fj * dy;
    w.SumZ[i] -= fj * dz;
  }
}

}  // namespace

void ComputeAccelerations(IntegratorContext& ctx, ForceModelWork& work, int32_t n, Ext h2, Ext h,
                          Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ, const Ext* VX,
                          const Ext* VY, const Ext* VZ, int32_t mode, int32_t substep,
                          int32_t count) {
  BodyTable& b = ctx.Bodies;
  const OptionFlags& o = ctx.Options;
  const ModelTables& model = ctx.Model;
  const FrameAngles& frame = ctx.Frame;
  const Ext* gf = b.GravityFactor.data();
  ++work.CallCount;

  // Set-up.
  const int32_t lastMajor = std::min(b.LastMajorBody, n);
  const int32_t lastPerturber = b.LastPerturber;
  const int32_t earth = b.EarthIndex, moon = b.MoonIndex;
  const int32_t upper = lastMajor < n ? lastMajor : lastMajor - 1;
  const bool extended = o.ExtendedPrecision != 0;
  const bool minorPerturb = o.MinorBodyPerturb != 0;
  const bool geocentric = o.MinorBodiesGeocentric != 0;
  const bool hasMoon = n >= moon;
  const ForceCallInfo call{h2, h, VX, VY, VZ, mode, substep, count};
  AX[0] = AY[0] = AZ[0] = 0;

  Ext rhoX = 0, rhoY = 0, rhoZ = 0;
  if (hasMoon) {
    rhoX = X[moon];
    rhoY = Y[moon];
    rhoZ = Z[moon];
    X[moon] += X[earth];
    Y[moon] += Y[earth];
    Z[moon] += Z[earth];
  }
  if (geocentric)
    for (int32_t j = lastMajor + 1; j <= n; ++j) {
      work.GeoX[j] = static_cast<double>(X[j]);
      work.GeoY[j] = static_cast<double>(Y[j]);
      work.GeoZ[j] = static_cast<double>(Z[j]);
      X[j] += X[earth];
      Y[j] += Y[earth];
      Z[j] += Z[earth];
    }
  const Ext xs = X[0], ys = Y[0], zs = Z[0];
  const Ext gf0 = gf[0];
  if (!extended) {
    for (int32_t i = 1; i <= n; ++i) {
      work.X64[i] = static_cast<double>(X[i]);
      work.Y64[i] = static_cast<double>(Y[i]);
      work.Z64[i] = static_cast<double>(Z[i]);
      work.GF64[i] = static_cast<double>(gf[i]);
      work.SumX64[i] = work.SumY64[i] = work.SumZ64[i] = 0;
    }
  } else {
    for (int32_t i = 1; i <= n; ++i) work.SumX[i] = work.SumY[i] = work.SumZ[i] = 0;
  }

  // The Sun on every body, and every perturber on the Sun.
  const bool full = o.PointMassOnly == 0;
  const bool relativity = o.Relativity != 0;
  const Ext px = frame.SunPole[0], py = frame.SunPole[1], pz = frame.SunPole[2];
  const Ext oblate = model.SunOblateness;
  const Ext massLoss = ctx.Run.MassLossFactor;
  const Ext relTerm = model.SunRelativityTerm;
  const Ext slot2 = model.ModelConstants[2];
  Ext moonInvSunDist2 = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const Ext dx = X[i] - xs, dy = Y[i] - ys, dz = Z[i] - zs;
    const Ext r2 = dx * dx + dy * dy + dz * dz;
    const Ext r = std::sqrt(r2);
    const Ext inv2 = 1 / r2;
    const Ext inv3 = inv2 / r;
    Ext f, fz, gx = 0, gy = 0, gz = 0;
    if (full) {
      const Ext q = dx * px + dy * py + dz * pz;
      const Ext s = q * q * inv2;
      if (i == moon) moonInvSunDist2 = inv2;
      if (relativity || i <= b.LastMajorBody)
        f = inv3 * (1 + massLoss + static_cast<Ext>(b.AttractionTerm[i]) + relTerm / r +
                    oblate * (1 - 5 * s) * inv2);
      else
        f = inv3 * (1 + massLoss + oblate * (1 - 5 * s) * inv2);
      const Ext r5 = r2 * r2 * r;
      const Ext pole = 2 * oblate * q / r5;
      gx = pole * px;
      gy = pole * py;
      gz = pole * pz;
      fz = f;
      if (i == earth) {
        if (!hasMoon) {
          f = f + model.ModelFixedTerm / r5;
          fz = f;
        } else {
          const Ext sigma = (dz / r) * (dz / r);
          fz = f + (sigma - static_cast<Ext>(0.6)) * slot2 / r5;
          f = f + (sigma - static_cast<Ext>(0.2)) * slot2 / r5;
        }
      }
    } else {
      f = fz = inv3;
    }
    const Ext tx = f * dx + gx, ty = f * dy + gy, tz = fz * dz + gz;
    AX[i] = -gf0 * tx;
    AY[i] = -gf0 * ty;
    AZ[i] = -gf0 * tz;
    if (i <= lastPerturber || minorPerturb) {
      AX[0] += gf[i] * tx;
      AY[0] += gf[i] * ty;
      AZ[0] += gf[i] * tz;
    } else if (o.NonGravModel != 0) {
      NonGravAcceleration(ctx, work.Minor, call, i, X[i], Y[i], Z[i], xs, ys, zs, AX[i], AY[i],
                          AZ[i]);
    }
  }

  // Major bodies on one another, then each major body on the minor bodies.
  const int32_t firstMinor = lastMajor + 1;
  bool anyNearEarth = false;
  if (!geocentric)
    for (int32_t j = firstMinor; j <= n && !anyNearEarth; ++j) anyNearEarth = b.NearEarthFlag[j] != 0;
  for (int32_t i = 1; i <= upper; ++i) {
    for (int32_t j = i + 1; j <= lastMajor; ++j) {
      if ((i == earth && j == moon) || (i == moon && j == earth)) {
        // The Earth-Moon pair with the figure and tidal terms, in 80-bit.
        const Ext x = rhoX, y = rhoY, z = rhoZ;
        const Ext R2 = x * x + y * y + z * z;
        const Ext R = std::sqrt(R2);
        const Ext R3 = R2 * R;
        Ext Px = x, Py = y, Pz = z;
        if (full) {
          const Ext cosE = frame.CosObliq, sinE = frame.SinObliq;
          const auto& mc = model.ModelConstants;
          const Ext ratio = model.ModelRatio, slot4 = model.ModelSlot4Copy;
          const Ext s = z * z / R2;
          const Ext zeta = cosE * z - sinE * y;
          const Ext sigma = zeta * zeta / R2;
          const Ext F =
              1 + mc[0] + (mc[2] * s + mc[1] + mc[3] * sigma + mc[5] * moonInvSunDist2) / R2;
          Px = x * F + (x * ratio + y * slot4) / (R3 * R2);
          Py = y * F + (static_cast<Ext>(0.4) * mc[3] * zeta * sinE + (y * ratio - x * slot4) / R3) / R2;
          Pz = z * F + (static_cast<Ext>(-0.4) * (z * mc[2] + zeta * mc[3] * cosE) + z * ratio / R3) / R2;
        }
        const Ext toMoon = -gf[earth] / R3, toEarth = gf[moon] / R3;
        AX[moon] += toMoon * Px;
        AY[moon] += toMoon * Py;
        AZ[moon] += toMoon * Pz;
        AX[earth] += toEarth * Px;
        AY[earth] += toEarth * Py;
        AZ[earth] += toEarth * Pz;
      } else if (extended) {
        PairTerm80(work, gf, X, Y, Z, i, j, true);
      } else {
        PairTerm64(work, i, j, true);
      }
    }

    if (i < 32 && b.PerturberOff[i] != 0) continue;
    if (i == earth && (geocentric || anyNearEarth)) {
      for (int32_t j = firstMinor; j <= n; ++j) {
        if (geocentric) {
          SatelliteTerms(ctx, call, j, work.GeoX[j], work.GeoY[j], work.GeoZ[j], gf[earth], AX[j],
                         AY[j], AZ[j]);
        } else if (b.NearEarthFlag[j] != 0) {
          NearEarthOblateness(ctx, X[j] - X[earth], Y[j] - Y[earth], Z[j] - Z[earth], gf[earth],
                              AX[j], AY[j], AZ[j]);
        } else if (extended) {
          PairTerm80(work, gf, X, Y, Z, i, j, minorPerturb || j <= lastPerturber);
        } else {
          PairTerm64(work, i, j, minorPerturb || j <= lastPerturber);
        }
      }
      continue;
    }
    // The perturbing minor bodies (up to LastPerturber) feel the reaction;
    // the others only with MinorBodyPerturb. Same order of the sums as one
    // loop over j.
    const int32_t lastReacting = std::min(std::max(lastPerturber, lastMajor), n);
    if (extended) {
      for (int32_t j = firstMinor; j <= lastReacting; ++j) PairTerm80(work, gf, X, Y, Z, i, j, true);
      for (int32_t j = lastReacting + 1; j <= n; ++j)
        PairTerm80(work, gf, X, Y, Z, i, j, minorPerturb);
    } else {
      for (int32_t j = firstMinor; j <= lastReacting; ++j) PairTerm64(work, i, j, true);
      if (minorPerturb)
        for (int32_t j = lastReacting + 1; j <= n; ++j) PairTerm64(work, i, j, true);
      else
        for (int32_t j = lastReacting + 1; j <= n; ++j) PairTerm64(work, i, j, false);
    }
  }

  // The perturbing asteroids of the two models that carry them, on the other
  // minor bodies, without reaction.
  if ((lastPerturber == 26 || lastPerturber == 45) && lastPerturber < n) {
    for (int32_t i = firstMinor; i <= lastPerturber; ++i)
      for (int32_t j = lastPerturber + 1; j <= n; ++j) {
        if (extended)
          PairTerm80(work, gf, X, Y, Z, i, j, false);
        else
          PairTerm64(work, i, j, false);
      }
  }

  // Totals.
  if (extended) {
    for (int32_t i = 1; i <= n; ++i) {
      AX[i] += work.SumX[i];
      AY[i] += work.SumY[i];
      AZ[i] += work.SumZ[i];
    }
  } else {
    for (int32_t i = 1; i <= n; ++i) {
      AX[i] += work.SumX64[i];
      AY[i] += work.SumY64[i];
      AZ[i] += work.SumZ64[i];
    }
  }

  // Back to the stored frames.
  if (hasMoon) {
    X[moon] = rhoX;
    Y[moon] = rhoY;
    Z[moon] = rhoZ;
    AX[moon] -= AX[earth];
    AY[moon] -= AY[earth];
    AZ[moon] -= AZ[earth];
  }
  if (geocentric)
    for (int32_t j = firstMinor; j <= n; ++j) {
      X[j] = work.GeoX[j];
      Y[j] = work.GeoY[j];
      Z[j] = work.GeoZ[j];
      AX[j] -= AX[earth];
      AY[j] -= AY[earth];
      AZ[j] -= AZ[earth];
    }
}
