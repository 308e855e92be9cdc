// Observation files of the orbit fit: an MPC 80-column file and an AstDyS
// file converted to positions and magnitudes (the input holds the
// observations, the observatory codes and the leap-second table).
#include <cstddef>
#include <cstdint>
#include <string>

#include "orbitfit/import_astdys.h"
#include "orbitfit/import_mpc.h"
#include "orbitfit/station_table.h"
#include "orbitfit/time_scale_table.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitFiles(data, size, 3);
  StationTable stations;
  ParseStationTable(std::string(parts[1]), StationColumns::kPublished, kMpcStationCapacity,
                    stations);
  TimeScaleTable timeScale;
  ParseTimeScaleTable(std::string(parts[2]), 0, timeScale);
  const std::string text(parts[0]);
  for (bool ut : {false, true}) {
    std::string pos, mag, milresid;
    ImportReport report;
    ConvertMpcText(text, "OBS.TXT", stations, timeScale, ut, pos, mag, report);
    ImportReport astdys;
    ConvertAstDysText(text, "OBS.RWO", -1, -1, stations, timeScale, ut, pos, mag, milresid, astdys);
  }
  return 0;
}
