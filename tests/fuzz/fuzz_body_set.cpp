// Body-set files: a state set read into the body table as a minor-body set
// and as a full set, and an element set converted to the start file and
// read back, as the start menu does with the user's file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/convert_body_file.h"
#include "core/model_constants.h"
#include "core/orbit_fit_config.h"
#include "core/body_set_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WorkFolder();
  fuzz::WriteFile("SET.QVX", {reinterpret_cast<const char*>(data), size});
  for (int model : {3, 1}) {
    for (int32_t full : {0, -1}) {
      BodyTable bodies;
      bodies.Resize(60);
      OptionFlags options;
      SetOptionDefaults(options);
      RunState run;
      ModelTables tables;
      SetPhysicalConstants(tables);
      SelectModelConstants(tables, options, model, 0, "/nonexistent/");
      ResetOrbitFitParams(tables);
      FrameAngles frame;
      bodies.LastMajorBody = 10;
      bodies.MoonIndex = 10;
      bodies.FullNBody = full;
      ReadFileState rs{bodies, options, run, tables};
      double epoch = 0;
      int32_t count = 0;
      ReadFile(rs, 0, model, "SET.QVX", epoch, count);

      ConversionState cs{options, bodies, tables, frame};
      std::string name = "SET.QVX";
      bodies.FullNBody = full;
      bodies.LastMajorBody = 10;
      if (ConvertBodyFile(cs, full, name).Ok) ReadFile(rs, 0, model, name, epoch, count);
    }
  }
  return 0;
}
