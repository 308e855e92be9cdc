// The shipped tables read at start-up and at the choice of a model: the
// precession table "PRECDATN.BIN", the colours "COLORS.DAT", the title
// lines "TITLE.123" and a per-model polynomial table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/model_constants.h"
#include "core/shipped_tables.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"PRECDATN.BIN", "COLORS.DAT", "TITLE.123", "PMQSN.PAR", "PL431S.DAT"})
    fuzz::WriteFile(name, bytes);
  ModelTables model;
  SetPhysicalConstants(model);
  LoadPrecessionTable(model, folder);
  for (int k : {-10010, -1, 0, 1, 10000}) PrecessionRow(model, k);
  BodyTable bodies;
  bodies.Resize(40);
  LoadBodyColors(bodies, folder);
  ConstantTables constants;
  ReadTitleLines(constants, folder);
  OptionFlags options;
  SetOptionDefaults(options);
  SelectModelConstants(model, options, 3, 25.82, folder);
  return 0;
}
