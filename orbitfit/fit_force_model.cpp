#include "orbitfit/fit_force_model.h"

#include <algorithm>
#include <cmath>

#include "engine/elementary.h"
#include "orbitfit/fit_kepler.h"

namespace {

// Distance of the fitted body from the Sun at the delayed times of the start,
// the middle and the end of the step (the asymmetric non-gravitational law):
// r0, r_h, r_1 of its osculating heliocentric orbit, fitted by the parabola
// r0 + f (c1 + f c2) over the fraction f of the step. d and w are the
// heliocentric position and stored velocity, mu = GravityFactor(0) for the
// step h (h2 = h^2).
//
// The anomalies come from stored velocities, which carry StepDirection: in a
// backward integration they are the physical ones with their sign turned, and
// the advance over the step (without a StepDirection factor) follows the
// physical time of the step's positions, t - f Step.
void SetDelayedDistance(FitDynamics& d, Ext dx, Ext dy, Ext dz, Ext wx, Ext wy, Ext wz, Ext mu,
                        Ext h2) {
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  const Ext nx = dy * wz - dz * wy, ny = dz * wx - dx * wz, nz = dx * wy - dy * wx;
  const Ext p = (nx * nx + ny * ny + nz * nz) / mu;
  const Ext w2 = wx * wx + wy * wy + wz * wz;
  const Ext dw = dx * wx + dy * wy + dz * wz;
  const Ext a = 1 / (2 / r - w2 / mu);
  const Ext e = a < 0 ? 1 : std::sqrt(1 - p / a);
  const Ext delay = d.StepDirection * d.AsymmetryDT;
  Ext r0, rh, r1, dummy;
  if (e < 1) {
    const Ext nm = std::sqrt(mu * mu / (a * a * a * d.GMSun)) / h2;
    const Ext cosNu = (p / r - 1) / e;
    const Ext sinNu = std::sqrt(p / mu) * (dw / r) / e;
    const Ext cosE = r * cosNu / a + e;
    const Ext sinE = r * sinNu / (a * std::sqrt(1 - e * e));
    Ext E = ArcCosExt(cosE);
    if (sinE < 0) E = -E;
    const Ext M = E - e * std::sin(E);
    const Ext twoPi = 2 * d.Pi;
    Ext M1 = M - delay * nm;
    if (M1 < 0)
      M1 += twoPi;
    else if (M1 > twoPi)
      M1 -= twoPi;
    KeplerElliptic(a, e, M1, r0, dummy);
    KeplerElliptic(a, e, M1 + nm * d.Step / 2, rh, dummy);
    KeplerElliptic(a, e, M1 + nm * d.Step, r1, dummy);
  } else {
    const Ext qp = p / 2;
    const Ext D = dw / std::sqrt(mu);
    const Ext tau = qp * D + D * D * D / 6;
    const Ext rate = std::sqrt(d.GMSun);
    const Ext tau1 = tau - delay * rate;
    KeplerParabolic(qp, tau1, r0, dummy);
    KeplerParabolic(qp, tau1 + rate * d.Step / 2, rh, dummy);
    KeplerParabolic(qp, tau1 + rate * d.Step, r1, dummy);
  }
  d.DelayR0 = r0;
  d.DelayC1 = 4 * rh - 3 * r0 - r1;
  d.DelayC2 = 2 * r0 - 4 * rh + 2 * r1;
}

// Non-gravitational acceleration of body i (heliocentric d, distance r, rho =
// 1 / r^2), added to a.
void AddNonGravitational(FitDynamics& d, int32_t i, Ext dx, Ext dy, Ext dz, Ext r, Ext rho,
                         Ext h2, const Ext* VX, const Ext* VY, const Ext* VZ, const Ext* gf,
                         int32_t stageFlag, int32_t m, int32_t count, Ext& ax, Ext& ay,
                         Ext& az) {
  const Ext wx = VX[i] - VX[0], wy = VY[i] - VY[0], wz = VZ[i] - VZ[0];
  const Ext nx = dy * wz - dz * wy, ny = dz * wx - dx * wz, nz = dx * wy - dy * wx;
  const Ext tx = ny * dz - nz * dy, ty = nz * dx - nx * dz, tz = nx * dy - ny * dx;
  Ext distance = r;
  if (d.AsymmetricNonGrav != 0 && d.AsymmetryDT != 0) {
    if (stageFlag == 1) SetDelayedDistance(d, dx, dy, dz, wx, wy, wz, gf[0], h2);
    const Ext f = count != 0 ? static_cast<Ext>(m) / count : 0;
    distance = d.DelayR0 + f * (d.DelayC1 + f * d.DelayC2);
  }
  Ext g;
  if (d.YarkovskyFit != 0) {
    g = h2 * d.AuInGm * d.AuInGm * d.AuInGm * rho;
  } else {
    const Ext x = distance / (d.AuInGm * d.NonGravLawR0);
    g = std::pow(x, -d.NonGravLawM) * std::pow(1 + d.NonGravLawB * std::pow(x, d.NonGravLawN), -d.NonGravLawK) *
        h2 * d.AuInGm * d.NonGravAlpha;
  }
  const Ext nn = std::sqrt(nx * nx + ny * ny + nz * nz);
  const Ext tt = std::sqrt(tx * tx + ty * ty + tz * tz);
  const Ext sd = d.StepDirection;
  // A body at rest relative to the Sun has no transverse or normal direction.
  const Ext kt = tt > 0 ? d.NonGravA2 / tt : 0, kn = nn > 0 ? d.NonGravA3 / nn : 0;
  ax += g * (d.NonGravA1 * dx / r + sd * (kt * tx + kn * nx));
  ay += g * (d.NonGravA1 * dy / r + sd * (kt * ty + kn * ny));
  az += g * (d.NonGravA1 * dz / r + sd * (kt * tz + kn * nz));
}

// Body b, held relative to the Earth (body e), made absolute for the force
// loops; its relative position kept in x, y, z.
inline void MakeAbsolute(int32_t b, int32_t e, Ext* X, Ext* Y, Ext* Z, Ext& x, Ext& y, Ext& z) {
  x = X[b];
  y = Y[b];
  z = Z[b];
  X[b] += X[e];
  Y[b] += Y[e];
  Z[b] += Z[e];
}

// The Sun's attraction on body i and its reaction on the Sun, with the
// body's correction, relativity, the Sun's oblateness, the Earth's in the
// Sun-Earth pair and, for the fitted body, the non-gravitational force.
template <bool kReaction>
inline void SunTerm(FitDynamics& d, int32_t i, int32_t fitted, const Ext* X, const Ext* Y,
                    const Ext* Z, Ext* AX, Ext* AY, Ext* AZ, const Ext* gf, const Ext* VX,
                    const Ext* VY, const Ext* VZ, Ext h2, int32_t stageFlag, int32_t m,
                    int32_t count, Ext& moonSunRho) {
  const auto& mc = d.ModelConstants;
  const Ext mu0 = gf[0];
  const Ext* pole = d.SunPole.data();
  const Ext dx = X[i] - X[0], dy = Y[i] - Y[0], dz = Z[i] - Z[0];
  const Ext rho = 1 / (dx * dx + dy * dy + dz * dz);
  const Ext r = 1 / std::sqrt(rho);
  const Ext rho3 = rho * std::sqrt(rho);
  const Ext u = dx * pole[0] + dy * pole[1] + dz * pole[2];
  const Ext w = u * u * rho;
  if (i == d.MoonIndex) moonSunRho = rho;
  const Ext oblate = (1 - 5 * w) * d.SolarJ2Term * rho;
  Ext F;
  if (i == fitted && d.RelativisticPerturb == 0)
    F = rho3 * (1 + oblate);
  else
    F = rho3 * (1 + d.SolarAttractionCorrection[i] + d.RelativityFactor[i] / r + oblate);
  const Ext pf = u * d.SolarJ2Term2 * rho * rho3;
  const Ext px = pole[0] * pf, py = pole[1] * pf, pz = pole[2] * pf;
  Ext Fz = F;
  if (i == d.EarthIndex) {  // the Earth's oblateness in the Sun-Earth pair
    const Ext s = dz * dz * rho;
    Fz = F + (s - 0.6L) * mc[3] * rho3 * rho;
    F = F + (s - 0.2L) * mc[3] * rho3 * rho;
  }
  const Ext bx = F * dx + px, by = F * dy + py, bz = Fz * dz + pz;
  AX[i] += -mu0 * bx;
  AY[i] += -mu0 * by;
  AZ[i] += -mu0 * bz;
  if (kReaction) {
    AX[0] += gf[i] * bx;
    AY[0] += gf[i] * by;
    AZ[0] += gf[i] * bz;
  }
  // Without non-gravitational constants the law adds nothing: its powers
  // are not worked out.
  if (i == fitted && d.EarthSatellite == 0 &&
      (d.NonGravA1 != 0 || d.NonGravA2 != 0 || d.NonGravA3 != 0))
    AddNonGravitational(d, i, dx, dy, dz, r, rho, h2, VX, VY, VZ, gf, stageFlag, m, count, AX[i],
                        AY[i], AZ[i]);
}

// The plain attraction between bodies j and i (i after j), both ways or on
// i alone.
template <bool kReaction>
inline void PairTerm(int32_t j, int32_t i, const Ext* X, const Ext* Y, const Ext* Z, Ext* AX,
                     Ext* AY, Ext* AZ, const Ext* gf) {
  const Ext dx = X[i] - X[j], dy = Y[i] - Y[j], dz = Z[i] - Z[j];
  const Ext rho = 1 / (dx * dx + dy * dy + dz * dz);
  const Ext rho3 = rho * std::sqrt(rho);
  const Ext ki = gf[j] * rho3, kj = gf[i] * rho3;
  AX[i] += -ki * dx;
  AY[i] += -ki * dy;
  AZ[i] += -ki * dz;
  if (kReaction) {
    AX[j] += kj * dx;
    AY[j] += kj * dy;
    AZ[j] += kj * dz;
  }
}

// The Earth's oblateness on the fitted body i near the Earth j.
inline void EarthFigureOnFitted(const FitDynamics& d, int32_t j, int32_t i, const Ext* X,
                                const Ext* Y, const Ext* Z, Ext* AX, Ext* AY, Ext* AZ,
                                const Ext* gf) {
  const Ext dx = X[i] - X[j], dy = Y[i] - Y[j], dz = Z[i] - Z[j];
  const Ext rho = 1 / (dx * dx + dy * dy + dz * dz);
  const Ext rho3 = rho * std::sqrt(rho);
  const Ext J2c = d.SatParamDefaults[1];
  const Ext s = dz * dz * rho;
  const Ext F = 1 + (s - 0.2L) * J2c * rho;
  const Ext Fz = F - 0.4L * J2c * rho;
  const Ext k = -gf[j] * rho3;
  AX[i] += k * F * dx;
  AY[i] += k * F * dy;
  AZ[i] += k * Fz * dz;
}

// One-way attraction of body j on body i.
inline void OneWayTerm(int32_t j, int32_t i, const Ext* X, const Ext* Y, const Ext* Z, Ext* AX,
                       Ext* AY, Ext* AZ, const Ext* gf) {
  const Ext dx = X[i] - X[j], dy = Y[i] - Y[j], dz = Z[i] - Z[j];
  const Ext rho = 1 / (dx * dx + dy * dy + dz * dz);
  const Ext k = -gf[j] * rho * std::sqrt(rho);
  AX[i] += k * dx;
  AY[i] += k * dy;
  AZ[i] += k * dz;
}

}  // namespace

