// Speed of the graphic window: one orthogonal frame of the Sun, the planets,
// the Moon and 1000 asteroids drawn at 1600 x 1000 pixels (milliseconds per
// frame), the same frame with the status line and a pass of the graphic menu
// as continuous motion runs it, and the whole run-loop pass of continuous
// motion in a model-3 run (advance one day, output frame, view coordinates,
// drawing, status line, menu) in frames per second; and a sky frame of the
// same run with every star of the library to magnitude 9, the constellation
// boundaries and labels, star names and the grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/graphic_frame.h"
#include "core/output_frame.h"
#include "core/run_advance.h"
#include "core/run_setup.h"
#include "core/star_handover.h"
#include "core/star_library.h"
#include "core/start_menu_loop.h"
#include "output/graphic_coord.h"
#include "output/graphic_out.h"
#include "output/graphic_status_line.h"
#include "output/graphic_menu.h"
#include "output/star_brightness.h"
#include "platform/console_kit.h"
#include "platform/graphics_kit.h"
#include "platform/graphic_window.h"
#include "platform/headless_console.h"

namespace {

constexpr double kAu = 149.5978707;
constexpr double kPi = 3.14159265358979323846;

// The Sun, nine planets at their mean distances, the Moon beside the Earth and
// `asteroids` bodies between 2.1 and 3.3 AU, all at random longitudes.
struct SolarSystemFrame {
  GraphicState g;
  OptionFlags opt;
  BodyTable bodies;
  int32_t n;
  std::vector<double> radius, longitude;

  explicit SolarSystemFrame(int32_t asteroids) : n(10 + asteroids) {
    platform::Graphics().Reset();
    platform::Graphics().canvas().Resize(1600, 1000, 0);
    bodies.Resize(n);
    g.Resize(n, 10);
    const double planets[] = {0, 0.387, 0.723, 1.0, 1.524, 5.203, 9.537, 19.19, 30.07, 39.48, 1.0};
    uint32_t seed = 2024;
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / 16777216.0;
    };
    for (int32_t i = 0; i <= n; ++i) {
      radius.push_back(i <= 10 ? planets[i] * kAu : (2.1 + 1.2 * next()) * kAu);
      longitude.push_back(2 * kPi * next());
      bodies.ShownFlag[i] = -1;
      bodies.BodyName[i] = i <= 10 ? "Planet" : "Asteroid";
      bodies.BodyColor[i] = platform::MakeRgb(200, 200, 200);
      bodies.BodyRadius[i] = i == 0 ? 0.696 : i <= 10 ? 0.006 : 0.0005;
    }
    bodies.LastMajorBody = 10;
    opt.Orthogonal = -1;
    g.FieldHalfHeight = 6 * kAu;
    g.FieldHalfWidth = g.FieldHalfHeight * 1.6;
    g.ViewAxis = {0, 0, 0};
    g.GfxCols = 200;
    g.GfxRows = 62;
    g.MenuColumn = 202;
    double t = 0;
    g.Timer = [t]() mutable { return t += 0.05; };  // every frame due for display
    Move(0);
  }
  // The bodies a little further along their orbits.
  void Move(double days) {
    for (int32_t i = 1; i <= n; ++i) {
      const double r = radius[static_cast<size_t>(i)] / kAu;
      longitude[static_cast<size_t>(i)] += days * 0.0172 / (r * std::sqrt(r));
      g.DisplayPosX[static_cast<size_t>(i)] = radius[static_cast<size_t>(i)] * std::cos(longitude[static_cast<size_t>(i)]);
      g.DisplayPosY[static_cast<size_t>(i)] = radius[static_cast<size_t>(i)] * std::sin(longitude[static_cast<size_t>(i)]);
      g.DisplayPosZ[static_cast<size_t>(i)] = 0.02 * radius[static_cast<size_t>(i)];
    }
    g.DisplayPosX[10] = g.DisplayPosX[3] + 0.384;
    g.DisplayPosY[10] = g.DisplayPosY[3];
  }
};

