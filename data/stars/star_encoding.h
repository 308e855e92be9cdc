// A catalogue entry turned into the fields of a star library record: the
// position as angles, the distance from the parallax, the space motion as
// rates of the unit direction, the visual magnitude as a code with the
// spectral class, and the name, designation and scale numbers.
#pragma once

#include <cstdint>

#include "core/star_records.h"

// One entry as the library stores it.
struct CatalogueEntry {
  double Ra = 0, Dec = 0;      // radians, J2000
  double PmRa = 0, PmDec = 0;  // mas per Julian year (PmRa: the motion in RA times cos Dec)
  double Parallax = 0;         // mas; 0 or less: no distance
  double V = 0;                // visual magnitude as stored (deep-sky objects: their V - 2)
  int32_t ClassCode = 0;       // spectral class code 0..80
  bool DeepSky = false;        // a non-stellar object (the record's flag)
  bool SecondFlag = false;
  int32_t Scale = 0, Name = 0, Designation = 0;
};

// What had to be bent to fit the record (the encoded values are the nearest
// ones the fields hold).
struct EncodingClamps {
  bool Magnitude = false;  // V outside -0.775 .. 12
  bool Distance = false;   // nearer than 1 pc or beyond the largest distance code
  bool Rate = false;       // faster than the rate fields hold
};

// Magnitude code c = 40 V + 31 rounded up, held to 0..511.
int32_t MagnitudeCode(double v, bool& clamped);

// Distance code: 1e6 / parallax (0.001 pc) rounded, held to
// 1001..kSplitFieldLimit; kSplitFieldLimit (8.4 kpc) when there is no parallax.
int32_t DistanceCode(double parallaxMas, bool& clamped);

// Spectral class code from the class letter and digit: O B A F G K M give
// 10..79 (class x 10 + digit, the digit 0 when not given), Wolf-Rayet stars
// count as O, carbon and S stars (C, N, R, S) as 80, anything else 0.
int32_t SpectralClassCode(char letter, char digit);

// Given an entry; returns the record fields.
StarRecordFields EncodeCatalogueEntry(const CatalogueEntry& e, EncodingClamps& clamps);
