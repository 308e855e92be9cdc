#include "engine/kepler.h"

#include <cmath>

#include "engine/elementary.h"
#include "engine/math_constants.h"

namespace {

KeplerNoticeHandler gNoticeHandler = nullptr;

void Notify(KeplerNotice notice) {
  if (gNoticeHandler != nullptr) gNoticeHandler(notice);
}

// Newton-Halley iteration for E - e sin E = M on a mean anomaly reduced to
// (-pi, pi]; the whole turns taken off are added back to E.
template <typename T>
T EccentricAnomaly(T e, T M, T limit) {
  T turns = 0;
  if (std::fabs(M) > static_cast<T>(Pi)) {
    turns = static_cast<T>(TwoPi) * std::nearbyint(M / static_cast<T>(TwoPi));
    M -= turns;
  }
  T E = M;
  for (int k = 0; k < 1000; ++k) {
    const T f1 = e * std::cos(E) - 1;
    const T s = e * std::sin(E);
    const T d = M + s - E;
    const T delta = d / (f1 + static_cast<T>(0.5) * d * s / f1);
    E -= delta;
    if (std::fabs(delta) < limit) break;
  }
  return E + turns;
}

}  // namespace

void SetKeplerNoticeHandler(KeplerNoticeHandler handler) { gNoticeHandler = handler; }

void SolveKeplerExt(Ext a, Ext e, Ext M, Ext& r, Ext& E) {
  E = EccentricAnomaly<Ext>(e, M, static_cast<Ext>(1e-16f));
  r = a * (1 - e * std::cos(E));
}

void SolveKepler(double a, double e, double M, double& r, double& E) {
  E = EccentricAnomaly<double>(e, M, static_cast<double>(1e-13f));
  r = a * (1 - e * std::cos(E));
}

void SolveKeplerHyperbolic(Ext a, Ext e, Ext M, Ext& r, Ext& F) {
  // Start at sign(M) ln(2 |M| / e + 1.8): close to the root for large |M|
  // and never so far out that the exponentials overflow (F := M would).
  F = std::log(2 * std::fabs(M) / e + 1.8L);
  if (M < 0) F = -F;
  int k = 1;
  for (; k <= 50000; ++k) {
    const Ext ep = std::exp(F), em = std::exp(-F);
    const Ext delta = (e * (ep - em) / 2 - F - M) / (e * (ep + em) / 2 - 1);
    if (!std::isfinite(delta)) break;
    F -= delta;
    if (std::fabs(delta) < 1e-14L) break;
  }
  if (k >= 49995) Notify(KeplerNotice::HyperbolicSlow);
  r = -a * (e * CoshExt(F) - 1);
}

void SolveKeplerParabolic(Ext q, Ext M, Ext& r, Ext& D) {
  D = M;
  int left = 50000;
  for (;;) {
    const Ext delta = (q * D + D * D * D / 6 - M) / (D * D / 2 + q);
    D -= delta;
    if (std::fabs(delta) < 2e-17L) break;
    if (--left == 0) break;
  }
  if (left < 10) Notify(KeplerNotice::ParabolicTooMany);
  r = D * D / 2 + q;
}
