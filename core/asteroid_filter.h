// The asteroid filter "FILTER.AST" of the configuration folder: four comment
// lines, then nine lines of a minimum, a maximum and a label, bounding in
// turn H, the diameter (km), a, e, q, the aphelion distance (AU), i, w and
// Node (degrees). A line's position, not its label, says what it bounds.
#pragma once

#include <array>
#include <string>

// The quantities a filter line bounds, in file order.
enum FilterQuantity { kFilterH, kFilterDiameter, kFilterA, kFilterE, kFilterQ, kFilterAphelion,
                      kFilterI, kFilterW, kFilterNode, kFilterCount };

struct AsteroidFilter {
  std::array<double, kFilterCount> Minimum{}, Maximum{};
  // A body passes when for every quantity the maximum is below 0 (bound
  // skipped), or the value is not below the minimum and either the maximum
  // is 0 (no upper bound) or the value is not above it.
  bool Passes(const std::array<double, kFilterCount>& values) const;
};

// The 13 lines of the default filter (every maximum -1: nothing filtered).
std::string DefaultAsteroidFilterText();
// Writes the default filter to cfgFolder + "FILTER.AST"; false when it
// cannot be written.
bool WriteDefaultAsteroidFilter(const std::string& cfgFolder);
// True when line 13 of the filter at path, from its 16th character, blanks
// trimmed and in upper case, is "NODE" (a file in the current layout).
bool AsteroidFilterIsCurrent(const std::string& path);
// The start-up test: rewrites the default filter when the file in cfgFolder
// is missing or not in the current layout.
void CheckAsteroidFilter(const std::string& cfgFolder);
// Reads the nine bounds of the filter at path (four lines skipped); a
// missing file or line leaves 0 and -1 (no bound).
AsteroidFilter ReadAsteroidFilter(const std::string& path);
