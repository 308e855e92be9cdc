// Earth orientation of one date: the precession and nutation angles that the
// frame rotations apply, the equation of the equinoxes, the Sun's pole of
// date, and the time-dependent values of the planetary model that the force
// model reads.
#pragma once

#include <cstdint>

#include "engine/run_tables.h"

// Given t in days from J2000.0 (TT) and the switches
//   oneTermNutation  not 0: nutation from the main lunar term only,
//   fullNutation     not 0: the 63-term series (overrides the one-term values),
//   model            planetary model number (below 7: long time ranges),
//   count            last body whose AttractionTerm is refreshed,
//   allowIau1976     -1: the IAU 1976 rates may be used (PrecessionAlt),
// reads OptionFlags (PrecessionAlt, SkipRotations, MoonTidalAccel,
// MinorBodiesGeocentric), the model tables (PrecessionTable, ModelParamRows,
// ModelConstants, ObliquitySin/Cos) and the body table (AttractionTermGiven,
// EarthIndex, MoonIndex, LastMajorBody), and writes:
//   frame   every member of FrameAngles (angles, EquationOfEquinoxes, SunPole,
//           the J2000 obliquity copy),
//   model   ModelConstants EarthFigure and MoonFigure, and MoonTidalTerm,
//   bodies  AttractionTerm of bodies 0..count (Moon, and the minor bodies when
//           they are held geocentric).
// Allocates nothing.
void EarthOrientation(const OptionFlags& opt, FrameAngles& frame, ModelTables& model,
                      BodyTable& bodies, double t, int32_t oneTermNutation,
                      int32_t fullNutation, int32_t modelNumber, int32_t count,
                      int32_t allowIau1976);

// The frame angles alone (every member of FrameAngles) for t days from
// J2000.0, with the nutation and IAU 1976 switches of EarthOrientation; no
// model value or attraction term is touched.
void FrameAnglesOfDate(const OptionFlags& opt, const ModelTables& model, double t,
                       int32_t oneTermNutation, int32_t fullNutation, int32_t allowIau1976,
                       FrameAngles& frame);

// The precession angles EarthOrientation uses for tau Julian millennia from
// J2000.0, in radians: polynomials with the long-term corrections up to 30
// millennia, the table up to 1000, fixed rates beyond.
void PrecessionAnglesOfDate(const ModelTables& model, Ext tau, int32_t lieske, Ext& pA,
                            Ext& piA, Ext& PiA, Ext& epsA);
