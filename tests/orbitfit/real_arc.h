// A fit run on a real arc, prepared without the console: the 1,401 MPC
// observations of (12893) 1998 QS55 (1983-2019) that Debian's
// python3-astroquery ships as test data, imported into the current folder
// and made ready from the automatic start (the random generator seeded with
// fixed numbers, so that every preparation gives the same start) with the
// shipped planetary set 0. Shared by the tests and the benchmarks.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/random_numbers.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/import_mpc.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/run_preparation.h"

namespace real_arc {

inline const std::string kMpcObs = "/usr/lib/python3/dist-packages/astroquery/mpc/tests/data/mpc_obs.dat";

// True when the observations and the home folder's planetary set are there.
inline bool Present(const std::string& home) {
  return std::filesystem::exists(kMpcObs) && std::filesystem::exists(home + "/BIN/PL431SN.BIN");
}

// The run prepared in the current folder from the suite's home folder; null
// when the data are missing or the preparation fails.
inline std::unique_ptr<FitState> PreparedRun(const std::string& home) {
  if (!Present(home)) return nullptr;
  {
    std::ifstream in(kMpcObs);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream out("QS55.MPC");
    const std::string key = "\"original_record\":\"";
    for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p)) {
      p += key.size();
      out << text.substr(p, text.find('"', p) - p) << '\n';
    }
  }
  ImportSettings settings;
  settings.CfgFolder = home + "/CFG/";
  std::string name = "QS55.MPC";
  int32_t discard = 0;
  ImportReport report;
  ImportMpc(name, settings, discard, report);
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->BinFolder = home + "/BIN/";
  s->AscFolder = home + "/ASC/";
  s->CfgFolder = home + "/CFG/";
  s->TopocentricCoords = s->AstrometricCoords = -1;
  s->PositionsFileName = name;
  std::string note;
  if (!PrepareOptionsPass(*s, note).empty()) return nullptr;
  LoadObservations(s->PositionsFileName, ObservationOptionsOf(*s), *s);
  s->SizeRunArrays(s->LastObs);
  SeedRandom(ProcessRandomState(), 1234567, 7654321);
  if (!PrepareRunBodies(*s, nullptr).empty() || !PrepareRunStart(*s, nullptr).empty()) return nullptr;
  return s;
}

}  // namespace real_arc
