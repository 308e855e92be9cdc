// Loading the whole star library (to V 9, with names, designations and the
// constellations) as the start-up does after the magnitude prompt, and the
// brightness index of a run over it.
#include <benchmark/benchmark.h>

#include "core/star_index.h"
#include "core/star_library.h"

namespace {

StarLibraryFiles HomeFiles() {
  const std::string bin = std::string(SUITE_HOME_FOR_BENCH) + "/BIN/", asc = std::string(SUITE_HOME_FOR_BENCH) + "/ASC/";
  return {bin + "STARS3D.BIN", bin + "STNAMS3D.BIN", bin + "STDES3D.BIN", asc + "COSTLAB.DAT",
          bin + "COSTBND.BIN"};
}

// The answer "9": every star of the library.
StarSelection WholeLibrary(const StarLibraryFiles& files) {
  StarSelection all;
  ParseStarAnswer("9", all);
  ClampStarLimits(all, LibraryMaximum(files.Library));
  return all;
}

void BM_LoadWholeStarLibrary(benchmark::State& state) {
  const StarLibraryFiles files = HomeFiles();
  const StarSelection all = WholeLibrary(files);
  StarCatalog cat;
  for (auto _ : state) {
    ReadStarLibrary(files, all, {}, {}, cat);
    ReadConstellations(files.Labels, files.Boundaries, cat);
    benchmark::DoNotOptimize(cat.StarCount);
  }
  state.counters["stars"] = cat.StarCount;
}
BENCHMARK(BM_LoadWholeStarLibrary)->Unit(benchmark::kMillisecond);

void BM_BuildStarIndex(benchmark::State& state) {
  const StarLibraryFiles files = HomeFiles();
  StarCatalog cat;
  ReadStarLibrary(files, WholeLibrary(files), {}, {}, cat);
  int32_t shown = 0;
  for (auto _ : state) BuildStarIndex(cat, shown);
  state.counters["stars"] = cat.StarCount;
}
BENCHMARK(BM_BuildStarIndex)->Unit(benchmark::kMillisecond);

}  // namespace
