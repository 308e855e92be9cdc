// Fits the planetary models' tables to their sources and writes them in the
// form of data/planetsets/fitted_tables.txt:
//   fit_model_tables [--passes N] [--start TABLES] HOME SWE_EPHEMERIS_FOLDER OUTPUT MODEL...
// HOME is a home folder whose sets were written with the zero tables
// (make_planet_sets --zero-tables HOME ...), so that the fit starts from the
// reference attraction terms. For each model (1 to 9) the run starts on the
// record at J2000.0 and goes forward and backward over the source's span
// (DE405 for models 7 to 9, every 10 days; the DE431 files for the others,
// every 5 years). The planets' attraction-term corrections are fitted for
// every model; the polynomial rows (first to fourth powers of the time) for
// the DE431 models with a table file of their own (3 and 5). The rows of the
// DE406 models act from 3000 BC to AD 3000, the span of the ephemeris they
// were made for; DE405's century cannot determine them, and rows fitted to it
// would bend every run beyond it, so they stay zero. The report (per body,
// the largest difference over the span with the zero tables and with the
// fitted ones) goes to standard output; OUTPUT receives the tables of the
// models fitted.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "core/model_constants.h"
#include "data/modelfit/model_fit.h"
#include "data/planetsets/fitted_tables.h"

int main(int argc, char** argv) {
  // --passes N: Gauss-Newton passes (default 3). --start FILE: start from
  // the term corrections a tables file gives a body of the same name (the
  // first set that has it), to save passes on the slow models with many
  // asteroids.
  int32_t passes = 3;
  std::string start;
  while (argc > 2 && (std::string(argv[1]) == "--passes" || std::string(argv[1]) == "--start")) {
    if (std::string(argv[1]) == "--passes")
      passes = std::atoi(argv[2]);
    else
      start = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 5 || passes < 1) {
    std::fprintf(stderr, "usage: %s [--passes N] [--start TABLES] HOME SWE_EPHEMERIS_FOLDER OUTPUT MODEL...\n",
                 argv[0]);
    return 2;
  }
  try {
    const SourcePositions source(argv[2]);
    const FittedTables startTables = start.empty() ? FittedTables{} : ReadFittedTables(start);
    FittedTables tables;
    std::string report;
    for (int a = 4; a < argc; ++a) {
      const int32_t model = std::atoi(argv[a]);
      FitSettings s;
      s.Home = argv[1];
      const bool de405 = model >= 7 && model <= 9;
      s.StepDays = de405 ? 10 : 1826;
      s.Powers = 4;
      s.Iterations = passes;
      if (!start.empty())
        s.StartCorrection = [&startTables](const std::string& name) {
          for (const auto& [key, value] : startTables.TermCorrection)
            if (key.second == name) return value;
          return 0.0;
        };
      s.FitRows = !de405;
      s.Progress = [](const std::string& what) { std::fprintf(stderr, "fit_model_tables: %s\n", what.c_str()); };
      const ModelFit fit = FitModel(model, s, source);
      char line[200];
      std::snprintf(line, sizeof line, "model %d, JD %.1f to %.1f: largest difference (km), zero tables -> fitted\n",
                    model, fit.FirstJd, fit.LastJd);
      report += line;
      const ModelParamFile file = ModelParamFileFor(model);
      for (const BodyFit& b : fit.Bodies) {
        std::snprintf(line, sizeof line, "  %-8s %12.1f -> %10.1f   term %+.6e%s\n", b.Name.c_str(), b.WorstBeforeKm,
                      b.WorstAfterKm, b.TermCorrection, b.RowFitted ? ", row fitted" : "");
        report += line;
        tables.TermCorrection[{model, b.Name}] = b.TermCorrection;
        if (b.RowFitted) {
          auto& rows = tables.Rows[file.name];
          if (static_cast<int32_t>(rows.size()) <= b.Index) rows.resize(b.Index + 1, std::array<double, 8>{});
          rows[b.Index] = b.Row;
        }
      }
      std::fputs(report.c_str(), stdout);
      std::fflush(stdout);
      report.clear();
      std::ofstream out(argv[3]);
      out << FittedTablesText(tables, "Written by fit_model_tables (data/modelfit/).");
      if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fit_model_tables: %s\n", e.what());
    return 1;
  }
  return 0;
}