void ComputeForces(FitDynamics& d, int32_t n, Ext h2, Ext h, Ext* X, Ext* Y, Ext* Z, Ext* AX,
                   Ext* AY, Ext* AZ, const Ext* gf, const Ext* VX, const Ext* VY, const Ext* VZ,
                   int32_t stageFlag, int32_t m, int32_t count) {
  const int32_t earth = d.EarthIndex, moonIdx = d.MoonIndex;
  const auto& mc = d.ModelConstants;
  for (int32_t i = 0; i <= n; ++i) AX[i] = AY[i] = AZ[i] = 0;

  // The Moon, and a satellite, are held relative to the Earth: made absolute
  // for the loops, their geocentric positions kept.
  const bool moon = moonIdx > 0 && moonIdx <= n && earth > 0 && earth <= n && earth != moonIdx;
  const bool satellite = d.EarthSatellite != 0 && earth > 0 && earth <= n && moonIdx < n;
  Ext mx = 0, my = 0, mz = 0, sx = 0, sy = 0, sz = 0;
  if (moon) MakeAbsolute(moonIdx, earth, X, Y, Z, mx, my, mz);
  if (satellite) MakeAbsolute(n, earth, X, Y, Z, sx, sy, sz);

  // The fitted body, once its starting state is in place, is the last body;
  // the bodies before it that only attract it end at lastPerturber.
  const int32_t fitted = d.StartingWritten != 0 ? n : -1;
  const int32_t lastPerturber = fitted >= 0 ? n - 1 : n;

  // The Sun and every body; the Moon's inverse squared distance from the
  // Sun is kept for the Earth-Moon terms.
  Ext moonSunRho = 0;
  for (int32_t i = 1; i <= n; ++i)
    SunTerm<true>(d, i, fitted, X, Y, Z, AX, AY, AZ, gf, VX, VY, VZ, h2, stageFlag, m, count, moonSunRho);

  // Mutual attraction. In the sets with many minor planets only the bodies up
  // to the Moon attract everything; the others attract the fitted body alone.
  const int32_t lastMutual = d.MinorPlanetSet < 1 ? n - 1 : std::min(moonIdx, n - 1);
  const Ext J2c = d.SatParamDefaults[1], J3c = d.SatParamDefaults[2], J4c = d.SatParamDefaults[3];
  for (int32_t j = 1; j <= lastMutual; ++j) {
    for (int32_t i = j + 1; i <= n; ++i) {
      if (moon && j == earth && i == moonIdx) {
        // Earth-Moon force with the model's figure and tidal terms, from the
        // geocentric Moon.
        const Ext rho = 1 / (mx * mx + my * my + mz * mz);
        const Ext rho3 = rho * std::sqrt(rho);
        const Ext s = mz * mz * rho;
        const Ext q = d.CosTrueObliquity * mz - d.SinTrueObliquity * my;
        const Ext se = q * q * rho;
        const Ext F = 1 + mc[1] + rho * (s * mc[3] + mc[2] + se * mc[4] + moonSunRho * mc[6]);
        const Ext cx = mx * F + rho * rho3 * (mx * d.MoonRatio + my * d.MoonTidalTerm);
        const Ext cy = my * F + rho * (0.4L * mc[4] * q * d.SinTrueObliquity +
                                       rho3 * (my * d.MoonRatio - mx * d.MoonTidalTerm));
        const Ext cz = mz * F + rho * (-0.4L * (mz * mc[3] + q * mc[4] * d.CosTrueObliquity) +
                                       mz * d.MoonRatio * rho3);
        const Ext ke = gf[earth] * rho3, km = gf[moonIdx] * rho3;
        AX[i] += -ke * cx;
        AY[i] += -ke * cy;
        AZ[i] += -ke * cz;
        AX[j] += km * cx;
        AY[j] += km * cy;
        AZ[j] += km * cz;
        continue;
      }
      if (satellite && j == earth && i == n) {
        // The Earth's zonal field (J2..J4) and air drag on a satellite, from
        // its geocentric position; the Earth feels no reaction.
        const Ext rho = 1 / (sx * sx + sy * sy + sz * sz);
        const Ext rho1 = std::sqrt(rho);
        const Ext rho3 = rho * rho1;
        const Ext s = sz * sz * rho;
        const Ext k = -gf[earth] * rho3;
        Ext dragX = 0, dragY = 0, dragZ = 0;
        if (d.NonGravA1 != 0) {
          const Ext H = std::max<Ext>(0, 1 / rho1 - d.EarthRadius * std::sqrt(1 - s * d.EarthEccSq));
          const Ext D = h2 * d.NonGravA1 * std::exp(-H / (static_cast<Ext>(0.16f) * H + 8e-6L));
          const Ext vx = -d.StepDirection * VX[i] / h, vy = -d.StepDirection * VY[i] / h,
                    vz = -d.StepDirection * VZ[i] / h;
          dragX = vx * D * std::fabs(vx);
          dragY = vy * D * std::fabs(vy);
          dragZ = vz * D * std::fabs(vz);
        }
        const Ext T3 = rho * rho * (sz * J3c * (3 - 7 * s) + (63 * s * s - 42 * s + 3) * J4c);
        const Ext Tz = 0.6L * J3c * ((1 - 7 * s / 6) * 10 * sz * sz * rho1 - 1 / rho1) * rho3 +
                       sz * J4c * (63 * s * s - 70 * s + 15) * rho * rho;
        // T3 carries the J3 and J4 terms of the x and y components; their z
        // component is Tz alone (with T3 in it as well the field would not
        // be the gradient of the zonal potential).
        const Ext F = 1 + (s - 0.2L) * J2c * rho + T3;
        const Ext Fz = F - T3 - 0.4L * J2c * rho;
        AX[i] += k * F * sx + dragX;
        AY[i] += k * F * sy + dragY;
        AZ[i] += k * (sz * Fz + Tz) + dragZ;
        continue;
      }
      if (i == fitted && j == d.FittedBodyCopy) continue;
      if (j == earth && i == fitted && d.EarthJ2Active != 0)
        EarthFigureOnFitted(d, j, i, X, Y, Z, AX, AY, AZ, gf);
      else
        PairTerm<true>(j, i, X, Y, Z, AX, AY, AZ, gf);
    }
  }

  // Minor planets and added bodies that only attract the fitted body.
  if (d.MinorPlanetSet >= 1 && lastPerturber < n) {
    for (int32_t j = moonIdx + 1; j <= lastPerturber; ++j) {
      if (j == d.FittedBodyCopy) continue;
      for (int32_t i = lastPerturber + 1; i <= n; ++i) OneWayTerm(j, i, X, Y, Z, AX, AY, AZ, gf);
    }
  }

  // Back to geocentric positions and accelerations.
  if (moon) {
    X[moonIdx] = mx;
    Y[moonIdx] = my;
    Z[moonIdx] = mz;
    AX[moonIdx] -= AX[earth];
    AY[moonIdx] -= AY[earth];
    AZ[moonIdx] -= AZ[earth];
  }
  if (satellite) {
    X[n] = sx;
    Y[n] = sy;
    Z[n] = sz;
    AX[n] -= AX[earth];
    AY[n] -= AY[earth];
    AZ[n] -= AZ[earth];
  }
}

