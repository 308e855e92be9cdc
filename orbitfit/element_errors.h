// Formal errors of the quantities the fit does not solve for: with the state
// vector fitted, the errors of the elements, mean motion, perihelion
// distance, perihelion longitude and time; with the elements fitted, the
// errors of the state vector and of the derived quantities. A numerical
// Jacobian (each fitted parameter moved by its own formal error) carries the
// covariance over.
#pragma once

#include "orbitfit/fit_state.h"
#include "orbitfit/report_values.h"

// Fills ElementError(1..10) (outside JumpMode) and, with the semi-major axis
// held, the velocity errors ParamError(4..6) from the report's values v. A
// parameter with an error of 0 contributes nothing; differences of angles
// (w, node, M, perihelion longitude) are taken the short way round, and
// differences of the time to the nearest perihelion within half a period.
void PropagateElementErrors(FitState& s, const ReportValues& v);

// Difference a - b of two angles in degrees, folded into -180..180.
Ext AngleDifference(Ext a, Ext b);
