#include "orbitfit/fit_kepler.h"

#include <cmath>

namespace {

FitBeepHandler gBeep = nullptr;

void BeepNearLimit(int pass) {
  if (pass >= kFitKeplerPasses - 10 && gBeep != nullptr) gBeep();
}

}  // namespace

void SetFitBeepHandler(FitBeepHandler handler) { gBeep = handler; }

void KeplerElliptic(Ext a, Ext e, Ext M, Ext& r, Ext& E) {
  E = M;
  int pass = 0;
  for (;; ++pass) {
    const Ext E1 = E - (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    E = e * std::sin(E1) + M;
    if (!(std::fabs(E - E1) >= 2e-14L) || pass >= kFitKeplerPasses) break;
  }
  BeepNearLimit(pass);
  r = a * (1 - e * std::cos(E));
}

void KeplerHyperbolic(Ext a, Ext e, Ext M, Ext& r, Ext& H) {
  // Start at M for small anomalies; far out, at sign(M) ln(2 |M| / e), which
  // lies near the root and keeps the exponentials finite where M itself
  // would overflow them.
  H = std::fabs(M) <= 1 ? M : std::copysign(std::log(2 * std::fabs(M) / e), M);
  int pass = 0;
  for (;; ++pass) {
    const Ext ep = std::exp(H), em = std::exp(-H);
    const Ext delta = (e * (ep - em) / 2 - H - M) / (e * (ep + em) / 2 - 1);
    H -= delta;
    if (!(std::fabs(delta) >= 2e-16L) || pass >= kFitKeplerPasses) break;
  }
  BeepNearLimit(pass);
  r = -a * (e * (std::exp(H) + std::exp(-H)) / 2 - 1);
}

void KeplerParabolic(Ext q, Ext tau, Ext& r, Ext& D) {
  D = tau;
  int pass = 0;
  for (;; ++pass) {
    const Ext delta = (q * D + D * D * D / 6 - tau) / (q + D * D / 2);
    D -= delta;
    if (!(std::fabs(delta) >= 2e-16L) || pass >= kFitKeplerPasses) break;
  }
  BeepNearLimit(pass);
  r = q + D * D / 2;
}
