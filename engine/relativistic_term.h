// The attraction term that a body's own state calls for. The force model
// carries the Sun's relativity as 6 GM / (c^2 r) in the Sun's attraction: it
// turns the perihelion at the full relativistic rate, but the radial period it
// gives a state differs from the one the Sun's first-order relativistic field
// gives the same state, by an amount that depends on where the body is in its
// orbit (a few parts in 10^8 for Mercury). The attraction term, an additive
// factor in the Sun's attraction, takes that difference out.
#pragma once

#include "common/extended.h"

// Given the gravitational parameter gm of the attraction (Gm^3/day^2), the
// speed of light c (Gm/day) and a heliocentric state (position in Gm,
// velocity in Gm/day) of negative two-body energy, returns the attraction
// term A with which the force 1 + A + 6 gm / (c^2 r) gives the state the
// radial period of the Sun's first-order relativistic field (the field of a
// resting Sun in harmonic coordinates), to first order in 1 / c^2. For a
// circular orbit of radius a it is -9 gm / (c^2 a); the state's place on an
// eccentric orbit moves it by up to ~20% for Mercury.
Ext RelativisticAttractionTerm(Ext gm, Ext c, Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz);
