// Osculating elements of numbered asteroids from a JPL small-body listing
// (the JSON table of kstars-data's asteroids.dat): heliocentric, ecliptic and
// equinox of J2000.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct AsteroidElements {
  int32_t Number = 0;
  double H = 0;           // absolute magnitude
  double DiameterKm = 0;
  double Albedo = 0;      // 0 when the listing gives none
  double EpochMjd = 0;    // TT
  double e = 0, a = 0;    // a in AU
  double i = 0, Node = 0, Peri = 0, M = 0;  // degrees
};

// Reads the entries of the given catalogue numbers, in that order. Throws
// when the file cannot be read or a number, its elements or its diameter are
// missing.
std::vector<AsteroidElements> ReadAsteroidElements(const std::string& path,
                                                   const std::vector<int32_t>& numbers);

// Mass estimate (kg) from the diameter: a sphere of density 2.0 g/cm^3 for
// dark bodies (albedo below 0.1 or unknown), 2.7 g/cm^3 for the others.
double EstimatedMassKg(const AsteroidElements& el);

// Heliocentric state at the elements' epoch on the axes of the mean equator
// and equinox of J2000 (ecliptic obliquity 84381.448 arcseconds), in Gm and
// Gm/day, for the Sun's GM in Gm^3/day^2.
std::array<long double, 6> ElementsToState(const AsteroidElements& el, long double sunGm,
                                           long double auGm);
