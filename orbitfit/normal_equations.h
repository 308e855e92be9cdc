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

// Given the computed observations of every set, the weighted observations
// and the increments; returns the corrections -0.75 Covariance B of the free
// parameters, the inverse of the normal matrix (Covariance) and the matrix
// before inversion (SavedNormalMatrix, free pairs only). False for a
// singular matrix (see InvertMatrix): the corrections are left as they were
// and singular (when given) names the parameter.
bool SolveNormalEquations(int32_t NParams, int32_t LastObs, const std::vector<int32_t>& FitParamFlags,
                          const std::vector<int32_t>& ExcludedFlag,
                          const ParamVector& ParamIncrement, ParamVector& ParamCorrection,
                          ParamMatrix& Covariance, ParamMatrix& SavedNormalMatrix,
                          const ComputedTable& calc, const std::vector<Ext>& WeightedObs,
                          int32_t* singular = nullptr);

// In-place Gauss-Jordan inversion with partial pivoting of the free part of
// M (parameters 1..n whose flag is set). A pivot column of zeros is a
// singular matrix (no observation depends on that parameter, or on what the
// others leave of it): M is left partly reduced, singular (when given)
// receives the parameter of that column, and false is returned. The caller
// tells the user; the fit ends, never the program.
bool InvertMatrix(int32_t n, ParamMatrix& M, const std::vector<int32_t>& FitParamFlags,
                  int32_t* singular = nullptr);

// x . (A x) / s^2 over indices 1..n; 0 for s = 0 (no scale to divide by).
Ext ScaledQuadraticForm(int32_t n, Ext s, const ParamMatrix& A, const ParamVector& x);
