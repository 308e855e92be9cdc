#include "engine/force_model.h"

#include <algorithm>
#include <cmath>

#include "engine/split_ext.h"

void ForceModelWork::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&X64, &Y64, &Z64, &GF64, &SumX64, &SumY64, &SumZ64, &GeoX, &GeoY, &GeoZ})
    t->assign(n, 0.0);
  for (auto* t : {&SumX, &SumY, &SumZ, &BaryX, &BaryY, &BaryZ}) t->assign(n, 0.0L);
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

// The square of a pair's distance, in 80-bit, from its 64-bit or 80-bit
// differences.
inline Ext SquareOf(double dx, double dy, double dz) {
  return static_cast<Ext>(dx) * dx + static_cast<Ext>(dy) * dy + static_cast<Ext>(dz) * dz;
}

inline Ext SquareOf(Ext dx, Ext dy, Ext dz) { return dx * dx + dy * dy + dz * dz; }

// 1/r^3 of a pair (in 80-bit) from its differences. Two bodies at one place
// pull on each other in no direction: with `zeroAtOnePlace` their 1/r^3 is
// taken as 0, so that the pair adds nothing instead of 0 x infinity; without
// it (the passive bodies' hot loop, which checks its sums instead) it is
// infinite.
template <bool zeroAtOnePlace, class Real>
inline Ext InverseCube(Real dx, Real dy, Real dz) {
  const Ext r2 = SquareOf(dx, dy, dz);
  if constexpr (zeroAtOnePlace)
    return r2 > 0 ? 1 / (r2 * std::sqrt(r2)) : 0;
  else
    return 1 / (r2 * std::sqrt(r2));
}

// The two bodies' mutual pull: the pair sum of j gains GF(i) d / r^3 and that
// of i loses GF(j) d / r^3 (when `react`), d = r_i - r_j. The 64-bit form
// keeps 1/r^2 and 1/r^3 in 80-bit and rounds differences, factors and sums.
inline void PairTerm64(ForceModelWork& w, int32_t i, int32_t j, bool react) {
  const double dx = w.X64[i] - w.X64[j], dy = w.Y64[i] - w.Y64[j], dz = w.Z64[i] - w.Z64[j];
  const Ext inv3 = InverseCube<true>(dx, dy, dz);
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
  const Ext inv3 = InverseCube<true>(dx, dy, dz);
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
  SplitExt PoleX, PoleY, PoleZ;
  SplitExt Oblateness;
  SplitExt TwoOblateness;  // 2 Oblateness, the pole term's factor
  SplitExt OnePlusLoss;    // 1 + MassLossFactor
  SplitExt Relativity;     // SunRelativityTerm
};

SunModel SunModelOf(const IntegratorContext& ctx) {
  return {ctx.Options.PointMassOnly == 0,
          SplitExt(ctx.Frame.SunPole[0]),
          SplitExt(ctx.Frame.SunPole[1]),
          SplitExt(ctx.Frame.SunPole[2]),
          SplitExt(ctx.Model.SunOblateness),
          SplitExt(2 * ctx.Model.SunOblateness),
          SplitExt(1 + static_cast<Ext>(ctx.Run.MassLossFactor)),
          SplitExt(ctx.Model.SunRelativityTerm)};
}

// The two values of a body's offset d = r_i - r_Sun besides d itself that
// the Sun's pull depends on: r^2 = |d|^2 and q = d . SunPole (0 for point
// masses).
struct SunOffset {
  Ext R2, Q;
};

[[gnu::always_inline]] inline SunOffset SunOffsetOf(const SunModel& c, Ext dx, Ext dy, Ext dz) {
  return {dx * dx + dy * dy + dz * dz,
          c.Full ? dx * c.PoleX.Value() + dy * c.PoleY.Value() + dz * c.PoleZ.Value() : 0};
}

// The Sun's pull on a body at d = r_i - r_Sun, before the factor -GF(0), is
// f d + g: the full model's factor f (with the body's own terms,
// AttractionTerm and relativity, when ownTerms) and the pole term g; the
// Earth's figure term changes f per axis, so they are returned apart, with
// r, r^5 and 1/r^2 (all 0 for a body at the Sun's place). Given r^2 and q
// rather than d, so that a caller short of registers need not keep d.
struct SunPull {
  Ext F, GX, GY, GZ, R, R5, Inv2;
};

