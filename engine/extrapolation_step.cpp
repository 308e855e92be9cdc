#include "engine/extrapolation_step.h"

#include <algorithm>
#include <cmath>

#include "platform/worker_pool.h"

bool EndForcesWanted(const OptionFlags& o) {
  return o.SearchCloseApproach != 0 || o.SearchConjunction != 0 || o.SearchSkyEvents != 0 ||
         o.SearchExtremum != 0 || o.Orthogonal != 0 || o.LightTime != 0 ||
         o.AsymmetricNonGrav != 0;
}

namespace {

// Force calls of one step at level 8 besides the start and end ones: the
// substeps of all nine stages (1 + 2 + 3 + 4 + 5 + 6 + 8 + 10 + 12).
constexpr int32_t kStageCalls = 51;
// Snapshot 0 is the start-of-step call, the last one the end-of-step call.
constexpr int32_t kSnapshots = kStageCalls + 2;
// Groups of passive bodies: about kGroupsPerThread per thread, of at least
// kGroupBodies bodies, at most kMaxGroups, each but the last a whole number
// of cache lines long in every array.
constexpr int32_t kMaxGroups = 1024;
constexpr int32_t kGroupBodies = 32;
constexpr int32_t kGroupsPerThread = 4;
// Arrays of a group: P, D, A (substeps) and S, U, E (sums), three axes each.
constexpr int32_t kGroupArrays = 18;

}  // namespace

void StageWork::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&PX, &PY, &PZ, &DX, &DY, &DZ, &AX, &AY, &AZ, &GF}) t->assign(n, 0.0L);
  Force.Resize(bound);
}

void StepWork::Resize(int32_t bound, int32_t stageCapacity) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&PX, &PY, &PZ, &DX, &DY, &DZ, &AX, &AY, &AZ, &SX, &SY, &SZ, &UX, &UY, &UZ, &EX,
                  &EY, &EZ})
    t->assign(n, 0.0L);
  Force.Resize(bound);

  StageCapacity = std::clamp(stageCapacity, 0, bound + 1);
  const int32_t stageBound = StageCapacity - 1;
  if (StageCapacity > 0) {
    for (auto& s : Stages) s.Resize(stageBound);
    StartForce.Resize(stageBound);
    EndForce.Resize(stageBound);
    EndGF.assign(static_cast<size_t>(StageCapacity), 0.0L);
    Snapshots.resize(kSnapshots);
    for (auto& s : Snapshots) s.Resize(stageBound);
  }
  GroupError.assign(kMaxGroups, 0.0);
  GroupWorst.assign(kMaxGroups, 0);
  // Groups of whole lines but the last: their arrays take at most the
  // passive bodies rounded up to a line, eighteen times.
  GroupArrays.Resize(kGroupArrays * LineAlignedArray::WholeLines(n));
  if (!Pool) Pool = &platform::SharedWorkerPool();
}