void OrthogonalFrame(benchmark::State& state) {
  SolarSystemFrame f(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    f.Move(1);
    GraphicCoord(f.g, f.opt, f.bodies, f.n);
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "   2021/02/12", kAu);
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OrthogonalFrame)->Arg(1000)->ArgName("asteroids")->Unit(benchmark::kMillisecond);

// The same frame without the body names: what the names cost.
void OrthogonalFrameWithoutNames(benchmark::State& state) {
  SolarSystemFrame f(static_cast<int32_t>(state.range(0)));
  f.g.PlanetNames = 0;
  for (auto _ : state) {
    f.Move(1);
    GraphicCoord(f.g, f.opt, f.bodies, f.n);
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "   2021/02/12", kAu);
  }
}
BENCHMARK(OrthogonalFrameWithoutNames)->Arg(1000)->ArgName("asteroids")->Unit(benchmark::kMillisecond);

// A frame as continuous motion shows it: coordinates, drawing, the status
// line and one pass of the graphic menu, which returns at once.
void ContinuousMotionFrame(benchmark::State& state) {
  SolarSystemFrame f(static_cast<int32_t>(state.range(0)));
  platform::HeadlessBackend* input = nullptr;
  auto console = platform::MakeHeadlessConsole(input, 226, 64);
  platform::SetCurrentConsole(console.get());
  RunState run;
  ObserverSite site;
  std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  GraphicMenuArgs a;
  a.timeUnitLabels = labels;
  f.opt.ContinuousMotion = -1;
  f.opt.GraphicWindow = -1;
  f.g.CleanStart = 0;
  int32_t rows = 64;
  for (auto _ : state) {
    f.Move(1);
    GraphicCoord(f.g, f.opt, f.bodies, f.n);
    GraphicOut(f.g, f.opt, f.bodies, f.n, 0, 1.0, "   2021/02/12", kAu);
    TextScreen screen(226, 64);
    GraphicStatusLine(screen, f.g, f.opt, run, site, 0, " TT", "   2021/02/12", "00:00:00", 0,
                      labels, 64, kAu);
    GraphicToggles(*console, f.g, f.opt, run, f.bodies, site, rows, a);
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  platform::SetCurrentConsole(nullptr);
}
BENCHMARK(ContinuousMotionFrame)->Arg(1000)->ArgName("asteroids")->Unit(benchmark::kMillisecond);

// A model-3 run from 2021 February 12 with a one-day step on a headless
// console in a scratch folder; ready is false (with the reason) when it
// could not start.
struct BenchRun {
  std::filesystem::path here = std::filesystem::current_path(), folder;
  platform::HeadlessBackend* input = nullptr;
  std::unique_ptr<platform::Console> console;
  std::unique_ptr<MainProgram> m;
  std::string message;
  bool ready = false;

  // loadStars runs before the start menu (the star library of the run).
  template <class LoadStars>
  BenchRun(const char* name, LoadStars loadStars) {
    folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
    console = platform::MakeHeadlessConsole(input, 81, 27);
    input->SetTerminalSize(300, 80);
    platform::SetCurrentConsole(console.get());
    platform::Graphics().Reset();
    m = std::make_unique<MainProgram>(*console);
    if (!StartProgram(*m, "100", message)) return;
    loadStars(*m);
    input->Type("3");
    input->Type("2021.0212/L\r");
    input->Type("1\r");
    if (StartMenuPass(*m) != StartMenuOutcome::kRun) {
      message = "the run did not start";
      return;
    }
    RunSetup(*m);
    ready = true;
  }
  ~BenchRun() {
    m.reset();
    platform::SetCurrentConsole(nullptr);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
  }
  // The graphic area of a large screen: 1600 x 992 pixels.
  void LargeArea() {
    platform::ConsoleGfx(1, 1, 200, 62);
    m->Graphic.AreaWidth = platform::GfxMetrics(2);
    m->Graphic.AreaHeight = platform::GfxMetrics(7);
  }
};

// The run loop's whole pass of continuous motion in a model-3 run with a
// one-day step, the graphic area 1600 pixels wide.
void ContinuousMotionRun(benchmark::State& state) {
  BenchRun r("graphic_bench_run", [](MainProgram&) {});
  if (!r.ready) {
    state.SkipWithError(r.message.c_str());
    return;
  }
  MainProgram& m = *r.m;
  m.Options.Orthogonal = -1;
  m.Constants.ViewSpanX = m.Constants.ViewSpanY = 800;
  OpenGraphicWindow(m);
  r.LargeArea();
  m.Graphic.FieldHalfWidth = m.Graphic.FieldHalfHeight * m.Graphic.AreaWidth / m.Graphic.AreaHeight;
  m.Options.GraphicWindow = -1;
  m.Options.ContinuousMotion = -1;
  m.Graphic.CleanStart = 0;
  for (auto _ : state) {
    AdvanceOneEpoch(m);
    PrepareOutputFrame(m);
    GraphicPass(m);
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["area_width"] = m.Graphic.AreaWidth;
  state.counters["area_height"] = m.Graphic.AreaHeight;
}
BENCHMARK(ContinuousMotionRun)->Unit(benchmark::kMillisecond);

// A sky frame of a model-3 run at 1600 x 992 pixels with the whole library
// loaded to magnitude 9 and every star of it drawn (the brightest step), the
// constellation boundaries and labels, star names and the labelled
// equatorial grid: the stars brought to date (proper motion, aberration,
// the frame of date), the view coordinates and the drawing.
void SkyFrameWithEveryStar(benchmark::State& state) {
  // The whole library, as the answer "9" at the star prompt loads it.
  BenchRun r("graphic_bench_stars", [](MainProgram& m) {
    StarLibraryFiles files;
    files.Library = m.Folders.BinFolder + "STARS3D.BIN";
    files.Names = m.Folders.BinFolder + "STNAMS3D.BIN";
    files.Designations = m.Folders.BinFolder + "STDES3D.BIN";
    StarSelection sel;
    sel.High = 360;
    ClampStarLimits(sel, LibraryMaximum(files.Library));
    ReadStarLibrary(files, sel, SkyWindow{}, {}, m.Stars);
    ReadConstellations(m.Folders.AscFolder + "COSTLAB.DAT", m.Folders.BinFolder + "COSTBND.BIN",
                       m.Stars);
    ShareStarTables(m);
  });
  if (!r.ready) {
    state.SkipWithError(r.message.c_str());
    return;
  }
  MainProgram& m = *r.m;
  OpenGraphicWindow(m);
  r.LargeArea();
  GraphicState& g = m.Graphic;
  g.FieldHalfHeight = kPi / 2;
  g.FieldHalfWidth = kPi;
  g.ReferenceField = kPi / 2;
  g.BrightnessStep = 16;
  RecomputeStarBrightness(g);
  g.ConstellationBoundaries = g.ConstellationLabels = g.StarNames = g.StarColors = -1;
  OptionFlags& o = m.Options;
  o.GraphicWindow = o.StarsShown = o.ContinuousMotion = -1;
  o.GridMode = 1;
  o.GridLabels = -1;
  g.CleanStart = 0;
  for (auto _ : state) {
    o.StarsRefresh = -1;  // the stars brought to date in every frame
    PrepareOutputFrame(m);
    GraphicPass(m);
  }
  state.counters["stars"] = g.ShownStarCount;
  state.counters["library"] = m.Stars.StarCount;
  state.counters["area_width"] = g.AreaWidth;
  state.counters["area_height"] = g.AreaHeight;
}
BENCHMARK(SkyFrameWithEveryStar)->Unit(benchmark::kMillisecond);

}  // namespace
