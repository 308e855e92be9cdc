// Inverse and hyperbolic functions and angle reduction, each as a 64-bit
// routine and an 80-bit twin (suffix Ext). All arithmetic runs in 80-bit
// precision; a 64-bit result is the 80-bit value rounded once on return.
#pragma once

#include "common/extended.h"

// Arcsine in radians. |x| >= 1 (also a value that has drifted just past 1
// through rounding) gives exactly +-pi/2.
double ArcSin(double x);
Ext ArcSinExt(Ext x);

// Arccosine in radians: pi/2 - arcsine.
double ArcCos(double x);
Ext ArcCosExt(Ext x);

// Inverse hyperbolic sine, odd by construction so that large negative
// arguments keep all digits.
double ArcSinh(double x);
Ext ArcSinhExt(Ext x);

// Hyperbolic sine and cosine. SinhExt rounds its result to 64 bits (the
// main program's convention); SinhFullExt keeps the 80-bit value.
double Sinh(double x);
double SinhExt(Ext x);
Ext SinhFullExt(Ext x);
double Cosh(double x);
Ext CoshExt(Ext x);

// Two-argument arctangent, y first, result in (-pi, pi]. A zero y counts as
// positive: (0, x < 0) gives +pi and (0, 0) gives +pi/2.
double ArcTan2(double y, double x);
Ext ArcTan2Ext(Ext y, Ext x);
// Variant of the orbit-fit program: a zero y keeps the sign 0, so (0, x < 0)
// and (0, 0) give 0.
Ext ArcTan2PlainExt(Ext y, Ext x);

// Reduces an angle in degrees to [0, 360) in place, with the floor.
void ReduceAngle(double& a);
void ReduceAngleExt(Ext& a);
