// The typed answers of the run screen's dialogs, each dialog given the keys
// a user types: the jump date (and the target the run takes from it), the
// tabulation step, the centre and the oriented body, the field, the
// reference equinox, the step scaling, the custom point and sky position,
// the Delta-T mode (with "DELTAT.COF"), the search set-up, the extremum
// search, the body list, the file-output record count and the body-set
// chooser. The first byte chooses the dialog.
//
// The dialogs work on the state of a real run (model 3 from its record of
// 2021 February 12, started once from the built home folder), and every
// answer a dialog takes goes through one pass of the run loop's listing as
// the run loop makes it: the output frame, then the state vectors and the
// sky coordinates with the status header. The run's state is put back
// before each input.
//   input: a byte, then the keys typed (each byte a key)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/constant_tables.h"
#include "core/file_dialogs.h"
#include "core/input_dialogs.h"
#include "core/output_frame.h"
#include "core/run_advance.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/search_dialogs.h"
#include "core/site_dialogs.h"
#include "core/small_dialogs.h"
#include "core/start_menu_loop.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// What the dialogs and the listing change of the run, kept as the run left
// its start.
struct RunCopy {
  BodyTable Bodies;
  OptionFlags Options;
  RunState Run;
  FrameAngles Frame;
  ObserverSite Site;
  OutputState Output;
  Ext T = 0;
  double RefYear = 0, RefEquinoxJD = 0;

  explicit RunCopy(const MainProgram& m)
      : Bodies(m.Bodies), Options(m.Options), Run(m.Run), Frame(m.Frame), Site(m.Site),
        Output(m.Output), T(m.T), RefYear(m.RefYear), RefEquinoxJD(m.RefEquinoxJD) {}

  void PutBack(MainProgram& m) const {
    m.Bodies = Bodies;
    m.Options = Options;
    m.Run = Run;
    m.Frame = Frame;
    m.Site = Site;
    m.Output = Output;
    m.T = T;
    m.RefYear = RefYear;
    m.RefEquinoxJD = RefEquinoxJD;
  }
};

// The program on a headless console, its run started once.
struct Program {
  platform::HeadlessBackend* keys = nullptr;
  std::unique_ptr<platform::Console> console = platform::MakeHeadlessConsole(keys, 108, 36);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*console);
  std::unique_ptr<RunCopy> start;
  std::vector<std::string> names;

  Program() {
    setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
    platform::SetCurrentConsole(console.get());
    std::string message;
    if (!StartProgram(*m, "100", message)) std::abort();
    keys->Type("32021.0212/L\r1\r");
    if (StartMenuPass(*m) != StartMenuOutcome::kRun) std::abort();
    RunSetup(*m);
    keys->SetIdleLimitMs(200);
    start = std::make_unique<RunCopy>(*m);
    for (int32_t i = 0; i <= m->LastBody; ++i) names.push_back(m->Bodies.BodyName[i]);
  }
};

// One pass of the run loop's listing of the epoch: the output frame, then
// the console listing and the status header, in the orthogonal view (state
// vectors) and in the angular one (sky coordinates).
void ShowTheEpoch(MainProgram& m) {
  for (const int32_t orthogonal : {-1, 0}) {
    m.Options.Orthogonal = orthogonal;
    PrepareOutputFrame(m);
    BodyTable& b = m.Bodies;
    for (int32_t i = 0; i <= m.LastBody && i < static_cast<int32_t>(b.TrueDistance.size()); ++i)
      b.TrueDistance[i] = m.ObserverDist[i];
    m.Con.Color(14, 1);
    m.Con.Cls();
    ShowEpoch(m);
  }
}

// Runs dialog `which` on the run's state and takes its answer as the run
// loop does (InputScriptExhausted when the keys end inside the dialog).
void RunDialog(int which, Program& p, const std::string& folder) {
  MainProgram& m = *p.m;
  platform::Console& c = m.Con;
  OptionFlags& o = m.Options;
  const int32_t n = m.LastBody;
  const std::string shortName = m.Bodies.BodyName[n].substr(0, 4);
  switch (which) {
    case 0: {
      // The jump date: the listing shows the target's date when the jump
      // would be taken.
      const DateAnswer d = InputDate(c, 108, false, 1.0);
      if (d.Escaped || !DateRefusal(d).empty()) break;
      double target = 0;
      if (!RunTimeOfAnswer(m.Run, d, m.Run.DeltaTMode != 0, target)) break;
      if (StepCountFits(std::fabs(target - static_cast<double>(m.T)),
                        static_cast<double>(m.Run.BaseStep)) &&
          RunTimeShown(m.Run, target))
        m.T = target;
      break;
    }
    case 1: {
      bool escaped = false;
      const double step =
          InputTabStep(c, 108, &escaped, LongestAdvance(static_cast<double>(m.Run.BaseStep)));
      if (!escaped && step != 0) m.Run.TabStep = std::fabs(step);
      break;
    }
    case 2: {
      // As key C: the Earth is the geocentric view, the Sun the
      // heliocentric one, any other body (or a fixed point) a centre of
      // its own.
      InputCenterBody(c, m.Bodies, o, m.Model, n, shortName);
      const int32_t centre = m.Bodies.CentreBody;
      o.Geocentric = centre == m.Bodies.EarthIndex ? -1 : 0;
      o.Planetocentric = centre != 0 && centre != m.Bodies.EarthIndex ? -1 : 0;
      if (o.Planetocentric != 0)
        o.SetEarthFrameAside();
      else
        o.RestoreEarthFrame();
      break;
    }
    case 3: {
      int32_t chosen = 0;
      InputOrientedBody(c, n, 80, chosen, shortName, 1);
      break;
    }
    case 4: {
      double field = 0;
      InputField(c, o, m.Model, 2.5, 80, field);
      o.Orthogonal = -1;
      InputField(c, o, m.Model, 2.5, 80, field);
      break;
    }
    case 5:
      InputRefYear(c, m.RefYear, m.RefEquinoxJD);
      o.Precession = -1;
      break;
    case 6:
      InputScaleFactor(c, 80, 0, m.Run.StepScaling);
      break;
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
      InputDeltaTMode(c, folder, m.Run);
      break;
    case 10: {
      SearchSelection s{o, n, m.Bodies.MoonIndex, &p.names, {}, false, false};
      SearchTypeInputs in;
      in.HlpFolder = folder;
      std::array<double, 3> point{};
      in.CustomPoint = &point;
      InputSearchType(c, s, in);
      break;
    }
    case 11:
      InputExtremumSearch(c, o, n, &p.names);
      break;
    case 12: {
      int32_t hidePlanets = 0;
      HideShowBodies(c, m.Bodies, n, 5, 80, 0, 36, hidePlanets);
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
  static Program* program = [] {
    fuzz::WriteFile("RUN.QVX", "-2451545\n");
    fuzz::WriteFile("FINAL.QVX", "-2451545\n");
    return new Program;  // kept for the whole session
  }();
  if (size == 0) return 0;
  fuzz::WriteFile("DELTAT.COF", "64.5\n.3125\n-.0000125\n");
  MainProgram& m = *program->m;
  program->start->PutBack(m);
  // Keys a dialog left are no keys of this input.
  while (program->keys->Pending() > 0) m.Con.InKey();
  m.Con.FlushInput();
  program->keys->Type(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    RunDialog(data[0] % 15, *program, folder);
  } catch (const platform::InputScriptExhausted&) {
    return 0;  // the keys ended inside the dialog: it took no answer
  }
  try {
    ShowTheEpoch(m);
  } catch (const platform::InputScriptExhausted&) {
  }
  return 0;
}
