// Values that belong to the chosen planetary model: the 22 model constants,
// the per-model polynomial table ("PMQ*.PAR"), the astronomical unit, the
// Sun's oblateness term, the Moon's tidal factor and the obliquity values.
#pragma once

#include <string>

#include "engine/run_tables.h"

// Rows of ModelParamRows (0..1000).
constexpr int kModelParamRowCount = 1001;

// Table file and number of rows with data for a model (1..9); an empty name
// for a model without a file.
struct ModelParamFile {
  const char* name;
  int rows;
};
ModelParamFile ModelParamFileFor(int model);

// The Moon tidal switch of a typed Moon tidal value n (arcseconds per
// century squared; 0 for none): (n - nominal) / nominal with the nominal
// value of the model's ephemeris (25.83 for DE406, 25.82 for DE431), 0 when
// n is 0.
double RelativeMoonTidal(int planetary_model, double moon_ndot);

// Sets everything a model choice sets. moon_ndot is the Moon tidal value the
// start menu returned (0 for none); asc_folder holds the table files. A
// missing table file leaves the model's rows 0.
void SelectModelConstants(ModelTables& model, OptionFlags& options, int planetary_model,
                          double moon_ndot, const std::string& asc_folder);
