// The star catalogue of the main program: the stars of the star library that
// the user loaded (with the deep-sky objects among them), their names and
// designations, the constellation labels and boundary points, the current
// unit directions of the stars, and the brightness index that orders them
// from the faintest to the brightest. The main program owns one and hands it
// to the searches, the output frame and the graphic window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StarCatalog {
  int32_t StarCount = 0;

  // Per loaded star j (1..StarCount; entry 0 and StarCount + 1 spare).
  std::vector<int32_t> StarIntX, StarIntY, StarIntZ;     // J2000 unit direction x 2e9
  std::vector<int32_t> StarRateX, StarRateY, StarRateZ;  // space motion, 2.5e-14 per day
  std::vector<int32_t> StarDistCode;      // distance in 0.001 pc; negative: a deep-sky object
  std::vector<int32_t> StarRecordNumber;  // position in the library file, from 1
  std::vector<int16_t> StarMagCode;       // c (V = (c - 31) / 40), + 1024 with the second flag;
                                          // entry 0: the upper limit of the load, in c - 31
  std::vector<int32_t> StarInfoWord;      // name x 2097152 + class x 8192 + designation
  std::vector<uint8_t> StarScaleCode;     // star: uncertainty 2^(q/10) mas; object: size / 10"
  std::vector<double> StarDirX, StarDirY, StarDirZ;  // current unit directions; slot 0 the custom point

  // Names and designations (16 characters; entry 0 empty).
  std::vector<std::string> StarNames, StarDesigs;
  std::vector<int32_t> StarDesigIndex;  // last three characters of a designation as a code

  std::array<int32_t, 261> StarLoadTable{};

  // Constellations: labels 0..88 (3 characters; entry 0 blank) and the
  // boundary points 1..BoundaryPointCount (codes x 2e9, the label number of
  // each point, the unit directions made from the codes, and two 32-bit
  // tables the sky drawing keeps per point).
  std::vector<std::string> ConstellationLabels;
  int32_t BoundaryPointCount = 0;
  std::vector<int32_t> BoundaryCodeX, BoundaryCodeY, BoundaryCodeZ, BoundaryConstellation;
  std::vector<double> BoundaryDirX, BoundaryDirY, BoundaryDirZ;
  std::vector<int32_t> BoundaryViewA, BoundaryViewB;
  bool BoundaryDirsMade = false;  // the directions were made since the load

  // Brightness index (rebuilt for every run): stars sorted by descending
  // quarter-magnitude key, and for each key k >= 0 the first sorted
  // position whose key is at most k.
  std::vector<int16_t> StarSortKey;  // sorted positions 1..StarCount
  std::vector<int32_t> StarOrder;    // star number at each sorted position
  std::vector<int32_t> StarScreenX, StarScreenY, StarWorkA, StarWorkB;  // graphic window's
  std::array<int32_t, 512> MagnitudeStart{};
  int32_t FirstStar = 1;      // first sorted position drawn
  int32_t StarZoomLevel = 0;  // zoom step of the star display
  int32_t StarDisplayMode = 0;
  bool IndexBuilt = false;

  // Sort rank of each star in the occultation search's star zones.
  std::vector<int32_t> StarSortRank;
};
