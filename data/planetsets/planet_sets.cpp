/*
 * Holds the fixed facts behind the planetary state files: which bodies each set contains and in
 * what order, their masses, radii, magnitudes and colours, and the layout of the record dates.
 * Most of it is constant, but the entries of the catalogue asteroids start empty and are shared by
 * the whole program. SetCatalogueFacts must fill them before FactsOf or BodyGm is asked about such
 * a body. Several tables are indexed by the Body value, so a change to that enumeration has to be
 * repeated here.
 */
#include "data/planetsets/planet_sets.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// Dates are multiples of the step, so the first may lie after low and the last before high. For
// -73049 to 146096 with 4095 records, the span of 219145 days over 4094 intervals is 53.5, rounded
// up to a step of 54; First becomes -73008 and Count 4058.
RecordGrid MakeGrid(int32_t low, int32_t high, int32_t maxRecords) {
  if (high <= low || maxRecords < 2) throw std::invalid_argument("empty record span");
  RecordGrid g;
  // The shortest whole-day step that spans [low, high] with maxRecords
  // dates; the dates sit on its multiples, the first at or after low.
  const int64_t span = static_cast<int64_t>(high) - low;
  g.Step = static_cast<int32_t>(std::max<int64_t>(1, (span + maxRecords - 2) / (maxRecords - 1)));
  // Both branches round low / Step up, since integer division cuts towards zero: with a step of 4,
  // low 10 gives 3 (date 12) and low -10 gives -2 (date -8).
  const int64_t k0 = low >= 0 ? (static_cast<int64_t>(low) + g.Step - 1) / g.Step
                              : -((-static_cast<int64_t>(low)) / g.Step);
  g.First = static_cast<int32_t>(k0 * g.Step);
  // Count lies between 1 and maxRecords: Step is no longer than the span, so a multiple falls
  // inside it, and maxRecords - 1 steps cover the span.
  g.Count = static_cast<int32_t>((high - g.First) / g.Step + 1);
  return g;
}

