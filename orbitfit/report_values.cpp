/*
 * Turns the fit's states and parameters into the numbers a report prints. ComputeReportValues
 * first forms the body's relative state, from which FittedBodyElements derives the osculating
 * elements; the period and the perihelion factor then follow from the elements and the mass ratio.
 */
#include "orbitfit/report_values.h"

#include <cmath>

#include "orbitfit/orbit_elements.h"

ReportStates CycleStartStates(const FitState& s) {
  return {s.StartPosX.data(), s.StartPosY.data(), s.StartPosZ.data(),
          s.StartVelX.data(), s.StartVelY.data(), s.StartVelZ.data()};
}

Ext FittedMassRatio(const FitState& s) {
  const int32_t b = s.NBodies;
  return s.BodyMass[0] != 0 ? s.BodyMass[b] / s.BodyMass[0] : 0;
}

std::array<Ext, 11> FittedBodyElements(const FitState& s, const std::array<Ext, 7>& d) {
  Ext m = FittedMassRatio(s);
  Ext x = d[1], y = d[2], z = d[3], vx = d[4], vy = d[5], vz = d[6];
  Ext M, w, node, i, e, n, a, q, lon, T;
  StateToOrbitElements(s, m, x, y, z, vx, vy, vz, M, w, node, i, e, n, a, q, lon, T);
  // The conversion delivers M first; the values are reordered here to match E, with slot 0 unused.
  return {0, e, i, w, node, a, M, n, q, lon, T};
}

ReportValues ComputeReportValues(const FitState& s, const ReportStates& st) {
  ReportValues v;
  const int32_t b = s.NBodies;
  // A factor of 1 subtracts body 0, a factor of 0 leaves the satellite's own coordinates.
  const Ext f = s.EarthSatellite != 0 ? 0 : 1;
  v.d = {0, st.X[b] - f * st.X[0], st.Y[b] - f * st.Y[0], st.Z[b] - f * st.Z[0],
         st.VX[b] - f * st.VX[0], st.VY[b] - f * st.VY[0], st.VZ[b] - f * st.VZ[0]};
  for (int32_t k = 1; k <= 6; ++k) v.P[k] = v.d[k];
  if (s.FitExtended != 0) {
    for (int32_t k = 1; k <= 6; ++k) v.P[6 + k] = s.CompanionElements[k];
  } else if (s.ImpulseMode == -1) {
    v.P[7] = s.ImpulseRadial, v.P[8] = s.ImpulseTransverse, v.P[9] = s.ImpulseNormal;
    v.P[10] = -s.NonGravA4;
  } else {
    v.P[7] = s.NonGravA1, v.P[8] = s.NonGravA2, v.P[9] = s.NonGravA3;
    v.P[10] = s.AsymmetricNonGrav != 0 ? s.AsymmetryDT : s.NonGravA4;
  }
  v.E = FittedBodyElements(s, v.d);
  const Ext e = v.E[1], n = v.E[7], m = FittedMassRatio(s);
  // A mean motion of 0.9856 degrees per day gives about 1 year; the eccentricity limit keeps
  // nearly parabolic orbits at 0.
  v.PeriodYears = (e < 0.99999999L && s.ParabolicFix == 0 && n != 0) ? 360 / (n * 365.25L) : 0;
  const Ext k = s.EarthSatellite != 0 ? kGaussK * 0.001733057908L : kGaussK;
  v.PerihelionTimeFactor = 1 / (k * s.DegPerRad * std::sqrt(1 + m));
  if (s.EarthSatellite != 0) {
    v.DistanceScale = 1000 * s.AuInGm;
    v.PeriodScale = 24 * 365.25L;
  }
  return v;
}
