// The extrapolation integrator's fixed weight tables.
//
// Row k of each table serves an extrapolation over k + 1 stages of 1, 2, 3,
// 4, 5, 6, 8, 10, 12 substeps. Column 0 is the row's common denominator and
// columns 1..9 the integer numerators of the stages, so that a weighted sum
// of stage results is divided once, at the end, by an exact integer.
#pragma once

#include <array>
#include <cstdint>

// The integrator's built-in data, 99 integers as decimal text: nine rows of
// ten numbers (denominator, then stage numerators, zero-padded), then the
// substep counts of stages 1 to 9.
extern const std::array<const char*, 99> ExtrapolationTable;

struct ExtrapolationTables {
  using Row = std::array<double, 10>;
  // Polynomial extrapolation to zero substep length in powers of h^2.
  std::array<Row, 9> StageWeights{};
  // Rows 6..8 only: numerator j is StageWeights(k, j) / n_j^2; a row's
  // numerators cancel the exact value and the h^2 .. h^(2k-2) error terms.
  std::array<Row, 9> ErrorWeights{};
  // Rows 6..8 only: the Moon's weights for a step of exactly 3 days.
  std::array<Row, 9> MoonWeights{};
  // Substep counts of stages 1..9 in elements 0..8; 9..11 stay 0.
  std::array<double, 12> SubstepSequence{};
};

// Fills every table: StageWeights and SubstepSequence from the text items of
// ExtrapolationTable, rows 6..8 of ErrorWeights and MoonWeights from their
// constants. All values are integers below 2^53, exact in 64-bit reals.
void FillExtrapolationTables(ExtrapolationTables& tables);

// Maps the integration-order option (0, -1, 1) to the extrapolation level:
// 0 gives 6 (order 14), 1 gives 8 (order 18), any other value 7 (order 16).
void StagesForOrder(const int32_t& setting, int32_t& level);
