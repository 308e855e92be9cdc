/*
 * Moves the fit's parameters between their numbered list and the dynamics that are integrated.
 * SetParameterValues reads the start state into ParamValue and picks an increment for each free
 * parameter. ApplyParameterValues goes the other way, writing one set's values into a dynamics
 * object and rebuilding positions and velocities where the parameters are elements or velocity
 * angles. Both must agree on what each number means, so a change to a branch in one needs its
 * counterpart in the other. WriteCompanionFiles then puts the companion's elements into files.
 */
#include "orbitfit/fit_parameters.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "orbitfit/fit_file_writes.h"
#include "engine/elementary.h"
#include "orbitfit/orbit_elements.h"

namespace {

// Widening keeps the single-precision rounding: 0.001f becomes about 0.0010000000475, not 0.001.
Ext Single(float v) { return static_cast<Ext>(v); }

bool Free(const FitState& s, int32_t k) { return s.FitParamFlags[static_cast<size_t>(k)] != 0; }

// The speed follows from the energy of a two-body orbit, v² = GM(2/r - 1/a), with r the distance
// from body 0. At r = a this gives v² = GM/a, the circular speed. For a positive a, a distance
// beyond 2a makes v² negative, and the speed is then 0 instead of the root of a negative number.
// The division at the end turns the result into the unit of the start velocities.
void FixedSpeedAt(const FitDynamics& d, const FitState& s, Ext& distance, Ext& speed) {
  const int32_t N = d.NBodies;
  const Ext dx = d.StartPosX[N] - d.StartPosX[0], dy = d.StartPosY[N] - d.StartPosY[0],
            dz = d.StartPosZ[N] - d.StartPosZ[0];
  distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  const Ext gm = d.GMSun;
  const Ext v2 = 2 * gm / distance - gm / s.FixedSemiMajorAxis;
  speed = std::sqrt(std::max<Ext>(v2, 0)) / d.KmsToGmPerDay;
}

// Elements of body b relative to the Sun (f 1) or as it stands (f 0), from
// the cycle start arrays: e, i, w, node, a, M, q and the perihelion time.
struct Elements {
  Ext e, i, w, node, a, M, q, T;
};
// With f = 0 the subtraction drops out and the state is used unchanged, as for an Earth satellite.
// A zero mass of body 0 gives a mass ratio of 0 instead of a division by zero.
Elements StartElements(const FitDynamics& d, int32_t b, Ext f) {
  Ext m = d.BodyMass[0] != 0 ? d.BodyMass[b] / d.BodyMass[0] : 0;
  Ext x = d.StartPosX[b] - f * d.StartPosX[0], y = d.StartPosY[b] - f * d.StartPosY[0],
      z = d.StartPosZ[b] - f * d.StartPosZ[0];
  Ext vx = d.StartVelX[b] - f * d.StartVelX[0], vy = d.StartVelY[b] - f * d.StartVelY[0],
      vz = d.StartVelZ[b] - f * d.StartVelZ[0];
  Ext M, w, node, i, e, n, a, q, lon, T;
  StateToOrbitElements(d, m, x, y, z, vx, vy, vz, M, w, node, i, e, n, a, q, lon, T);
  return {e, i, w, node, a, M, q, T};
}

}  // namespace

void SetParameterLabels(FitState& s) {
  static const char* const kState[6] = {" X0", " Y0", " Z0", "Vx0", "Vy0", "Vz0"};
  static const char* const kElements[6] = {" e ", " i ", " w ", "Nod", " a ", " M0"};
  for (int32_t k = 1; k <= 6; ++k) s.ParamLabels[k] = s.FitKeplerElements != 0 ? kElements[k - 1] : kState[k - 1];
  // ParabolicElements is set by SetParameterValues, so this label reflects the last call of that
  // function.
  if (s.FitKeplerElements != 0 && s.ParabolicElements != 0) s.ParamLabels[5] = " q ";
  const char* const* rest;
  static const char* const kExtended[7] = {" a+", " e+", " i+", " w+", "Nd+", "M0+", " MB"};
  static const char* const kImpulse[7] = {" P1", " P2", " P3", "Tim", "   ", "   ", " MB"};
  static const char* const kAsymmetric[7] = {" A1", " A2", " A3", "Tau", "   ", "   ", " MB"};
  static const char* const kNonGrav[7] = {" A1", " A2", " A3", " AF", "   ", "   ", " MB"};
  static const char* const kSatellite[7] = {" Qd", "QE2", "QE3", "QEX", "   ", "   ", " MB"};
  // The order decides when several options are on: an extended fit hides the impulse labels, and
  // an impulse hides those of the asymmetric law.
  if (s.FitExtended != 0)
    rest = kExtended;
  else if (s.ImpulseMode == -1)
    rest = kImpulse;
  else if (s.AsymmetricNonGrav != 0)
    rest = kAsymmetric;
  else if (s.EarthSatellite == 0)
    rest = kNonGrav;
  else
    rest = kSatellite;
  for (int32_t k = 7; k <= 13; ++k) s.ParamLabels[k] = rest[k - 7];
}

