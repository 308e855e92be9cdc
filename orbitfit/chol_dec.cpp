/*
 * Builds the factor column by column, keeping its off-diagonal part in the lower half of A and its
 * diagonal in P, and fills L once every pivot has passed.
 */
#include "orbitfit/chol_dec.h"

#include <cmath>

#include "platform/console.h"

void CholDec(int32_t n, ParamMatrix& A, ParamMatrix& L, int32_t& Fail, platform::Console* con) {
  Fail = 0;
  if (n > kParamBound) {  // no such matrix fits the tables
    Fail = -1;
    return;
  }
  ParamVector P{};  // the diagonal of the factor
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = i; j <= n; ++j) {
      Ext s = A[i][j];
      // With rows (4, 2) and (2, 5): P[1] = 2, A[2][1] = 2 / 2 = 1, P[2] = sqrt(5 - 1) = 2.
      for (int32_t k = i - 1; k >= 1; --k) s -= A[j][k] * A[i][k];
      if (j == i) {
        if (!(s > 0)) {  // NaN fails too
          if (con) {
            con->Cls();
            con->PrintLine("CholDec Fails!");
            con->WaitKey();
          }
          Fail = -1;
          return;
        }
        P[i] = std::sqrt(s);
      } else {
        A[j][i] = s / P[i];
      }
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    L[i][i] = P[i];
    for (int32_t j = 1; j < i; ++j) L[i][j] = A[i][j];
  }
}
