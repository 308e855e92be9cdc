/*
 * Merges touching bodies, marks an escaping one, takes bodies out of the tables and adds a single
 * impulse to a velocity. TrapCollisions only marks bodies in removeFlag and leaves the tables at
 * their length. RemoveBody shrinks them by filling the gap from the end, so flags or indices held
 * outside the table no longer match after a removal. Stored velocities are multiplied by the step
 * and the Moon is held relative to the Earth, which is why several places convert before they
 * combine values.
 */
#include "engine/collisions.h"

#include <cmath>
#include <utility>

#include "common/name_field.h"
#include "common/number_text.h"
#include "common/replace_file.h"

bool StartCollisionLogs(const std::string& folder, std::string& failed, std::string& why) {
  failed.clear();
  why.clear();
  for (const auto& [name, header] : {std::pair<const char*, const char*>{"COLLIS.LOG", "     TJ2000          #1      #2   \n"},
                                     {"EJECTED.LOG", "     TJ2000          #\n"}}) {
    std::string cause;
    // A failure does not end the loop, so the other file is still tried; failed collects the
    // names, while why keeps the cause of the last failure.
    if (ReplaceFileAtomically(folder + name, header, &cause)) continue;
    failed += (failed.empty() ? "" : ", ") + std::string(name);
    why = cause;
  }
  return failed.empty();
}

std::string CollisionLogLine(Ext t, int32_t i, int32_t j, const std::string& nameI,
                             const std::string& nameJ) {
  return FormatUsing("###########.###  ", t) + FormatUsing("###### ", i) +
         FormatUsing("###### ", j) + "   " + Name9(nameI) + " " + Name9(nameJ);
}

std::string EjectionLogLine(Ext t, int32_t i, const std::string& name) {
  return FormatUsing("###########.####  ", t) + FormatUsing("###### ", i) + " " + Name9(name);
}

void TrapCollisions(IntegratorContext& ctx, int32_t n, Ext t, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                    Ext* VY, Ext* VZ, std::vector<int32_t>& removeFlag, int32_t& anyRemoved,
                    EventFileWrites* logs, const std::string& folder) {
  BodyTable& b = ctx.Bodies;
  const int32_t moon = b.MoonIndex, earth = b.EarthIndex;
  anyRemoved = 0;
  // Grown but not shrunk here, so one vector can serve calls with a falling n; entries beyond n
  // keep their old values.
  if (removeFlag.size() < static_cast<size_t>(n) + 1) removeFlag.resize(static_cast<size_t>(n) + 1);
  Ext totalMass = 0;
  for (int32_t i = 0; i <= n; ++i) {
    totalMass += b.BodyMass[i];
    removeFlag[i] = 0;
  }
  Ext farthest = 0;
  int32_t f = 0;
  const int32_t lastMajor = std::min(b.LastMajorBody, n);
  for (int32_t i = 0; i <= lastMajor; ++i) {
    Ext px = X[i], py = Y[i], pz = Z[i];
    const bool iIsMoon = i == moon && moon > 0 && moon <= n;
    if (iIsMoon) {
      px += X[earth];
      py += Y[earth];
      pz += Z[earth];
    }
    for (int32_t j = i + 1; j <= n; ++j) {
      // The Moon's stored position is relative to the Earth, so its difference from px would mean
      // nothing. The skip also keeps the Moon from being picked as the farthest body.
      if (j == moon) continue;
      const Ext dx = X[j] - px, dy = Y[j] - py, dz = Z[j] - pz;
      const Ext d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (i == 0) {
        const Ext r = std::sqrt(X[j] * X[j] + Y[j] * Y[j] + Z[j] * Z[j]);
        if (r > farthest) {
          farthest = r;
          f = j;
        }
      }
      if (!(b.BodyRadius[i] + b.BodyRadius[j] > d)) continue;
      removeFlag[j] = -1;
      anyRemoved = -1;
      // A body that does not pull the others is only marked and logged: the mass, motion and
      // radius of i stay as they were.
      if (j <= b.LastPerturber || ctx.Options.MinorBodyPerturb != 0) {
        // The weighted means below need both bodies in one frame, and the Moon's entries are
        // relative to the Earth, so those of j are brought to that form first.
        if (iIsMoon) {
          X[j] -= X[earth];
          Y[j] -= Y[earth];
          Z[j] -= Z[earth];
          VX[j] -= VX[earth];
          VY[j] -= VY[earth];
          VZ[j] -= VZ[earth];
        }
        const Ext mi = b.BodyMass[i], mj = b.BodyMass[j], m = mi + mj;
        // Two massless bodies would divide by zero, so i then keeps its state. Otherwise masses 3
        // and 1 at x = 0 and 4 give x = 1; the velocities can be averaged as stored because both
        // carry the same step factor.
        if (m != 0) {
          X[i] = (mi * X[i] + mj * X[j]) / m;
          Y[i] = (mi * Y[i] + mj * Y[j]) / m;
          Z[i] = (mi * Z[i] + mj * Z[j]) / m;
          VX[i] = (mi * VX[i] + mj * VX[j]) / m;
          VY[i] = (mi * VY[i] + mj * VY[j]) / m;
          VZ[i] = (mi * VZ[i] + mj * VZ[j]) / m;
        }
        b.BodyMass[i] = m;
        // GravityFactor is derived from the mass and has to be renewed with it, or the forces
        // would go on using the old mass.
        b.GravityFactor[i] = ctx.Run.StepSqG * m;
        // The radius grows nearly as the cube root of the mass, about constant density: a doubled
        // mass gives 1.26 times the radius. A massless i has no ratio to scale by and keeps its
        // radius.
        if (mi > 0) b.BodyRadius[i] = std::pow(static_cast<double>(m / mi), 0.333) * b.BodyRadius[i];
      }
      WriteEventText(logs, folder + "COLLIS.LOG", CollisionLogLine(t, i, j, b.BodyName[i], b.BodyName[j]) + '\n');
    }
  }
  if (farthest > 0) {
    const Ext step = ctx.Run.Step;
    const Ext vx = VX[f] / step, vy = VY[f] / step, vz = VZ[f] / step;
    // Energy per unit mass, with the mass of the whole system taken as if at the origin. The
    // direction of the run is not needed, since the velocities enter squared.
    const Ext energy = (vx * vx + vy * vy + vz * vz) / 2 - ctx.Model.GravConstant * totalMass / farthest;
    if (energy > 1e-6L || farthest > ctx.Options.EjectionCutoff) {
      anyRemoved = -1;
      removeFlag[f] = 1;
      WriteEventText(logs, folder + "EJECTED.LOG", EjectionLogLine(t, f, b.BodyName[f]) + '\n');
      ctx.Run.EjectionPending = -1;
    }
  }
}

