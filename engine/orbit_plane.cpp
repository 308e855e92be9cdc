/*
 * Builds the unit axes P and Q of the orbit plane from the three angles and forms position and
 * velocity as the same combination of them. With all angles zero the position is simply (xi, eta,
 * 0).
 */
#include "engine/orbit_plane.h"

#include <cmath>

void OrbitPlaneToSpace(Ext w, Ext node, Ext i, Ext xi, Ext eta, Ext vxi, Ext veta, Ext pos[3],
                       Ext vel[3]) {
  const Ext sw = std::sin(w), cw = std::cos(w), sn = std::sin(node), cn = std::cos(node);
  const Ext si = std::sin(i), ci = std::cos(i);
  // P towards the pericentre, Q ninety degrees ahead of it.
  const Ext px = cn * cw - sn * sw * ci, py = sn * cw + cn * sw * ci, pz = si * sw;
  const Ext qx = -sw * cn - sn * cw * ci, qy = -sw * sn + cn * cw * ci, qz = si * cw;
  pos[0] = px * xi + qx * eta;
  pos[1] = py * xi + qy * eta;
  pos[2] = pz * xi + qz * eta;
  vel[0] = px * vxi + qx * veta;
  vel[1] = py * vxi + qy * veta;
  vel[2] = pz * vxi + qz * veta;
}
