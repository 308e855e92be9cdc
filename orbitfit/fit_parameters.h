// The parameters of the fit: 1..6 the fitted body's start state or its
// elements, 7..10 the non-gravitational constants, the impulse or the
// satellite terms, or in an extended fit 7..12 the elements of the last
// added body and 13 that body's mass.
#pragma once

struct FitState;

// The three-character labels of parameters 1..13 (ParamLabels) for the
// options in force: the state vector or the elements (q for a parabola) for
// 1..6; for 7..13 the companion's elements and mass (extended fit), the
// impulse, the asymmetric law, the non-gravitational constants or the
// satellite terms, each with " MB" for 13.
void SetParameterLabels(FitState& s);
