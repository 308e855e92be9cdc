// Integrals of motion of the major bodies and the poles of the system's mean
// plane and of one orbit's plane. States as the integrator stores them: Gm,
// velocity arrays Step x velocity with StepDirection folded in, the Moon
// relative to the Earth (counted here at its barycentric state).
#pragma once

#include <cstdint>

#include "engine/integrator_context.h"

// Total energy of bodies 0..LastMajorBody (10^24 kg Gm^2 / day^2): kinetic
// energy minus GravConstant times the pair potential, the Sun's pairs with its
// oblateness, the relativistic and attraction terms of the force model unless
// PointMassOnly is on. Meant for its change over a run.
double TotalEnergy(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                   const Ext* VX, const Ext* VY, const Ext* VZ);

// Total angular momentum of bodies 0..LastMajorBody: magnitude times
// StepDirection, and its unit vector (physical in forward and backward runs).
// Nothing moving gives magnitude 0 and the unit vector (0, 0, 1).
void TotalAngularMomentum(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                          const Ext* VX, const Ext* VY, const Ext* VZ, double& magnitude,
                          double& ux, double& uy, double& uz);

// The same sum from 64-bit states, its unit pole expressed in axes turned
// about x by the angle of sine s and cosine c.
void MeanPlaneOrientation(const IntegratorContext& ctx, const double* X, const double* Y,
                          const double* Z, const double* VX, const double* VY, const double* VZ,
                          double& magnitude, double& nx, double& ny, double& nz, double s,
                          double c);

// Unit pole of the orbit of position (x, y, z) and velocity (vx, vy, vz),
// turned about x by the angle of sine s and cosine c; leaves PlaneCosIncl,
// PlaneCosNode and PlaneSinNode in the run state. A position along the
// velocity has no plane: the pole is then (0, 0, 1). A pole along z (an orbit
// in the reference plane) has no node: the node is taken at longitude 0.
void PlaneOrientation(IntegratorContext& ctx, double x, double y, double z, double vx, double vy,
                      double vz, double& nx, double& ny, double& nz, double s, double c);
