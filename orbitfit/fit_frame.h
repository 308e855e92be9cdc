// The orbit-fit program's working frame: the true equator and equinox of a
// frame epoch, whose z axis is the Earth's axis for the force model. The
// reference states are kept on the J2000 equator; SetupFrameForEpoch prepares
// the rotation for an epoch together with the time-dependent values of the
// dynamical model, and the rotations turn whole state arrays into the frame
// and back.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Given T_m in Julian millennia from J2000.0; returns the IAU 2006 (P03)
// precession quantities in arcseconds: the general precession in longitude
// p_A, the inclination pi_A and node Pi_A of the ecliptic of date on the J2000
// ecliptic, and the mean obliquity eps_A.
void PrecessionAnglesOfDate(Ext Tm, Ext& pA, Ext& piA, Ext& PiA, Ext& epsA);

// Given an epoch (days from J2000.0) and two flags: principal (the 18.6-year
// nutation term) and series (the full nutation series, replacing it). Sets
// the frame members (sines and cosines of the true obliquity, pi_A, Pi_A and
// Pi_A + p_A + delta psi; EquationOfEquinoxes, always the principal term;
// SunPole in the frame), the per-body SolarAttractionCorrection (start values
// plus the model's time polynomials for bodies 1..13), ModelConstants(3), (4)
// and MoonTidalTerm for the epoch.
void SetupFrameForEpoch(FitDynamics& d, Ext epoch, int32_t principal, int32_t series);

// The frame part of SetupFrameForEpoch alone: given the constants, the epoch
// and the two flags, fills f (obliquity, precession, nutation, equation of
// the equinoxes, the Sun's pole) and touches nothing else.
void FrameOfEpoch(const FitConstants& c, Ext epoch, int32_t principal, int32_t series,
                  FitFrame& f);

// Rotates bodies 0..n from the J2000 equator into the frame (ecliptic and
// equinox of date when equatorFlag is 0).
void RotateBodiesForward(const FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z,
                         int32_t equatorFlag);
// Rotates bodies 0..n from the frame (always the true equator) back to the
// J2000 equator.
void RotateBodiesBack(const FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z);
// The same on one vector.
void RotateVectorIntoFrame(const FitDynamics& d, Ext& x, Ext& y, Ext& z, int32_t equatorFlag);
void RotateVectorOutOfFrame(const FitDynamics& d, Ext& x, Ext& y, Ext& z);
// The same with a frame given apart from the state (FrameOfEpoch).
void RotateVectorIntoFrame(const FitConstants& c, const FitFrame& f, Ext& x, Ext& y, Ext& z,
                           int32_t equatorFlag);
void RotateVectorOutOfFrame(const FitConstants& c, const FitFrame& f, Ext& x, Ext& y, Ext& z);
