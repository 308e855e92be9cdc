// Import of 100,000 MPC observation lines into a positions file, with the
// shipped observatory and leap-second tables: the whole ImportMpc, files
// read and written.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orbitfit/import_mpc.h"

namespace {

// Writes the synthetic observations once, outside the timed loop, then imports the same file in
// every pass.
void BM_ImportMpc100000Lines(benchmark::State& state) {
  char pattern[] = "/tmp/importbenchXXXXXX";
  const std::string dir = mkdtemp(pattern);
  {
    std::ofstream out(dir + "/MANY.MPC");
    const char* codes[] = {"568", "G96", "704", "E12", "309", "F51", "T08", "D29"};
    char rec[96];
    for (int i = 0; i < 100000; ++i) {
      // The fields fill the 80 fixed columns of an MPC record, the station code in 78-80. The
      // remainders keep each value legal: i = 2799 gives day 28.99, which even February has, and
      // declination stays below 90 degrees.
      std::snprintf(rec, sizeof rec,
                    "     K98Q55S  C%04d %02d %08.5f %02d %02d %05.2f %c%02d %02d %04.1f"
                    "          %4.1f V      %s",
                    1990 + i % 30, 1 + i % 12, 1 + (i % 2800) / 100.0, i % 24, i % 60,
                    (i % 6000) / 100.0, i % 2 ? '-' : '+', i % 90, i % 60, (i % 600) / 10.0,
                    15 + (i % 50) / 10.0, codes[i % 8]);
      out << rec << '\n';
    }
  }
  ImportSettings settings;
  settings.CfgFolder = std::string(SUITE_HOME_FOR_BENCH) + "/CFG/";
  for (auto _ : state) {
    // Set anew in each pass, since ImportMpc may change it: the fit cycle bench takes the
    // positions file's name from this argument afterwards.
    std::string name = dir + "/MANY.MPC";
    int32_t discard = 0;
    ImportReport report;
    ImportMpc(name, settings, discard, report);
    benchmark::DoNotOptimize(report.Optical);
    // A short count ends the loop and reports an error instead of a misleading speed.
    if (report.Optical != 100000) state.SkipWithError("not every line imported");
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportMpc100000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
