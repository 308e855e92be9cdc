// The typed answers of the run screen's dialogs, each dialog given the keys
// a user types: the jump date (and the target the run takes from it), the
// tabulation step, the centre and the oriented body, the field, the
// reference equinox, the step scaling, the custom point and sky position,
// the Delta-T mode (with "DELTAT.COF"), the search set-up, the extremum
// search, the body list, the file-output record count and the body-set
// chooser. The first byte chooses the dialog.
//   input: a byte, then the keys typed (each byte a key)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/file_dialogs.h"
#include "core/input_dialogs.h"
#include "core/program_road.h"
#include "core/search_dialogs.h"
#include "core/site_dialogs.h"
#include "core/small_dialogs.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The tables the dialogs read: twelve bodies of model 3.
struct Tables {
  Tables() {
    bodies.Resize(40);
    bodies.LastMajorBody = 10;
    SetOptionDefaults(options);
    SetPhysicalConstants(model);
    names = {"Sun      ", "Mercury  ", "Venus    ", "Earth    ", "Mars     ", "Jupiter  ", "Saturn   ",
             "Uranus   ", "Neptune  ", "Pluto    ", "Moon     ", "Ceres    "};
    for (size_t k = 0; k < names.size(); ++k) bodies.BodyName[k] = names[k];
    run.Step = 1;
    run.BaseStep = 1;
    run.StepDirection = 1;
  }
  BodyTable bodies;
  OptionFlags options;
  RunState run;
  ModelTables model;
  std::vector<std::string> names;
};

void RunDialog(int which, platform::Console& c, Tables& t, const std::string& folder) {
  OptionFlags& o = t.options;
  switch (which) {
    case 0: {
      const DateAnswer d = InputDate(c, 108, false, 1.0);
      if (!d.Escaped && DateRefusal(d).empty())
        StepCountFits(TypedJumpTarget(t.run, d), static_cast<double>(t.run.BaseStep));
      break;
    }
    case 1: {
      bool escaped = false;
      InputTabStep(c, 108, &escaped);
      break;
    }
    case 2:
      InputCenterBody(c, t.bodies, o, t.model, 11, "Cere");
      break;
    case 3: {
      int32_t chosen = 0;
      InputOrientedBody(c, 11, 80, chosen, "Cere", 1);
      break;
    }
    case 4: {
      double field = 0;
      InputField(c, o, t.model, 2.5, 80, field);
      o.Orthogonal = -1;
      InputField(c, o, t.model, 2.5, 80, field);
      break;
    }
    case 5: {
      double year = 0, jd = 0;
      InputRefYear(c, year, jd);
      break;
    }
    case 6: {
      double scale = 1;
      InputScaleFactor(c, 80, 0, scale);
      break;
    }
    case 7: {
      double x = 0, y = 0, z = 0;
      InputCustomCoordinates(c, o, 20, x, y, z);
      break;
    }
    case 8: {
      double first = 0, second = 0;
      std::string label;
      InputSkyPosition(c, o, 20, 70, first, second, label);
      break;
    }
    case 9:
      if (InputDeltaTMode(c, folder, t.run)) DeltaT(t.run, 9000.5L);
      break;
    case 10: {
      SearchSelection s{o, 11, 10, &t.names, {}, false, false};
      SearchTypeInputs in;
      in.HlpFolder = folder;
      std::array<double, 3> point{};
      in.CustomPoint = &point;
      InputSearchType(c, s, in);
      break;
    }
    case 11:
      InputExtremumSearch(c, o, 11, &t.names);
      break;
    case 12: {
      int32_t hidePlanets = 0;
      HideShowBodies(c, t.bodies, 11, 5, 80, 0, 36, hidePlanets);
      break;
    }
    case 13: {
      // Ten-day records from J2000.0 forward, in a model that ends in 2074.
      const int32_t fit = RecordsWithinModel(0.0, 1, 10.0, 1945, 2074);
      FileRecordsOfAnswer(ReadTypedAnswer(c, 40, false), fit, 1, 2074);
      break;
    }
    default:
      SelectDataFile(c, 9, 23, folder, false, 36, 108);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  static const bool files = [] {
    fuzz::WriteFile("DELTAT.COF", "64.5\n.3125\n-.0000125\n");
    fuzz::WriteFile("RUN.QVX", "-2451545\n");
    fuzz::WriteFile("FINAL.QVX", "-2451545\n");
    return true;
  }();
  (void)files;
  if (size == 0) return 0;
  Tables t;
  platform::HeadlessBackend* keys = nullptr;
  auto console = platform::MakeHeadlessConsole(keys, 108, 36);
  keys->SetIdleLimitMs(200);
  keys->Type(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    RunDialog(data[0] % 15, *console, t, folder);
  } catch (const platform::InputScriptExhausted&) {
  }
  return 0;
}
