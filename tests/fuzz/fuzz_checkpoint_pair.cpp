// The checkpoint pair: "FINSTAT.QVF" read as a full set with the 80-bit
// states of "FINSTAT.BIN" (the input holds both files).
#include <cstddef>
#include <cstdint>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/model_constants.h"
#include "core/orbit_fit_config.h"
#include "core/body_set_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WorkFolder();
  const auto parts = fuzz::SplitFiles(data, size, 2);
  fuzz::WriteFile("FINSTAT.QVF", parts[0]);
  fuzz::WriteFile("FINSTAT.BIN", parts[1]);
  BodyTable bodies;
  bodies.Resize(40);
  OptionFlags options;
  SetOptionDefaults(options);
  RunState run;
  ModelTables tables;
  SetPhysicalConstants(tables);
  SelectModelConstants(tables, options, 3, 0, "/nonexistent/");
  ResetOrbitFitParams(tables);
  bodies.FullNBody = -1;
  ReadFileState rs{bodies, options, run, tables};
  double epoch = 0;
  int32_t count = 0;
  ReadFile(rs, 0, 3, "FINSTAT.QVF", epoch, count);
  return 0;
}
