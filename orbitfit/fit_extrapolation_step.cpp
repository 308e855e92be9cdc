#include "orbitfit/fit_extrapolation_step.h"

#include <algorithm>
#include <cmath>

#include "orbitfit/fit_force_model.h"
#include "orbitfit/planet_tape.h"
#include "platform/worker_pool.h"

namespace {

// Writes bodies 0..n-1's positions and the Sun's velocity of one force
// evaluation to the tape at r.
void RecordForce(Ext* r, int32_t n, const Ext* X, const Ext* Y, const Ext* Z, const Ext* VX,
                 const Ext* VY, const Ext* VZ) {
  for (int32_t i = 0; i < n; ++i) {
    *r++ = X[i];
    *r++ = Y[i];
    *r++ = Z[i];
  }
  *r++ = VX[0];
  *r++ = VY[0];
  *r++ = VZ[0];
}

// Puts the force evaluation recorded at r into the arrays.
void LoadForce(const Ext* r, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ) {
  for (int32_t i = 0; i < n; ++i) {
    X[i] = *r++;
    Y[i] = *r++;
    Z[i] = *r++;
  }
  VX[0] = *r++;
  VY[0] = *r++;
  VZ[0] = *r++;
}

// Force evaluations of the whole system (recorded on the tape when one is
// given), or of the fitted body n alone with the other bodies read from it.
// Evaluation `call` of the step (0 the start, then the substeps of stage 0,
// of stage 1, ...) has its place on the tape from `first` on, whatever the
// order in which the stages run.
template <bool kPlayback>
struct StepForces {
  FitDynamics& d;
  int32_t n;
  PlanetTape* tape;
  size_t first;  // the step's first evaluation on the tape
  void operator()(size_t call, Ext h2, Ext h, Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ,
                  const Ext* gf, Ext* VX, Ext* VY, Ext* VZ, int32_t stageFlag, int32_t m,
                  int32_t count) const {
    if constexpr (kPlayback) {
      LoadForce(tape->Forces.data() + first + call * tape->ForceSize(), n, X, Y, Z, VX, VY, VZ);
      ComputeForceOnFitted(d, n, h2, X, Y, Z, AX, AY, AZ, gf, VX, VY, VZ, stageFlag, m, count);
    } else {
      if (tape != nullptr)
        RecordForce(tape->Forces.data() + first + call * tape->ForceSize(), n, X, Y, Z, VX, VY, VZ);
      ComputeForces(d, n, h2, h, X, Y, Z, AX, AY, AZ, gf, VX, VY, VZ, stageFlag, m, count);
    }
  }
};

// Substeps of stage j.
int32_t StageSubsteps(const FitDynamics& d, int32_t j) {
  return std::max(1, static_cast<int32_t>(d.SubstepSequence[j] / std::max(1, d.FirstSubstepCount)));
}

// Force evaluations of one step: the start, then the substeps of every stage.
size_t ForceCallsPerStep(const FitDynamics& d, int32_t k) {
  size_t calls = 1;
  for (int32_t j = 0; j <= k; ++j) calls += static_cast<size_t>(StageSubsteps(d, j));
  return calls;
}

// Stage j of the step of bodies first..n: Stoermer's rule over its substeps
// from the start-of-step state and accelerations, on the stage's own chain
// arrays and gravity factors; its end positions and velocities go to row j
// of the stage tables. `call` is the stage's first force evaluation of the
// step.
template <bool kPlayback>
void RunStage(FitDynamics& d, const StepForces<kPlayback>& forces, int32_t first, int32_t n,
              int32_t j, size_t call, Ext step, Ext savedScale, const Ext* X, const Ext* Y,
              const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ) {
  FitStepWork& w = d.Work;
  const size_t base = static_cast<size_t>(j) * (static_cast<size_t>(d.BodyBound) + 1);
  const Ext* a0x = w.StartAccX.data();
  const Ext* a0y = w.StartAccY.data();
  const Ext* a0z = w.StartAccZ.data();
  Ext* px = w.ChainX.data() + base;
  Ext* py = w.ChainY.data() + base;
  Ext* pz = w.ChainZ.data() + base;
  Ext* ix = w.IncX.data() + base;
  Ext* iy = w.IncY.data() + base;
  Ext* iz = w.IncZ.data() + base;
  Ext* ax = w.ChainAccX.data() + base;
  Ext* ay = w.ChainAccY.data() + base;
  Ext* az = w.ChainAccZ.data() + base;
  Ext* gf = w.StageGravity.data() + base;
  const int32_t count = StageSubsteps(d, j);
  const Ext nn = count;
  const Ext scale = savedScale / (nn * nn);
  const Ext h2 = step * step / (nn * nn);
  const Ext h = step / nn;
  for (int32_t i = 0; i <= n; ++i) gf[i] = scale * d.BodyMass[i];
  for (int32_t i = first; i <= n; ++i) {
    ix[i] = (a0x[i] / (2 * nn) + VX[i]) / nn;
    iy[i] = (a0y[i] / (2 * nn) + VY[i]) / nn;
    iz[i] = (a0z[i] / (2 * nn) + VZ[i]) / nn;
    px[i] = X[i] + ix[i];
    py[i] = Y[i] + iy[i];
    pz[i] = Z[i] + iz[i];
  }
  for (int32_t m = 1; m < count; ++m) {
    forces(call++, h2, h, px, py, pz, ax, ay, az, gf, ix, iy, iz, 0, m, count);
    for (int32_t i = first; i <= n; ++i) {
      ix[i] += ax[i];
      iy[i] += ay[i];
      iz[i] += az[i];
      px[i] += ix[i];
      py[i] += iy[i];
      pz[i] += iz[i];
    }
  }
  forces(call, h2, h, px, py, pz, ax, ay, az, gf, ix, iy, iz, j == 0 ? 2 : 0, count, count);
  for (int32_t i = first; i <= n; ++i) {
    w.StageX[base + i] = px[i];
    w.StageY[base + i] = py[i];
    w.StageZ[base + i] = pz[i];
    w.StageVX[base + i] = nn * (ax[i] / 2 + ix[i]);
    w.StageVY[base + i] = nn * (ay[i] / 2 + iy[i]);
    w.StageVZ[base + i] = nn * (az[i] / 2 + iz[i]);
  }
}

// The step of bodies first..n (first 0: the whole system; first n: the
// fitted body alone, the others played back).
template <bool kPlayback>
void Step(FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ, Ext& error,
          Ext* AX, Ext* AY, Ext* AZ) {
  FitStepWork& w = d.Work;
  const size_t rowSize = static_cast<size_t>(d.BodyBound) + 1;
  const int32_t k = std::clamp(d.ExtrapolationOrder, 0, kFitStages - 1);
  const Ext step = d.Step;
  PlanetTape* tape = kPlayback || d.TapeMode == 1 ? d.Tape : nullptr;
  const size_t calls = ForceCallsPerStep(d, k);
  size_t tapeStart = 0;  // the step's first force evaluation on the tape
  if constexpr (kPlayback) {
    if (tape->Bodies != n || d.TapeStep >= tape->Steps.size() || tape->Steps[d.TapeStep] != step ||
        d.TapeForce + calls * tape->ForceSize() > tape->Forces.size()) {
      d.StepFailed = -1;
      d.StepMessage = "Integration stopped: the recorded planets do not follow this set's steps";
      return;
    }
    tapeStart = d.TapeForce;
    d.TapeForce += calls * tape->ForceSize();
  } else if (tape != nullptr && !tape->Room(calls)) {
    // The budget is spent: the recording ends with the last step, and the
    // sets waiting for it go on from there.
    tape->Truncated = true;
    d.TapeMode = 0;
    tape->Finish(true);
    tape = nullptr;
  } else if (tape != nullptr) {
    tapeStart = tape->Forces.size();
    tape->Forces.resize(tapeStart + calls * tape->ForceSize());
  }
  const int32_t firstBody = kPlayback ? n : 0;
  const StepForces<kPlayback> forces{d, n, tape, tapeStart};
  const Ext savedScale = d.GravityScale;
  Ext* gf = d.GravityFactor.data();

  forces(0, step * step, step, X, Y, Z, w.StartAccX.data(), w.StartAccY.data(), w.StartAccZ.data(), gf,
         VX, VY, VZ, 1, 0, 1);

  // The stages side by side, the longest first, each on its own arrays;
  // together they keep busy as many threads as the longest one goes into
  // all of them.
  size_t stageCall[kFitStages];
  int32_t substeps = 0;
  for (int32_t j = 0; j <= k; ++j) {
    stageCall[j] = 1 + static_cast<size_t>(substeps);
    substeps += StageSubsteps(d, j);
  }
  const int32_t longest = StageSubsteps(d, k);
  platform::WorkerPool& pool = d.Pool != nullptr ? *d.Pool : platform::SharedWorkerPool();
  pool.Run(k + 1,
           [&](int32_t t) {
             const int32_t j = k - t;
             RunStage<kPlayback>(d, forces, firstBody, n, j, stageCall[j], step, savedScale, X, Y, Z,
                                 VX, VY, VZ);
           },
           (substeps + longest - 1) / longest);
  const int32_t lastCount = StageSubsteps(d, k);

  // Weighted sums from the last stage down, divided once by the denominator.
  // The Moon takes its own weights at an adaptive step of exactly 3 days.
  const bool moonWeights = d.AdaptiveStep != 0 && step == 3;
  auto combine = [&](const std::vector<Ext>& table, const std::array<Ext, 9>& wt, int32_t i) {
    Ext sum = 0;
    for (int32_t j = k; j >= 0; --j) sum += table[static_cast<size_t>(j) * rowSize + i] * wt[j + 1];
    return sum / wt[0];
  };
  for (int32_t i = firstBody; i <= n; ++i) {
    const auto& wt = (moonWeights && i == d.MoonIndex) ? d.MoonWeights : d.ExtrapolationWeights;
    X[i] = combine(w.StageX, wt, i);
    Y[i] = combine(w.StageY, wt, i);
    Z[i] = combine(w.StageZ, wt, i);
    VX[i] = combine(w.StageVX, wt, i);
    VY[i] = combine(w.StageVY, wt, i);
    VZ[i] = combine(w.StageVZ, wt, i);
  }

  // The other bodies' ends of the step: recorded, or read back.
  if (tape != nullptr) {
    if constexpr (kPlayback) {
      const Ext* e = tape->Ends.data() + d.TapeStep * tape->EndSize();
      for (int32_t i = 0; i < n; ++i) {
        X[i] = *e++;
        Y[i] = *e++;
        Z[i] = *e++;
        VX[i] = *e++;
        VY[i] = *e++;
        VZ[i] = *e++;
      }
      ++d.TapeStep;
    } else {
      for (int32_t i = 0; i < n; ++i)
        for (const Ext v : {X[i], Y[i], Z[i], VX[i], VY[i], VZ[i]}) tape->Ends.push_back(v);
      tape->Steps.push_back(step);
    }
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

  if (!kPlayback && d.RadarPresent != 0)
    ComputeForces(d, n, step * step, step, X, Y, Z, AX, AY, AZ, gf, VX, VY, VZ, 1, 0, lastCount);
}

}  // namespace

void ExtrapolationStep(FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, Ext& error, Ext* AX, Ext* AY, Ext* AZ) {
  // Past the end of a recording cut short, every body is integrated again
  // from the recorded state of its last step.
  if (d.TapeMode == 2 && d.Tape != nullptr && d.Tape->Truncated && d.TapeStep >= d.Tape->Steps.size())
    d.TapeMode = 0;
  if (d.TapeMode == 2 && d.Tape != nullptr)
    Step<true>(d, n, X, Y, Z, VX, VY, VZ, error, AX, AY, AZ);
  else
    Step<false>(d, n, X, Y, Z, VX, VY, VZ, error, AX, AY, AZ);
}
