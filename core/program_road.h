// The main program's road from start-up to the end: the start-menu loop
// (model, date or body-set file, tabulation step, planetary states), the run
// set-up with the jump to the start date, and the run loop that shows one
// table per output epoch and advances the run. All of MAIN's state lives in
// one MainProgram value, passed explicitly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/extended.h"
#include "core/add_asteroids.h"
#include "core/constant_tables.h"
#include "core/elements_screen.h"
#include "core/observatory_codes.h"
#include "core/running_bodies.h"
#include "core/start_up.h"
#include "engine/extrapolation_step.h"
#include "engine/event_searches.h"
#include "engine/extrapolation_table.h"
#include "engine/frame_refresh.h"
#include "engine/integrate.h"
#include "engine/integrator_context.h"
#include "engine/star_catalog.h"
#include "engine/step_driver.h"
#include "engine/suite_state.h"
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

// Start-up: tables, constants, configuration, shipped tables. False with a
// message when the command line asks for more than the machine holds.
bool StartProgram(MainProgram& m, const std::string& commandLine, std::string& message);

// The whole program after start-up: title screen, star prompt, start-menu
// loop, runs, quit. Returns the exit status.
int RunMainProgram(MainProgram& m);

// What one pass of the start-menu loop ends in.
enum class StartMenuOutcome { kQuit, kBackToMenu, kRun };

// One pass of the start-menu loop up to the run set-up.
StartMenuOutcome StartMenuPass(MainProgram& m);

// Makes `model` (1..10) the model of the run: scans its planetary file
// when it is not the model in use, and loads its own constants in every
// case (none of another model's stay). Empty on success, else the message
// (PlanetaryModel is then 0, scanned again at the next choice).
std::string SelectPlanetaryModel(MainProgram& m, int32_t model);

// The model of a run from a full N-body file: the file holds every body of
// the run, so no model chosen before has a say; its constants are those of
// a first run from such a file.
inline constexpr int32_t kFullSetModel = 3;

// Sets the body indices of the per-model table for PlanetaryModel.
void ApplyModelIndices(MainProgram& m);

// Loads the planetary record nearest StartEpoch (keepRecord -1: the record
// itself) and prepares the run's step, T and physical terms (steps 11-14 of
// the loop). Empty on success, else the message.
std::string PrepareRunStart(MainProgram& m, int32_t keepRecord);

// The run set-up: the jump to the start date (from StartEpoch's T by
// JumpSpan), the end-of-run files and the console.
void RunSetup(MainProgram& m);

// The run loop; returns when the user goes back to the start menu.
void RunLoop(MainProgram& m);

// Shows the epoch on the console (or writes the record of a file-output
// run): the listing of the output subsystem and, outside file output, the
// status header.
void ShowEpoch(MainProgram& m);

// The jump to a date, the run loop's answer to RunRestart. Any screen or
// menu asks for it by setting RunRestart (and AdvanceEpoch) to -1; the run
// loop then calls JumpToDate instead of advancing. The target is:
//  - with Bodies.BodiesAdded on, the epoch (first number) of "COMET.TMP"
//    (Options.CometAdded) or "DAT.TMP": the run set-up reads those bodies
//    there, and the next pass jumps back to ReturnEpoch (JumpBack);
//  - with JumpBack on, ReturnEpoch;
//  - otherwise the date the user types (InputDate, "Final " with a search
//    chosen; UT when DeltaTMode is on).
// With Options.SearchChosen on the span is widened to whole steps. The run
// set-up (RunSetup) then integrates to the target, running the chosen
// searches on the way, and the run loop goes on at the new epoch.
void JumpToDate(MainProgram& m);

// The common tail of every jump: the span from T to JumpTarget, the step
// reset, the whole-step widening with a search chosen, and the run set-up.
void JumpFromTarget(MainProgram& m);

// The zero-length jump that ends a file-output run: the set-up runs again
// at the epoch reached.
void JumpToCurrentEpoch(MainProgram& m);

struct DateAnswer;
// The run's time t (TDB, days from J2000.0) of a date answer of the start
// menu or of J: a calendar date or a Julian Day typed in TT, or in UT when
// typedInUt (Delta T taken at the TT found). The current date and time (an
// empty answer) is the computer's UT clock whatever the output shows: Delta
// T is added to it too, the automatic one unless a fixed or custom law was
// chosen. A date beyond those the suite shows is left as typed. False when
// the run's Delta T law gives the UT no single TT.
bool RunTimeOfAnswer(const RunState& run, const DateAnswer& d, bool typedInUt, double& t);

// A jump span widened to whole steps away from zero (a span shorter than
// one step becomes 0); a span of whole steps, or within kWholeStepSlack days
// of them, is those whole steps.
inline constexpr double kWholeStepSlack = 1e-6;
double WholeStepSpan(double span, double step);

// Advances the run by one output epoch (TabInterval in the direction of
// TabSign), as the run loop's advance does. A step whose count of nominal
// steps does not fit the run's counter (or is not a number), or whose epoch
// lies beyond the dates the suite can show, is refused with a message: the
// run stays at its epoch, TabInterval becomes 0 and a file-output run ends
// there. With showProgress, an advance that takes longer than
// kAdvanceDisplayDelay shows the progress display of the jump and stops at
// its last whole step when the user presses Esc twice.
void AdvanceOneEpoch(MainProgram& m, bool showProgress = false);

// The days of one advance: the tabulation step counted in the chosen time
// unit (a unit not in the table counts in days), times the step scaling.
double TabulationInterval(const MainProgram& m);

// The heading of the progress display of a jump or a long advance: words
// and the target date (TT, days from J2000.0) on row 16, the labels of the
// speed figures on row 13, in the 81-column layout at the margin.
void DrawProgressHeading(platform::Console& c, int32_t margin, const std::string& words,
                         double target);

// Seconds an advance of the run loop runs before its progress display shows.
inline constexpr double kAdvanceDisplayDelay = 1.0;

// "the dates the suite can show (Julian Dates from ... to ...)", for the
// messages of a date or an epoch beyond them (RunTimeShown).
std::string ShownDatesWords();

// True when a span of days (not negative) takes fewer nominal steps of base
// days than one call of the run can count.
bool StepCountFits(double span, double base);
// The longest span of days that fits (StepCountFits) with nominal steps of
// base days.
double LongestAdvance(double base);

// The nominal step (days) of a run of the set-up chosen so far: the body
// set's own step in full N-body mode; else 2 / 2^(k-1) for k letters X of
// the command line, 2 with a body near the Sun, 5 for the models of
// extrapolation level 8 and 3 for the others.
Ext RunBaseStep(const MainProgram& m);

// Prepares the output tables OutPos/OutVel and ObserverDist for the current
// T, centre, frame and corrections, leaving the integration state unchanged.
void PrepareOutputFrame(MainProgram& m);

// Writes the end-of-run files for the current state (heliocentric, J2000,
// km/s) into the working folder. A file that cannot be written keeps its old
// content and the user is told in a message box titled "End-of-run files"
// (FailedWriteText); false with that message.
bool WriteEndOfRunFiles(MainProgram& m, std::string& message);

// Integrates steps nominal steps of Step and then remainder days with the
// integration run, moving T and n. The jump (EpochJump set) shows the
// progress display from its start; a run given advanceFrame once it has run
// kAdvanceDisplayDelay seconds, advanceFrame drawing the display's frame
// then. Either stops at its last whole step when the user presses Esc twice.
void IntegrateSteps(MainProgram& m, int32_t& level, int32_t steps, double& remainder, int32_t& n,
                    Ext& T, std::function<void()> advanceFrame = nullptr);
