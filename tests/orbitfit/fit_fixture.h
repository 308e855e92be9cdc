// Small set-ups of the orbit-fit program's dynamics for the tests: plain
// point masses with the program's tables, and a carry of the whole state over
// a span the way the program's jump does it (barycentre, frame, whole steps
// and remainder, frame undone).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "orbitfit/fit_frame.h"
#include "orbitfit/fit_gravity_factors.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/integration_span.h"

namespace fit_test {

// Point masses only: no correction of the Sun's attraction, no relativity,
// no figures, no Earth-Moon model terms; no Moon and no Earth among the
// bodies unless a test places them.
inline void MakePointMass(FitDynamics& d) {
  ReadIntegratorTables(d);
  d.SolarJ2Term = d.SolarJ2Term2 = 0;
  d.ModelConstants.fill(0);
  d.MoonRatio = d.MoonTidalTerm = 0;
  for (auto* v : {&d.SolarAttractionCorrection, &d.SolarAttractionCorrectionStart, &d.RelativityFactor})
    std::fill(v->begin(), v->end(), 0.0L);
  d.MoonIndex = d.EarthIndex = d.BodyBound;
  d.MinorPlanetSet = 0;
  d.StartingWritten = 0;
  d.LastStartingBody = d.BodyBound;
}

// Carries bodies 0..n of d (positions Gm, velocities Gm/day, J2000 equator)
// from time over span days at steps of `step` days, as the program's jump:
// velocities to the stored form, working frame set up and refreshed,
// back to J2000 and Gm/day at the end. Returns the time reached.
inline Ext Carry(FitDynamics& d, int32_t n, Ext time, Ext span, Ext step) {
  d.StepDirection = span < 0 ? -1 : 1;
  const Ext length = std::fabs(span);
  for (int32_t i = 0; i <= n; ++i) {
    d.VelX[i] *= d.StepDirection;
    d.VelY[i] *= d.StepDirection;
    d.VelZ[i] *= d.StepDirection;
  }
  d.Step = step;
  d.PreviousStep = 1;
  PrepareGravityFactors(d, n, d.Step, d.PreviousStep, d.VelX.data(), d.VelY.data(), d.VelZ.data());
  Ext frameEpoch = time + d.StepDirection * d.FrameInterval;
  SetupFrameForEpoch(d, frameEpoch, 1, 0);
  RotateBodiesForward(d, n, d.PosX.data(), d.PosY.data(), d.PosZ.data(), -1);
  RotateBodiesForward(d, n, d.VelX.data(), d.VelY.data(), d.VelZ.data(), -1);
  const int32_t whole = static_cast<int32_t>(std::floor(length / step));
  Ext remainder = length - whole * step;
  IntegrateSpan(d, whole, remainder, frameEpoch, n, time, d.PosX.data(), d.PosY.data(), d.PosZ.data(),
                d.VelX.data(), d.VelY.data(), d.VelZ.data(), d.AccX.data(), d.AccY.data(),
                d.AccZ.data(), 0);
  RotateBodiesBack(d, n, d.PosX.data(), d.PosY.data(), d.PosZ.data());
  RotateBodiesBack(d, n, d.VelX.data(), d.VelY.data(), d.VelZ.data());
  const Ext unit = d.StepDirection * d.Step;
  for (int32_t i = 0; i <= n; ++i) {
    d.VelX[i] /= unit;
    d.VelY[i] /= unit;
    d.VelZ[i] /= unit;
  }
  d.StepDirection = 1;
  return time;
}

// Position and velocity (Gm, Gm/day) on a Kepler orbit about a fixed centre
// of gravitational parameter mu: semi-major axis a, eccentricity e, in the
// plane turned by inclination incl about the x axis, at mean anomaly M.
inline void KeplerOrbit(Ext mu, Ext a, Ext e, Ext incl, Ext M, Ext p[3], Ext v[3]) {
  Ext E = M;
  for (int k = 0; k < 60; ++k) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
  const Ext b = a * std::sqrt(1 - e * e), n = std::sqrt(mu / (a * a * a));
  const Ext rate = n / (1 - e * std::cos(E));
  const Ext x = a * (std::cos(E) - e), y = b * std::sin(E);
  const Ext vx = -a * std::sin(E) * rate, vy = b * std::cos(E) * rate;
  p[0] = x;
  p[1] = y * std::cos(incl);
  p[2] = y * std::sin(incl);
  v[0] = vx;
  v[1] = vy * std::cos(incl);
  v[2] = vy * std::sin(incl);
}

}  // namespace fit_test
