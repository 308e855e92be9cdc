// What each shipped planetary state file set holds: its source ephemeris, its
// record dates and its bodies in file order, with the per-body constants the
// constants files carry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bodies a set can carry. Planets and asteroids are heliocentric, the Moon is
// relative to the Earth, EarthMoon is the Earth-Moon barycentre (the Earth of
// the sets without a Moon).
enum class Body {
  Mercury, Venus, Earth, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto,
  Moon, Ceres, Pallas, Vesta, Juno,
  // Asteroids carried from their catalogue elements by the suite's
  // integrator (the ephemeris files hold only the four above).
  Hygiea, Interamnia, Europa, Davida, Euphrosyne, Eunomia, Patientia, Sylvia, Psyche, Cybele,
  Thisbe, Iris, Bamberga, Doris, Ursula, Camilla, Metis, Amphitrite, Hermione, Lomia, Dione,
  Daphne, Aurora, Hebe, Egeria, Eugenia, Fortuna, Chicago, Laetitia, Themis, Bertha
};

// True for the asteroids that come from catalogue elements.
inline bool FromCatalogue(Body b) { return b >= Body::Hygiea; }

// Catalogue number of an asteroid (0 for the planets and the Moon).
int32_t AsteroidNumber(Body b);

// The catalogue asteroids in the order of set 1 (set 6 takes 12 of them).
const std::vector<Body>& CatalogueAsteroids();

enum class Source { De431, De405 };

// Evenly spaced record dates in whole days from Julian Date 2451545.5 (0h TT).
struct RecordGrid {
  int32_t First = 0;
  int32_t Step = 1;
  int32_t Count = 0;
  int32_t Date(int32_t k) const { return First + k * Step; }  // k from 0
  bool operator==(const RecordGrid&) const = default;
};

// Grid of at most maxRecords records over [low, high] with the shortest
// whole-day step that covers it (each end within a step of a record), on
// multiples of the step so that date 0 is a record whenever the span holds it.
RecordGrid MakeGrid(int32_t low, int32_t high, int32_t maxRecords);

struct PlanetSet {
  int32_t Number;            // 1 to 10
  const char* StateFile;     // in BIN/
  const char* ConstantsFile; // in ASC/
  Source From;
  std::vector<Body> Bodies;  // file order
};

// Every set the suite ships, in set order.
const std::vector<PlanetSet>& PlanetSets();

// Masses of an ephemeris as GM in AU^3/day^2, with its astronomical unit.
struct EphemerisMasses {
  double AuInKm;
  double Sun, Mercury, Venus, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto;
  double EarthMoonRatio;
  double Ceres, Pallas, Vesta, Juno;
};

// DE431's masses; DE405's come from its table (De405States::Masses).
const EphemerisMasses& De431Masses();

// GM (AU^3/day^2) of the Sun or of a body under the given masses.
double SunGm(const EphemerisMasses& m);
double BodyGm(const EphemerisMasses& m, Body b);

// Fixed facts of a body: the name written to the constants file, the radius
// (Gm) and the magnitude parameter (absolute magnitude).
struct BodyFacts {
  const char* Name;
  double RadiusGm;
  double Magnitude;
};
const BodyFacts& FactsOf(Body b);

// Radius, magnitude and GM (AU^3/day^2, the same in every set) of a catalogue
// asteroid, set once from its catalogue entry before the sets are written.
void SetCatalogueFacts(Body b, double radiusGm, double magnitude, double gm);

// The Sun's name and radius (Gm).
constexpr const char* kSunName = "SUN";
constexpr double kSunRadiusGm = 0.6957;

// Body colours by index (R, G, B) of the two colour files.
struct Rgb {
  int R, G, B;
};
std::vector<Rgb> PlanetColours(int32_t highestIndex);
std::vector<Rgb> GeocentricSetColours();

// Per-model polynomial tables: file name and number of rows of zeros.
struct ParamTable {
  const char* File;
  int32_t Rows;
};
const std::vector<ParamTable>& ParamTables();