namespace {

template <class V>
void MoveEntry(V& v, int32_t from, int32_t to) {
  // A table too short for either slot is left alone instead of being read or written past its end.
  if (static_cast<size_t>(from) < v.size() && static_cast<size_t>(to) < v.size()) v[to] = v[from];
}

}  // namespace

void MoveBodyEntries(BodyTable& b, int32_t from, int32_t to, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                     Ext* VY, Ext* VZ) {
  if (from == to) return;
  X[to] = X[from];
  Y[to] = Y[from];
  Z[to] = Z[from];
  VX[to] = VX[from];
  VY[to] = VY[from];
  VZ[to] = VZ[from];
  // Every per-body entry that describes the body travels with it, so that
  // the body moved into the slot keeps its own parameters and switches.
  BodyTable::ForEachRowTable([&](auto table) { MoveEntry(b.*table, from, to); });
  if (from < static_cast<int32_t>(b.PerturberOff.size()) &&
      to < static_cast<int32_t>(b.PerturberOff.size()))
    b.PerturberOff[to] = b.PerturberOff[from];
  if (from == b.MoonIndex) b.MoonIndex = to;
  if (from == b.EarthIndex) b.EarthIndex = to;
}

void RemoveBody(BodyTable& b, int32_t i, int32_t& n, int32_t& savedLastMajorBody, Ext* X, Ext* Y,
                Ext* Z, Ext* VX, Ext* VY, Ext* VZ) {
  // Without minor bodies, or for a minor body, the last entry can fill the gap directly. With
  // LastMajorBody 9 and n 20, removing 15 moves 20 to 15.
  if (n == b.LastMajorBody || i > b.LastMajorBody) {
    MoveBodyEntries(b, n, i, X, Y, Z, VX, VY, VZ);
  } else {
    // Two moves keep the major bodies in front of the minor ones: with LastMajorBody 9 and n 20,
    // removing 4 moves 9 to 4 and then 20 to 9, leaving 8 and 19. In the other order slot 9 would
    // be overwritten before it was copied.
    MoveBodyEntries(b, b.LastMajorBody, i, X, Y, Z, VX, VY, VZ);
    MoveBodyEntries(b, n, b.LastMajorBody, X, Y, Z, VX, VY, VZ);
    b.LastMajorBody -= 1;
    savedLastMajorBody -= 1;
  }
  n -= 1;
  if (n < b.LastMajorBody) b.LastMajorBody = n;
}

