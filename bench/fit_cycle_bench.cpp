// One cycle of the orbit fit on a real arc: the 1,401 observations of
// (12893) 1998 QS55 (python3-astroquery's test data; 1983-2019) with the
// shipped planetary set 0, seven integration sets (the nominal one and six
// partials) side by side. The first cycle of a run records the planets
// while the partial sets wait for it; the later ones read them back. On one
// worker and on one per core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/random_numbers.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/import_mpc.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/run_preparation.h"

namespace {

const std::string kHome = SUITE_HOME_FOR_BENCH;
const std::string kMpcObs = "/usr/lib/python3/dist-packages/astroquery/mpc/tests/data/mpc_obs.dat";

// The run prepared from the automatic start, in a folder of its own; null
// when the data are missing.
std::unique_ptr<FitState> PreparedRun() {
  if (!std::filesystem::exists(kMpcObs) || !std::filesystem::exists(kHome + "/BIN/PL431SN.BIN"))
    return nullptr;
  char pattern[] = "/tmp/fitcyclebenchXXXXXX";
  const std::string dir = mkdtemp(pattern);
  if (chdir(dir.c_str()) != 0) return nullptr;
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
  settings.CfgFolder = kHome + "/CFG/";
  std::string name = "QS55.MPC";
  int32_t discard = 0;
  ImportReport report;
  ImportMpc(name, settings, discard, report);
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->BinFolder = kHome + "/BIN/";
  s->AscFolder = kHome + "/ASC/";
  s->CfgFolder = kHome + "/CFG/";
  s->TopocentricCoords = s->AstrometricCoords = -1;
  s->PositionsFileName = name;
  std::string note;
  if (!PrepareOptionsPass(*s, note).empty()) return nullptr;
  LoadObservations(s->PositionsFileName, ObservationOptionsOf(*s), *s);
  s->SizeRunArrays(s->LastObs);
  int32_t seed = -1;
  UniformRandomExt(seed);
  if (!PrepareRunBodies(*s, nullptr).empty() || !PrepareRunStart(*s, nullptr).empty()) return nullptr;
  return s;
}

FitState* Run() {
  static std::unique_ptr<FitState> s = PreparedRun();
  return s.get();
}

// threads: 0 one worker per core.
void RealArcFirstCycle(benchmark::State& state) {
  FitState* s = Run();
  if (s == nullptr) return state.SkipWithError("needs python3-astroquery's mpc_obs.dat and the home folder");
  FitSetPool pool(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StartRun(*s);
    s->RunTape.reset();
    StartRun(*s);
    IntegrateCycleSets(*s, pool);
  }
}

void RealArcLaterCycle(benchmark::State& state) {
  FitState* s = Run();
  if (s == nullptr) return state.SkipWithError("needs python3-astroquery's mpc_obs.dat and the home folder");
  FitSetPool pool(static_cast<int>(state.range(0)));
  StartRun(*s);
  IntegrateCycleSets(*s, pool);
  for (auto _ : state) {
    s->Cycle = -1;  // every timed cycle a first one: the same increments
    IntegrateCycleSets(*s, pool);
  }
}

}  // namespace

BENCHMARK(RealArcFirstCycle)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RealArcLaterCycle)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