namespace {

// The substep arrays of one stage.
struct Substeps {
  Ext *PX, *PY, *PZ, *DX, *DY, *DZ, *AX, *AY, *AZ;
};

// The weighted sums of the stage results.
struct StageSums {
  Ext *SX, *SY, *SZ, *UX, *UY, *UZ, *EX, *EY, *EZ;
};

Substeps SubstepsOf(StepWork& w) {
  return {w.PX.data(), w.PY.data(), w.PZ.data(), w.DX.data(), w.DY.data(),
          w.DZ.data(), w.AX.data(), w.AY.data(), w.AZ.data()};
}

Substeps SubstepsOf(StageWork& w) {
  return {w.PX.data(), w.PY.data(), w.PZ.data(), w.DX.data(), w.DY.data(),
          w.DZ.data(), w.AX.data(), w.AY.data(), w.AZ.data()};
}

StageSums SumsOf(StepWork& w) {
  return {w.SX.data(), w.SY.data(), w.SZ.data(), w.UX.data(), w.UY.data(),
          w.UZ.data(), w.EX.data(), w.EY.data(), w.EZ.data()};
}

// The state the step starts from and ends in, and its accelerations.
struct StepState {
  Ext *X, *Y, *Z, *VX, *VY, *VZ;
  Ext *A0X, *A0Y, *A0Z, *A1X, *A1Y, *A1Z;
};

void ClearSums(const StageSums& u, int32_t i0, int32_t i1, bool adaptive) {
  for (int32_t i = i0; i <= i1; ++i) {
    u.SX[i] = u.SY[i] = u.SZ[i] = 0;
    u.UX[i] = u.UY[i] = u.UZ[i] = 0;
  }
  if (adaptive)
    for (int32_t i = i0; i <= i1; ++i) u.EX[i] = u.EY[i] = u.EZ[i] = 0;
}

// First substep of a stage of `subs` substeps, from the start-of-step forces:
// D = (V + A0 / (2 subs)) / subs, P = X + D.
void FirstSubstep(const Substeps& s, const StepState& x, int32_t i0, int32_t i1, Ext subs) {
  const Ext half = 2 * subs;
  for (int32_t i = i0; i <= i1; ++i) {
    // Each value is formed once and stored from the register: an 80-bit
    // load costs several cycles.
    const Ext dx = (x.VX[i] + x.A0X[i] / half) / subs;
    const Ext dy = (x.VY[i] + x.A0Y[i] / half) / subs;
    const Ext dz = (x.VZ[i] + x.A0Z[i] / half) / subs;
    s.DX[i] = dx;
    s.DY[i] = dy;
    s.DZ[i] = dz;
    s.PX[i] = x.X[i] + dx;
    s.PY[i] = x.Y[i] + dy;
    s.PZ[i] = x.Z[i] + dz;
  }
}

// Stoermer's substep: D = D + A, P = P + D.
void NextSubstep(const Substeps& s, int32_t i0, int32_t i1) {
  for (int32_t i = i0; i <= i1; ++i) {
    const Ext dx = s.DX[i] + s.AX[i], dy = s.DY[i] + s.AY[i], dz = s.DZ[i] + s.AZ[i];
    s.DX[i] = dx;
    s.DY[i] = dy;
    s.DZ[i] = dz;
    s.PX[i] += dx;
    s.PY[i] += dy;
    s.PZ[i] += dz;
  }
}

// Adds stage j's end positions and velocities to the weighted sums (the
// Moon, index `moon`, with its own weights when moonCase).
void AddStage(const ExtrapolationTables& tab, const Substeps& s, const StageSums& u, int32_t k,
              int32_t j, int32_t i0, int32_t i1, bool moonCase, int32_t moon, bool adaptive) {
  const int32_t sub = static_cast<int32_t>(tab.SubstepSequence[j]);
  const Ext wt = tab.StageWeights[k][j + 1];
  const Ext nw = static_cast<double>(sub) * tab.StageWeights[k][j + 1];
  const Ext mw = tab.MoonWeights[k][j + 1];
  const Ext mnw = static_cast<double>(sub) * tab.MoonWeights[k][j + 1];
  for (int32_t i = i0; i <= i1; ++i) {
    const bool own = moonCase && i == moon;
    const Ext a = own ? mw : wt, b = own ? mnw : nw;
    u.SX[i] += a * s.PX[i];
    u.SY[i] += a * s.PY[i];
    u.SZ[i] += a * s.PZ[i];
    u.UX[i] += b * (s.DX[i] + s.AX[i] / 2);
    u.UY[i] += b * (s.DY[i] + s.AY[i] / 2);
    u.UZ[i] += b * (s.DZ[i] + s.AZ[i] / 2);
  }
  if (adaptive) {
    const Ext ew = tab.ErrorWeights[k][j + 1];
    for (int32_t i = i0; i <= i1; ++i) {
      u.EX[i] += ew * s.PX[i];
      u.EY[i] += ew * s.PY[i];
      u.EZ[i] += ew * s.PZ[i];
    }
  }
}

// The extrapolated state: X = S / D, V = U / D (the Moon's own denominator
// in the Moon case).
void FinishState(const ExtrapolationTables& tab, const StageSums& u, const StepState& x, int32_t k,
                 int32_t i0, int32_t i1, bool moonCase, int32_t moon) {
  auto finish = [&](int32_t i, Ext den) {
    x.X[i] = u.SX[i] / den;
    x.Y[i] = u.SY[i] / den;
    x.Z[i] = u.SZ[i] / den;
    x.VX[i] = u.UX[i] / den;
    x.VY[i] = u.UY[i] / den;
    x.VZ[i] = u.UZ[i] / den;
  };
  const Ext den = tab.StageWeights[k][0];
  for (int32_t i = i0; i <= i1; ++i) finish(i, den);
  if (moonCase && moon >= i0 && moon <= i1) finish(moon, tab.MoonWeights[k][0]);
}

// One axis of a stage's results: end positions, differences and
// accelerations.
struct StageAxis {
  const Ext *P, *D, *A;
};

// The weights of one extrapolation row as the tables hold them (64-bit, each
// exact in 80-bit): w_j for the positions, n_j w_j for the velocities, the
// Moon's own two, e_j for the error sums; and the two denominators.
struct RowWeights {
  double W[9], NW[9], MoonW[9], MoonNW[9], E[9];
  Ext Den, MoonDen;
};

RowWeights RowWeightsOf(const ExtrapolationTables& tab, int32_t k) {
  RowWeights r{};
  for (int32_t j = 0; j <= k; ++j) {
    const double sub = tab.SubstepSequence[j];
    r.W[j] = tab.StageWeights[k][j + 1];
    r.NW[j] = sub * tab.StageWeights[k][j + 1];
    r.MoonW[j] = tab.MoonWeights[k][j + 1];
    r.MoonNW[j] = sub * tab.MoonWeights[k][j + 1];
    r.E[j] = tab.ErrorWeights[k][j + 1];
  }
  r.Den = tab.StageWeights[k][0];
  r.MoonDen = tab.MoonWeights[k][0];
  return r;
}

// One axis of elements i0..i1 extrapolated from the k + 1 stages' results s:
// position X = (sum over j of w_j P_j) / D, velocity V = (sum of n_j w_j
// (D_j + A_j / 2)) / D (the Moon's own weights and D in the Moon case), and
// with `adaptive` the error sum E = sum of e_j P_j. The same arithmetic in
// the same order as AddStage stage after stage and then FinishState, with
// each element's sums kept in registers through the stages: the processor
// stores and loads 80-bit values slowly.
void CombineAxis(const RowWeights& r, const StageAxis* s, int32_t k, int32_t i0, int32_t i1,
                 bool moonCase, int32_t moon, bool adaptive, Ext* X, Ext* V, Ext* E) {
  for (int32_t i = i0; i <= i1; ++i) {
    const bool own = moonCase && i == moon;
    const double* w = own ? r.MoonW : r.W;
    const double* nw = own ? r.MoonNW : r.NW;
    Ext sp = 0, sv = 0;
    for (int32_t j = 0; j <= k; ++j) {
      sp += w[j] * s[j].P[i];
      sv += nw[j] * (s[j].D[i] + s[j].A[i] / 2);
    }
    const Ext den = own ? r.MoonDen : r.Den;
    X[i] = sp / den;
    V[i] = sv / den;
    if (adaptive) {
      Ext se = 0;
      for (int32_t j = 0; j <= k; ++j) se += r.E[j] * s[j].P[i];
      E[i] = se;
    }
  }
}

// The extrapolated state of elements i0..i1 from the side-by-side stages'
// arrays (see CombineAxis), the error sums into u.
void CombineStages(const ExtrapolationTables& tab, const std::array<StageWork, 9>& stages,
                   const StageSums& u, const StepState& x, int32_t k, int32_t i0, int32_t i1,
                   bool moonCase, int32_t moon, bool adaptive) {
  const RowWeights r = RowWeightsOf(tab, k);
  StageAxis sx[9], sy[9], sz[9];
  for (int32_t j = 0; j <= k; ++j) {
    const StageWork& w = stages[j];
    sx[j] = {w.PX.data(), w.DX.data(), w.AX.data()};
    sy[j] = {w.PY.data(), w.DY.data(), w.AY.data()};
    sz[j] = {w.PZ.data(), w.DZ.data(), w.AZ.data()};
  }
  CombineAxis(r, sx, k, i0, i1, moonCase, moon, adaptive, x.X, x.VX, u.EX);
  CombineAxis(r, sy, k, i0, i1, moonCase, moon, adaptive, x.Y, x.VY, u.EY);
  CombineAxis(r, sz, k, i0, i1, moonCase, moon, adaptive, x.Z, x.VZ, u.EZ);
}

// The largest error estimate of elements i0..i1 (body first + i; not body
// 0, not the Moon) relative to their distance from the origin, when larger
// than `error`; ties keep the lower index. `worst` is a body index.
void LargestError(const ExtrapolationTables& tab, const StageSums& u, const StepState& x, int32_t k,
                  int32_t i0, int32_t i1, int32_t first, int32_t moon, double& error,
                  int32_t& worst) {
  const Ext eden = tab.ErrorWeights[k][0];
  const Ext tiny = static_cast<double>(1e-9f);
  for (int32_t i = i0; i <= i1; ++i) {
    const int32_t body = first + i;
    if (body == 0 || body == moon) continue;
    const double s = static_cast<double>(std::fabs(x.X[i]) + std::fabs(x.Y[i]) + std::fabs(x.Z[i]));
    const double e = static_cast<double>((std::fabs(u.EX[i]) + std::fabs(u.EY[i]) + std::fabs(u.EZ[i])) /
                                         (s * eden + tiny));
    if (e > error) {
      error = e;
      worst = body;
    }
  }
}

// Sets GravityFactor(i) = StepSqG BodyMass(i) for the bodies whose attraction
// the force model reads.
void ScaleGravityFactors(IntegratorContext& ctx, int32_t n, bool allBodies) {
  BodyTable& b = ctx.Bodies;
  const Ext g = ctx.Run.StepSqG;
  const int32_t last = allBodies ? n : std::min(b.LastPerturber, n);
  for (int32_t i = 0; i <= last; ++i) b.GravityFactor[i] = g * b.BodyMass[i];
}

// The stages one after the other, every force call over all bodies at once.
void SequentialStep(IntegratorContext& ctx, StepWork& w, int32_t n, int32_t k, const StepState& x,
                    double& error, int32_t& worst) {
  const OptionFlags& o = ctx.Options;
  const ExtrapolationTables& tab = ctx.Weights;
  const Ext step = ctx.Run.Step;
  const Ext g = ctx.Model.GravConstant;
  const bool adaptive = o.AdaptiveStep != 0;
  const int32_t moon = ctx.Bodies.MoonIndex;
  const bool moonCase = moon <= n && step == 3.0L;
  const Substeps s = SubstepsOf(w);
  const StageSums u = SumsOf(w);

  ClearSums(u, 0, n, adaptive);

  // Start-of-step forces with the whole-step gravity factors.
  ComputeAccelerations(ctx, w.Force, n, step * step, step, x.X, x.Y, x.Z, x.A0X, x.A0Y, x.A0Z,
                       x.VX, x.VY, x.VZ, 1, 0, 1);

  for (int32_t j = 0; j <= k; ++j) {
    const int32_t sub = static_cast<int32_t>(tab.SubstepSequence[j]);
    const Ext subs = sub;
    ctx.Run.StepSqG = step * step * g / (subs * subs);
    ScaleGravityFactors(ctx, n, o.MinorBodyPerturb != 0);
    const Ext h = step / subs;
    const Ext h2 = h * h;

    FirstSubstep(s, x, 0, n, subs);
    for (int32_t m = 1; m < sub; ++m) {
      ComputeAccelerations(ctx, w.Force, n, h2, h, s.PX, s.PY, s.PZ, s.AX, s.AY, s.AZ, s.DX, s.DY,
                           s.DZ, 0, m, sub);
      NextSubstep(s, 0, n);
    }
    ComputeAccelerations(ctx, w.Force, n, h2, h, s.PX, s.PY, s.PZ, s.AX, s.AY, s.AZ, s.DX, s.DY,
                         s.DZ, 0, sub, sub);
    AddStage(tab, s, u, k, j, 0, n, moonCase, moon, adaptive);
  }

  FinishState(tab, u, x, k, 0, n, moonCase, moon);
  worst = 0;
  if (adaptive) {
    error = 1e-64;
    LargestError(tab, u, x, k, 1, n, 0, moon, error, worst);
  }

  // Whole-step gravity factors for every body again.
  ctx.Run.StepSqG = step * step * g;
  ScaleGravityFactors(ctx, n, true);

  if (EndForcesWanted(o))
    ComputeAccelerations(ctx, w.Force, n, step * step, step, x.X, x.Y, x.Z, x.A1X, x.A1Y, x.A1Z,
                         x.VX, x.VY, x.VZ, 2, 0, static_cast<int32_t>(tab.SubstepSequence[k]));
}

// One force call of the active bodies 0..last, kept in `keep` (when not
// null) for the passive bodies.
void ActiveCall(IntegratorContext& ctx, ForceModelWork& fw, const Ext* gf, int32_t n, int32_t last,
                const ForceCallInfo& call, Ext* X, Ext* Y, Ext* Z, Ext* AX, Ext* AY, Ext* AZ,
                ActiveSnapshot* keep) {
  ActiveBodyForces(ctx, fw, gf, n, last, call, X, Y, Z, AX, AY, AZ);
  if (keep) {
    keep->View = ViewOfActiveBodies(ctx, fw, n, gf, AX, AY, AZ, keep->Pulls);
    keep->SunVX = call.SunVX;
    keep->SunVY = call.SunVY;
    keep->SunVZ = call.SunVZ;
  }
  RoundGeocentricActiveBodies(ctx, n, last, X, Y, Z);
}

// Index of the snapshot of substep call m (1..n) of stage j.
int32_t SnapshotIndex(const ExtrapolationTables& tab, int32_t j, int32_t m) {
  int32_t before = 0;
  for (int32_t t = 0; t < j; ++t) before += static_cast<int32_t>(tab.SubstepSequence[t]);
  return 1 + before + m - 1;
}

// Stage j of the active bodies 0..last, in its own arrays.
void ActiveStage(IntegratorContext& ctx, StepWork& w, int32_t n, int32_t last, int32_t j,
                 const StepState& x, bool keep) {
  const BodyTable& b = ctx.Bodies;
  const ExtrapolationTables& tab = ctx.Weights;
  const Ext step = ctx.Run.Step;
  StageWork& sw = w.Stages[j];
  const Substeps s = SubstepsOf(sw);

  // The gravity factors of the substep length; minor bodies that do not
  // perturb keep their whole-step factor.
  const int32_t sub = static_cast<int32_t>(tab.SubstepSequence[j]);
  const Ext subs = sub;
  const Ext stepSqG = step * step * ctx.Model.GravConstant / (subs * subs);
  const int32_t scaled = ctx.Options.MinorBodyPerturb != 0 ? n : std::min(b.LastPerturber, n);
  for (int32_t i = 0; i <= last; ++i)
    sw.GF[i] = i <= scaled ? stepSqG * b.BodyMass[i] : b.GravityFactor[i];
  const Ext h = step / subs;
  const Ext h2 = h * h;

  FirstSubstep(s, x, 0, last, subs);
  for (int32_t m = 1; m <= sub; ++m) {
    const ForceCallInfo call{h2,  h,   s.DX,      s.DY,    s.DZ,    0,
                             m,   sub, sw.GF[0],  s.DX[0], s.DY[0], s.DZ[0]};
    ActiveCall(ctx, sw.Force, sw.GF.data(), n, last, call, s.PX, s.PY, s.PZ, s.AX, s.AY, s.AZ,
               keep ? &w.Snapshots[SnapshotIndex(tab, j, m)] : nullptr);
    if (m < sub) NextSubstep(s, 0, last);
  }
}

// The state arrays from body j0 on: element 0 is body j0.
StepState FromBody(const StepState& x, int32_t j0) {
  return {x.X + j0,   x.Y + j0,   x.Z + j0,   x.VX + j0,  x.VY + j0,  x.VZ + j0,
          x.A0X + j0, x.A0Y + j0, x.A0Z + j0, x.A1X + j0, x.A1Y + j0, x.A1Z + j0};
}

// The arrays of a group of `count` passive bodies that start at `block`:
// eighteen arrays of whole lines, element 0 being the group's first body.
void GroupArraysAt(Ext* block, int32_t count, Substeps& s, StageSums& u) {
  const size_t stride = LineAlignedArray::WholeLines(static_cast<size_t>(count));
  Ext* a[kGroupArrays];
  for (int32_t t = 0; t < kGroupArrays; ++t) a[t] = block + t * stride;
  s = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]};
  u = {a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17]};
}

