// The states of the planets and the Moon at the records of a DE431 set, read
// from the ephemeris files so that their compression noise does not reach
// the velocities.
//
// The files keep the bodies' motion and the Sun's barycentric motion in
// compressed polynomials; the heliocentric values the library derives carry
// the noise of the Sun's (positions to about 0.5 km, velocities off by up to
// 15 mm/s, changing from one day to the next), and each inner planet's own
// values ripple by about 0.5 km and 0.5 mm/s over a month or so. Started
// from such a velocity the Earth drifts by thousands of kilometres in 25
// years. So the Sun is placed by the barycentre condition instead, and the
// states at a record are fitted by least squares to the files' positions
// over an arc around it, integrated by the suite: 800 days for Venus, Mars to
// Pluto and the Earth-Moon barycentre (as the single body of the sets without
// the Moon), 78 days for Mercury, the Earth and the Moon, whose files'
// velocity, off by a few um/s, alone moves it by 20 km in 50 years.
// The positions stay within about 0.5 km of the files.
#pragma once

#include <vector>

#include "data/planetsets/planet_sets.h"
#include "data/planetsets/set_files.h"
#include "data/planetsets/swe_states.h"
#ifdef PLANETSETS_WITH_DE405
#include "data/planetsets/de405_states.h"
#endif

// The bodies whose record states are read this way: Mercury to Pluto with
// the Earth and the Earth-Moon barycentre, and the Moon (relative to the
// Earth).
const std::vector<Body>& FittedBodies();

// The states of FittedBodies() at every record of the grid (the files' four
// asteroids take part in the arcs with the files' own states), per body in
// FittedBodies() order, per record:
// heliocentric x, y, z (Gm) and vx, vy, vz (km/s). The work is shared by
// `threads` threads (the files are read by the calling thread only). Throws
// when the files do not cover a record's arc.
std::vector<BodyStates> FitRecordStates(const SweStates& files, const RecordGrid& grid,
                                         int threads);

#ifdef PLANETSETS_WITH_DE405
// The Earth-Moon barycentre of the DE406 set without the Moon at every record
// of the grid: DE405's own barycentre carries the Sun's monthly tide on the
// pair, which shifts the single body's mean motion by a part in 10^8 with the
// Moon's phase at the record, so its state is fitted to DE405's positions
// over the same 800-day arc as the DE431 sets' (heliocentric, Gm and km/s).
BodyStates FitDe405Barycentre(const De405States& table, const RecordGrid& grid, int threads);
#endif
