// One Newton-Gauss step of the orbit fit: partial derivatives by finite
// differences of the computed observations, the normal equations, their
// inversion, and damped corrections of the free parameters.
//
// Parameters are numbered 1..NParams; only those whose FitParamFlags entry
// is set (-1) take part. Rows r = 0 .. 3 LastObs + 2 are the components of
// the weighted observations (ComputedTable::Row); rows of excluded
// observations are left out of every sum.
#pragma once

#include <cstdint>
#include <vector>

#include "common/extended.h"
#include "orbitfit/computed_table.h"

namespace platform {
class Console;
}

// Given the computed observations of every set, the weighted observations
// and the increments; returns the corrections -0.75 Covariance B of the free
// parameters, the inverse of the normal matrix (Covariance) and the matrix
// before inversion (SavedNormalMatrix, free pairs only). A singular matrix
// sets QuitRequested (see InvertMatrix) and leaves the corrections as they
// were.
void SolveNormalEquations(int32_t NParams, int32_t LastObs, const std::vector<int32_t>& FitParamFlags,
                          const std::vector<int32_t>& ExcludedFlag,
                          const ParamVector& ParamIncrement, ParamVector& ParamCorrection,
                          ParamMatrix& Covariance, ParamMatrix& SavedNormalMatrix,
                          const ComputedTable& calc, const std::vector<Ext>& WeightedObs,
                          int32_t& QuitRequested, platform::Console* con = nullptr);

// In-place Gauss-Jordan inversion with partial pivoting of the free part of
// M (parameters 1..n whose flag is set). A pivot column of zeros is a
// singular matrix: "Singular Matrix !" on a cleared screen, a key waited for
// (when a console is given), QuitRequested = -1, M left partly reduced, and
// false returned.
bool InvertMatrix(int32_t n, ParamMatrix& M, const std::vector<int32_t>& FitParamFlags,
                  int32_t& QuitRequested, platform::Console* con = nullptr);

// x . (A x) / s^2 over indices 1..n; 0 for s = 0 (no scale to divide by).
Ext ScaledQuadraticForm(int32_t n, Ext s, const ParamMatrix& A, const ParamVector& x);
