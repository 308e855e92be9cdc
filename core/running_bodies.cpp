#include "core/running_bodies.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/main_program.h"
#include "engine/rotations.h"

namespace {

// Entries first..first + count - 1 of a table.
template <typename T>
std::vector<T> Slice(const std::vector<T>& v, int32_t first, int32_t count) {
  return std::vector<T>(v.begin() + first, v.begin() + first + count);
}

// Copies the entries of part into v from entry first on.
template <typename T>
void PutAt(const std::vector<T>& part, std::vector<T>& v, int32_t first) {
  std::copy(part.begin(), part.end(), v.begin() + first);
}

}  // namespace

RunningState TakeRunningState(const MainProgram& m, int32_t last) {
  RunningState s{m.T, m.RunExtrapolationLevel, m.Run, m.Frame, m.Integration.Held, m.Model, {}};
  BodyTable::ForEachRowTable(
      [&](auto table) { s.Bodies.*table = Slice(m.Bodies.*table, 0, last + 1); });
  return s;
}

void KeepRunningBodies(MainProgram& m) {
  RunningBodies& k = m.Running;
  k.Kept = true;
  k.Last = m.LastBody;
  k.Added = 0;
  k.State = TakeRunningState(m, m.LastBody);
}

bool RestoreRunningBodies(MainProgram& m, int32_t n) {
  RunningBodies& k = m.Running;
  if (!k.Kept) return false;
  k.Kept = false;
  const RunningState& kept = k.State;
  BodyTable& b = m.Bodies;
  RunState& run = m.Run;
  // The trip came back to the kept date (the return target is that date
  // as a 64-bit number), and body i is still body i.
  if (!(std::fabs(static_cast<double>(m.T - kept.T)) < 1e-9) || n != k.Last + k.Added) return false;
  for (int32_t i = 0; i <= k.Last; ++i)
    if (b.BodyName[i] != kept.Bodies.BodyName[static_cast<size_t>(i)]) return false;

  // The added bodies, from the frame the trip ended in to the kept one,
  // and from the trip's step (and direction) to the kept step.
  const int32_t a = k.Added, first = k.Last + 1;
  std::vector<Ext> X = Slice(b.PosX, first, a), Y = Slice(b.PosY, first, a),
                   Z = Slice(b.PosZ, first, a), VX = Slice(b.VelX, first, a),
                   VY = Slice(b.VelY, first, a), VZ = Slice(b.VelZ, first, a);
  const Ext scale =
      (kept.Run.StepDirection * kept.Run.Step) / (run.StepDirection * run.Step);
  for (std::vector<Ext>* v : {&VX, &VY, &VZ})
    for (Ext& x : *v) x *= scale;
  if (a > 0) {
    const FrameAngles& trip = m.Integration.Held.Set ? m.Integration.Held.Angles : m.Frame;
    const FrameAngles& frame = kept.Held.Set ? kept.Held.Angles : kept.Frame;
    RotateAllBackExt(m.Options, trip, a - 1, X, Y, Z);
    RotateAllBackExt(m.Options, trip, a - 1, VX, VY, VZ);
    RotateRangeForwardExt(m.Options, frame, 0, a - 1, X, Y, Z, 0);
    RotateRangeForwardExt(m.Options, frame, 0, a - 1, VX, VY, VZ, 0);
  }

  const RunState trip = run;
  m.T = kept.T;
  m.RunExtrapolationLevel = kept.Level;
  run = kept.Run;
  run.StepCounter = trip.StepCounter;
  run.CheckpointTimer = trip.CheckpointTimer;
  run.CheckpointCount = trip.CheckpointCount;
  m.Frame = kept.Frame;
  m.Integration.Held = kept.Held;
  m.Model = kept.Model;
  BodyTable::ForEachRowTable([&](auto table) { PutAt(kept.Bodies.*table, b.*table, 0); });
  PutAt(X, b.PosX, first);
  PutAt(Y, b.PosY, first);
  PutAt(Z, b.PosZ, first);
  PutAt(VX, b.VelX, first);
  PutAt(VY, b.VelY, first);
  PutAt(VZ, b.VelZ, first);
  for (int32_t i = first; i < first + a; ++i) b.GravityFactor[i] = run.StepSqG * b.BodyMass[i];
  return true;
}