void ComputeForceOnFitted(FitDynamics& d, int32_t n, Ext h2, Ext* X, Ext* Y, Ext* Z, Ext* AX,
                          Ext* AY, Ext* AZ, const Ext* gf, const Ext* VX, const Ext* VY,
                          const Ext* VZ, int32_t stageFlag, int32_t m, int32_t count) {
  const int32_t earth = d.EarthIndex, moonIdx = d.MoonIndex;
  AX[n] = AY[n] = AZ[n] = 0;
  // The same terms in the same order as the whole model gives body n.
  const bool moon = moonIdx > 0 && moonIdx < n && earth > 0 && earth < n && earth != moonIdx;
  Ext mx = 0, my = 0, mz = 0;
  if (moon) MakeAbsolute(moonIdx, earth, X, Y, Z, mx, my, mz);
  Ext moonSunRho = 0;  // not needed for the fitted body
  SunTerm<false>(d, n, n, X, Y, Z, AX, AY, AZ, gf, VX, VY, VZ, h2, stageFlag, m, count, moonSunRho);
  const int32_t lastMutual = d.MinorPlanetSet < 1 ? n - 1 : std::min(moonIdx, n - 1);
  for (int32_t j = 1; j <= lastMutual; ++j) {
    if (j == d.FittedBodyCopy) continue;
    if (j == earth && d.EarthJ2Active != 0)
      EarthFigureOnFitted(d, j, n, X, Y, Z, AX, AY, AZ, gf);
    else
      PairTerm<false>(j, n, X, Y, Z, AX, AY, AZ, gf);
  }
  if (d.MinorPlanetSet >= 1)
    for (int32_t j = moonIdx + 1; j <= n - 1; ++j)
      if (j != d.FittedBodyCopy) OneWayTerm(j, n, X, Y, Z, AX, AY, AZ, gf);
  if (moon) {
    X[moonIdx] = mx;
    Y[moonIdx] = my;
    Z[moonIdx] = mz;
  }
}