[[gnu::always_inline]] inline SunPull SunPullOn(const SunModel& c, SunOffset d, bool ownTerms,
                                              Ext attraction) {
  SunPull p;
  const Ext r2 = d.R2, q = d.Q;
  if (r2 == 0) {  // a body at the Sun's place: no pull either way
    p.F = p.GX = p.GY = p.GZ = p.R = p.R5 = p.Inv2 = 0;
    return p;
  }
  p.R = std::sqrt(r2);
  p.Inv2 = 1 / r2;
  const Ext inv3 = p.Inv2 / p.R;
  p.GX = p.GY = p.GZ = 0;
  p.R5 = 0;
  if (!c.Full) {
    p.F = inv3;
    return p;
  }
  const Ext s = q * q * p.Inv2;
  if (ownTerms)
    p.F = inv3 * (c.OnePlusLoss.Value() + attraction + c.Relativity.Value() / p.R +
                  c.Oblateness.Value() * (1 - 5 * s) * p.Inv2);
  else
    p.F = inv3 * (c.OnePlusLoss.Value() + c.Oblateness.Value() * (1 - 5 * s) * p.Inv2);
  p.R5 = r2 * r2 * p.R;
  const Ext pole = c.TwoOblateness.Value() * q / p.R5;
  p.GX = pole * c.PoleX.Value();
  p.GY = pole * c.PoleY.Value();
  p.GZ = pole * c.PoleZ.Value();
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
                      int32_t last, const ForceCallInfo& call, const Ext* storedX,
                      const Ext* storedY, const Ext* storedZ, Ext* AX, Ext* AY, Ext* AZ) {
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

  // The barycentric positions of the call.
  Ext* X = work.BaryX.data();
  Ext* Y = work.BaryY.data();
  Ext* Z = work.BaryZ.data();
  std::copy(storedX, storedX + last + 1, X);
  std::copy(storedY, storedY + last + 1, Y);
  std::copy(storedZ, storedZ + last + 1, Z);
  if (hasMoon) {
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
  const Ext earthFigure = model.ModelConstants[ModelSlot::EarthFigure];
  const bool relativity = o.Relativity != 0;
  Ext moonInvSunDist2 = 0;
  for (int32_t i = 1; i <= last; ++i) {
    const Ext dx = X[i] - xs, dy = Y[i] - ys, dz = Z[i] - zs;
    const SunPull p = SunPullOn(sun, SunOffsetOf(sun, dx, dy, dz),
                                relativity || i <= b.LastMajorBody,
                                static_cast<Ext>(b.AttractionTerm[i]));
    Ext f = p.F, fz = p.F;
    if (sun.Full) {
      if (i == moon) moonInvSunDist2 = p.Inv2;
      if (i == earth && p.R5 > 0) {
        if (!hasMoon) {
          f = f + model.ModelFixedTerm / p.R5;
          fz = f;
        } else {
          const Ext sigma = (dz / p.R) * (dz / p.R);
          fz = f + (sigma - static_cast<Ext>(0.6)) * earthFigure / p.R5;
          f = f + (sigma - static_cast<Ext>(0.2)) * earthFigure / p.R5;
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
        const Ext x = storedX[moon], y = storedY[moon], z = storedZ[moon];
        const Ext R2 = x * x + y * y + z * z;
        if (R2 == 0) continue;  // the Moon at the Earth's centre: no pull either way
        const Ext R = std::sqrt(R2);
        const Ext R3 = R2 * R;
        Ext Px = x, Py = y, Pz = z;
        if (sun.Full) {
          const Ext cosE = frame.CosObliq, sinE = frame.SinObliq;
          namespace S = ModelSlot;
          const auto& mc = model.ModelConstants;
          const Ext ratio = model.ModelRatio, tidal = model.MoonTidalTerm;
          const Ext s = z * z / R2;
          const Ext zeta = cosE * z - sinE * y;
          const Ext sigma = zeta * zeta / R2;
          const Ext F = 1 + mc[S::EarthMoonScale] +
                        (mc[S::EarthFigure] * s + mc[S::EarthMoonTerm] + mc[S::MoonFigure] * sigma +
                         mc[S::SunOnMoon] * moonInvSunDist2) /
                            R2;
          Px = x * F + (x * ratio + y * tidal) / (R3 * R2);
          Py = y * F + (static_cast<Ext>(0.4) * mc[S::MoonFigure] * zeta * sinE +
                        (y * ratio - x * tidal) / R3) /
                           R2;
          Pz = z * F + (static_cast<Ext>(-0.4) * (z * mc[S::EarthFigure] +
                                                  zeta * mc[S::MoonFigure] * cosE) +
                        z * ratio / R3) /
                           R2;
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

  // The Moon and the geocentric minor bodies relative to the Earth.
  if (hasMoon) {
    AX[moon] -= AX[earth];
    AY[moon] -= AY[earth];
    AZ[moon] -= AZ[earth];
  }
  if (geocentric)
    for (int32_t j = lastMajor + 1; j <= last; ++j) {
      AX[j] -= AX[earth];
      AY[j] -= AY[earth];
      AZ[j] -= AZ[earth];
    }
}

ActiveBodiesView ViewOfActiveBodies(const IntegratorContext& ctx, const ForceModelWork& work,
                                    int32_t n, const Ext* gf, const Ext* AX, const Ext* AY,
                                    const Ext* AZ, PullList& pulls) {
  const BodyTable& b = ctx.Bodies;
  const Ext* X = work.BaryX.data();
  const Ext* Y = work.BaryY.data();
  const Ext* Z = work.BaryZ.data();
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

// The columns of a pull list in one precision: 64-bit with ExtendedPrecision
// off, 80-bit with it on.
template <class Real>
struct PullColumns {
  const Real *X, *Y, *Z, *GF;
};

inline PullColumns<double> ColumnsOf(const PullList& p, double) {
  return {p.X64.data(), p.Y64.data(), p.Z64.data(), p.GF64.data()};
}

inline PullColumns<Ext> ColumnsOf(const PullList& p, Ext) {
  return {p.X.data(), p.Y.data(), p.Z.data(), p.GF.data()};
}

// A passive body's position and the sum of the pulls on it, in one
// precision.
template <class Real>
struct PullSum {
  Real X, Y, Z;                 // the body's position
  Real SX = 0, SY = 0, SZ = 0;  // the sum

  bool Finite() const { return std::isfinite(SX + SY + SZ); }
};

// The pull of list entry t, added to the body's sum: the 64-bit form keeps
// 1/r^2 and 1/r^3 in 80-bit and rounds differences, factors and sums; the
// 80-bit form keeps everything.
template <bool zeroAtOnePlace, class Real>
inline void AddPull(const PullColumns<Real>& c, int32_t t, PullSum<Real>& s) {
  const Real dx = c.X[t] - s.X, dy = c.Y[t] - s.Y, dz = c.Z[t] - s.Z;
  const Real f = static_cast<Real>(c.GF[t] * InverseCube<zeroAtOnePlace>(dx, dy, dz));
  s.SX += f * dx;
  s.SY += f * dy;
  s.SZ += f * dz;
}

// The pulls of entries t0..t1-1 on one body, summed in list order; a pair at
// one place adds nothing.
template <class Real>
inline void SumPulls(const PullColumns<Real>& c, int32_t t0, int32_t t1, PullSum<Real>& s) {
  for (int32_t t = t0; t < t1; ++t) AddPull<true>(c, t, s);
}

// The same for two bodies a pass, so that the divisions and square roots of
// the two overlap, each summed in list order. A pair at one place makes a
// sum infinite or NaN: the caller checks and sums that body again by
// SumPulls.
template <class Real>
inline void SumPullsOnTwo(const PullColumns<Real>& c, int32_t t0, int32_t t1, PullSum<Real>& a,
                          PullSum<Real>& b) {
  for (int32_t t = t0; t < t1; ++t) {
    AddPull<false>(c, t, a);
    AddPull<false>(c, t, b);
  }
}

// The passive bodies of one call (elements e = 0.. of the arrays X..AZ) and
// what they share.
struct PassiveCall {
  IntegratorContext& Ctx;
  MinorForceWork& Minor;
  const ActiveBodiesView& View;
  const ForceCallInfo& Call;
  int32_t J0;  // the body of element 0
  Ext *X, *Y, *Z, *AX, *AY, *AZ;
  bool Geocentric;
  bool NonGrav;  // a non-gravitational law is on

  // The barycentric position of element e (geocentric bodies are stored
  // relative to the Earth).
  Ext BaryX(int32_t e) const { return Geocentric ? X[e] + View.EarthX : X[e]; }
  Ext BaryY(int32_t e) const { return Geocentric ? Y[e] + View.EarthY : Y[e]; }
  Ext BaryZ(int32_t e) const { return Geocentric ? Z[e] + View.EarthZ : Z[e]; }

  // Whether the Earth's own terms replace its pull on element e (satellites
  // and bodies near the Earth).
  bool EarthField(int32_t e) const {
    return View.Pulls->EarthSlot >= 0 &&
           (Geocentric || Ctx.Bodies.NearEarthFlag[J0 + e] != 0);
  }
};

// The Sun's pull on the passive bodies of a call, its constants split for
// cheap loads.
struct SunOnPassiveBodies {
  const PassiveCall& C;
  const bool Relativity = C.Ctx.Options.Relativity != 0;
  const SunModel Sun = SunModelOf(C.Ctx);
  const SplitExt SunX{C.View.SunX}, SunY{C.View.SunY}, SunZ{C.View.SunZ};
  const SplitExt MinusSunGF{-C.View.SunGF};

  // Given element e; returns the Sun's h^2-scaled pull on it in (ax, ay, az).
  // The offset from the Sun is formed twice, once for r^2 and q and once
  // for the result, from the position read again: three more 80-bit values
  // kept through the pull would not fit the x87's registers.
  [[gnu::always_inline]] void Pull(int32_t e, Ext& ax, Ext& ay, Ext& az) const {
    const SunPull p = SunPullOn(Sun, SunOffsetOf(Sun, DX(C, e), DY(C, e), DZ(C, e)), Relativity,
                                static_cast<Ext>(C.Ctx.Bodies.AttractionTerm[C.J0 + e]));
    const PassiveCall& again = *Fresh(&C);
    ax = MinusSunGF.Value() * (p.F * DX(again, e) + p.GX);
    ay = MinusSunGF.Value() * (p.F * DY(again, e) + p.GY);
    az = MinusSunGF.Value() * (p.F * DZ(again, e) + p.GZ);
  }

  // Element e's offset from the Sun (Gm) on each axis, its position read
  // through c.
  Ext DX(const PassiveCall& c, int32_t e) const { return c.BaryX(e) - SunX.Value(); }
  Ext DY(const PassiveCall& c, int32_t e) const { return c.BaryY(e) - SunY.Value(); }
  Ext DZ(const PassiveCall& c, int32_t e) const { return c.BaryZ(e) - SunZ.Value(); }
};

// Element e's sum of pulls, its position set and its sum cleared.
template <class Real>
[[gnu::always_inline]] inline PullSum<Real> PullSumOf(const PassiveCall& c, int32_t e) {
  return {static_cast<Real>(c.BaryX(e)), static_cast<Real>(c.BaryY(e)),
          static_cast<Real>(c.BaryZ(e))};
}

// Element e's pulls from the list, summed again one by one (a pair at one
// place adds nothing), skipping the Earth's entry where its own terms
// replace it.
template <class Real>
void SumPullsOnOne(const PassiveCall& c, const PullColumns<Real>& cols, int32_t e,
                   PullSum<Real>& s) {
  const PullList& list = *c.View.Pulls;
  s = PullSumOf<Real>(c, e);
  if (c.EarthField(e)) {
    SumPulls(cols, 0, list.EarthSlot, s);
    SumPulls(cols, list.EarthSlot + 1, list.Count, s);
  } else {
    SumPulls(cols, 0, list.Count, s);
  }
}

// Element e's acceleration, given its sum of pulls s: the Sun's pull, the
// non-gravitational force, the Earth's own terms, then s; a geocentric
// body's relative to the Earth's, and its position rounded to 64-bit as it
// is stored. A body with none of the extra terms (the usual case) has its
// acceleration written once.
template <class Real>
[[gnu::always_inline]] inline void FinishPassiveBody(const PassiveCall& c,
                                                     const SunOnPassiveBodies& sun, int32_t e,
                                                     const PullSum<Real>& s) {
  const ActiveBodiesView& v = c.View;
  Ext ax, ay, az;
  sun.Pull(e, ax, ay, az);
  const bool earthField = c.EarthField(e);
  if (!c.NonGrav && !earthField && !c.Geocentric) {
    c.AX[e] = ax + s.SX;
    c.AY[e] = ay + s.SY;
    c.AZ[e] = az + s.SZ;
    return;
  }
  c.AX[e] = ax;
  c.AY[e] = ay;
  c.AZ[e] = az;
  if (c.NonGrav)
    NonGravAcceleration(c.Ctx, c.Minor, c.Call, c.J0 + e, c.BaryX(e), c.BaryY(e), c.BaryZ(e),
                        v.SunX, v.SunY, v.SunZ, c.AX[e], c.AY[e], c.AZ[e]);
  if (earthField) {
    if (c.Geocentric)
      SatelliteTerms(c.Ctx, c.Call, c.J0 + e, static_cast<double>(c.X[e]),
                     static_cast<double>(c.Y[e]), static_cast<double>(c.Z[e]), v.EarthGF, c.AX[e],
                     c.AY[e], c.AZ[e]);
    else
      NearEarthOblateness(c.Ctx, c.X[e] - v.EarthX, c.Y[e] - v.EarthY, c.Z[e] - v.EarthZ,
                          v.EarthGF, c.AX[e], c.AY[e], c.AZ[e]);
  }
  c.AX[e] += s.SX;
  c.AY[e] += s.SY;
  c.AZ[e] += s.SZ;
  if (c.Geocentric) {
    c.X[e] = static_cast<double>(c.X[e]);
    c.Y[e] = static_cast<double>(c.Y[e]);
    c.Z[e] = static_cast<double>(c.Z[e]);
    c.AX[e] -= v.EarthAX;
    c.AY[e] -= v.EarthAY;
    c.AZ[e] -= v.EarthAZ;
  }
}

// The accelerations of elements e0..e1, two bodies a pass: the pulls of the
// list, then the Sun's pull, the non-gravitational force and the Earth's own
// terms.
template <class Real>
void ForcesOnPassiveBodies(const PassiveCall& c, int32_t e0, int32_t e1) {
  const PullList& list = *c.View.Pulls;
  const PullColumns<Real> cols = ColumnsOf(list, Real{});
  const int32_t slot = list.EarthSlot;
  const SunOnPassiveBodies sun{c};
  int32_t e = e0;
  for (; e < e1; e += 2) {
    const bool fieldA = c.EarthField(e), fieldB = c.EarthField(e + 1);
    PullSum<Real> a = PullSumOf<Real>(c, e), b = PullSumOf<Real>(c, e + 1);
    if (!fieldA && !fieldB) {
      SumPullsOnTwo(cols, 0, list.Count, a, b);
    } else {
      SumPullsOnTwo(cols, 0, slot, a, b);
      if (!fieldA) AddPull<false>(cols, slot, a);
      if (!fieldB) AddPull<false>(cols, slot, b);
      SumPullsOnTwo(cols, slot + 1, list.Count, a, b);
    }
    if (!a.Finite()) SumPullsOnOne(c, cols, e, a);
    if (!b.Finite()) SumPullsOnOne(c, cols, e + 1, b);
    FinishPassiveBody(c, sun, e, a);
    FinishPassiveBody(c, sun, e + 1, b);
  }
  if (e == e1) {
    PullSum<Real> a;
    SumPullsOnOne(c, cols, e, a);
    FinishPassiveBody(c, sun, e, a);
  }
}

}  // namespace

void PassiveBodyForces(IntegratorContext& ctx, MinorForceWork& minor, const ActiveBodiesView& v,
                       const ForceCallInfo& call, int32_t j0, int32_t j1, Ext* X, Ext* Y, Ext* Z,
                       Ext* AX, Ext* AY, Ext* AZ) {
  const PassiveCall c{ctx, minor, v,  call, j0, X, Y, Z, AX, AY, AZ,
                      ctx.Options.MinorBodiesGeocentric != 0, ctx.Options.NonGravModel != 0};
  if (ctx.Options.ExtendedPrecision != 0)
    ForcesOnPassiveBodies<Ext>(c, 0, j1 - j0);
  else
    ForcesOnPassiveBodies<double>(c, 0, j1 - j0);
}

void RoundGeocentricActiveBodies(const IntegratorContext& ctx, int32_t n, int32_t last, Ext* X,
                                 Ext* Y, Ext* Z) {
  if (ctx.Options.MinorBodiesGeocentric == 0) return;
  for (int32_t j = std::min(ctx.Bodies.LastMajorBody, n) + 1; j <= last; ++j) {
    X[j] = static_cast<double>(X[j]);
    Y[j] = static_cast<double>(Y[j]);
    Z[j] = static_cast<double>(Z[j]);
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
  if (last < n) {
    const int32_t j0 = last + 1;
    PassiveBodyForces(ctx, work.Minor,
                      ViewOfActiveBodies(ctx, work, n, gf, AX, AY, AZ, work.Pulls), call, j0, n,
                      X + j0, Y + j0, Z + j0, AX + j0, AY + j0, AZ + j0);
  }
  RoundGeocentricActiveBodies(ctx, n, last, X, Y, Z);
}
