// The integration run: moves the whole N-body state forward or backward by a
// number of nominal steps and a remainder, with the collision trap, body
// removal, frame-of-date refresh and checkpoints on the way. It tells its
// progress to the program's ReportProgress, which may stop it. During the
// jump to the start epoch (EpochJump = -1) it also runs the event searches
// after every step through the search hooks, and ends with the event
// listing and the path-map offer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/checkpoints.h"
#include "engine/close_encounters.h"
#include "engine/event_file_writes.h"
#include "engine/event_records.h"
#include "engine/extrapolation_step.h"
#include "engine/frame_refresh.h"
#include "engine/integrator_context.h"
#include "engine/step_driver.h"
#include "platform/console.h"

struct IntegrationRun;

// What a run tells of its progress (IntegrationRun::ReportProgress).
struct RunProgress {
  int32_t Pass = 0;          // 0 at the start of a call, then the pass about to run
  int32_t Steps = 1;         // nominal steps of the call
  double NominalStep = 0;    // days
  bool Adaptive = false;     // the step size adapts
  bool PairSearch = false;   // a search of candidate pairs runs
  int64_t PairCount = 0;     // the search's candidate pairs so far
  int64_t EventCount = 0;    // events recorded so far
  // The adaptive step was cut since the last report: the step taken (days)
  // and the body whose error cut it.
  bool Reduced = false;
  double ReducedStep = 0;
  std::string WorstBodyName;
};

// Work of the event searches, created only when a search is on. The pair
// lists grow as pairs are added, up to PairCapacity.
struct SearchArrays {
  bool Active = false;
  // End-of-step positions and velocities (velocities times h / Step) of the
  // flagged bodies; the start-of-step copies are the step driver's.
  std::vector<Ext> EndX, EndY, EndZ, EndVX, EndVY, EndVZ;
  std::vector<int32_t> EventBodyFlag, PairFlag, WorkFlagA, WorkFlagB;
  // Single-precision positions after and before the step (input of the pair searches).
  std::vector<float> AfterX, AfterY, AfterZ, BeforeX, BeforeY, BeforeZ;
  std::vector<int32_t> PairFirst, PairSecond;
  int64_t PairCount = 0;
  int64_t PairCapacity = 0;
  std::vector<int32_t> CollidedFlag, ImpactFlag;  // close-approach search

  // Appends a candidate pair; false when the list is at PairCapacity.
  bool AddPair(int32_t first, int32_t second);
  void ClearPairs();
};

// Where the event searches plug into the run. Each hook is optional; a
// missing hook does nothing, so a run without them finds no pairs and
// records no events.
struct EventSearchHooks {
  // At set-up, after the event files are created (sky zones, header texts...).
  std::function<void(IntegrationRun&)> Start;
  // Search block step 3: the candidate-pair searches of the step just taken
  // (fill SearchArrays::PairFirst/PairSecond and PairFlag).
  std::function<void(IntegrationRun&)> FindPairs;
  // Search block steps 5 and 7: the refinements and event records over the
  // candidates; each recorded event raises IntegrationRun::EventCount.
  std::function<void(IntegrationRun&)> Refine;
};

// The run's services and the values of one call that the hooks see. Make
// one per run set-up: it keeps the frame angles of the held state from call
// to call (a run set-up that rotates the state into a new frame of date and
// keeps the object calls HoldFrame with the new angles).
struct IntegrationRun {
  IntegratorContext& Ctx;
  StepWork& Work;
  const ObserverSite* Site = nullptr;
  platform::Console* Console = nullptr;  // null: no display, no listing
  RunStars* Stars = nullptr;
  EventSearchHooks Searches;
  std::function<bool()> StartPathMap;  // empty: the path-map program of the working folder
  // Told the progress at the start of a call (Pass 0) and at the top of
  // every pass of its nominal steps; true stops the run at the last whole
  // step. Empty: nothing is told. Its time is not counted in Seconds.
  std::function<bool(const RunProgress&)> ReportProgress;
  // Clock of the run (seconds); tests put their own here.
  double (*Clock)() = nullptr;
  double Now() const;
  int32_t TextWidth = 108, TextRows = 27;
  std::array<double, 3> CustomPointDir{1, 0, 0};

  // Kept from call to call.
  HeldFrame Held;
  CheckpointState Checkpoint;
  // The close encounters of minor bodies that the steps could not resolve,
  // each told once (forgotten when a body set is read afresh).
  EncounterWatch Encounters;
  // Shows the words of the passages not yet shown (EncounterMessage), at
  // the step that found the first of a call and at the end of the call;
  // false: not now (they are offered again at the end of a later call).
  // Empty: they are not shown.
  std::function<bool(const std::string& text)> TellEncounters;

