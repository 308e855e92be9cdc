// Builds the shipped planetary state file sets into a home folder:
//   make_planet_sets HOME SWE_EPHEMERIS_FOLDER ASTEROID_LISTING
// writes HOME/BIN/*.BIN, and HOME/ASC/ the constants files, the colour files
// and the per-model polynomial tables. The asteroid listing gives the
// elements of the big asteroids that the ephemeris files do not hold. Sets
// whose source is not available to this tool are listed on standard error
// and left out.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "data/planetsets/asteroid_catalogue.h"
#include "data/planetsets/asteroid_orbits.h"
#include "data/planetsets/planet_sets.h"
#include "data/planetsets/set_files.h"
#include "data/planetsets/swe_states.h"
#ifdef PLANETSETS_WITH_DE405
#include "data/planetsets/de405_states.h"
#endif

namespace {

// The DE431 sets cover the whole span of the installed files; the geocentric
// set covers 1800 to 2400 with records 54 days apart.
RecordGrid GridOf(const PlanetSet& set) {
  if (set.Number == 10) return MakeGrid(2378496.5 - 2451545.5, 2597641.5 - 2451545.5, 4095);
  return MakeGrid(static_cast<int32_t>(std::ceil(SweStates::kFirstJd - 2451545.5)),
                  static_cast<int32_t>(std::floor(SweStates::kLastJd - 2451545.5)), 4095);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s HOME SWE_EPHEMERIS_FOLDER ASTEROID_LISTING\n", argv[0]);
    return 2;
  }
  const std::string home = argv[1];
  try {
    std::filesystem::create_directories(home + "/BIN");
    std::filesystem::create_directories(home + "/ASC");
    SweStates swe(argv[2]);
#ifdef PLANETSETS_WITH_DE405
    const De405States de405(swe);
    // The DE406 sets cover DE405's span, a day inside each end.
    const RecordGrid de405Grid = MakeGrid(de405.FirstDate() + 1, de405.LastDate() - 1, 4095);
#endif

    // States are evaluated once per grid and body and shared by the sets.
    std::map<std::tuple<int, int32_t, int32_t, Body>, BodyStates> cache;

    // The catalogue asteroids: masses from their sizes, states carried by the
    // integrator to the records of the full DE431 grid.
    std::vector<int32_t> numbers;
    for (Body b : CatalogueAsteroids()) numbers.push_back(AsteroidNumber(b));
    const std::vector<AsteroidElements> elements = ReadAsteroidElements(argv[3], numbers);
    const double au = De431Masses().AuInKm * 1e-6;
    for (size_t k = 0; k < elements.size(); ++k)
      SetCatalogueFacts(CatalogueAsteroids()[k], elements[k].DiameterKm / 2 / 1e6, elements[k].H,
                        static_cast<double>(EstimatedMassKg(elements[k]) * 1e-24 * kGravConstant) / (au * au * au));
    const RecordGrid full = GridOf(PlanetSets()[0]);
    std::vector<BodyStates> carried = CarryAsteroids(elements, swe, full);
    for (size_t k = 0; k < elements.size(); ++k)
      cache[{static_cast<int>(Source::De431), full.First, full.Step, CatalogueAsteroids()[k]}] =
          std::move(carried[k]);
    for (const PlanetSet& set : PlanetSets()) {
      SetContents c;
      c.Set = &set;
      if (set.From == Source::De431) {
        c.Grid = GridOf(set);
        c.Masses = &De431Masses();
      } else {
#ifdef PLANETSETS_WITH_DE405
        c.Grid = de405Grid;
        c.Masses = &De405States::Masses();
#else
        std::fprintf(stderr, "make_planet_sets: set %d (%s) needs the DE405 table: left out\n",
                     set.Number, set.StateFile);
        continue;
#endif
      }
      for (Body b : set.Bodies) {
        BodyStates& s = cache[{static_cast<int>(set.From), c.Grid.First, c.Grid.Step, b}];
        if (s.empty()) {
          s.reserve(c.Grid.Count);
          for (int32_t k = 0; k < c.Grid.Count; ++k) {
#ifdef PLANETSETS_WITH_DE405
            if (set.From == Source::De405) {
              s.push_back(de405.State(b, c.Grid.Date(k)));
              continue;
            }
#endif
            s.push_back(swe.State(b, c.Grid.Date(k)));
          }
        }
        c.States.push_back(s);
      }
      WritePlanetSet(home, c);
    }
    WriteColourFile(home + "/ASC/PLCOL.DAT", PlanetColours(45));
    WriteColourFile(home + "/ASC/PLXSHCOL.DAT", GeocentricSetColours());
    for (const ParamTable& t : ParamTables()) WriteParamTable(home + "/ASC/" + t.File, t.Rows);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_planet_sets: %s\n", e.what());
    return 1;
  }
  return 0;
}