// Body i must not be the Earth itself, whose entry would be doubled.
void ShiftByEarth(const std::vector<std::vector<Ext>*>& arrays, int32_t i, int32_t earth) {
  for (auto* a : arrays) (*a)[i] += (*a)[earth];
}

namespace {

// The velocity change (Gm/day) of an impulse of radial r, transverse t and
// normal nn km/s for a body at heliocentric position d moving with
// heliocentric velocity w (Gm/day).
void ImpulseChange(double kms, const double d[3], const double w[3], double r, double t,
                   double nn, double dv[3]) {
  // h = d x w is the normal of the orbit and tv = h x d points along the motion: d = (1,0,0) and w
  // = (0,1,0) give h = (0,0,1) and tv = (0,1,0).
  const double h[3] = {d[1] * w[2] - d[2] * w[1], d[2] * w[0] - d[0] * w[2],
                       d[0] * w[1] - d[1] * w[0]};
  const double tv[3] = {h[1] * d[2] - h[2] * d[1], h[2] * d[0] - h[0] * d[2],
                        h[0] * d[1] - h[1] * d[0]};
  const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  const double tl = std::sqrt(tv[0] * tv[0] + tv[1] * tv[1] + tv[2] * tv[2]);
  for (int k = 0; k < 3; ++k) {
    // Motion straight along d leaves no orbital plane, so the transverse and normal parts drop
    // out. The caller must make sure that d is not zero.
    dv[k] = kms *
            (r * d[k] / dl + (tl > 0 ? t * tv[k] / tl : 0) + (hl > 0 ? nn * h[k] / hl : 0));
  }
}

}  // namespace

void ApplySingleImpulse(IntegratorContext& ctx, int32_t i, const Ext* X, const Ext* Y,
                        const Ext* Z, Ext* VX, Ext* VY, Ext* VZ) {
  const BodyTable& b = ctx.Bodies;
  const Ext scale = ctx.Run.Step * ctx.Run.StepDirection;  // stored = scale x velocity
  const double d[3] = {static_cast<double>(X[i] - X[0]), static_cast<double>(Y[i] - Y[0]),
                       static_cast<double>(Z[i] - Z[0])};
  if (d[0] == 0 && d[1] == 0 && d[2] == 0) return;  // no defined direction
  const double w[3] = {static_cast<double>((VX[i] - VX[0]) / scale),
                       static_cast<double>((VY[i] - VY[0]) / scale),
                       static_cast<double>((VZ[i] - VZ[0]) / scale)};
  const double r = b.ImpulseRadial[i], t = b.ImpulseTransverse[i], nn = b.ImpulseNormal[i];
  const double kms = static_cast<double>(ctx.Model.KmsPerGmDay);
  double dv[3];
  ImpulseChange(kms, d, w, r, t, nn, dv);
  if (ctx.Run.StepDirection < 0) {
    // Crossing the impulse backward takes it off again. The directions belong
    // to the motion before the impulse, which is solved for here: a normal
    // component tilts the orbit, so the directions of the present motion
    // would not undo it exactly.
    double before[3];
    // Fixed-point iteration: the impulse is taken off w, its directions are found again from the
    // result, and so on until dv repeats exactly. A purely radial impulse repeats in the first
    // round; the limit of 60 ends rounds that keep changing in the last digits.
    for (int iter = 0; iter < 60; ++iter) {
      for (int k = 0; k < 3; ++k) before[k] = w[k] - dv[k];
      double next[3];
      ImpulseChange(kms, d, before, r, t, nn, next);
      const double change = std::fabs(next[0] - dv[0]) + std::fabs(next[1] - dv[1]) +
                            std::fabs(next[2] - dv[2]);
      for (int k = 0; k < 3; ++k) dv[k] = next[k];
      if (change == 0) break;
    }
    for (int k = 0; k < 3; ++k) dv[k] = -dv[k];
  }
  // In a backward run scale is negative: with Step 3 a change of -0.01 Gm/day is stored as +0.03.
  VX[i] += scale * dv[0];
  VY[i] += scale * dv[1];
  VZ[i] += scale * dv[2];
}
