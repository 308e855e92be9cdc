// The small configuration files, each reader given the same bytes:
// "ARVEN.CFG", the orbit-fit configuration read at every start-menu pass,
// "QUILMAR4.CFG", "DELTAT.COF" and the star window "FILTER.STR".
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/orbit_fit_config.h"
#include "core/site_dialogs.h"
#include "core/star_library.h"
#include "groundmap/path_config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  OptionFlags options;
  SetOptionDefaults(options);
  fuzz::WriteFile("ARVEN.CFG", text);
  ReadConfig(options, folder);
  std::string why;
  WriteConfig(options, folder, &why);
  ReadConfig(options, folder);

  ModelTables model;
  ResetOrbitFitParams(model);
  fuzz::WriteFile("TULIK.CFG", text);
  ReadOrbitFitConfig(model, folder);

  ParsePathConfig(text);
  double a = 0, b = 0, c = 0;
  ReadDeltaTCoefficients(text, a, b, c);
  fuzz::WriteFile("FILTER.STR", text);
  const SkyWindow w = ReadSkyWindow(folder + "FILTER.STR");
  InSkyWindow(w, 123456789, -98765432);
  fuzz::WriteFile("SelStar.dat", text);
  bool cut = false;
  ReadSelectedStars(folder + "SelStar.dat", cut);
  return 0;
}
