// One cycle of the orbit fit on a real arc: the 1,401 observations of
// (12893) 1998 QS55 (python3-astroquery's test data; 1983-2019) with the
// shipped planetary set 0, seven integration sets (the nominal one and six
// partials) side by side on a worker pool. The first cycle of a run records
// the planets while the partial sets wait for it; the later ones read them
// back. On one thread and on every thread of the machine, with the machine's
// load beside each figure.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "bench/machine_load.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_set_pool.h"
#include "platform/worker_pool.h"
#include "tests/orbitfit/real_arc.h"

namespace {

const std::string kHome = SUITE_HOME_FOR_BENCH;

// The run prepared in a folder of its own; null when the data are missing.
std::unique_ptr<FitState> PreparedRun() {
  if (!real_arc::Present(kHome)) return nullptr;
  char pattern[] = "/tmp/fitcyclebenchXXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr || chdir(dir) != 0) return nullptr;
  return real_arc::PreparedRun(kHome);
}

FitState* Run() {
  static std::unique_ptr<FitState> s = PreparedRun();
  return s.get();
}

// The sets on a worker pool of `threads` threads (0: one per processor).
int32_t Threads(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int32_t>(state.range(0)) : platform::MachineThreadCount();
}

void Report(benchmark::State& state) {
  state.counters["threads"] = Threads(state);
  state.counters["load"] = MachineLoad();
}

// The cycles timed: the first of a run (set 0 records the planets while the
// partial sets wait for it), a later one (every set reads them back), and
// one whose sets all integrate every body (as when the fitted body has a
// mass or the step is adaptive): seven sets of equal length.
enum class Cycle { kFirst, kLater, kWhole };

void TimeCycles(benchmark::State& state, Cycle cycle) {
  FitState* s = Run();
  if (s == nullptr) return state.SkipWithError("needs python3-astroquery's mpc_obs.dat and the home folder");
  platform::WorkerPool workers(Threads(state));
  FitSetPool pool(&workers);
  if (cycle == Cycle::kLater) {
    StartRun(*s);
    IntegrateCycleSets(*s, pool);
  }
  for (auto _ : state) {
    if (cycle != Cycle::kLater) {
      StartRun(*s);
      s->RunTape.reset();
      if (cycle == Cycle::kFirst) StartRun(*s);  // a new recording
    }
    s->Cycle = -1;  // every timed cycle a first one: the same increments
    IntegrateCycleSets(*s, pool);
  }
  Report(state);
}

void RealArcFirstCycle(benchmark::State& state) { TimeCycles(state, Cycle::kFirst); }
void RealArcLaterCycle(benchmark::State& state) { TimeCycles(state, Cycle::kLater); }
void RealArcWholeCycle(benchmark::State& state) { TimeCycles(state, Cycle::kWhole); }

}  // namespace

BENCHMARK(RealArcFirstCycle)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RealArcLaterCycle)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RealArcWholeCycle)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
