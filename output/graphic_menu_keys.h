// The actions of the graphic menu's keys: the option switches, the frame
// and correction switches, the dialogs the keys open (body list, orbit
// plane, oriented body, step scaling, frame rotation, object search,
// spatial overlap, frame recording), the pictures, the jump to a date, the
// help pages and the way back to the text output. The view keys are in
// view_navigation.h.
#pragma once

#include <cstdint>
#include <string>

#include "output/graphic_menu_session.h"

// The keys of the graphic menu in the order of their help pages.
extern const std::string kGraphicKeyList;

// Runs the action of s.key: one upper-case character of the menu, the
// correction switches of the status rows (characters 1 to 4: precession,
// nutation, aberration, light time), "?" (the help page a right click asked
// for), Spacebar and Enter (the next step), "_" (the next colour for the
// last body and the centre body). Keys without an action do nothing. An
// action that hands on another key (":" the jump, the search's Z, Delete's
// R) runs that key at once.
void ApplyGraphicKey(GraphicMenuSession& s);

// The first picture number from k on whose "ARVEN###.BMP" is not in the
// working folder; 999 when none is left.
int32_t NextFreePicture(int32_t k);

// Steps the trace mode: 0 off, 1 frames kept, -2 joined paths, -1 joined
// paths with marks, then 0 again.
int32_t NextTraceMode(int32_t trace);

// Steps the sky grid kind: 0 off, 1 equatorial, 2 ecliptic, 3 hour angle,
// -1 horizon, then 0; the last two only in topocentric equatorial views.
int32_t NextSkyGrid(int32_t grid, int32_t topocentric, int32_t ecliptic);

// Steps the planet size: -1 small, 0 medium, 1 large, then -1.
int32_t NextPlanetSize(int32_t size);
