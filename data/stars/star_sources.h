// Readers of the sources of the star library: the star catalogue of
// kstars-data (stars.dat, fixed columns), the tables that
// extract_star_sources.py writes (names.tsv, nebulae.tsv), and the
// constellation names and boundaries of kstars-data (cnames.dat, cbounds.dat).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One star of stars.dat (positions J2000, epoch 2000).
struct SourceStar {
  double Ra = 0, Dec = 0;        // radians
  double PmRa = 0, PmDec = 0;    // mas per Julian year; PmRa is the motion in RA times cos Dec
  double Parallax = 0;           // mas; 0 when not measured
  double V = 0;
  char SpectralClass = ' ', SpectralDigit = ' ';
  bool Multiple = false;         // the catalogue's multiple-star flag
  std::string Line;              // the source line
};

// Given one data line of stars.dat; fills s and returns true, or false for
// a line that is not a star (comment, too short, unreadable field).
bool ParseSourceStar(const std::string& line, SourceStar& s);

// All stars of the file, in file order (empty when it cannot be read).
std::vector<SourceStar> ReadSourceStars(const std::string& path);

// One line of names.tsv.
struct SourceName {
  int32_t Catalogue = 0;  // catalogue number of the names source
  double Ra = 0, Dec = 0;  // radians
  double V = 99;
  std::string Name, Designation, Constellation;
};
std::vector<SourceName> ReadSourceNames(const std::string& path);

// One line of nebulae.tsv.
struct SourceNebula {
  double Ra = 0, Dec = 0;  // radians
  double V = 0;
  std::string Name, Designation;
  double MajorAxis = 0;  // arcmin
};
std::vector<SourceNebula> ReadSourceNebulae(const std::string& path);

// A constellation of cnames.dat's western list: abbreviation, name (upper
// case) and label position (radians, J2000).
struct SourceConstellation {
  std::string Abbreviation, Name;
  double Ra = 0, Dec = 0;
};
std::vector<SourceConstellation> ReadConstellationNames(const std::string& path);

// One closed boundary of cbounds.dat: the section name as written and its
// points (radians, J2000; the last point repeats the first).
struct SourceBoundary {
  std::string Name;
  std::vector<double> Ra, Dec;
};
std::vector<SourceBoundary> ReadBoundaries(const std::string& path);
