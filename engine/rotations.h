// Frame rotations between the J2000 equator and the equator (or ecliptic) of
// date, driven by the FrameAngles that EarthOrientation prepares for a date,
// plus single-plane rotations and the sky/view rotations of the graphic
// window. Arrays are whole tables indexed by body (or star) number; the
// routines work in place and allocate nothing.
//
// Forward sequence (each step uses the old values of its two coordinates;
// R+: p' = c p + s q, q' = c q - s p; R-: p' = c p - s q, q' = c q + s p):
//   1 (y,z) R+ J2000 obliquity   2 (x,y) R+ node Pi_A   3 (y,z) R+ inclination pi_A
//   4 (x,y) R- Pi_A + p_A + dpsi 5 (y,z) R- true obliquity (left out when the
//   ecliptic flag is not 0)
// The backward sequence undoes all five steps in reverse order.
#pragma once

#include <cstdint>
#include <span>

#include "common/extended.h"
#include "engine/run_tables.h"

// Forward rotation of bodies first..last; does nothing when SkipRotations is on.
void RotateRangeForwardExt(const OptionFlags& opt, const FrameAngles& fa, int32_t first,
                           int32_t last, std::span<Ext> X, std::span<Ext> Y, std::span<Ext> Z,
                           int32_t eclipticFlag);
// Forward rotation of bodies first..last (64-bit; no test of SkipRotations).
void RotateRangeForward(const FrameAngles& fa, int32_t first, int32_t last, std::span<double> X,
                        std::span<double> Y, std::span<double> Z, int32_t eclipticFlag);
// Forward rotation of the stars order[k] for k = firstStar..starCount.
void RotateStarListForward(const FrameAngles& fa, std::span<const int32_t> order,
                           int32_t firstStar, int32_t starCount, std::span<double> X,
                           std::span<double> Y, std::span<double> Z, int32_t eclipticFlag);
// Forward rotation of the entries 1..capacity (constellation boundary points).
void RotateBoundaryForward(const FrameAngles& fa, int32_t capacity, std::span<double> X,
                           std::span<double> Y, std::span<double> Z, int32_t eclipticFlag);
// Backward rotation of bodies 0..n; the Ext one does nothing when SkipRotations is on.
void RotateAllBackExt(const OptionFlags& opt, const FrameAngles& fa, int32_t n,
                      std::span<Ext> X, std::span<Ext> Y, std::span<Ext> Z);
void RotateAllBack(const FrameAngles& fa, int32_t n, std::span<double> X, std::span<double> Y,
                   std::span<double> Z);

// The forward and backward sequences on one vector.
void RotateVectorForward(const FrameAngles& fa, Ext& x, Ext& y, Ext& z, int32_t eclipticFlag);
void RotateVectorBack(const FrameAngles& fa, Ext& x, Ext& y, Ext& z);
// Ecliptic of date back to the J2000 ecliptic: step 4 as R+, 3 as R-, 2 as R-.
void RotateExtendedVector(const FrameAngles& fa, Ext& x, Ext& y, Ext& z);

// Position and velocity into the frame of a plane given by the cosine and
// sine of its node longitude (c1, s1) and inclination (c2, s2): z along the
// plane's pole, x the projection of the old x axis into the plane.
void RotateVectorAndRate(double& x, double& y, double& z, double& vx, double& vy, double& vz,
                         double c1, double s1, double c2, double s2);

// Single-plane rotations R- of bodies 0..n by the angle of cosine c, sine s:
// (x, y), (z, x) and (y, z) respectively.
void RotatePlaneXY(int32_t n, std::span<double> X, std::span<double> Y, std::span<double> Z,
                   double c, double s);
void RotatePlaneXZ(int32_t n, std::span<double> X, std::span<double> Y, std::span<double> Z,
                   double c, double s);
void RotatePlaneYZ(int32_t n, std::span<double> X, std::span<double> Y, std::span<double> Z,
                   double c, double s);

// View frame <-> sky frame for the view axis (ax, ay, az), a unit vector.
// With PolarView or Horizon on, w lies along the view axis; otherwise u.
void ViewToSky(const OptionFlags& opt, double u, double v, double w, double ax, double ay,
               double az, double& x, double& y, double& z);
void SkyToView(const OptionFlags& opt, double x, double y, double z, double ax, double ay,
               double az, double& u, double& v, double& w);
