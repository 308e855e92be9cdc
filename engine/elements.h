// Osculating elements of a heliocentric (or geocentric) state.
#pragma once

#include <cstdint>

#include "engine/run_tables.h"

// Given
//   flag      0: refer the elements to the J2000 ecliptic (obliquity
//             84381.448"), otherwise to the true ecliptic of date (SinObliq,
//             CosObliq of the last EarthOrientation call),
//   m         mass of the body in units of the central mass,
//   x, y, z   position in Gm,   vx, vy, vz  velocity in km/s,
// and the settings ElementPlane (-1: elements in the frame of the vectors),
// ElementsAboutEarth, FullNBody with BodyMass of the Sun and the Earth, and
// AuInGm, returns the mean anomaly M, argument of pericentre omega, node
// longitude Node and inclination i (degrees), eccentricity e, mean motion n
// (degrees per day), semi-major axis a and pericentre distance q (AU).
// An eccentricity within 2e-9 of 1 is a parabola (e = 1); a = 9.99999999e99
// when 1/a is 0. The elliptic M lies in [0, 360); the hyperbolic M is signed.
void StateToElementsExt(const OptionFlags& opt, const BodyTable& bodies,
                        const ModelTables& model, const FrameAngles& frame, int32_t flag, Ext m,
                        Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz, Ext& M, Ext& omega,
                        Ext& Node, Ext& i, Ext& e, Ext& n, Ext& a, Ext& q);

// 64-bit form. With ElementPlane 1 or 2 the vectors are in addition turned
// into the plane of PlaneOrientation or MeanPlaneOrientation.
void StateToElements(const OptionFlags& opt, const BodyTable& bodies, const ModelTables& model,
                     const FrameAngles& frame, int32_t flag, double m, double x, double y,
                     double z, double vx, double vy, double vz, double& M, double& omega,
                     double& Node, double& i, double& e, double& n, double& a, double& q);