int32_t FreeParameterCount(const FitState& s) {
  // In an element fit parameter 6 is M0, not a velocity, so it still counts. With flags 1 to 6 set
  // and the axis held, a state-vector fit counts 5.
  const bool heldAxis = s.FixSemiMajorAxis != 0 && s.FitKeplerElements == 0;
  int32_t n = 0;
  for (int32_t k = 1; k <= 13; ++k)
    if (Free(s, k) && !(heldAxis && k == 6)) ++n;
  return n;
}

void SetParameterValues(FitState& s) {
  const int32_t N = s.NBodies;
  s.NParams = 13;
  // The held axis fixes the speed, so only two velocity parameters, the direction angles, remain.
  // Clearing flag 6 before the loop keeps NFree equal to FreeParameterCount, and FixedSpeed must
  // be ready because parameter 4 divides by it below.
  if (s.FixSemiMajorAxis != 0 && s.FitKeplerElements == 0) {
    s.FitParamFlags[6] = 0;
    FixedSpeedAt(s, s, s.StartHelioDistance, s.FixedSpeed);
  }
  s.NFree = 0;
  s.ParabolicElements = 0;
  Elements el{};
  if (s.FitKeplerElements != 0) {
    el = StartElements(s, N, s.EarthSatellite != 0 ? 0 : 1);
    // This must come before the value table, which chooses q or a for parameter 5 by this flag.
    s.ParabolicElements = el.e == 1 ? -1 : 0;
    s.StartPerihelionTime = el.T;
    // Elements that are not fitted keep these values through the run.
    const Ext values[7] = {0, el.e, el.i, el.w, el.node, s.ParabolicElements != 0 ? el.q : el.a, el.M};
    // All six are stored, free or not, because ApplyParameterValues needs a complete set of
    // elements to build a state.
    for (int32_t k = 1; k <= 6; ++k) s.ParamValue[k] = values[k];
  }
  const bool sat = s.EarthSatellite != 0;
  const Ext angle = s.AngleIncrement;
  const Ext pos = s.PositionIncrement, vel = s.VelocityIncrement;
  for (int32_t k = 1; k <= s.NParams; ++k) {
    if (!Free(s, k)) continue;
    ++s.NFree;
    s.ParamCorrection[k] = 0;
    Ext value = 0, inc = 0;
    if (k <= 6 && s.FitKeplerElements != 0) {
      const Ext values[7] = {0, el.e, el.i, el.w, el.node, s.ParabolicElements != 0 ? el.q : el.a, el.M};
      value = values[k];
      // Parameter 5 is a length (a or q) and takes the position increment; parameters 2, 3, 4 and
      // 6 are angles.
      inc = k == 5 ? pos : (k == 1 ? s.EccentricityIncrement : angle);
    } else if (k <= 3) {
      value = k == 1 ? s.StartPosX[N] : k == 2 ? s.StartPosY[N] : s.StartPosZ[N];
      inc = pos;
    } else if (k <= 6) {
      value = k == 4 ? s.StartVelX[N] : k == 5 ? s.StartVelY[N] : s.StartVelZ[N];
      inc = vel;
      // With the axis held, parameters 4 and 5 are the latitude and longitude of the velocity
      // relative to body 0, in radians. ApplyParameterValues inverts exactly these two formulas.
      if (s.FixSemiMajorAxis != 0 && k == 4)
        value = ArcSinExt((s.StartVelZ[N] - s.StartVelZ[0]) / s.FixedSpeed);
      if (s.FixSemiMajorAxis != 0 && k == 5)
        value = ArcTan2Ext(s.StartVelY[N] - s.StartVelY[0], s.StartVelX[N] - s.StartVelX[0]);
    } else if (k <= 12 && s.FitExtended != 0) {
      value = s.CompanionElements[k - 6];
      inc = k == 7 ? pos : k == 8 ? s.EccentricityIncrement : 10 * angle;
    } else if (k <= 9) {
      if (s.ImpulseMode == -1) {
        value = k == 7 ? s.ImpulseRadial : k == 8 ? s.ImpulseTransverse : s.ImpulseNormal;
        inc = vel;
      } else {
        value = k == 7 ? s.NonGravA1 : k == 8 ? s.NonGravA2 : s.NonGravA3;
        inc = (k == 7 && sat) ? Single(0.0001f) : s.NonGravIncrement;
      }
    } else if (k == 10) {
      if (s.ImpulseMode == -1) {
        value = s.NonGravA4;
        inc = 6;
      } else if (s.AsymmetricNonGrav == -1) {
        value = s.AsymmetryDT;
        inc = 2;
      } else {
        value = s.NonGravA4;
        inc = sat ? Single(5e-16f) : angle;
      }
    } else if (k == 13) {
      value = s.BodyMass[s.LastAddedBody];
      // The floor keeps the step from vanishing for a massless body: a mass of 0 gets 1e-6, while
      // 0.01 gets 1e-5.
      inc = std::max<Ext>(Single(0.001f) * value, Single(1e-6f));
    }
    s.ParamValue[k] = value;
    s.ParamIncrement[k] = inc;
  }
}

