#include "orbitfit/fit_extrapolation_step.h"

#include <algorithm>
#include <cmath>

#include "orbitfit/fit_force_model.h"
#include "orbitfit/planet_tape.h"

namespace {

// Appends bodies 0..n-1's positions and the Sun's velocity of one force
// evaluation to the tape.
void RecordForce(PlanetTape& t, int32_t n, const Ext* X, const Ext* Y, const Ext* Z,
                 const Ext* VX, const Ext* VY, const Ext* VZ) {
  for (int32_t i = 0; i < n; ++i) {
    t.Forces.push_back(X[i]);
    t.Forces.push_back(Y[i]);
    t.Forces.push_back(Z[i]);
  }
  t.Forces.push_back(VX[0]);
  t.Forces.push_back(VY[0]);
  t.Forces.push_back(VZ[0]);
}

// Puts the next recorded force evaluation into the arrays.
void LoadForce(const PlanetTape& t, size_t& cursor, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX,
               Ext* VY, Ext* VZ) {
  const Ext* r = t.Forces.data() + cursor;
  for (int32_t i = 0; i < n; ++i) {
    X[i] = *r++;
    Y[i] = *r++;
    Z[i] = *r++;
  }
  VX[0] = *r++;
  VY[0] = *r++;
  VZ[0] = *r++;
  cursor += t.ForceSize();
}

// The step of the fitted body n alone, the other bodies read from the tape.
void PlaybackStep(FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ) {
  PlanetTape& t = *d.Tape;
  const size_t perStep = [&] {
    size_t calls = 1;
    for (int32_t j = 0; j <= std::clamp(d.ExtrapolationOrder, 0, kFitStages - 1); ++j)
      calls += static_cast<size_t>(std::max(1, static_cast<int32_t>(d.SubstepSequence[j] / std::max(1, d.FirstSubstepCount))));
    return calls * t.ForceSize();
  }();
  if (t.Bodies != n || d.TapeStep >= t.Steps.size() || t.Steps[d.TapeStep] != d.Step ||
      d.TapeForce + perStep > t.Forces.size()) {
    d.StepFailed = -1;
    d.StepMessage = "Integration stopped: the recorded planets do not follow this set's steps";
    return;
  }
  FitStepWork& w = d.Work;
  const size_t rowSize = static_cast<size_t>(d.BodyBound) + 1;
  const int32_t k = std::clamp(d.ExtrapolationOrder, 0, kFitStages - 1);
  const Ext step = d.Step;
  const Ext savedScale = d.GravityScale;
  Ext* gf = d.GravityFactor.data();
  Ext* a0x = w.StartAccX.data();
  Ext* a0y = w.StartAccY.data();
  Ext* a0z = w.StartAccZ.data();
  LoadForce(t, d.TapeForce, n, X, Y, Z, VX, VY, VZ);
  ComputeForceOnFitted(d, n, step * step, X, Y, Z, a0x, a0y, a0z, gf, VX, VY, VZ, 1, 0, 1);
  Ext* px = w.ChainX.data();
  Ext* py = w.ChainY.data();
  Ext* pz = w.ChainZ.data();
  Ext* ix = w.IncX.data();
  Ext* iy = w.IncY.data();
  Ext* iz = w.IncZ.data();
  Ext* ax = w.ChainAccX.data();
  Ext* ay = w.ChainAccY.data();
  Ext* az = w.ChainAccZ.data();
  for (int32_t j = 0; j <= k; ++j) {
    const int32_t count = std::max(1, static_cast<int32_t>(d.SubstepSequence[j] / std::max(1, d.FirstSubstepCount)));
    const Ext nn = count;
    d.GravityScale = savedScale / (nn * nn);
    const Ext h2 = step * step / (nn * nn);
    for (int32_t i = 0; i <= n; ++i) gf[i] = d.GravityScale * d.BodyMass[i];
    ix[n] = (a0x[n] / (2 * nn) + VX[n]) / nn;
    iy[n] = (a0y[n] / (2 * nn) + VY[n]) / nn;
    iz[n] = (a0z[n] / (2 * nn) + VZ[n]) / nn;
    px[n] = X[n] + ix[n];
    py[n] = Y[n] + iy[n];
    pz[n] = Z[n] + iz[n];
    for (int32_t m = 1; m < count; ++m) {
      LoadForce(t, d.TapeForce, n, px, py, pz, ix, iy, iz);
      ComputeForceOnFitted(d, n, h2, px, py, pz, ax, ay, az, gf, ix, iy, iz, 0, m, count);
      ix[n] += ax[n];
      iy[n] += ay[n];
      iz[n] += az[n];
      px[n] += ix[n];
      py[n] += iy[n];
      pz[n] += iz[n];
    }
    LoadForce(t, d.TapeForce, n, px, py, pz, ix, iy, iz);
    ComputeForceOnFitted(d, n, h2, px, py, pz, ax, ay, az, gf, ix, iy, iz, j == 0 ? 2 : 0, count, count);
    const size_t base = static_cast<size_t>(j) * rowSize + static_cast<size_t>(n);
    w.StageX[base] = px[n];
    w.StageY[base] = py[n];
    w.StageZ[base] = pz[n];
    w.StageVX[base] = nn * (ax[n] / 2 + ix[n]);
    w.StageVY[base] = nn * (ay[n] / 2 + iy[n]);
    w.StageVZ[base] = nn * (az[n] / 2 + iz[n]);
  }
  auto combine = [&](const std::vector<Ext>& table) {
    Ext sum = 0;
    for (int32_t j = k; j >= 0; --j)
      sum += table[static_cast<size_t>(j) * rowSize + static_cast<size_t>(n)] * d.ExtrapolationWeights[j + 1];
    return sum / d.ExtrapolationWeights[0];
  };
  X[n] = combine(w.StageX);
  Y[n] = combine(w.StageY);
  Z[n] = combine(w.StageZ);
  VX[n] = combine(w.StageVX);
  VY[n] = combine(w.StageVY);
  VZ[n] = combine(w.StageVZ);
  const Ext* e = t.Ends.data() + d.TapeStep * t.EndSize();
  for (int32_t i = 0; i < n; ++i) {
    X[i] = *e++;
    Y[i] = *e++;
    Z[i] = *e++;
    VX[i] = *e++;
    VY[i] = *e++;
    VZ[i] = *e++;
  }
  ++d.TapeStep;
  d.GravityScale = savedScale;
  for (int32_t i = 0; i <= n; ++i) gf[i] = d.GravityScale * d.BodyMass[i];
}

}  // namespace

