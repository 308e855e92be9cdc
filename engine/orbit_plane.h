// The orbit plane in space: the rotation that takes a position and velocity
// given in the plane of an orbit (the first axis towards the pericentre, the
// second ninety degrees ahead in the motion) into the frame the orbit's
// elements refer to.
#pragma once

#include "common/extended.h"

// Given the argument of pericentre w, the longitude of the node and the
// inclination i (radians), and a position (xi, eta) and velocity (vxi, veta)
// in the orbit plane; returns the position pos[0..2] and velocity
// vel[0..2] in the frame of the elements, in the units they were given in.
void OrbitPlaneToSpace(Ext w, Ext node, Ext i, Ext xi, Ext eta, Ext vxi, Ext veta, Ext pos[3],
                       Ext vel[3]);
