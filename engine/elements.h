// Osculating elements of a heliocentric (or geocentric) state.
#pragma once

#include <cstdint>

#include "engine/run_tables.h"

// What turning a state into elements needs besides the state: the central
// body, the masses that scale its gravitational constant, the astronomical
// unit and the ecliptic the vectors are turned onto.
struct ElementBasis {
  // The masses of the Sun and the Earth (10^24 kg) for which Gauss's
  // constant and the Earth's hold as they stand.
  static constexpr Ext kNominalSunMass = 1989095.3240106L, kNominalEarthMass = 5.974227148743L;
  int32_t AboutEarth = 0;  // non-zero: elements about the Earth, otherwise about the Sun
  // The central body's constant is scaled by the square root of its mass
  // over the nominal one.
  Ext SunMass = kNominalSunMass, EarthMass = kNominalEarthMass;
  Ext AuInGm = 149.5978707L;
  // true: equatorial vectors are turned onto the ecliptic of obliquity
  // CosObliq, SinObliq; false: the elements refer to the frame of the vectors.
  bool Ecliptic = true;
  Ext CosObliq = 0.917482062069181825744L, SinObliq = 0.397777155931913701597L;
};

// Elements about the Sun on the J2000 ecliptic (obliquity 84381.448") of
// model, with the nominal masses.
ElementBasis SunCentredBasis(const ModelTables& model);

// The basis the settings call for: ElementsAboutEarth, the masses of the
// Sun and the Earth in a full N-body set (FullNBody), AuInGm, and with
// ElementPlane > -1 the J2000 ecliptic (flag 0) or the true ecliptic of date
// (SinObliq, CosObliq of the last EarthOrientation call).
ElementBasis ElementBasisOf(const OptionFlags& opt, const BodyTable& bodies,
                            const ModelTables& model, const FrameAngles& frame, int32_t flag);

// Osculating elements: mean anomaly M, argument of pericentre w, node
// longitude node and inclination i (degrees), eccentricity e, mean motion n
// (degrees per day), semi-major axis a and pericentre distance q (AU).
struct OsculatingElements {
  Ext M = 0, w = 0, node = 0, i = 0, e = 0, n = 0, a = 0, q = 0;
};

// Elements of a body of mass m (in units of the central mass) at position
// x, y, z (Gm) with velocity vx, vy, vz (km/s) relative to the central body.
// An eccentricity within 2e-9 of 1 is a parabola (e = 1); a = 9.99999999e99
// when 1/a is 0. The elliptic M lies in [0, 360); the hyperbolic M is signed.
OsculatingElements StateToElementsExt(const ElementBasis& basis, Ext m, Ext x, Ext y, Ext z,
                                      Ext vx, Ext vy, Ext vz);

// 64-bit form on the basis of the settings (ElementBasisOf). With
// ElementPlane 1 or 2 the vectors are in addition turned into the plane of
// PlaneOrientation or MeanPlaneOrientation.
void StateToElements(const OptionFlags& opt, const BodyTable& bodies, const ModelTables& model,
                     const FrameAngles& frame, int32_t flag, double m, double x, double y,
                     double z, double vx, double vy, double vz, double& M, double& omega,
                     double& Node, double& i, double& e, double& n, double& a, double& q);