void ExtrapolationStep(FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, Ext& error, Ext* AX, Ext* AY, Ext* AZ) {
  if (d.TapeMode == 2 && d.Tape != nullptr) return PlaybackStep(d, n, X, Y, Z, VX, VY, VZ);
  PlanetTape* tape = d.TapeMode == 1 ? d.Tape : nullptr;
  FitStepWork& w = d.Work;
  const size_t rowSize = static_cast<size_t>(d.BodyBound) + 1;
  const int32_t k = std::clamp(d.ExtrapolationOrder, 0, kFitStages - 1);
  const Ext step = d.Step;
  const Ext savedScale = d.GravityScale;
  Ext* gf = d.GravityFactor.data();

  Ext* a0x = w.StartAccX.data();
  Ext* a0y = w.StartAccY.data();
  Ext* a0z = w.StartAccZ.data();
  if (tape) RecordForce(*tape, n, X, Y, Z, VX, VY, VZ);
  ComputeForces(d, n, step * step, step, X, Y, Z, a0x, a0y, a0z, gf, VX, VY, VZ, 1, 0, 1);

  Ext* px = w.ChainX.data();
  Ext* py = w.ChainY.data();
  Ext* pz = w.ChainZ.data();
  Ext* ix = w.IncX.data();
  Ext* iy = w.IncY.data();
  Ext* iz = w.IncZ.data();
  Ext* ax = w.ChainAccX.data();
  Ext* ay = w.ChainAccY.data();
  Ext* az = w.ChainAccZ.data();
  int32_t lastCount = 1;
  for (int32_t j = 0; j <= k; ++j) {
    const int32_t count = std::max(1, static_cast<int32_t>(d.SubstepSequence[j] / std::max(1, d.FirstSubstepCount)));
    const Ext nn = count;
    lastCount = count;
    d.GravityScale = savedScale / (nn * nn);
    const Ext h2 = step * step / (nn * nn);
    const Ext h = step / nn;
    for (int32_t i = 0; i <= n; ++i) {
      gf[i] = d.GravityScale * d.BodyMass[i];
      ix[i] = (a0x[i] / (2 * nn) + VX[i]) / nn;
      iy[i] = (a0y[i] / (2 * nn) + VY[i]) / nn;
      iz[i] = (a0z[i] / (2 * nn) + VZ[i]) / nn;
      px[i] = X[i] + ix[i];
      py[i] = Y[i] + iy[i];
      pz[i] = Z[i] + iz[i];
    }
    for (int32_t m = 1; m < count; ++m) {
      if (tape) RecordForce(*tape, n, px, py, pz, ix, iy, iz);
      ComputeForces(d, n, h2, h, px, py, pz, ax, ay, az, gf, ix, iy, iz, 0, m, count);
      for (int32_t i = 0; i <= n; ++i) {
        ix[i] += ax[i];
        iy[i] += ay[i];
        iz[i] += az[i];
        px[i] += ix[i];
        py[i] += iy[i];
        pz[i] += iz[i];
      }
    }
    if (tape) RecordForce(*tape, n, px, py, pz, ix, iy, iz);
    ComputeForces(d, n, h2, h, px, py, pz, ax, ay, az, gf, ix, iy, iz, j == 0 ? 2 : 0, count,
                  count);
    const size_t base = static_cast<size_t>(j) * rowSize;
    for (int32_t i = 0; i <= n; ++i) {
      w.StageX[base + i] = px[i];
      w.StageY[base + i] = py[i];
      w.StageZ[base + i] = pz[i];
      w.StageVX[base + i] = nn * (ax[i] / 2 + ix[i]);
      w.StageVY[base + i] = nn * (ay[i] / 2 + iy[i]);
      w.StageVZ[base + i] = nn * (az[i] / 2 + iz[i]);
    }
  }

  // Weighted sums from the last stage down, divided once by the denominator.
  // The Moon takes its own weights at an adaptive step of exactly 3 days.
  const bool moonWeights = d.AdaptiveStep != 0 && step == 3;
  auto combine = [&](const std::vector<Ext>& table, const std::array<Ext, 9>& wt, int32_t i) {
    Ext sum = 0;
    for (int32_t j = k; j >= 0; --j) sum += table[static_cast<size_t>(j) * rowSize + i] * wt[j + 1];
    return sum / wt[0];
  };
  for (int32_t i = 0; i <= n; ++i) {
    const auto& wt = (moonWeights && i == d.MoonIndex) ? d.MoonWeights : d.ExtrapolationWeights;
    X[i] = combine(w.StageX, wt, i);
    Y[i] = combine(w.StageY, wt, i);
    Z[i] = combine(w.StageZ, wt, i);
    VX[i] = combine(w.StageVX, wt, i);
    VY[i] = combine(w.StageVY, wt, i);
    VZ[i] = combine(w.StageVZ, wt, i);
  }

  if (tape) {
    for (int32_t i = 0; i < n; ++i)
      for (const Ext v : {X[i], Y[i], Z[i], VX[i], VY[i], VZ[i]}) tape->Ends.push_back(v);
    tape->Steps.push_back(step);
  }

  if (d.AdaptiveStep != 0) {
    const Ext ex = combine(w.StageX, d.ErrorWeights, n);
    const Ext ey = combine(w.StageY, d.ErrorWeights, n);
    const Ext ez = combine(w.StageZ, d.ErrorWeights, n);
    error = (std::fabs(ex) + std::fabs(ey) + std::fabs(ez)) /
            (std::fabs(X[n]) + std::fabs(Y[n]) + std::fabs(Z[n]));
  }

  d.GravityScale = savedScale;
  for (int32_t i = 0; i <= n; ++i) gf[i] = d.GravityScale * d.BodyMass[i];

  if (d.RadarPresent != 0)
    ComputeForces(d, n, step * step, step, X, Y, Z, AX, AY, AZ, gf, VX, VY, VZ, 1, 0, lastCount);
}