// The passive bodies j0..j1 through the whole step, from the snapshots of
// the active bodies, in the group's own arrays at `block`; returns their
// largest error estimate in error, worst.
void PassiveGroup(IntegratorContext& ctx, StepWork& w, int32_t k, int32_t j0, int32_t j1,
                  Ext* block, const StepState& state, bool endForces, double& error,
                  int32_t& worst) {
  const ExtrapolationTables& tab = ctx.Weights;
  const bool adaptive = ctx.Options.AdaptiveStep != 0;
  const Ext step = ctx.Run.Step;
  const int32_t last = j1 - j0;  // the group's last element
  const StepState x = FromBody(state, j0);
  Substeps s;
  StageSums u;
  GroupArraysAt(block, last + 1, s, u);
  MinorForceWork& minor = w.Force.Minor;
  auto callOf = [](const ActiveSnapshot& snap, Ext h2, Ext h, const Ext* vx, const Ext* vy,
                   const Ext* vz, int32_t first, int32_t mode, int32_t m, int32_t count) {
    return ForceCallInfo{h2,    h,     vx,  vy, vz, mode, m, count, snap.View.SunGF, snap.SunVX,
                         snap.SunVY, snap.SunVZ, first};
  };

  ClearSums(u, 0, last, adaptive);
  const ActiveSnapshot& start = w.Snapshots.front();
  PassiveBodyForces(ctx, minor, start.View,
                    callOf(start, step * step, step, x.VX, x.VY, x.VZ, j0, 1, 0, 1), j0, j1, x.X,
                    x.Y, x.Z, x.A0X, x.A0Y, x.A0Z);

  for (int32_t j = 0; j <= k; ++j) {
    const int32_t sub = static_cast<int32_t>(tab.SubstepSequence[j]);
    const Ext subs = sub;
    const Ext h = step / subs;
    const Ext h2 = h * h;
    FirstSubstep(s, x, 0, last, subs);
    for (int32_t m = 1; m <= sub; ++m) {
      const ActiveSnapshot& snap = w.Snapshots[SnapshotIndex(tab, j, m)];
      PassiveBodyForces(ctx, minor, snap.View,
                        callOf(snap, h2, h, s.DX, s.DY, s.DZ, j0, 0, m, sub), j0, j1, s.PX, s.PY,
                        s.PZ, s.AX, s.AY, s.AZ);
      if (m < sub) NextSubstep(s, 0, last);
    }
    AddStage(tab, s, u, k, j, 0, last, false, -1, adaptive);
  }

  FinishState(tab, u, x, k, 0, last, false, -1);
  error = 1e-64;
  worst = 0;
  if (adaptive) LargestError(tab, u, x, k, 0, last, j0, -1, error, worst);

  if (endForces) {
    const ActiveSnapshot& end = w.Snapshots.back();
    PassiveBodyForces(ctx, minor, end.View,
                      callOf(end, step * step, step, x.VX, x.VY, x.VZ, j0, 2, 0,
                             static_cast<int32_t>(tab.SubstepSequence[k])),
                      j0, j1, x.X, x.Y, x.Z, x.A1X, x.A1Y, x.A1Z);
  }
}

