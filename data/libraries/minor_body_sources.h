// The element sources of the minor-body libraries: the JPL small-body
// listings of kstars-data (asteroids.dat, comets.dat) and the Minor Planet
// Center's one-line formats (MPCORB.DAT, CometEls.txt), read into one form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A numbered asteroid: heliocentric osculating elements on the ecliptic and
// equinox of J2000.
struct AsteroidSource {
  int32_t Number = 0;
  std::string Name;         // the name, or the provisional designation without blanks
  double H = 0;
  double DiameterKm = 0;    // 0 when the source gives none
  double Albedo = 0;        // 0 when the source gives none
  double EpochJd = 0;       // TT
  double e = 0, a = 0;      // a in AU
  double i = 0, Node = 0, w = 0, M = 0;  // degrees
  int32_t Uncertainty = -1; // the MPC's 0..9 (-1 none given)
};

// A comet: perihelion elements on the ecliptic and equinox of J2000.
struct CometSource {
  std::string Designation;  // as published ("1P", "C/1995 O1", "73P-B")
  std::string Name;
  double EpochJd = 0;       // epoch of osculation (0h TT)
  double q = 0, e = 0;      // q in AU
  double i = 0, w = 0, Node = 0;  // degrees
  double PerihelionJd = 0;  // TT
  double Magnitude = 99.99; // absolute magnitude (99.99: none given)
  double Slope = 10;        // coefficient of log r in the magnitude law
};

// Splits a published comet name such as "1P/Halley", "73P/Schwassmann-
// Wachmann 3-B", "73P-B/Schwassmann-Wachmann" or "C/1995 O1 (Hale-Bopp)" into
// designation and name (a fragment letter joins the designation: "73P-B").
void SplitCometName(std::string_view full, std::string& designation, std::string& name);

// The name a numbered asteroid is listed under: its name, or its provisional
// designation with the blanks removed ("1999 AN10" -> "1999AN10").
std::string AsteroidListName(std::string_view nameOrDesignation);

// Reads the numbered asteroids of a kstars asteroid listing. Throws when the
// file cannot be read.
std::vector<AsteroidSource> ReadKstarsAsteroids(const std::string& path);
// Reads the comets of a kstars comet listing.
std::vector<CometSource> ReadKstarsComets(const std::string& path);

// Parses one line of MPCORB.DAT: false for a line that is not a numbered
// asteroid's (headers, unnumbered bodies, malformed lines).
bool ParseMpcorbLine(std::string_view line, AsteroidSource& out);
// Parses one line of CometEls.txt; false for a line that is not a comet's.
bool ParseCometElsLine(std::string_view line, CometSource& out);

// Calls take(line) for every line of a file, reading it in large blocks, and
// progress(fraction) about every percent. False when the file cannot be read.
bool ForEachLine(const std::string& path, const std::function<void(std::string_view)>& take,
                 const std::function<void(double)>& progress = {});