  // The frame the states of the step just taken are in for the searches:
  // the held frame, or, for the extremum and custom-point searches, the
  // frame of the search's equinox (SearchFrameSet).
  FrameAngles SearchFrame;
  bool SearchFrameSet = false;
  double RefEquinoxJD = 0, RefYear = 0;  // the equinox arguments of the call

  // Values of the current call.
  StepDriverState Driver;
  SearchArrays Search;
  EventFileWrites EventFiles;  // the event and path files of the searches
  EventFileWrites TrapLogs;    // "COLLIS.LOG" and "EJECTED.LOG" of the collision trap
  EventFileWrites EncounterLog;  // the encounters' lines in "WARNING.DAT"
  std::string TimeLabel = " TT";
  std::vector<int32_t> RemoveFlag;
  int32_t AnyRemoved = 0;
  int64_t EventCount = 0;
  // Recorded close approaches whose interpolation did not resolve them
  // (marked "*") and the longest step they fell in (days).
  int64_t UnresolvedCount = 0;
  double UnresolvedStep = 0;
  // Recorded events of bodies that had come through an unresolved
  // encounter (marked "!").
  MarkedAfterPasses AfterPasses;
  int64_t SearchSteps = 0;  // search blocks run in this call (1 in the first)
  // Wall-clock seconds the last call spent integrating (its set-up, steps,
  // searches and remainder), without the time it waited for the user: the
  // progress report with its stop prompt, the passages told, the end-of-run
  // listing and the path map.
  double Seconds = 0;
  double WaitedSeconds = 0;  // the report's and the passages' part of that
  int32_t PathWritten = 0, FirstSearchStep = 0, InterpolationWarning = 0, PathFileCounter = 0;
  double InterpolationErrorSum = 0;  // remainder estimates of the current refinement iteration
  double CloseApproachLimit = 0;  // Gm
  double FilterLimit = 0;         // radians
  double SearchSine = 0, SearchSineSq = 0;
  int32_t SavedCentreBody = 0;
  bool CentreSaved = false;
  Ext StepStart = 0;       // time at the start of the step just taken
  Ext LastStep = 0;        // length h of the step just taken
  int32_t Level = 0;       // its extrapolation level
  Ext LightDistance = 0;   // LightSpeed x StepDirection x h
  int32_t N = 0;           // current last body
  Ext* X = nullptr; Ext* Y = nullptr; Ext* Z = nullptr;
  Ext* VX = nullptr; Ext* VY = nullptr; Ext* VZ = nullptr;

  IntegrationRun(IntegratorContext& ctx, StepWork& work) : Ctx(ctx), Work(work) {}
};

// The frame angles the step's states are in (see SearchFrame).
const FrameAngles& StepFrame(const IntegrationRun& r);

// A vector computed in the held frame (the observer's place and motion)
// turned into the step frame.
void HeldToStepFrame(const IntegrationRun& r, std::array<double, 3>& v);

// The number of candidate pairs the lists may hold for last body n: with
// k = (n+2)/4 + 1 (below 21800 bodies) or (n+2)/40 + 1, (n+2) k + 100, at
// most 120000000; with the sky-event search MAX(capacity, starCount + 1)
// ((n+2)/800 + 1) + 2045.
int64_t PairCapacityFor(int32_t n, bool skyEvents, int32_t capacity, int32_t starCount);

// The run. Arguments as the callers hold them: the extrapolation level
// (overwritten), the planetary model, the nominal step count (rescaled when
// the run changes Step; the steps run after a stop), the remainder in days
// (0 after a stop), the last body n, the time T (days from J2000), the fixed
// reference equinox and its selector, the six state arrays, the caller's
// three work arrays (resized to 0..n+2), and the caller's saved
// LastMajorBody.
void Integrate(IntegrationRun& run, int32_t& level, int32_t planetaryModel, int32_t& steps,
               double& remainder, int32_t& n, Ext& T, double refEquinoxJD, double refYear,
               std::vector<Ext>& X, std::vector<Ext>& Y, std::vector<Ext>& Z,
               std::vector<Ext>& VX, std::vector<Ext>& VY, std::vector<Ext>& VZ,
               std::vector<Ext>& workA, std::vector<Ext>& workB, std::vector<Ext>& workC,
               int32_t& savedLastMajorBody);