// The stages side by side for the active bodies, then the passive bodies in
// groups; see the header.
void SideBySideStep(IntegratorContext& ctx, StepWork& w, platform::WorkerPool& pool, int32_t n,
                    int32_t k, int32_t last, const StepState& x, double& error, int32_t& worst) {
  const OptionFlags& o = ctx.Options;
  const ExtrapolationTables& tab = ctx.Weights;
  BodyTable& b = ctx.Bodies;
  const Ext step = ctx.Run.Step;
  const bool adaptive = o.AdaptiveStep != 0;
  const int32_t moon = b.MoonIndex;
  const bool moonCase = moon <= n && step == 3.0L;
  const bool endForces = EndForcesWanted(o);
  const bool passive = last < n;
  const StageSums u = SumsOf(w);

  // Start-of-step forces of the active bodies with the caller's factors.
  const Ext* gf = b.GravityFactor.data();
  const ForceCallInfo start{step * step, step,  x.VX,  x.VY,    x.VZ,    1,
                            0,           1,     gf[0], x.VX[0], x.VY[0], x.VZ[0]};
  ActiveCall(ctx, w.StartForce, gf, n, last, start, x.X, x.Y, x.Z, x.A0X, x.A0Y, x.A0Z,
             passive ? &w.Snapshots.front() : nullptr);

  // The stages side by side, the longest first; then their results combined
  // in stage order. Alone, they take one thread more than the longest stage
  // goes into all of them (5 for levels 6 and 7): the longest stage sets the
  // pace only if no thread has more to do, and a worker runs a stage more
  // slowly than the caller would (it reads the step's data from another
  // core's cache, and may share its processor). With passive bodies every
  // thread is needed next anyway.
  int32_t substeps = 0;
  for (int32_t j = 0; j <= k; ++j) substeps += static_cast<int32_t>(tab.SubstepSequence[j]);
  const int32_t longest = static_cast<int32_t>(tab.SubstepSequence[k]);
  pool.Run(k + 1, [&](int32_t t) { ActiveStage(ctx, w, n, last, k - t, x, passive); },
           passive ? 0 : (substeps + longest - 1) / longest + 1);
  CombineStages(tab, w.Stages, u, x, k, 0, last, moonCase, moon, adaptive);
  worst = 0;
  if (adaptive) {
    error = 1e-64;
    LargestError(tab, u, x, k, 1, last, 0, moon, error, worst);
  }

  // End-of-step forces of the active bodies with the whole-step factors.
  const Ext stepSqG = step * step * ctx.Model.GravConstant;
  for (int32_t i = 0; i <= last; ++i) w.EndGF[i] = stepSqG * b.BodyMass[i];
  if (endForces) {
    const ForceCallInfo end{step * step, step, x.VX, x.VY, x.VZ, 2, 0,
                            static_cast<int32_t>(tab.SubstepSequence[k]),
                            w.EndGF[0], x.VX[0], x.VY[0], x.VZ[0]};
    ActiveCall(ctx, w.EndForce, w.EndGF.data(), n, last, end, x.X, x.Y, x.Z, x.A1X, x.A1Y, x.A1Z,
               passive ? &w.Snapshots.back() : nullptr);
  }

  // The passive bodies in groups, each in its own arrays, and their errors
  // in group order.
  if (passive) {
    const int32_t count = n - last;
    const int32_t wanted = pool.Threads() * kGroupsPerThread;
    int32_t size = std::max({kGroupBodies, (count + wanted - 1) / wanted,
                             (count + kMaxGroups - 1) / kMaxGroups});
    size = static_cast<int32_t>(LineAlignedArray::WholeLines(static_cast<size_t>(size)));
    const int32_t groups = (count + size - 1) / size;
    pool.Run(groups, [&](int32_t c) {
      const int32_t j0 = last + 1 + c * size;
      Ext* block = w.GroupArrays.data() + static_cast<size_t>(kGroupArrays) * size * c;
      PassiveGroup(ctx, w, k, j0, std::min(j0 + size - 1, n), block, x, endForces,
                   w.GroupError[c], w.GroupWorst[c]);
    });
    if (adaptive)
      for (int32_t c = 0; c < groups; ++c)
        if (w.GroupWorst[c] != 0 && w.GroupError[c] > error) {
          error = w.GroupError[c];
          worst = w.GroupWorst[c];
        }
  }

  // Whole-step gravity factors for every body again.
  ctx.Run.StepSqG = stepSqG;
  ScaleGravityFactors(ctx, n, true);
  w.Force.CallCount += 1 + substeps + (endForces ? 1 : 0);
}

}  // namespace

void IntegrationStep(IntegratorContext& ctx, StepWork& w, int32_t n, int32_t k, Ext* X, Ext* Y,
                     Ext* Z, Ext* VX, Ext* VY, Ext* VZ, Ext* a0x, Ext* a0y, Ext* a0z, Ext* a1x,
                     Ext* a1y, Ext* a1z, double& error, int32_t& worst) {
  const StepState x{X, Y, Z, VX, VY, VZ, a0x, a0y, a0z, a1x, a1y, a1z};
  const int32_t last = LastActiveBody(ctx, n);
  if (last < w.StageCapacity) {
    platform::WorkerPool& pool = w.Pool ? *w.Pool : platform::SharedWorkerPool();
    SideBySideStep(ctx, w, pool, n, k, last, x, error, worst);
  } else {
    SequentialStep(ctx, w, n, k, x, error, worst);
  }
}
