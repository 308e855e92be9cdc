// Builds the shipped planetary state file sets into a home folder:
//   make_planet_sets [--zero-tables] HOME SWE_EPHEMERIS_FOLDER ASTEROID_LISTING FITTED_TABLES
// writes HOME/BIN/*.BIN, and HOME/ASC/ the constants files, the colour files
// and the per-model polynomial tables. The asteroid listing gives the
// elements of the big asteroids that the ephemeris files do not hold; the
// fitted tables (data/planetsets/fitted_tables.txt) give the corrections of
// the attraction terms and the polynomial rows, which --zero-tables leaves
// out (every correction and row 0) so that their gain can be measured. Sets
// whose source is not available to this tool are listed on standard error
// and left out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/planetsets/asteroid_catalogue.h"
#include "data/planetsets/asteroid_orbits.h"
#include "data/planetsets/fitted_tables.h"
#include "data/planetsets/planet_sets.h"
#include "data/planetsets/set_files.h"
#include "data/planetsets/source_records.h"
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

// The bodies of the sets of one source and grid, catalogue asteroids aside.
std::vector<Body> BodiesOf(Source from, const RecordGrid& grid) {
  std::vector<Body> bodies;
  for (const PlanetSet& set : PlanetSets()) {
    if (set.From != from || (from == Source::De431 && !(GridOf(set) == grid))) continue;
    for (Body b : set.Bodies)
      if (!FromCatalogue(b) && std::find(bodies.begin(), bodies.end(), b) == bodies.end())
        bodies.push_back(b);
  }
  return bodies;
}

}  // namespace

int main(int argc, char** argv) {
  const bool zeroTables = argc > 1 && std::strcmp(argv[1], "--zero-tables") == 0;
  if (argc != 5 + zeroTables) {
    std::fprintf(stderr,
                 "usage: %s [--zero-tables] HOME SWE_EPHEMERIS_FOLDER ASTEROID_LISTING FITTED_TABLES\n",
                 argv[0]);
    return 2;
  }
  char** arg = argv + 1 + zeroTables;
  const std::string home = arg[0];
  try {
    const FittedTables tables = zeroTables ? FittedTables{} : ReadFittedTables(arg[3]);
    std::filesystem::create_directories(home + "/BIN");
    std::filesystem::create_directories(home + "/ASC");
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
    SweStates swe(arg[1]);
    std::vector<GridRecords> grids;

    // The DE431 grids: every planet's records fitted to the files.
    const RecordGrid full = GridOf(PlanetSets()[0]);
    const RecordGrid geocentric = GridOf(PlanetSets()[9]);
    for (const RecordGrid& g : {full, geocentric}) {
      std::fprintf(stderr, "make_planet_sets: fitting %d DE431 records every %d days\n", g.Count, g.Step);
      grids.push_back(ReadDe431Records(swe, g, BodiesOf(Source::De431, g), threads));
      MatchRelativisticPeriods(grids.back(), De431Masses());
    }
#ifdef PLANETSETS_WITH_DE405
    const De405States de405(swe);
    // The DE406 sets cover DE405's span, a day inside each end.
    const RecordGrid de405Grid = MakeGrid(de405.FirstDate() + 1, de405.LastDate() - 1, 4095);
    grids.push_back(ReadDe405Records(de405, de405Grid, BodiesOf(Source::De405, de405Grid), threads));
    MatchRelativisticPeriods(grids.back(), De405States::Masses());
#endif

    // The catalogue asteroids: masses from their sizes, states carried by the
    // integrator to the records of the full DE431 grid.
    std::vector<int32_t> numbers;
    for (Body b : CatalogueAsteroids()) numbers.push_back(AsteroidNumber(b));
    const std::vector<AsteroidElements> elements = ReadAsteroidElements(arg[2], numbers);
    const double au = De431Masses().AuInKm * 1e-6;
    for (size_t k = 0; k < elements.size(); ++k)
      SetCatalogueFacts(CatalogueAsteroids()[k], elements[k].DiameterKm / 2 / 1e6, elements[k].H,
                        static_cast<double>(EstimatedMassKg(elements[k]) * 1e-24 * kGravConstant) / (au * au * au));
    std::vector<BodyStates> carried = CarryAsteroids(elements, swe, full);
    for (size_t k = 0; k < elements.size(); ++k) grids[0].States[CatalogueAsteroids()[k]] = std::move(carried[k]);

    for (const PlanetSet& set : PlanetSets()) {
      const GridRecords* records = nullptr;
      for (const GridRecords& g : grids)
        if (g.From == set.From && (set.From == Source::De405 || g.Grid == GridOf(set))) records = &g;
      if (!records) {
        std::fprintf(stderr, "make_planet_sets: set %d (%s) needs the DE405 table: left out\n",
                     set.Number, set.StateFile);
        continue;
      }
      SetContents c;
      c.Set = &set;
      c.Grid = records->Grid;
#ifdef PLANETSETS_WITH_DE405
      c.Masses = set.From == Source::De405 ? &De405States::Masses() : &De431Masses();
#else
      c.Masses = &De431Masses();
#endif
      // Attraction terms: each body's reference term with its fitted
      // correction; the Moon takes the Earth's, as the orientation refresh
      // gives it; the catalogue asteroids the term of their mid-span state.
      int32_t mid = 0;
      for (int32_t k = 0; k < c.Grid.Count; ++k)
        if (std::abs(c.Grid.Date(k)) < std::abs(c.Grid.Date(mid))) mid = k;
      double earthTerm = 0;
      for (Body b : set.Bodies)
        if (b == Body::Earth)
          earthTerm = records->ReferenceTerm.at(b) + tables.Correction(set.Number, FactsOf(b).Name);
      for (Body b : set.Bodies) {
        const BodyStates& s = records->States.at(b);
        c.States.push_back(ReferToInnerBarycentre(*records, *c.Masses, b, set.Bodies));
        if (b == Body::Moon)
          c.Attraction.push_back(earthTerm);
        else if (FromCatalogue(b))
          c.Attraction.push_back(AttractionTermOf(s[mid]));
        else
          c.Attraction.push_back(records->ReferenceTerm.at(b) + tables.Correction(set.Number, FactsOf(b).Name));
      }
      WritePlanetSet(home, c);
    }
    WriteColourFile(home + "/ASC/PLCOL.DAT", PlanetColours(45));
    WriteColourFile(home + "/ASC/PLXSHCOL.DAT", GeocentricSetColours());
    for (const ParamTable& t : ParamTables()) {
      const auto rows = tables.Rows.find(t.File);
      WriteParamTable(home + "/ASC/" + t.File, t.Rows,
                      rows == tables.Rows.end() ? std::vector<std::array<double, 8>>{} : rows->second);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_planet_sets: %s\n", e.what());
    return 1;
  }
  return 0;
}
