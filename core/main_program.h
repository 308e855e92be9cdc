// The main program's state: all of MAIN's state lives in one MainProgram
// value, passed explicitly along its road from start-up to the end (the
// start-menu loop, the run set-up with the jump to the start date, and the
// run loop that shows one table per output epoch and advances the run).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/extended.h"
#include "core/add_asteroids.h"
#include "core/constant_tables.h"
#include "core/elements_screen.h"
#include "core/observatory_codes.h"
#include "core/running_bodies.h"
#include "core/command_line_setup.h"
#include "engine/extrapolation_step.h"
#include "engine/event_searches.h"
#include "engine/extrapolation_table.h"
#include "engine/frame_refresh.h"
#include "engine/integrate.h"
#include "engine/integrator_context.h"
#include "engine/star_catalog.h"
#include "engine/step_driver.h"
#include "engine/run_tables.h"
#include "output/graphic_state.h"
#include "output/output_state.h"

namespace platform {
class Console;
}

// An option that a run sets for itself: the user's own value comes back
// when the start menu is next entered, unless the user changed the option
// during that run.
struct HeldOption {
  bool On = false;
  int32_t User = 0, Held = 0;
  // Sets option to value for the run, keeping the user's value.
  void Hold(int32_t& option, int32_t value) {
    if (!On) User = option;
    On = true;
    Held = value;
    option = value;
  }
  void GiveBack(int32_t& option) {
    if (On && option == Held) option = User;
    On = false;
  }
};

struct MainProgram {
  explicit MainProgram(platform::Console& console) : Con(console) {}

  platform::Console& Con;

  // Shared tables of the program.
  BodyTable Bodies;
  OptionFlags Options;
  RunState Run;
  FrameAngles Frame;
  ModelTables Model;
  ExtrapolationTables Weights;
  ConstantTables Constants;
  ObserverSite Site;
  GeoSiteTable GeoSites;  // "GEOSITES.DAT", read once at start-up
  StartupValues Values;
  DataFolders Folders;
  IntegratorContext Ctx{Bodies, Options, Run, Frame, Model, Weights};

  // The start-menu loop.
  int32_t PlanetaryModel = 0;    // 1..10 of the run; 0 before the first choice
  int32_t ChosenModel = 0;       // the model last chosen with keys 1 to 9; 0 before
  // Options that a run sets for itself: models 4, 5 and 9 integrate at
  // order 18 (Options.IntegOrder), a full N-body file without an Earth is
  // seen from the Sun (Options.Geocentric).
  HeldOption HeldOrder, HeldGeocentric;
  int32_t LibraryChoice = 0;
  double MoonNdot = 0;
  int32_t BodyFileRun = 0, BodyFileShown = 0;
  std::string BodyFileName;
  double FirstYear = 0, LastYear = -1;  // years the model's planetary file serves
  int32_t RecordCount = -1;
  std::vector<int32_t> PlanetRecordIndex;
  double StartEpoch = 0;         // days from Julian Date 2451545.5
  Ext T = 0;                     // days from J2000.0
  int32_t TabSign = 1, BackStep = 0;
  int32_t LastBody = 0;
  double JumpSpan = 0;
  int32_t RunExtrapolationLevel = 7;
  int32_t NearSun1 = 0, NearSun2 = 0;
  int32_t FileTimeFormat = 0;
  double YearForRange = 0;       // year of a body-set file for the range test
  int32_t AddedCount = 0;        // minor bodies of a body-set file, placed after LastBody
  AsteroidList Asteroids;        // asteroids the library dialog refuses (kept during a run)
  std::string CometLabel;        // first 11 characters of the last comet's name
  std::string CometLabelBody;    // that comet's name in the body table

  // Run set-up.
  double TabInterval = 1;
  int32_t FileRecords = 100;
  double FileSpan = 100;
  int32_t FileOutput = 0, FileOutputStart = 0;
  double TargetYear = 0, TargetMonth = 0, TargetDay = 0;
  int32_t JumpBack = 0, ReJump = 0, SavedLastMajorBody = 0;
  double RefYear = 0, RefEquinoxJD = 0;
  int32_t JumpSteps = 0;
  double JumpRemainder = 0;
  int32_t LeftMargin = 0;

  // Run loop.
  int32_t AdvanceEpoch = -1, ReverseRequest = 0, RunRestart = 0;
  int32_t SkipGraphicOut = 0;  // -1: the graphic menu re-aims the view before the next drawing
  double JumpTarget = 0, ReturnEpoch = 0;
  RunningBodies Running;  // the run at ReturnEpoch while bodies are being added
  // The span of the last jump or advance as the listing shows it (days, 0
  // after a pass that only drew the epoch again) and the seconds its
  // integration took.
  double ShownSpan = 0, ShownSeconds = 0;
  double OutputOrigin = 0;
  int32_t ProgressBar = 0, ProgressPercent = -10;
  double ProgressShown = 99999, ProgressClock = 0, ProgressFraction = 0;
  ElementScreenState ElementScreen;  // the elements screen's switches and legend

  // The text output's state (header texts, files of a file-output run).
  OutputState Output;

  // The graphic window's state, and the observer's local vertical of the
  // last output pass (scaled by the Earth's radius, equator of date).
  GraphicState Graphic;
  std::array<double, 3> ZenithDirection{0, 0, 1};

  // Output tables (0..ArrayBound).
  std::vector<double> ObserverDist, ObserverRadialRate;
  std::array<double, 2> ObserverMotionX{}, ObserverMotionY{}, ObserverMotionZ{};

  // The integration run: its work, the held frame and the checkpoint state
  // kept between calls (the last step's accelerations also serve the
  // light-time correction of the output), and the caller's work arrays.
  StepWork Work;
  IntegrationRun Integration{Ctx, Work};
  std::vector<Ext> WorkA, WorkB, WorkC;

  // The loaded stars, and what the event searches see of them.
  StarCatalog Stars;
  RunStars SearchStars;
  std::shared_ptr<EventSearchState> Searches;

  // Star slot 0 of a custom-point search when no star library supplies the
  // star tables of the run.
  std::vector<double> CustomDirX{1}, CustomDirY{0}, CustomDirZ{0};
  std::vector<int32_t> CustomRank{0};
  RunStars CustomStars;
};
