// Fit runs on real arcs, prepared without the console: MPC records written
// into the current folder, imported, and made ready from the automatic start
// (the random generator seeded with the numbers given, so that every
// preparation gives the same start) with one of the shipped planetary sets.
// The arc of the tests and the benchmarks is the 1,401 MPC observations of
// (12893) 1998 QS55 (1983-2019) that Debian's python3-astroquery ships as
// test data.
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

// The MPC records of QS55's observations from the year `fromYear` on, one
// a line ("" when the file is missing).
inline std::string Qs55Records(const std::string& fromYear = "0000") {
  std::ifstream in(kMpcObs);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string out;
  const std::string key = "\"original_record\":\"";
  for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p)) {
    p += key.size();
    const std::string r = text.substr(p, text.find('"', p) - p);
    if (r.size() > 19 && r.substr(15, 4) >= fromYear) out += r + '\n';
  }
  return out;
}

// What a run is prepared with besides its observations.
struct RunChoice {
  int32_t MinorPlanetSet = 0;
  long double StartingDistance = 1;  // AU
  int64_t SeedPrevious = 1234567, SeedCurrent = 7654321;
  bool AutoStart = true;  // else the start is "STARTING.DAT"
};

// The run of the records written as `stem`.MPC in the current folder and
// imported with the options the import sets, from the suite's home folder;
// null when the preparation fails.
inline std::unique_ptr<FitState> PreparedRun(const std::string& home, const std::string& records,
                                             const std::string& stem, const RunChoice& c = {}) {
  std::ofstream(stem + ".MPC") << records;
  ImportSettings settings;
  settings.CfgFolder = home + "/CFG/";
  std::string name = stem + ".MPC";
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
  s->MinorPlanetSet = c.MinorPlanetSet;
  s->StartingDistance = c.StartingDistance;
  s->AutoStartingCond = c.AutoStart ? -1 : 0;
  std::string note;
  if (!PrepareOptionsPass(*s, note).empty()) return nullptr;
  LoadObservations(s->PositionsFileName, ObservationOptionsOf(*s), *s);
  s->SizeRunArrays(s->LastObs);
  SeedRandom(ProcessRandomState(), c.SeedPrevious, c.SeedCurrent);
  if (!PrepareRunBodies(*s, nullptr).empty() || !PrepareRunStart(*s, nullptr).empty()) return nullptr;
  return s;
}

// The whole arc of QS55 with the shipped planetary set 0 from 1 AU; null
// when the data are missing or the preparation fails.
inline std::unique_ptr<FitState> PreparedRun(const std::string& home) {
  if (!Present(home)) return nullptr;
  return PreparedRun(home, Qs55Records(), "QS55");
}

}  // namespace real_arc
