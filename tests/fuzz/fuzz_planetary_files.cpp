// A planetary state file set: the states (".BIN"), the constants (".DAT")
// and the colours, scanned and opened as the start menu does (the input
// holds the three files of set 3; its first byte picks the epoch asked for).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/planetary_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  const auto parts = fuzz::SplitFiles(data, size, 3);
  fuzz::WriteFile("PL431SN.BIN", parts[0]);
  fuzz::WriteFile("PL431S.DAT", parts[1]);
  fuzz::WriteFile("PLCOL.DAT", parts[2]);
  int32_t count = 0;
  double first = 0, last = 0;
  std::vector<int32_t> dates;
  if (!ScanPlanetaryFile(folder, 3, count, first, last, dates).empty()) return 0;
  BodyTable bodies;
  bodies.Resize(40);
  OptionFlags options;
  for (const int32_t keep : {0, -1}) {
    double epoch = size > 0 ? (data[0] - 128) * 3000.0 : 0;
    double jump = 0;
    int16_t n = 0;
    int32_t keepRecord = keep;
    OpenPlanetaryEphemeris(bodies, options, folder, folder, 3, epoch, jump, n, count, dates,
                           keepRecord);
  }
  return 0;
}
