// The parameters of the fit: 1..6 the fitted body's start state (Gm, km/s)
// or its elements (e, i, w, node, a or q, M0), 7..10 the non-gravitational
// constants, the impulse or, in an extended fit, 7..12 the elements of the
// last added body, 13 that body's mass. Their values and finite-difference
// increments at the start of a run, and the start state of an integration
// set built from them.
#pragma once

#include <array>
#include <cstdint>

#include "orbitfit/fit_state.h"

// The three-character labels of parameters 1..13 for the options in force:
// the state vector or the elements (q for a parabola) for 1..6; for 7..13
// the companion's elements and mass (extended fit), the impulse, the
// asymmetric law, the non-gravitational constants or the satellite terms,
// each with " MB" for 13.
void SetParameterLabels(FitState& s);

// The number of parameters the run will fit (NFree to be): the free ones of
// 1..13, without parameter 6 when the semi-major axis is held on the state
// vector.
int32_t FreeParameterCount(const FitState& s);

// At the end of the run preparation: NParams, the held semi-major axis'
// speed, NFree, and ParamValue and ParamIncrement of every free parameter
// from the cycle start state (ParamCorrection 0). With FitKeplerElements the
// elements are taken from the start state and ParabolicElements is set for
// e = 1 exactly.
void SetParameterValues(FitState& s);

// What building one set gives besides its dynamics.
struct SetParameters {
  ParamVector Solution{};                 // the parameter values of the set
  std::array<Ext, 7> Companion{};         // a+, e+, i+, w+, Nd+, M0+ (1..6)
  Ext StartHelioDistance = 0, FixedSpeed = 0;
  // The last added body's start relative to the Sun (extended fit).
  std::array<Ext, 6> CompanionStart{};
};

// The values of integration set k (0 the nominal set: every free parameter
// plus its correction; k > 0: plus the increment of parameter k alone)
// applied to d: the fitted body's cycle start state (and the last added
// body's, and its mass), the non-gravitational, impulse or asymmetry values,
// the satellite terms. d is the program's state for the nominal set, or a
// copy of it taken after the nominal set was applied for another set. keptA4
// is the NonGravA4 the scale of the non-gravitational constants refers to:
// the cycle's start value for the nominal set, the nominal value for the
// others.
SetParameters ApplyParameterValues(const FitState& s, int32_t k, FitDynamics& d, Ext keptA4);

// The files of an extended fit's nominal set: "START0X.QVX" (the last added
// body's start as elements) and "RABODY.DAT" (its heliocentric longitude),
// written together; a failure keeps the old pair and is added to failed.
void WriteCompanionFiles(const FitState& s, const SetParameters& p, FailedWriteList& failed);
