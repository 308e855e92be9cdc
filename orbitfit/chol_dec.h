// Cholesky factorisation of a symmetric positive definite matrix, used to
// draw correlated random deviations from a covariance matrix.
#pragma once

#include <cstdint>

#include "orbitfit/computed_table.h"

namespace platform {
class Console;
}

// Given n (1..kParamBound) and the symmetric matrix A (indices 1..n; only its
// upper triangle and diagonal are read); returns in L the lower triangle and
// diagonal of the factor with L L^T = A (L's elements above the diagonal are
// left as they were) and Fail = 0. The part of A below the diagonal is
// overwritten. A matrix that is not positive definite (a pivot that is 0,
// negative or not a number) gives Fail = -1 and L unfinished; with a console,
// "CholDec Fails!" is shown on a cleared screen and a key is waited for.
void CholDec(int32_t n, ParamMatrix& A, ParamMatrix& L, int32_t& Fail,
             platform::Console* con = nullptr);
