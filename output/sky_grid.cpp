#include "output/sky_grid.h"

#include <cmath>

#include "common/rounding.h"
#include "engine/math_constants.h"

void BuildSkyGrid(SkyGrid& g) {
  const int32_t M = g.SkyGridMeridians, MP = g.SkyGridMeridianPoints;
  const int32_t P = g.SkyGridParallels, PP = g.SkyGridParallelPoints;
  const size_t meridianSize = static_cast<size_t>(2 * MP + 1) * static_cast<size_t>(M + 1);
  const size_t parallelSize = static_cast<size_t>(PP + 1) * static_cast<size_t>(2 * P + 1);
  for (auto* t : {&g.SkyGridMeridianDirX, &g.SkyGridMeridianDirY, &g.SkyGridMeridianDirZ,
                  &g.GridMeridianX, &g.GridMeridianY})
    t->assign(meridianSize, 0.0f);
  for (auto* t : {&g.SkyGridParallelDirX, &g.SkyGridParallelDirY, &g.SkyGridParallelDirZ,
                  &g.GridParallelX, &g.GridParallelY})
    t->assign(parallelSize, 0.0f);

  // Meridian points per degree (2 with 170 points over 85 degrees).
  const Ext perDegree = RoundHalfEven(static_cast<Ext>(MP) / 85);
  for (int32_t m = 0; m <= M; ++m) {
    const double lambda = static_cast<double>(2 * m * Pi / (M + 1));
    for (int32_t p = -MP; p <= MP; ++p) {
      const double beta = static_cast<double>(p / (DegPerRad * perDegree));
      const Ext cb = std::cos(static_cast<Ext>(beta));
      const size_t i = g.MeridianIndex(p, m);
      g.SkyGridMeridianDirX[i] = static_cast<float>(std::cos(static_cast<Ext>(lambda)) * cb);
      g.SkyGridMeridianDirY[i] = static_cast<float>(std::sin(static_cast<Ext>(lambda)) * cb);
      g.SkyGridMeridianDirZ[i] = static_cast<float>(std::sin(static_cast<Ext>(beta)));
    }
  }
  for (int32_t k = -P; k <= P; ++k) {
    const double beta = static_cast<double>(k * 0.5L * Pi / (P + 1));
    const Ext cb = std::cos(static_cast<Ext>(beta)), sb = std::sin(static_cast<Ext>(beta));
    for (int32_t q = 0; q <= PP; ++q) {
      // Not P + 1 here: the last point closes the circle.
      const double lambda = static_cast<double>(2 * q * Pi / PP);
      const size_t i = g.ParallelIndex(q, k);
      g.SkyGridParallelDirX[i] = static_cast<float>(std::cos(static_cast<Ext>(lambda)) * cb);
      g.SkyGridParallelDirY[i] = static_cast<float>(std::sin(static_cast<Ext>(lambda)) * cb);
      g.SkyGridParallelDirZ[i] = static_cast<float>(sb);
    }
  }
  g.SkyGridTilt = 0;
}

namespace {

// Turns every (Y, Z) pair of a table about the x axis: Y' = c Y - d s Z,
// Z' = c Z + d s Y, in 80-bit arithmetic, stored back in single precision.
void TurnAboutX(std::vector<float>& Y, std::vector<float>& Z, Ext c, Ext ds) {
  for (size_t i = 0; i < Y.size() && i < Z.size(); ++i) {
    const Ext y = Y[i], z = Z[i];
    Y[i] = static_cast<float>(c * y - ds * z);
    Z[i] = static_cast<float>(c * z + ds * y);
  }
}

}  // namespace

void RotateSkyGrid(SkyGrid& g, int32_t ecliptic, int32_t gridKind, Ext cosObliquity,
                   Ext sinObliquity) {
  if (g.SkyGridMeridianDirZ.empty()) return;  // not built yet
  int32_t target = 0;
  if (ecliptic != 0)
    target = gridKind == 2 ? 0 : -1;
  else
    target = gridKind == 2 ? 1 : 0;
  const int32_t d = (target > g.SkyGridTilt) - (target < g.SkyGridTilt);
  if (d == 0) return;
  const Ext ds = d * sinObliquity;
  TurnAboutX(g.SkyGridMeridianDirY, g.SkyGridMeridianDirZ, cosObliquity, ds);
  TurnAboutX(g.SkyGridParallelDirY, g.SkyGridParallelDirZ, cosObliquity, ds);
  // The tilt the tables now show: the equator point of the meridian at 90
  // degrees, (0, 1, 0) when untilted.
  const int32_t quarter = ToInt32(static_cast<double>(g.SkyGridMeridians + 1) / 4);
  const double z = g.SkyGridMeridianDirZ[g.MeridianIndex(0, quarter)];
  g.SkyGridTilt = z > 0.001 ? 1 : z < -0.001 ? -1 : 0;
}