// The set's values are computed first, then written to d one by one. Velocity angles and elements
// are only collected in that loop, since a state vector can be built from them only when all of
// them are known.
SetParameters ApplyParameterValues(const FitState& s, int32_t k, FitDynamics& d, Ext keptA4) {
  SetParameters out;
  out.Companion = s.CompanionElements;
  out.StartHelioDistance = s.StartHelioDistance;
  out.FixedSpeed = s.FixedSpeed;
  const int32_t N = d.NBodies;
  const bool sat = d.EarthSatellite != 0;
  const bool kepler = s.FitKeplerElements != 0;
  ParamVector& sol = out.Solution;
  for (int32_t i = 1; i <= s.NParams; ++i) {
    if (!Free(s, i)) continue;
    // With value 10, correction 0.5 and increment 0.1 for parameter 4, set 0 uses 10.5 and set 4
    // uses 10.1; set 5 leaves it at 10.
    const Ext delta = k == 0 ? s.ParamCorrection[i] : i == k ? s.ParamIncrement[i] : 0;
    sol[i] = s.ParamValue[i] + delta;
  }
  Ext el[7] = {0};
  Ext kept = keptA4;
  bool velocityAngles = false;
  for (int32_t i = 1; i <= s.NParams; ++i) {
    if (!Free(s, i)) continue;
    const Ext v = sol[i];
    if (i <= 6 && kepler) {
      el[i] = v;
    } else if (i <= 3) {
      (i == 1 ? d.StartPosX : i == 2 ? d.StartPosY : d.StartPosZ)[N] = v;
      // Z is the last coordinate written, so the distance and the speed it allows come from the
      // complete new position.
      if (i == 3 && s.FixSemiMajorAxis != 0) FixedSpeedAt(d, s, out.StartHelioDistance, out.FixedSpeed);
    } else if (i <= 6) {
      if (s.FixSemiMajorAxis != 0 && (i == 4 || i == 5))
        velocityAngles = true;
      else
        (i == 4 ? d.StartVelX : i == 5 ? d.StartVelY : d.StartVelZ)[N] = v;
    } else if (i <= 12 && s.FitExtended != 0) {
      Ext a = v;
      // Only the companion's w, node and M0 are reduced; a, e and i pass unchanged.
      if (i >= 10) ReduceAngleExt(a);
      out.Companion[i - 6] = a;
    } else if (i <= 9) {
      if (s.ImpulseMode == -1)
        (i == 7 ? d.ImpulseRadial : i == 8 ? d.ImpulseTransverse : d.ImpulseNormal) = v;
      else
        (i == 7 ? d.NonGravA1 : i == 8 ? d.NonGravA2 : d.NonGravA3) = v;
    } else if (i == 10) {
      if (s.ImpulseMode == -1) {
        d.NonGravA4 = v;
      } else if (s.AsymmetricNonGrav == -1) {
        d.AsymmetryDT = v;
      } else {
        d.NonGravA4 = v;
        // A1 to A3 follow A4 in proportion: with kept 2 and a new A4 of 3, an A1 of 4 becomes 6.
        // Parameters 7 to 9 are already in d, so fitted values are scaled too. A kept value of 0
        // has no ratio and leaves them alone.
        if (!sat && kept != 0) {
          const Ext f = v / kept;
          d.NonGravA1 *= f;
          d.NonGravA2 *= f;
          d.NonGravA3 *= f;
        }
        kept = v;
      }
    } else if (i == 13) {
      d.BodyMass[s.LastAddedBody] = v;
    }
  }
  if (kepler) {
    // Parameters held fixed keep their values of the run's start.
    for (int32_t i = 1; i <= 6; ++i)
      if (!Free(s, i)) el[i] = s.ParamValue[i];
  }
  // This waits for the end of the loop because it needs both angles and the speed for the new
  // position. With both angles 0 the whole speed lies along X; body 0's velocity is added back
  // last.
  if (velocityAngles) {
    const Ext b = Free(s, 4) ? sol[4] : s.ParamValue[4];
    const Ext l = Free(s, 5) ? sol[5] : s.ParamValue[5];
    d.StartVelX[N] = out.FixedSpeed * std::cos(b) * std::cos(l) + d.StartVelX[0];
    d.StartVelY[N] = out.FixedSpeed * std::cos(b) * std::sin(l) + d.StartVelY[0];
    d.StartVelZ[N] = out.FixedSpeed * std::sin(b) + d.StartVelZ[0];
  }
  if (kepler) {
    const Ext jd = s.ObsTime[0] + 2451545;
    Ext m = d.BodyMass[0] != 0 ? d.BodyMass[N] / d.BodyMass[0] : 0;
    Ext e = el[1], inc = el[2], w = el[3], node = el[4], M = el[6];
    // Element 5 serves as either a or q, and the one not in use is passed as 0.
    Ext a = s.ParabolicElements != 0 ? 0 : el[5];
    Ext q = s.ParabolicElements != 0 ? el[5] : 0;
    Ext x, y, z, vx, vy, vz;
    ElementsToStateVector(d, jd, m, e, inc, w, node, a, M, q, s.StartPerihelionTime + jd, x, y, z, vx,
                          vy, vz);
    // This must match the f given to StartElements, or the state would be shifted by body 0's
    // position and velocity.
    const Ext f = sat ? 0 : 1;
    d.StartPosX[N] = x + f * d.StartPosX[0];
    d.StartPosY[N] = y + f * d.StartPosY[0];
    d.StartPosZ[N] = z + f * d.StartPosZ[0];
    d.StartVelX[N] = vx + f * d.StartVelX[0];
    d.StartVelY[N] = vy + f * d.StartVelY[0];
    d.StartVelZ[N] = vz + f * d.StartVelZ[0];
  }
  // Copied after the loop, so the satellite terms carry this set's values.
  if (sat) {
    d.SatParamDefaults[1] = d.NonGravA2;
    d.SatParamDefaults[2] = d.NonGravA3;
    d.SatParamDefaults[4] = d.NonGravA4;
  }
  if (s.FitExtended != 0 && s.AddBody != 0) {
    const int32_t b = s.LastAddedBody;
    // The mass ratio already includes a change of parameter 13, which the loop wrote to d.
    Ext m = d.BodyMass[0] != 0 ? d.BodyMass[b] / d.BodyMass[0] : 0;
    const auto& c = out.Companion;
    Ext e = c[2], inc = c[3], w = c[4], node = c[5], a = c[1], M = c[6], q = 0;
    // A mean anomaly of 0 is taken from the perihelion time: at the epoch.
    const Ext epoch = s.SavedCurrentEpoch;
    Ext x, y, z, vx, vy, vz;
    ElementsToStateVector(d, epoch, m, e, inc, w, node, a, M, q, epoch, x, y, z, vx, vy, vz);
    // Kept relative to body 0, before its position and velocity are added below.
    out.CompanionStart = {x, y, z, vx, vy, vz};
    d.StartPosX[b] = x + d.StartPosX[0];
    d.StartPosY[b] = y + d.StartPosY[0];
    d.StartPosZ[b] = z + d.StartPosZ[0];
    d.StartVelX[b] = vx + d.StartVelX[0];
    d.StartVelY[b] = vy + d.StartVelY[0];
    d.StartVelZ[b] = vz + d.StartVelZ[0];
  }
  return out;
}

// The mass comes from s but the elements from p, so the two agree only once the nominal set has
// been applied to s.
void WriteCompanionFiles(const FitState& s, const SetParameters& p, FailedWriteList& failed) {
  const auto& c = p.Companion;
  auto num = [](Ext x) { return GeneralNumberPrinted(x); };
  std::string t = num(-(s.SavedCurrentEpoch + 2451545)) + "\n";
  t += num(s.BodyMass[s.LastAddedBody]) + " " + s.QvxFirstBodyText + "\n";
  t += num(c[2]) + " " + num(c[3]) + " " + num(c[4]) + "\n";
  t += num(c[5]) + " " + num(c[1]) + " " + num(c[6]) + " 0 0\n";
  t += " 0  0  0  0.111262\n";
  const Ext x = p.CompanionStart[0], y = p.CompanionStart[1];
  // x = 0 would divide by zero, so the sign of y decides: -90 below zero, otherwise 90, also for y
  // = 0.
  const Ext lon = x != 0 ? 180 * std::atan(y / x) / s.Pi : (y < 0 ? -90 : 90);
  WriteFitFiles({{"START0X.QVX", t}, {"RABODY.DAT", FormatUsing("###.##", lon) + "\n"}}, failed);
}
