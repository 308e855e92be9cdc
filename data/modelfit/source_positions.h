// The positions a planetary model is measured against: its own source at a
// Julian date (TDB), heliocentric (the Moon geocentric) on the ICRF axes, in
// Gm. DE405 for models 7 to 9, the DE431 files for the others.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/extended.h"

class De405Table;
class SweStates;

class SourcePositions {
 public:
  // sweFolder: the folder of the DE431-derived files. DE405 comes from its
  // installed table; Has405() tells whether it is there.
  explicit SourcePositions(const std::string& sweFolder);
  ~SourcePositions();

  bool Has405() const;
  // First and last Julian dates a model's source covers.
  double FirstJd(int32_t model) const;
  double LastJd(int32_t model) const;
  // Position of the body named as in the planetary files (MERCURY .. PLUTO,
  // EARTH, EMB, MOON, CERES ...). Throws for a body the source does not hold.
  std::array<Ext, 3> Position(int32_t model, const std::string& body, Ext jd) const;

 private:
  std::unique_ptr<SweStates> files_;
  std::unique_ptr<De405Table> de405_;
  bool has405_ = false;
};
