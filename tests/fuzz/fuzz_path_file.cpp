// A path file of the ground-track program: every drawing of the file read,
// laid out on the world maps, and every point and site placed on it (the
// input holds the path file, the site list and the settings), with the
// words on what was not taken from them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "groundmap/path_map_layout.h"
#include "groundmap/path_points.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitFiles(data, size, 3);
  std::string config_fault, sites_fault;
  const PathConfig config = ParsePathConfig(std::string(parts[2]), &config_fault);
  const auto sites = ParseSiteList(std::string(parts[1]), &sites_fault);
  PathFileReader reader(std::string(parts[0]), config);
  PathBlock block;
  for (int drawings = 0; drawings < 50 && reader.Next(block); ++drawings) {
    for (bool big : {false, true}) {
      const PathMapLayout m = LayOutPathMap(block.Points, config, big);
      int32_t x = 0, y = 0;
      for (const PathPoint& p : block.Points) PathMapPixel(m, 800, 600, p.Longitude, p.Colatitude, x, y);
      for (const SiteMark& s : sites) PathMapPixel(m, 800, 600, s.Longitude, s.Colatitude, x, y);
    }
  }
  reader.Skipped().Text();
  return 0;
}
