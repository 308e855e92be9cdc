// Writers of the planetary state files, their constants files, the colour
// files and the per-model polynomial tables.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/planetsets/planet_sets.h"
#include "engine/physical_constants.h"


// States of one set: per file body, per record, x y z (Gm) vx vy vz (km/s).
using BodyStates = std::vector<std::array<double, 6>>;

struct SetContents {
  const PlanetSet* Set = nullptr;
  RecordGrid Grid;
  const EphemerisMasses* Masses = nullptr;
  std::vector<BodyStates> States;   // [file body - 1][record]
  std::vector<double> Attraction;   // [file body - 1]: the constants file's attraction terms
};

// The additive term of a body in the Sun's attraction, as the suite derives
// it for a body that has none: 18 E / c^2 for a bound orbit, 2 E / c^2
// otherwise, E = v^2 / 2 - GM / r with the suite's nominal solar mass.
// Position in Gm, velocity in km/s.
double AttractionTermOf(const std::array<double, 6>& state);

// Writes BIN/<state file> and ASC/<constants file> under home. Throws on
// failure (a value that does not fit the fixed-point form, a write error).
void WritePlanetSet(const std::string& home, const SetContents& contents);

void WriteColourFile(const std::string& path, const std::vector<Rgb>& colours);
// Writes `rows` rows of eight numbers; rows beyond `values` are zeros.
void WriteParamTable(const std::string& path, int32_t rows,
                     const std::vector<std::array<double, 8>>& values = {});
