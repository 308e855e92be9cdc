#include "engine/extrapolation_step.h"

#include <algorithm>
#include <cmath>

void StepWork::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&PX, &PY, &PZ, &DX, &DY, &DZ, &AX, &AY, &AZ, &SX, &SY, &SZ, &UX, &UY, &UZ, &EX,
                  &EY, &EZ})
    t->assign(n, 0.0L);
  Force.Resize(bound);
}

namespace {

// Sets GravityFactor(i) = StepSqG BodyMass(i) for the bodies whose attraction
// the force model reads.
void ScaleGravityFactors(IntegratorContext& ctx, int32_t n, bool allBodies) {
  BodyTable& b = ctx.Bodies;
  const Ext g = ctx.Run.StepSqG;
  const int32_t last = allBodies ? n : std::min(b.LastPerturber, n);
  for (int32_t i = 0; i <= last; ++i) b.GravityFactor[i] = g * b.BodyMass[i];
}

}  // namespace

void IntegrationStep(IntegratorContext& ctx, StepWork& w, int32_t n, int32_t k, Ext* X, Ext* Y,
                     Ext* Z, Ext* VX, Ext* VY, Ext* VZ, Ext* a0x, Ext* a0y, Ext* a0z, Ext* a1x,
                     Ext* a1y, Ext* a1z, double& error, int32_t& worst) {
  const OptionFlags& o = ctx.Options;
  const ExtrapolationTables& tab = ctx.Weights;
  const Ext step = ctx.Run.Step;
  const Ext g = ctx.Model.GravConstant;
  const bool adaptive = o.AdaptiveStep != 0;
  const int32_t moon = ctx.Bodies.MoonIndex;
  const bool moonCase = moon <= n && step == 3.0L;

  Ext* const px = w.PX.data(), *const py = w.PY.data(), *const pz = w.PZ.data();
  Ext* const dx = w.DX.data(), *const dy = w.DY.data(), *const dz = w.DZ.data();
  Ext* const ax = w.AX.data(), *const ay = w.AY.data(), *const az = w.AZ.data();
  Ext* const sx = w.SX.data(), *const sy = w.SY.data(), *const sz = w.SZ.data();
  Ext* const ux = w.UX.data(), *const uy = w.UY.data(), *const uz = w.UZ.data();
  Ext* const ex = w.EX.data(), *const ey = w.EY.data(), *const ez = w.EZ.data();

  for (int32_t i = 0; i <= n; ++i) {
    sx[i] = sy[i] = sz[i] = 0;
    ux[i] = uy[i] = uz[i] = 0;
  }
  if (adaptive)
    for (int32_t i = 0; i <= n; ++i) ex[i] = ey[i] = ez[i] = 0;

  // Start-of-step forces with the whole-step gravity factors.
  ComputeAccelerations(ctx, w.Force, n, step * step, step, X, Y, Z, a0x, a0y, a0z, VX, VY, VZ, 1,
                       0, 1);

  for (int32_t j = 0; j <= k; ++j) {
    const int32_t sub = static_cast<int32_t>(tab.SubstepSequence[j]);
    const Ext subs = sub;
    ctx.Run.StepSqG = step * step * g / (subs * subs);
    ScaleGravityFactors(ctx, n, o.MinorBodyPerturb != 0);
    const Ext h = step / subs;
    const Ext h2 = h * h;

    // First substep from the start-of-step forces.
    const Ext half = 2 * subs;
    for (int32_t i = 0; i <= n; ++i) {
      dx[i] = (VX[i] + a0x[i] / half) / subs;
      dy[i] = (VY[i] + a0y[i] / half) / subs;
      dz[i] = (VZ[i] + a0z[i] / half) / subs;
      px[i] = X[i] + dx[i];
      py[i] = Y[i] + dy[i];
      pz[i] = Z[i] + dz[i];
    }
    for (int32_t m = 1; m < sub; ++m) {
      ComputeAccelerations(ctx, w.Force, n, h2, h, px, py, pz, ax, ay, az, dx, dy, dz, 0, m, sub);
      for (int32_t i = 0; i <= n; ++i) {
        dx[i] += ax[i];
        dy[i] += ay[i];
        dz[i] += az[i];
        px[i] += dx[i];
        py[i] += dy[i];
        pz[i] += dz[i];
      }
    }
    ComputeAccelerations(ctx, w.Force, n, h2, h, px, py, pz, ax, ay, az, dx, dy, dz, 0, sub, sub);

    // Weighted sums of the stage end positions and velocities; the Moon
    // takes its own weights for a step of exactly 3 days.
    const Ext wt = tab.StageWeights[k][j + 1];
    const Ext nw = static_cast<double>(sub) * tab.StageWeights[k][j + 1];
    const Ext mw = tab.MoonWeights[k][j + 1];
    const Ext mnw = static_cast<double>(sub) * tab.MoonWeights[k][j + 1];
    for (int32_t i = 0; i <= n; ++i) {
      const bool own = moonCase && i == moon;
      const Ext a = own ? mw : wt, b = own ? mnw : nw;
      sx[i] += a * px[i];
      sy[i] += a * py[i];
      sz[i] += a * pz[i];
      ux[i] += b * (dx[i] + ax[i] / 2);
      uy[i] += b * (dy[i] + ay[i] / 2);
      uz[i] += b * (dz[i] + az[i] / 2);
    }
    if (adaptive) {
      const Ext ew = tab.ErrorWeights[k][j + 1];
      for (int32_t i = 0; i <= n; ++i) {
        ex[i] += ew * px[i];
        ey[i] += ew * py[i];
        ez[i] += ew * pz[i];
      }
    }
  }

  // The extrapolated state.
  const Ext den = tab.StageWeights[k][0];
  for (int32_t i = 0; i <= n; ++i) {
    X[i] = sx[i] / den;
    Y[i] = sy[i] / den;
    Z[i] = sz[i] / den;
    VX[i] = ux[i] / den;
    VY[i] = uy[i] / den;
    VZ[i] = uz[i] / den;
  }
  if (moonCase) {
    const Ext mden = tab.MoonWeights[k][0];
    X[moon] = sx[moon] / mden;
    Y[moon] = sy[moon] / mden;
    Z[moon] = sz[moon] / mden;
    VX[moon] = ux[moon] / mden;
    VY[moon] = uy[moon] / mden;
    VZ[moon] = uz[moon] / mden;
  }

  // Error estimate relative to each body's distance from the origin.
  worst = 0;
  if (adaptive) {
    error = 1e-64;
    const Ext eden = tab.ErrorWeights[k][0];
    const Ext tiny = static_cast<double>(1e-9f);
    for (int32_t i = 1; i <= n; ++i) {
      if (i == moon) continue;
      const double s = static_cast<double>(std::fabs(X[i]) + std::fabs(Y[i]) + std::fabs(Z[i]));
      const double e = static_cast<double>((std::fabs(ex[i]) + std::fabs(ey[i]) + std::fabs(ez[i])) /
                                           (s * eden + tiny));
      if (e > error) {
        error = e;
        worst = i;
      }
    }
  }

  // Whole-step gravity factors for every body again.
  ctx.Run.StepSqG = step * step * g;
  ScaleGravityFactors(ctx, n, true);

  const bool endForces = o.SearchCloseApproach != 0 || o.SearchConjunction != 0 ||
                         o.SearchSkyEvents != 0 || o.SearchExtremum != 0 || o.Orthogonal != 0 ||
                         o.LightTime != 0 || o.AsymmetricNonGrav != 0;
  if (endForces)
    ComputeAccelerations(ctx, w.Force, n, step * step, step, X, Y, Z, a1x, a1y, a1z, VX, VY, VZ, 2,
                         0, static_cast<int32_t>(tab.SubstepSequence[k]));
}
