// A small self-contained N-body set-up for the integrator tests: the shared
// tables sized for a few bodies, the weight tables filled, and helpers that
// load states in Gm and Gm/day and read them back.
#pragma once

#include <cmath>
#include <vector>

#include "engine/integrator_setup.h"
#include "engine/step_driver.h"

struct IntegratorFixture : IntegratorSetup {
  // capacity bodies; no Moon, planets only, point masses.
  explicit IntegratorFixture(int32_t capacity = 12) : IntegratorSetup(capacity) {
    bodies.MoonIndex = capacity;
    bodies.EarthIndex = 3;
    options.PointMassOnly = -1;
    run.Step = 1;
    run.PreviousStep = 1;
    run.StepDirection = 1;
  }

  // Puts body i at position p (Gm) with velocity v (Gm/day) and mass m.
  void SetBody(int32_t i, Ext m, Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz) {
    bodies.BodyMass[i] = m;
    bodies.PosX[i] = x;
    bodies.PosY[i] = y;
    bodies.PosZ[i] = z;
    bodies.VelX[i] = vx;
    bodies.VelY[i] = vy;
    bodies.VelZ[i] = vz;
  }

  // Turns velocities in Gm/day into the stored step-scaled form for bodies
  // 0..n and builds the gravity factors.
  void Prepare(int32_t n, Ext step, int32_t direction = 1) {
    run.StepDirection = direction;
    run.Step = step;
    run.PreviousStep = 1;
    for (int32_t i = 0; i <= n; ++i) {
      bodies.VelX[i] *= direction;
      bodies.VelY[i] *= direction;
      bodies.VelZ[i] *= direction;
    }
    PrepareGravityFactors(ctx, n, bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data());
  }

  void Forces(int32_t n, Ext* ax, Ext* ay, Ext* az, int32_t mode = 1) {
    ComputeAccelerations(ctx, work.Force, n, run.Step * run.Step, run.Step, bodies.PosX.data(),
                         bodies.PosY.data(), bodies.PosZ.data(), ax, ay, az, bodies.VelX.data(),
                         bodies.VelY.data(), bodies.VelZ.data(), mode, 0, 1);
  }
};

// Position (Gm) and velocity (Gm/day) on a Kepler orbit of semi-major axis a,
// eccentricity e, in the xy plane with perihelion on x, at mean anomaly m,
// for gravitational parameter mu (Gm^3/day^2). 80-bit throughout.
inline void KeplerState(Ext mu, Ext a, Ext e, Ext m, Ext s[4]) {
  Ext ea = m;
  for (int i = 0; i < 100; ++i) ea -= (ea - e * std::sin(ea) - m) / (1 - e * std::cos(ea));
  const Ext b = a * std::sqrt(1 - e * e);
  const Ext n = std::sqrt(mu / (a * a * a));
  const Ext rdot = n / (1 - e * std::cos(ea));
  s[0] = a * (std::cos(ea) - e);
  s[1] = b * std::sin(ea);
  s[2] = -a * std::sin(ea) * rdot;
  s[3] = b * std::cos(ea) * rdot;
}
