// The states that the sets of one source and one record grid share, and the
// attraction term that the records of each body are made for.
//
// The force model's simplified relativity (the attraction term plus
// 6 GM / (c^2 r) in the Sun's attraction) gives a state a radial period that
// depends on where the body stands in its orbit; a constant attraction term
// matches the source's relativistic motion for one place only (Mercury then
// drifts by 700 to 7600 km in 50 years, depending on the record). So each
// record's speed is set, by a few parts in 10^9, to the one with which the
// model, run with the body's reference term, has the radial period that the
// Sun's relativistic field gives the source's own state. The positions are
// the source's; the reference term is the mean over the records of the
// terms the states call for.
#pragma once

#include <map>
#include <vector>

#include "data/planetsets/planet_sets.h"
#include "data/planetsets/set_files.h"
#include "data/planetsets/swe_states.h"
#ifdef PLANETSETS_WITH_DE405
#include "data/planetsets/de405_states.h"
#endif

struct GridRecords {
  Source From = Source::De431;
  RecordGrid Grid;
  std::map<Body, BodyStates> States;    // heliocentric, Gm and km/s; the Moon geocentric
  std::map<Body, double> ReferenceTerm;  // per heliocentric body
};

// Given the gravitational parameter gm (Gm^3/day^2) and the speed of light c
// (Gm/day), a heliocentric state (Gm, Gm/day) and the attraction term `used`
// that the model will run it with, returns the change of velocity (Gm/day,
// along the velocity) that gives the state under `used` the radial period it
// has under the term its own place calls for (RelativisticAttractionTerm).
std::array<Ext, 3> PeriodMatchingVelocityChange(Ext gm, Ext c, const std::array<Ext, 6>& state,
                                                Ext used);

// The DE431 records of `bodies` on the grid: the planets, the Earth-Moon
// barycentre and the Moon fitted to the files (FitRecordStates), the files'
// asteroids as the files give them.
GridRecords ReadDe431Records(const SweStates& files, const RecordGrid& grid,
                             const std::vector<Body>& bodies, int threads);

#ifdef PLANETSETS_WITH_DE405
// The DE405 records of `bodies` on the grid, as the table gives them; the
// Earth-Moon barycentre fitted as the single body of the set without the
// Moon (FitDe405Barycentre).
GridRecords ReadDe405Records(const De405States& table, const RecordGrid& grid,
                             const std::vector<Body>& bodies, int threads);
#endif

// Sets the reference term of every body that comes from the source (not the
// Moon, not the catalogue asteroids) and changes its records' velocities by
// PeriodMatchingVelocityChange. The Earth takes the change of the Earth-Moon
// barycentre, whose heliocentric motion is the one a period belongs to.
void MatchRelativisticPeriods(GridRecords& records, const EphemerisMasses& masses);

// The source's asteroids (Ceres, Pallas, Vesta and, for DE431, Juno) pull the
// Sun by about 0.01 mm/s; a set without them cannot carry that motion, and
// the heliocentric velocity of a planet beyond them (Jupiter to Pluto), which
// holds it, then shifts that planet's mean motion by up to a part in 10^8
// depending on where the asteroids stand at the record (Jupiter drifts by 10
// to 180 km in 85 years, depending on the record). For such a set the outer
// planets' states are referred instead to the barycentre of the Sun and the
// asteroids the set leaves out, the centre they move about. Returns the
// changed copy of states (per record) of body b.
BodyStates ReferToInnerBarycentre(const GridRecords& records, const EphemerisMasses& masses, Body b,
                                  const std::vector<Body>& setBodies);
