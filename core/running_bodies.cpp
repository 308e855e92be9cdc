#include "core/running_bodies.h"

#include <cmath>
#include <span>

#include "core/program_road.h"
#include "engine/rotations.h"

namespace {

// Copies entries 0..last of a table.
template <typename T>
std::vector<T> Head(const std::vector<T>& v, int32_t last) {
  return std::vector<T>(v.begin(), v.begin() + last + 1);
}

template <typename T>
void PutBack(const std::vector<T>& kept, std::vector<T>& v) {
  std::copy(kept.begin(), kept.end(), v.begin());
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
  k.X = Head(b.PosX, n);
  k.Y = Head(b.PosY, n);
  k.Z = Head(b.PosZ, n);
  k.VX = Head(b.VelX, n);
  k.VY = Head(b.VelY, n);
  k.VZ = Head(b.VelZ, n);
  k.Attraction = Head(b.AttractionTerm, n);
  k.Gravity = Head(b.GravityFactor, n);
  k.NearEarth = Head(b.NearEarthFlag, n);
  k.Names = Head(b.BodyName, n);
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
  const int32_t a = k.Added;
  const size_t count = static_cast<size_t>(a);
  std::vector<Ext> X(count), Y(count), Z(count), VX(count), VY(count), VZ(count);
  const Ext scale = (k.StepDirection * k.Step) / (run.StepDirection * run.Step);
  for (int32_t j = 0; j < a; ++j) {
    const size_t u = static_cast<size_t>(k.Last + 1 + j);
    X[j] = b.PosX[u];
    Y[j] = b.PosY[u];
    Z[j] = b.PosZ[u];
    VX[j] = b.VelX[u] * scale;
    VY[j] = b.VelY[u] * scale;
    VZ[j] = b.VelZ[u] * scale;
  }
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
  PutBack(k.X, b.PosX);
  PutBack(k.Y, b.PosY);
  PutBack(k.Z, b.PosZ);
  PutBack(k.VX, b.VelX);
  PutBack(k.VY, b.VelY);
  PutBack(k.VZ, b.VelZ);
  PutBack(k.Attraction, b.AttractionTerm);
  PutBack(k.Gravity, b.GravityFactor);
  PutBack(k.NearEarth, b.NearEarthFlag);
  for (int32_t j = 0; j < a; ++j) {
    const size_t u = static_cast<size_t>(k.Last + 1 + j);
    b.PosX[u] = X[j];
    b.PosY[u] = Y[j];
    b.PosZ[u] = Z[j];
    b.VelX[u] = VX[j];
    b.VelY[u] = VY[j];
    b.VelZ[u] = VZ[j];
    b.GravityFactor[u] = run.StepSqG * b.BodyMass[u];
  }
  return true;
}
