// The fit of a planetary model's tables to its source: the corrections of
// the planets' attraction terms and the model's polynomial rows (the
// coefficients of the first to fourth powers of the time in millennia,
// before and after J2000.0) that bring the model, run by the suite from the
// record at J2000.0 forward and backward over the source's span, closest to
// the source in the least-squares sense.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/modelfit/model_run.h"
#include "data/modelfit/source_positions.h"

struct FitSettings {
  std::string Home;        // a home folder whose sets carry the zero tables
  int32_t StepDays = 10;   // days between compared epochs
  int32_t Iterations = 3;
  int32_t Powers = 4;      // powers of the time fitted per side (1 to 4)
  bool FitRows = true;     // false: the attraction terms only
  // Term corrections to start from, by body name (none: zero).
  std::function<double(const std::string&)> StartCorrection;
  std::function<void(const std::string&)> Progress;
};

struct BodyFit {
  int32_t Index = 0;
  std::string Name;
  double TermCorrection = 0;
  std::array<double, 8> Row{};   // the body's polynomial row (zeros when not fitted)
  bool RowFitted = false;
  double WorstBeforeKm = 0, WorstAfterKm = 0;  // largest difference over the span
};

struct ModelFit {
  int32_t Model = 0;
  double FirstJd = 0, LastJd = 0;  // span compared
  std::vector<BodyFit> Bodies;     // the planets (indices 1 to 9)
};

// Fits model `model` (1 to 9) to its source. Throws when the model cannot be
// run or its source is missing.
ModelFit FitModel(int32_t model, const FitSettings& settings, const SourcePositions& source);

// The largest difference (km) of each planet (indices 1 to 9) and of the
// Moon (10, geocentric; 0 for a model without it) from the source over the
// span, for given corrections (all zero: the home's own tables).
std::vector<double> WorstDifferences(int32_t model, const FitSettings& settings, const SourcePositions& source,
                                     const TableCorrections& corrections);
