// Monte Carlo clones of a fitted orbit: random variants of the fitted
// starting conditions that agree with the fit's covariance. Clone k's
// parameters are the nominal ones plus WeightFactor L z, where L is the
// Cholesky factor of the covariance and z a vector of normal deviates; its
// chi-square increment z'z (the deviation's quadratic form in the normal
// matrix) decides its colour. The clones are written as a body set that the
// main program integrates, one body per clone, with logs of their
// increments and elements.
//
// Inputs (all in the working folder, as the fit report writes them):
//   - the nominal start, "START0.DAT" (state form) or, with
//     FitKeplerElements, "STARTEL0.DAT" (element form: negative epoch);
//   - with FitExtended (clone sets only), the second body's start
//     "START0X.QVX";
//   - "CovarExt.dat": the covariance of the free parameters, NFree lines of
//     NFree numbers (covariances on and above the diagonal, correlation
//     coefficients below it, which are not used);
// and from the state: FitParamFlags (1..NParams), SavedNormalMatrix,
// CovarianceScale, WeightFactor, CustomColor and the non-gravitational
// options (ImpulseMode, AsymmetricNonGrav, AsymmetryDT, NonGravA4).
//
// Files written (replaced together: all of them or none):
//   "Clones.QVX" (mode 0): the epoch, then clone 0 = the nominal orbit and
//     clones 1..n, each a body line whose name field ends with its colour
//     code, two lines of state or elements and the non-gravitational line;
//   "INCRVECT.DAT" (mode 1, written alone: the logs below stay those of the
//     last clone set): the same layout with one start perturbed by about
//     one sigma per parameter;
//   "DChi2.LOG" (mode 0): one line per clone from 1 (increment, running
//     mean, code);
//   "CLONESX.QVX" (FitExtended, mode 0): the second body of each clone;
//   "CLONEL.LOG" (mode 0, FitKeplerElements) and "CLONELX.LOG" (also
//     FitExtended): the elements of each clone;
//   "IMPULSE.DAT" (mode 0, ImpulseMode -1 and a negative NonGravA4) or
//     "NONGRAV.DAT" (mode 0, parameter 7, 8 or 9 fitted): the impulse or
//     non-gravitational parameters of each clone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FitState;
struct RandomState;

// Makes clones 0..n (mode 0) or the single perturbed start (mode 1, n 1)
// with the random generator rng. Returns "" on success (written, when
// given, receives the names of the files written, the clone set first),
// else what prevented the clones; then no file is replaced (the files are
// written together, all or none). "CholDec Fails!" is the answer for a
// covariance that is not positive definite. In the impulse case the impulse
// components of s are set from the nominal file.
std::string MakeClones(FitState& s, int32_t n, int32_t mode, RandomState& rng,
                       std::vector<std::string>* written = nullptr);

