#include "engine/force_model.h"

#include <algorithm>
#include <cmath>

void ForceModelWork::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&X64, &Y64, &Z64, &GF64, &SumX64, &SumY64, &SumZ64, &GeoX, &GeoY, &GeoZ})
    t->assign(n, 0.0);
  for (auto* t : {&SumX, &SumY, &SumZ}) t->assign(n, 0.0L);
  Minor.Resize(n);
  Pulls.Resize(bound);
  CallCount = 0;
}

void PullList::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&X, &Y, &Z, &GF}) t->assign(n, 0.0L);
  for (auto* t : {&X64, &Y64, &Z64, &GF64}) t->assign(n, 0.0);
  Count = 0;
  EarthSlot = -1;
}

namespace {

// 1/r^3 of a pair from the 64-bit differences, in 80-bit.
inline Ext InverseCube64(double dx, double dy, double dz) {
  const Ext r2 = static_cast<Ext>(dx) * dx + static_cast<Ext>(dy) * dy + static_cast<Ext>(dz) * dz;
  return 1 / (r2 * std::sqrt(r2));
}

// 1/r^3 of a pair from the 80-bit differences.
inline Ext InverseCube80(Ext dx, Ext dy, Ext dz) {
  const Ext r2 = dx * dx + dy * dy + dz * dz;
  return 1 / (r2 * std::sqrt(r2));
}

// The two bodies' mutual pull: the pair sum of j gains GF(i) d / r^3 and that
// of i loses GF(j) d / r^3 (when `react`), d = r_i - r_j. The 64-bit form
// keeps 1/r^2 and 1/r^3 in 80-bit and rounds differences, factors and sums.
inline void PairTerm64(ForceModelWork& w, int32_t i, int32_t j, bool react) {
  const double dx = w.X64[i] - w.X64[j], dy = w.Y64[i] - w.Y64[j], dz = w.Z64[i] - w.Z64[j];
  const Ext inv3 = InverseCube64(dx, dy, dz);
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
  const Ext inv3 = InverseCube80(dx, dy, dz);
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

// The Sun's figure, relativity and mass loss as one call uses them.
struct SunModel {
  bool Full;        // PointMassOnly off
  Ext PoleX, PoleY, PoleZ;
  Ext Oblateness;
  Ext TwoOblateness;  // 2 Oblateness, the pole term's factor
  Ext OnePlusLoss;  // 1 + MassLossFactor
  Ext Relativity;   // SunRelativityTerm
};

SunModel SunModelOf(const IntegratorContext& ctx) {
  return {ctx.Options.PointMassOnly == 0, ctx.Frame.SunPole[0], ctx.Frame.SunPole[1],
          ctx.Frame.SunPole[2], ctx.Model.SunOblateness, 2 * ctx.Model.SunOblateness,
          1 + static_cast<Ext>(ctx.Run.MassLossFactor), ctx.Model.SunRelativityTerm};
}

// The Sun's pull on a body at d = r_i - r_Sun, before the factor -GF(0), is
// f d + g: the full model's factor f (with the body's own terms,
// AttractionTerm and relativity, when ownTerms) and the pole term g; the
// Earth's figure term changes f per axis, so they are returned apart, with
// r, r^5 and 1/r^2.
struct SunPull {
  Ext F, GX, GY, GZ, R, R5, Inv2;
};

inline SunPull SunPullOn(const SunModel& c, Ext dx, Ext dy, Ext dz, bool ownTerms, Ext attraction) {
  SunPull p;
  const Ext r2 = dx * dx + dy * dy + dz * dz;
  p.R = std::sqrt(r2);
  p.Inv2 = 1 / r2;
  const Ext inv3 = p.Inv2 / p.R;
  p.GX = p.GY = p.GZ = 0;
  p.R5 = 0;
  if (!c.Full) {
    p.F = inv3;
    return p;
  }
  const Ext q = dx * c.PoleX + dy * c.PoleY + dz * c.PoleZ;
  const Ext s = q * q * p.Inv2;
  if (ownTerms)
    p.F = inv3 * (c.OnePlusLoss + attraction + c.Relativity / p.R +
                  c.Oblateness * (1 - 5 * s) * p.Inv2);
  else
    p.F = inv3 * (c.OnePlusLoss + c.Oblateness * (1 - 5 * s) * p.Inv2);
  p.R5 = r2 * r2 * p.R;
  const Ext pole = c.TwoOblateness * q / p.R5;
  p.GX = pole * c.PoleX;
  p.GY = pole * c.PoleY;
  p.GZ = pole * c.PoleZ;
  return p;
}

}  // namespace

int32_t LastActiveBody(const IntegratorContext& ctx, int32_t n) {
  const BodyTable& b = ctx.Bodies;
  if (ctx.Options.MinorBodyPerturb != 0) return n;
  int32_t last = std::max(b.LastPerturber, std::min(b.LastMajorBody, n));
  if (b.EarthIndex <= n) last = std::max(last, b.EarthIndex);
  if (b.MoonIndex <= n) last = std::max(last, b.MoonIndex);
  return std::min(last, n);
}

void ActiveBodyForces(IntegratorContext& ctx, ForceModelWork& work, const Ext* gf, int32_t n,
                      int32_t last, const ForceCallInfo& call, Ext* X, Ext* Y, Ext* Z, Ext* AX,
                      Ext* AY, Ext* AZ) {
  const BodyTable& b = ctx.Bodies;
  const OptionFlags& o = ctx.Options;
  const ModelTables& model = ctx.Model;
  const FrameAngles& frame = ctx.Frame;

  // Set-up.
  const int32_t lastMajor = std::min(b.LastMajorBody, n);
  const int32_t lastPerturber = b.LastPerturber;
  const int32_t earth = b.EarthIndex, moon = b.MoonIndex;
  const int32_t upper = lastMajor < n ? lastMajor : lastMajor - 1;
  const bool extended = o.ExtendedPrecision != 0;
  const bool minorPerturb = o.MinorBodyPerturb != 0;
  const bool geocentric = o.MinorBodiesGeocentric != 0;
  const bool hasMoon = n >= moon;
  AX[0] = AY[0] = AZ[0] = 0;

  if (hasMoon) {
    work.MoonX = X[moon];
    work.MoonY = Y[moon];
    work.MoonZ = Z[moon];
    X[moon] += X[earth];
    Y[moon] += Y[earth];
    Z[moon] += Z[earth];
  }
  if (geocentric)
    for (int32_t j = lastMajor + 1; j <= last; ++j) {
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
    for (int32_t i = 1; i <= last; ++i) {
      work.X64[i] = static_cast<double>(X[i]);
      work.Y64[i] = static_cast<double>(Y[i]);
      work.Z64[i] = static_cast<double>(Z[i]);
      work.GF64[i] = static_cast<double>(gf[i]);
      work.SumX64[i] = work.SumY64[i] = work.SumZ64[i] = 0;
    }
  } else {
    for (int32_t i = 1; i <= last; ++i) work.SumX[i] = work.SumY[i] = work.SumZ[i] = 0;
  }

  // The Sun on every body, and every perturber on the Sun.
  const SunModel sun = SunModelOf(ctx);
  const Ext slot2 = model.ModelConstants[2];
  const bool relativity = o.Relativity != 0;
  Ext moonInvSunDist2 = 0;
  for (int32_t i = 1; i <= last; ++i) {
    const Ext dx = X[i] - xs, dy = Y[i] - ys, dz = Z[i] - zs;
    const SunPull p = SunPullOn(sun, dx, dy, dz, relativity || i <= b.LastMajorBody,
                                static_cast<Ext>(b.AttractionTerm[i]));
    Ext f = p.F, fz = p.F;
    if (sun.Full) {
      if (i == moon) moonInvSunDist2 = p.Inv2;
      if (i == earth) {
        if (!hasMoon) {
          f = f + model.ModelFixedTerm / p.R5;
          fz = f;
        } else {
          const Ext sigma = (dz / p.R) * (dz / p.R);
          fz = f + (sigma - static_cast<Ext>(0.6)) * slot2 / p.R5;
          f = f + (sigma - static_cast<Ext>(0.2)) * slot2 / p.R5;
        }
      }
    }
    const Ext tx = f * dx + p.GX, ty = f * dy + p.GY, tz = fz * dz + p.GZ;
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

  // Major bodies on one another, then each major body on the active minor
  // bodies.
  const int32_t firstMinor = lastMajor + 1;
  bool anyNearEarth = false;
  if (!geocentric)
    for (int32_t j = firstMinor; j <= last && !anyNearEarth; ++j)
      anyNearEarth = b.NearEarthFlag[j] != 0;
  for (int32_t i = 1; i <= upper; ++i) {
    for (int32_t j = i + 1; j <= lastMajor; ++j) {
      if ((i == earth && j == moon) || (i == moon && j == earth)) {
        // The Earth-Moon pair with the figure and tidal terms, in 80-bit.
        const Ext x = work.MoonX, y = work.MoonY, z = work.MoonZ;
        const Ext R2 = x * x + y * y + z * z;
        const Ext R = std::sqrt(R2);
        const Ext R3 = R2 * R;
        Ext Px = x, Py = y, Pz = z;
        if (sun.Full) {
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
      for (int32_t j = firstMinor; j <= last; ++j) {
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
    const int32_t lastReacting = std::min(std::max(lastPerturber, lastMajor), last);
    if (extended) {
      for (int32_t j = firstMinor; j <= lastReacting; ++j) PairTerm80(work, gf, X, Y, Z, i, j, true);
      for (int32_t j = lastReacting + 1; j <= last; ++j)
        PairTerm80(work, gf, X, Y, Z, i, j, minorPerturb);
    } else {
      for (int32_t j = firstMinor; j <= lastReacting; ++j) PairTerm64(work, i, j, true);
      for (int32_t j = lastReacting + 1; j <= last; ++j) PairTerm64(work, i, j, minorPerturb);
    }
  }

  // The perturbing asteroids of the two models that carry them, on the other
  // minor bodies, without reaction.
  if ((lastPerturber == 26 || lastPerturber == 45) && lastPerturber < n) {
    for (int32_t i = firstMinor; i <= lastPerturber; ++i)
      for (int32_t j = lastPerturber + 1; j <= last; ++j) {
        if (extended)
          PairTerm80(work, gf, X, Y, Z, i, j, false);
        else
          PairTerm64(work, i, j, false);
      }
  }

  // Totals.
  if (extended) {
    for (int32_t i = 1; i <= last; ++i) {
      AX[i] += work.SumX[i];
      AY[i] += work.SumY[i];
      AZ[i] += work.SumZ[i];
    }
  } else {
    for (int32_t i = 1; i <= last; ++i) {
      AX[i] += work.SumX64[i];
      AY[i] += work.SumY64[i];
      AZ[i] += work.SumZ64[i];
    }
  }
}

ActiveBodiesView ViewOfActiveBodies(const IntegratorContext& ctx, const ForceModelWork& work,
                                    int32_t n, const Ext* gf, const Ext* X, const Ext* Y,
                                    const Ext* Z, const Ext* AX, const Ext* AY, const Ext* AZ,
                                    PullList& pulls) {
  const BodyTable& b = ctx.Bodies;
  const bool extended = ctx.Options.ExtendedPrecision != 0;
  const int32_t lastMajor = std::min(b.LastMajorBody, n);
  const int32_t lastPerturber = b.LastPerturber;
  const int32_t earth = b.EarthIndex;
  const int32_t upper = lastMajor < n ? lastMajor : lastMajor - 1;
  int32_t count = 0;
  pulls.EarthSlot = -1;
  auto add = [&](int32_t i) {
    if (extended) {
      pulls.X[count] = X[i];
      pulls.Y[count] = Y[i];
      pulls.Z[count] = Z[i];
      pulls.GF[count] = gf[i];
    } else {
      pulls.X64[count] = work.X64[i];
      pulls.Y64[count] = work.Y64[i];
      pulls.Z64[count] = work.Z64[i];
      pulls.GF64[count] = work.GF64[i];
    }
    ++count;
  };
  for (int32_t i = 1; i <= upper; ++i) {
    if (i < 32 && b.PerturberOff[i] != 0) continue;
    if (i == earth) pulls.EarthSlot = count;
    add(i);
  }
  if ((lastPerturber == 26 || lastPerturber == 45) && lastPerturber < n)
    for (int32_t i = lastMajor + 1; i <= lastPerturber; ++i) add(i);
  pulls.Count = count;

  ActiveBodiesView v;
  v.Pulls = &pulls;
  v.SunX = X[0];
  v.SunY = Y[0];
  v.SunZ = Z[0];
  v.SunGF = gf[0];
  if (earth <= n) {
    v.EarthX = X[earth];
    v.EarthY = Y[earth];
    v.EarthZ = Z[earth];
    v.EarthGF = gf[earth];
    v.EarthAX = AX[earth];
    v.EarthAY = AY[earth];
    v.EarthAZ = AZ[earth];
  }
  return v;
}

namespace {

// The pulls of list entries t0..t1-1 on a passive body at x, summed into s
// in list order: the 64-bit form keeps 1/r^2 and 1/r^3 in 80-bit and rounds
// differences, factors and sums; the 80-bit form keeps everything.
inline void SumPulls(const PullList& p, int32_t t0, int32_t t1, double x, double y, double z,
                     double& sx, double& sy, double& sz) {
  const double* const px = p.X64.data();
  const double* const py = p.Y64.data();
  const double* const pz = p.Z64.data();
  const double* const pg = p.GF64.data();
  for (int32_t t = t0; t < t1; ++t) {
    const double dx = px[t] - x, dy = py[t] - y, dz = pz[t] - z;
    const double f = static_cast<double>(pg[t] * InverseCube64(dx, dy, dz));
    sx += f * dx;
    sy += f * dy;
    sz += f * dz;
  }
}

inline void SumPulls(const PullList& p, int32_t t0, int32_t t1, Ext x, Ext y, Ext z, Ext& sx,
                     Ext& sy, Ext& sz) {
  const Ext* const px = p.X.data();
  const Ext* const py = p.Y.data();
  const Ext* const pz = p.Z.data();
  const Ext* const pg = p.GF.data();
  for (int32_t t = t0; t < t1; ++t) {
    const Ext dx = px[t] - x, dy = py[t] - y, dz = pz[t] - z;
    const Ext f = pg[t] * InverseCube80(dx, dy, dz);
    sx += f * dx;
    sy += f * dy;
    sz += f * dz;
  }
}

// All pulls on a passive body at x (Real: double with ExtendedPrecision off,
// Ext with it on), added to its acceleration a; where earthField, the
// Earth's own terms (earthTerms, added to a directly) take the place of its
// pull in the sequence.
template <class Real, class EarthTerms>
inline void AddPulls(const PullList& p, bool earthField, Real x, Real y, Real z,
                     const EarthTerms& earthTerms, Ext& ax, Ext& ay, Ext& az) {
  Real sx = 0, sy = 0, sz = 0;
  if (earthField) {
    SumPulls(p, 0, p.EarthSlot, x, y, z, sx, sy, sz);
    earthTerms();
    SumPulls(p, p.EarthSlot + 1, p.Count, x, y, z, sx, sy, sz);
  } else {
    SumPulls(p, 0, p.Count, x, y, z, sx, sy, sz);
  }
  ax += sx;
  ay += sy;
  az += sz;
}

}  // namespace

void PassiveBodyForces(IntegratorContext& ctx, MinorForceWork& minor, const ActiveBodiesView& v,
                       int32_t n, const ForceCallInfo& call, int32_t j0, int32_t j1, Ext* X,
                       Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ) {
  const BodyTable& b = ctx.Bodies;
  const OptionFlags& o = ctx.Options;
  const bool extended = o.ExtendedPrecision != 0;
  const bool geocentric = o.MinorBodiesGeocentric != 0;
  const bool relativity = o.Relativity != 0;
  const bool nonGrav = o.NonGravModel != 0;
  const PullList& pulls = *v.Pulls;
  const Ext xs = v.SunX, ys = v.SunY, zs = v.SunZ;
  const Ext gf0 = v.SunGF;
  const SunModel sun = SunModelOf(ctx);

  for (int32_t j = j0; j <= j1; ++j) {
    // A geocentric body is made barycentric for the call and put back at the
    // end (rounded to 64-bit).
    double geoX = 0, geoY = 0, geoZ = 0;
    if (geocentric) {
      geoX = static_cast<double>(X[j]);
      geoY = static_cast<double>(Y[j]);
      geoZ = static_cast<double>(Z[j]);
      X[j] += v.EarthX;
      Y[j] += v.EarthY;
      Z[j] += v.EarthZ;
    }
    const Ext xj = X[j], yj = Y[j], zj = Z[j];

    // The Sun; the non-gravitational force.
    {
      const Ext dx = xj - xs, dy = yj - ys, dz = zj - zs;
      const SunPull p =
          SunPullOn(sun, dx, dy, dz, relativity, static_cast<Ext>(b.AttractionTerm[j]));
      AX[j] = -gf0 * (p.F * dx + p.GX);
      AY[j] = -gf0 * (p.F * dy + p.GY);
      AZ[j] = -gf0 * (p.F * dz + p.GZ);
      if (nonGrav)
        NonGravAcceleration(ctx, minor, call, j, xj, yj, zj, xs, ys, zs, AX[j], AY[j], AZ[j]);
    }

    // The Earth's own terms replace its pull on satellites and on bodies
    // near it; they are added directly, the pulls through the pair sum.
    const bool earthField = pulls.EarthSlot >= 0 && (geocentric || b.NearEarthFlag[j] != 0);
    auto earthTerms = [&] {
      if (geocentric)
        SatelliteTerms(ctx, call, j, geoX, geoY, geoZ, v.EarthGF, AX[j], AY[j], AZ[j]);
      else
        NearEarthOblateness(ctx, xj - v.EarthX, yj - v.EarthY, zj - v.EarthZ, v.EarthGF, AX[j],
                            AY[j], AZ[j]);
    };
    if (extended)
      AddPulls(pulls, earthField, xj, yj, zj, earthTerms, AX[j], AY[j], AZ[j]);
    else
      AddPulls(pulls, earthField, static_cast<double>(xj), static_cast<double>(yj),
               static_cast<double>(zj), earthTerms, AX[j], AY[j], AZ[j]);

    if (geocentric) {
      X[j] = geoX;
      Y[j] = geoY;
      Z[j] = geoZ;
      AX[j] -= v.EarthAX;
      AY[j] -= v.EarthAY;
      AZ[j] -= v.EarthAZ;
    }
  }
}

void RestoreActiveBodies(IntegratorContext& ctx, ForceModelWork& work, int32_t n, int32_t last,
                         Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ) {
  const BodyTable& b = ctx.Bodies;
  const int32_t earth = b.EarthIndex, moon = b.MoonIndex;
  if (n >= moon) {
    X[moon] = work.MoonX;
    Y[moon] = work.MoonY;
    Z[moon] = work.MoonZ;
    AX[moon] -= AX[earth];
    AY[moon] -= AY[earth];
    AZ[moon] -= AZ[earth];
  }
  if (ctx.Options.MinorBodiesGeocentric != 0)
    for (int32_t j = std::min(b.LastMajorBody, n) + 1; j <= last; ++j) {
      X[j] = work.GeoX[j];
      Y[j] = work.GeoY[j];
      Z[j] = work.GeoZ[j];
      AX[j] -= AX[earth];
      AY[j] -= AY[earth];
      AZ[j] -= AZ[earth];
    }
}

void ComputeAccelerations(IntegratorContext& ctx, ForceModelWork& work, int32_t n, Ext h2, Ext h,
                          Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ, const Ext* VX,
                          const Ext* VY, const Ext* VZ, int32_t mode, int32_t substep,
                          int32_t count) {
  const Ext* gf = ctx.Bodies.GravityFactor.data();
  ++work.CallCount;
  const ForceCallInfo call{h2,    h,     VX,    VY,    VZ,    mode,
                           substep, count, gf[0], VX[0], VY[0], VZ[0]};
  const int32_t last = LastActiveBody(ctx, n);
  ActiveBodyForces(ctx, work, gf, n, last, call, X, Y, Z, AX, AY, AZ);
  if (last < n)
    PassiveBodyForces(ctx, work.Minor,
                      ViewOfActiveBodies(ctx, work, n, gf, X, Y, Z, AX, AY, AZ, work.Pulls), n,
                      call, last + 1, n, X, Y, Z, AX, AY, AZ);
  RestoreActiveBodies(ctx, work, n, last, X, Y, Z, AX, AY, AZ);
}
