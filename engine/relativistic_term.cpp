#include "engine/relativistic_term.h"

#include <cmath>

// With g = gm / r and the Newtonian energy E = v^2 / 2 - g, the force of the
// model has the potential -gm (1 + A) / r - 3 gm^2 / (c^2 r^2), energy
// E_m = E - A g - 3 g^2 / c^2 and radial period 2 pi gm (1 + A) / (-2 E_m)^1.5.
// The relativistic field has the energy E_r = E + (3 v^4 / 8 + 3 g v^2 / 2 +
// g^2 / 2) / c^2 and the radial period 2 pi gm / ((-2 E_r)^1.5 (1 + 15 E_r /
// (4 c^2))). Equal periods, to first order in A and 1 / c^2, give
// A = -(15 E^2 / (4 c^2) + 1.5 (3 g^2 / c^2 + (E_r - E))) / (1.5 g + E).
Ext RelativisticAttractionTerm(Ext gm, Ext c, Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz) {
  const Ext r = std::sqrt(x * x + y * y + z * z);
  const Ext v2 = vx * vx + vy * vy + vz * vz;
  const Ext c2 = c * c;
  const Ext g = gm / r;
  const Ext energy = v2 / 2 - g;
  const Ext extra = (3 * v2 * v2 / 8 + 1.5L * g * v2 + g * g / 2) / c2;
  return -(15 * energy * energy / (4 * c2) + 1.5L * (3 * g * g / c2 + extra)) / (1.5L * g + energy);
}
