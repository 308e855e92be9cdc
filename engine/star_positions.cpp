/*
 * Turns coded catalogue positions and motions into unit directions for one date. Each star is
 * moved in a straight line through space for t days, its date is corrected for the light travel of
 * a changed distance, and the result is normalised into the star's own slot k, even when the loop
 * runs in drawing order.
 */
#include "engine/star_positions.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

void UpdateStarPositions(const OptionFlags& opt, const StarCodes& stars, int32_t count, Ext t,
                         int32_t all, std::span<double> X, std::span<double> Y,
                         std::span<double> Z) {
  const double tp = opt.ProperMotionOff != 0 ? 0 : static_cast<double>(t);
  const double tau = 2.5e-17 * tp;
  const double lt = 0.306601129 / 365.25;  // light travel per day, in distance units
  const bool byOrder = opt.GraphicWindow != 0;
  const int32_t first = (byOrder || all == 0) ? stars.FirstStar : 1;

  const size_t fields = std::min({stars.IntX.size(), stars.IntY.size(), stars.IntZ.size(),
                                  stars.RateX.size(), stars.RateY.size(), stars.RateZ.size(),
                                  stars.DistCode.size(), X.size(), Y.size(), Z.size()});
  for (int32_t j = std::max(first, 0); j <= count; ++j) {
    int32_t k = j;
    if (byOrder) {
      if (static_cast<size_t>(j) >= stars.Order.size()) break;
      k = stars.Order[j];
    }
    // A number outside the shortest table skips this star alone and leaves its X, Y, Z slot as it
    // was.
    if (k < 0 || static_cast<size_t>(k) >= fields) continue;
    // A star without a distance (code 0) keeps its direction: scale 1.
    double D = std::fabs(static_cast<double>(stars.DistCode[k]));
    if (D == 0) D = 1;
    const double px = 5e-13 * stars.IntX[k], py = 5e-13 * stars.IntY[k], pz = 5e-13 * stars.IntZ[k];
    const double rx = stars.RateX[k], ry = stars.RateY[k], rz = stars.RateZ[k];
    double x = D * (px + tau * rx), y = D * (py + tau * ry), z = D * (pz + tau * rz);
    if (D > 1000) {
      // Light-time of the change of distance since the catalogue epoch.
      const double delta = std::sqrt(x * x + y * y + z * z) - D / 1000;
      // A star now 0.01 pc farther away is seen about 12 days earlier (0.01 / 0.000839 pc per
      // day).
      const double tau2 = tau - 2.5e-17 * delta / lt;
      x = D * (px + tau2 * rx);
      y = D * (py + tau2 * ry);
      z = D * (pz + tau2 * rz);
    }
    const double s = 1 / std::sqrt(x * x + y * y + z * z);
    X[k] = x * s;
    Y[k] = y * s;
    Z[k] = z * s;
  }
}
