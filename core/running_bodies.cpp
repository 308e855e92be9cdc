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

void KeepRunningBodies(MainProgram& m) {
  const BodyTable& b = m.Bodies;
  const RunState& run = m.Run;
  RunningBodies& k = m.Running;
  const int32_t n = m.LastBody;
  k.Kept = true;
  k.Last = n;
  k.Added = 0;
  k.T = m.T;
  k.Step = run.Step;
  k.PreviousStep = run.PreviousStep;
  k.StepSqG = run.StepSqG;
  k.StepDirection = run.StepDirection;
  k.Level = m.RunExtrapolationLevel;
  k.FrameEpoch = run.FrameEpoch;
  k.FrameInterval = run.FrameInterval;
  k.MassLossFactor = run.MassLossFactor;
  k.Frame = m.Frame;
  k.Held = m.Integration.Held;
  k.ModelConstants = m.Model.ModelConstants;
  k.ModelSlot4Copy = m.Model.ModelSlot4Copy;
  k.X = Slice(b.PosX, 0, n + 1);
  k.Y = Slice(b.PosY, 0, n + 1);
  k.Z = Slice(b.PosZ, 0, n + 1);
  k.VX = Slice(b.VelX, 0, n + 1);
  k.VY = Slice(b.VelY, 0, n + 1);
  k.VZ = Slice(b.VelZ, 0, n + 1);
  k.Attraction = Slice(b.AttractionTerm, 0, n + 1);
  k.Gravity = Slice(b.GravityFactor, 0, n + 1);
  k.NearEarth = Slice(b.NearEarthFlag, 0, n + 1);
  k.Passes = Slice(b.UnresolvedPass, 0, n + 1);
  k.Names = Slice(b.BodyName, 0, n + 1);
}

bool RestoreRunningBodies(MainProgram& m, int32_t n) {
  RunningBodies& k = m.Running;
  if (!k.Kept) return false;
  k.Kept = false;
  BodyTable& b = m.Bodies;
  RunState& run = m.Run;
  // The trip came back to the kept date (the return target is that date
  // as a 64-bit number), and body i is still body i.
  if (!(std::fabs(static_cast<double>(m.T - k.T)) < 1e-9) || n != k.Last + k.Added) return false;
  for (int32_t i = 0; i <= k.Last; ++i)
    if (b.BodyName[i] != k.Names[static_cast<size_t>(i)]) return false;

  // The added bodies, from the frame the trip ended in to the kept one,
  // and from the trip's step (and direction) to the kept step.
  const int32_t a = k.Added, first = k.Last + 1;
  std::vector<Ext> X = Slice(b.PosX, first, a), Y = Slice(b.PosY, first, a),
                   Z = Slice(b.PosZ, first, a), VX = Slice(b.VelX, first, a),
                   VY = Slice(b.VelY, first, a), VZ = Slice(b.VelZ, first, a);
  const Ext scale = (k.StepDirection * k.Step) / (run.StepDirection * run.Step);
  for (std::vector<Ext>* v : {&VX, &VY, &VZ})
    for (Ext& x : *v) x *= scale;
  if (a > 0) {
    const FrameAngles& trip = m.Integration.Held.Set ? m.Integration.Held.Angles : m.Frame;
    const FrameAngles& kept = k.Held.Set ? k.Held.Angles : k.Frame;
    RotateAllBackExt(m.Options, trip, a - 1, X, Y, Z);
    RotateAllBackExt(m.Options, trip, a - 1, VX, VY, VZ);
    RotateRangeForwardExt(m.Options, kept, 0, a - 1, X, Y, Z, 0);
    RotateRangeForwardExt(m.Options, kept, 0, a - 1, VX, VY, VZ, 0);
  }

  m.T = k.T;
  run.Step = k.Step;
  run.PreviousStep = k.PreviousStep;
  run.StepSqG = k.StepSqG;
  run.StepDirection = k.StepDirection;
  m.RunExtrapolationLevel = k.Level;
  run.FrameEpoch = k.FrameEpoch;
  run.FrameInterval = k.FrameInterval;
  run.MassLossFactor = k.MassLossFactor;
  m.Frame = k.Frame;
  m.Integration.Held = k.Held;
  m.Model.ModelConstants = k.ModelConstants;
  m.Model.ModelSlot4Copy = k.ModelSlot4Copy;
  PutAt(k.X, b.PosX, 0);
  PutAt(k.Y, b.PosY, 0);
  PutAt(k.Z, b.PosZ, 0);
  PutAt(k.VX, b.VelX, 0);
  PutAt(k.VY, b.VelY, 0);
  PutAt(k.VZ, b.VelZ, 0);
  PutAt(k.Attraction, b.AttractionTerm, 0);
  PutAt(k.Gravity, b.GravityFactor, 0);
  PutAt(k.NearEarth, b.NearEarthFlag, 0);
  PutAt(k.Passes, b.UnresolvedPass, 0);
  PutAt(X, b.PosX, first);
  PutAt(Y, b.PosY, first);
  PutAt(Z, b.PosZ, first);
  PutAt(VX, b.VelX, first);
  PutAt(VY, b.VelY, first);
  PutAt(VZ, b.VelZ, first);
  for (int32_t i = first; i < first + a; ++i) b.GravityFactor[i] = run.StepSqG * b.BodyMass[i];
  return true;
}