namespace {
using enum Body;
const std::vector<Body> kPlanets{Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto};
const std::vector<Body> kPlanetsEmb{Mercury, Venus, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto};

// The 35 largest main-belt asteroids by estimated mass: Ceres, Pallas and
// Vesta, Juno, then these.
const std::vector<Body> kCatalogue{Hygiea, Interamnia, Europa, Davida, Euphrosyne, Eunomia,
                                   Patientia, Sylvia, Psyche, Cybele, Thisbe, Iris, Bamberga,
                                   Doris, Ursula, Camilla, Metis, Amphitrite, Hermione, Lomia,
                                   Dione, Daphne, Aurora, Hebe, Egeria, Eugenia, Fortuna,
                                   Chicago, Laetitia, Themis, Bertha};
// The big sixteen besides Ceres, Pallas, Vesta and Juno, by number.
const std::vector<Body> kBigSixteen{Iris, Hygiea, Eunomia, Psyche, Euphrosyne, Europa,
                                    Cybele, Sylvia, Thisbe, Camilla, Davida, Interamnia};

// Facts and Gm are empty until SetCatalogueFacts runs; a Gm of 0 marks an entry that is not filled
// yet.
struct CatalogueFacts {
  const char* Name;
  int32_t Number;
  BodyFacts Facts;
  double Gm;
};

// The order must be that of the Body values from Hygiea on, because Entry finds a row by its
// distance from Hygiea.
CatalogueFacts kCatalogueFacts[] = {
    {"HYGIEA", 10, {}, 0},    {"INTERAMNIA", 704, {}, 0}, {"EUROPA", 52, {}, 0},
    {"DAVIDA", 511, {}, 0},   {"EUPHROSYNE", 31, {}, 0},  {"EUNOMIA", 15, {}, 0},
    {"PATIENTIA", 451, {}, 0}, {"SYLVIA", 87, {}, 0},    {"PSYCHE", 16, {}, 0},
    {"CYBELE", 65, {}, 0},    {"THISBE", 88, {}, 0},     {"IRIS", 7, {}, 0},
    {"BAMBERGA", 324, {}, 0}, {"DORIS", 48, {}, 0},      {"URSULA", 375, {}, 0},
    {"CAMILLA", 107, {}, 0},  {"METIS", 9, {}, 0},       {"AMPHITRITE", 29, {}, 0},
    {"HERMIONE", 121, {}, 0}, {"LOMIA", 117, {}, 0},     {"DIONE", 106, {}, 0},
    {"DAPHNE", 41, {}, 0},    {"AURORA", 94, {}, 0},     {"HEBE", 6, {}, 0},
    {"EGERIA", 13, {}, 0},    {"EUGENIA", 45, {}, 0},    {"FORTUNA", 19, {}, 0},
    {"CHICAGO", 334, {}, 0},  {"LAETITIA", 39, {}, 0},   {"THEMIS", 24, {}, 0},
    {"BERTHA", 154, {}, 0},
};

// Does no range check, so b must be a catalogue asteroid; callers test FromCatalogue or handle the
// other bodies first.
CatalogueFacts& Entry(Body b) {
  return kCatalogueFacts[static_cast<int>(b) - static_cast<int>(Hygiea)];
}

// Takes a by value, so the shared lists passed in stay unchanged.
std::vector<Body> Join(std::vector<Body> a, const std::vector<Body>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

// The order of Bodies is the order in which the set's states are gathered for writing, with the
// Sun not listed. The planet set builder also takes entries 0 and 9 by position for its two DE431
// grids, so new sets must not shift them.
const std::vector<PlanetSet>& PlanetSets() {
  // Sets 1, 2, 6 and 7 keep the Moon as file body 13, behind the three
  // largest asteroids; the reader puts it at index 10.
  static const std::vector<PlanetSet> sets{
      {1, "PL431BP.BIN", "PL431BP.DAT", Source::De431,
       Join(Join(kPlanets, {Ceres, Pallas, Vesta, Moon, Juno}), kCatalogue)},
      {2, "PL431MND.BIN", "PL431M.DAT", Source::De431, Join(kPlanets, {Ceres, Pallas, Vesta, Moon})},
      {3, "PL431SN.BIN", "PL431S.DAT", Source::De431, Join(kPlanets, {Moon})},
      {4, "PL431NMN.BIN", "PL431NM.DAT", Source::De431, Join(kPlanetsEmb, {Ceres, Pallas, Vesta})},
      {5, "PL431ON.BIN", "PL431O.DAT", Source::De431, kPlanetsEmb},
      {6, "PL431MBN.BIN", "PL431MB.DAT", Source::De431,
       Join(Join(kPlanets, {Ceres, Pallas, Vesta, Moon, Juno}), kBigSixteen)},
      {7, "PL406M.BIN", "PL406M.DAT", Source::De405, Join(kPlanets, {Ceres, Pallas, Vesta, Moon})},
      {8, "PL406S.BIN", "PL406S.DAT", Source::De405, Join(kPlanets, {Moon})},
      {9, "PL406OF.BIN", "PL406OP.DAT", Source::De405, kPlanetsEmb},
      // Geocentric (satellite) runs: the Earth at index 2, the Moon last.
      {10, "PLXSH.BIN", "PLXSHD.DAT", Source::De431, {Venus, Earth, Mars, Jupiter, Saturn, Moon}},
  };
  return sets;
}

// The first value is the astronomical unit in km and the twelfth the Earth to Moon mass ratio; the
// others are GM values in AU^3/day^2, in the field order of EphemerisMasses.
const EphemerisMasses& De431Masses() {
  // DE430/DE431 constants; Juno from its published mass estimates (DE431 does
  // not list it among its named masses).
  static const EphemerisMasses m{149597870.700,
                                 2.959122082855911e-04,
                                 4.912480450364760e-11,
                                 7.243452332644120e-10,
                                 8.997011390199871e-10,
                                 9.549548695550771e-11,
                                 2.825345840833870e-07,
                                 8.459715185680659e-08,
                                 1.292024916781969e-08,
                                 1.524358900784276e-08,
                                 2.175096464893358e-12,
                                 81.3005690741906,
                                 1.400476556172344e-13,
                                 3.104448198938713e-14,
                                 3.854750187808810e-14,
                                 4.0e-15};
  return m;
}

const std::vector<Body>& CatalogueAsteroids() { return kCatalogue; }

// Juno is 3 and Vesta 4, although Vesta comes before Juno in the tables here. Bodies that are not
// asteroids give 0.
int32_t AsteroidNumber(Body b) {
  switch (b) {
    case Ceres: return 1;
    case Pallas: return 2;
    case Juno: return 3;
    case Vesta: return 4;
    default: return FromCatalogue(b) ? Entry(b).Number : 0;
  }
}

// b must be a catalogue asteroid, and gm must not be 0, or FactsOf will still treat the entry as
// unfilled.
void SetCatalogueFacts(Body b, double radiusGm, double magnitude, double gm) {
  CatalogueFacts& e = Entry(b);
  e.Facts = {e.Name, radiusGm, magnitude};
  e.Gm = gm;
}

double SunGm(const EphemerisMasses& m) { return m.Sun; }

// Earth and Moon share the GM of their barycentre by the mass ratio: at 81.3 the Earth gets
// 81.3/82.3, about 98.8 percent, and the Moon 1/82.3, about 1.2 percent, so the two add up to
// EarthMoon. Catalogue asteroids ignore m and give the stored GM, which is 0 until it has been
// set.
double BodyGm(const EphemerisMasses& m, Body b) {
  switch (b) {
    case Mercury: return m.Mercury;
    case Venus: return m.Venus;
    case Earth: return m.EarthMoon * m.EarthMoonRatio / (1 + m.EarthMoonRatio);
    case EarthMoon: return m.EarthMoon;
    case Mars: return m.Mars;
    case Jupiter: return m.Jupiter;
    case Saturn: return m.Saturn;
    case Uranus: return m.Uranus;
    case Neptune: return m.Neptune;
    case Pluto: return m.Pluto;
    case Moon: return m.EarthMoon / (1 + m.EarthMoonRatio);
    case Ceres: return m.Ceres;
    case Pallas: return m.Pallas;
    case Vesta: return m.Vesta;
    case Juno: return m.Juno;
    default: return Entry(b).Gm;
  }
}

const BodyFacts& FactsOf(Body b) {
  // Equatorial radii (mean radii for Pluto, the Moon and the asteroids) and
  // absolute magnitudes V(1,0).
  static const BodyFacts facts[] = {
      {"MERCURY", 0.0024397, -0.42}, {"VENUS", 0.0060518, -4.40},  {"EARTH", 0.006378137, -3.86},
      {"EMB", 0.006378137, -3.86},   {"MARS", 0.0033962, -1.52},   {"JUPITER", 0.071492, -9.40},
      {"SATURN", 0.060268, -8.88},   {"URANUS", 0.025559, -7.19},  {"NEPTUNE", 0.024764, -6.87},
      {"PLUTO", 0.0011883, -1.00},   {"MOON", 0.0017374, 0.21},    {"CERES", 0.0004697, 3.34},
      {"PALLAS", 0.0002560, 4.13},   {"VESTA", 0.0002627, 3.20},   {"JUNO", 0.0001233, 5.33},
  };
  if (FromCatalogue(b)) {
    if (Entry(b).Gm == 0) throw std::logic_error(std::string("no catalogue facts for ") + Entry(b).Name);
    return Entry(b).Facts;
  }
  return facts[static_cast<int>(b)];
}

// Index 0 is the Sun and index 10 the Moon, followed by the asteroids. Indexes past the 15 fixed
// colours are filled with grey: 45, the body count of set 1, gives 46 entries. A smaller
// highestIndex still returns all 15.
std::vector<Rgb> PlanetColours(int32_t highestIndex) {
  std::vector<Rgb> c{{255, 255, 0},   {170, 170, 170}, {255, 240, 200}, {60, 120, 255},
                     {255, 90, 40},   {230, 190, 140}, {230, 210, 120}, {140, 220, 230},
                     {80, 110, 255},  {200, 170, 150}, {220, 220, 220}, {190, 190, 160},
                     {160, 170, 190}, {210, 200, 170}, {180, 160, 140}};
  while (static_cast<int32_t>(c.size()) <= highestIndex) c.push_back({150, 150, 150});
  return c;
}

// Follows the body order of set 10 behind the Sun, with the same colours as PlanetColours; the
// Moon is therefore last.
std::vector<Rgb> GeocentricSetColours() {
  return {{255, 255, 0}, {255, 240, 200}, {60, 120, 255}, {255, 90, 40}, {230, 190, 140},
          {230, 210, 120}, {220, 220, 220}};
}

// The file names are looked up in FittedTables::Rows, so they must match the names in the row
// entries exactly; a table without a match is written from an empty list of rows.
const std::vector<ParamTable>& ParamTables() {
  // Rows as the models read them (the largest count where a file serves
  // several models); no fit is made, so every correction is zero.
  static const std::vector<ParamTable> tables{{"PMQNULL.PAR", 10}, {"PMQSN.PAR", 8},
                                              {"PMQON.PAR", 10},   {"PMQ406M.PAR", 8},
                                              {"PMQ406S.PAR", 8},  {"PMQ406OF.PAR", 10}};
  return tables;
}
