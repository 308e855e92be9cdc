#include "engine/integrate.h"

#include <algorithm>
#include <cmath>

#include "engine/barycentre.h"
#include "engine/close_approach.h"
#include "engine/collisions.h"
#include "engine/earth_orientation.h"
#include "engine/end_of_run.h"
#include "engine/math_constants.h"
#include "engine/rotations.h"
#include "engine/run_start_files.h"
#include "engine/time_scales.h"
#include "platform/system_services.h"

bool SearchArrays::AddPair(int32_t first, int32_t second) {
  if (PairCount >= PairCapacity) return false;
  const size_t k = static_cast<size_t>(PairCount);
  if (k < PairFirst.size()) {
    PairFirst[k] = first;
    PairSecond[k] = second;
  } else {
    PairFirst.push_back(first);
    PairSecond.push_back(second);
  }
  ++PairCount;
  return true;
}

void SearchArrays::ClearPairs() {
  PairCount = 0;
  std::fill(PairFlag.begin(), PairFlag.end(), 0);
}

int64_t PairCapacityFor(int32_t n, bool skyEvents, int32_t capacity, int32_t starCount) {
  const int64_t b = static_cast<int64_t>(n) + 2;
  if (skyEvents)
    return static_cast<int64_t>(std::max(capacity, starCount + 1)) *
               (std::llround(static_cast<double>(b) / 800) + 1) +
           2045;
  const int64_t k = (b < 21800 ? std::llround(static_cast<double>(b) / 4)
                               : std::llround(static_cast<double>(b) / 40)) +
                    1;
  return std::min<int64_t>(b * k + 100, 120000000);
}

double IntegrationRun::Now() const { return Clock ? Clock() : platform::MonotonicSeconds(); }

const FrameAngles& StepFrame(const IntegrationRun& r) {
  if (r.SearchFrameSet) return r.SearchFrame;
  return r.Held.Set ? r.Held.Angles : r.Ctx.Frame;
}

void HeldToStepFrame(const IntegrationRun& r, std::array<double, 3>& v) {
  if (!r.SearchFrameSet || !r.Held.Set) return;
  Ext x = v[0], y = v[1], z = v[2];
  RotateVectorBack(r.Held.Angles, x, y, z);
  RotateVectorForward(r.SearchFrame, x, y, z, 0);
  v = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
}

namespace {

bool AnySearch(const OptionFlags& o) {
  return o.SearchCloseApproach != 0 || o.SearchConjunction != 0 || o.SearchSkyEvents != 0 ||
         o.SearchExtremum != 0;
}

bool PairSearch(const OptionFlags& o) {
  return o.SearchCloseApproach != 0 || o.SearchConjunction != 0 || o.SearchSkyEvents != 0;
}

void CreateSearchArrays(IntegrationRun& r, int32_t n) {
  const IntegratorContext& ctx = r.Ctx;
  SearchArrays& s = r.Search;
  const size_t size = static_cast<size_t>(n) + 3;
  s = SearchArrays{};
  s.Active = true;
  for (auto* v : {&s.EndX, &s.EndY, &s.EndZ, &s.EndVX, &s.EndVY, &s.EndVZ}) v->assign(size, 0.0L);
  for (auto* v : {&s.EventBodyFlag, &s.PairFlag, &s.WorkFlagA, &s.WorkFlagB}) v->assign(size, 0);
  for (auto* v : {&s.AfterX, &s.AfterY, &s.AfterZ, &s.BeforeX, &s.BeforeY, &s.BeforeZ})
    v->assign(size, 0.0f);
  if (ctx.Options.SearchCloseApproach != 0) {
    s.CollidedFlag.assign(size, 0);
    s.ImpactFlag.assign(size, 0);
  }
  const int32_t starCount = r.Stars ? r.Stars->StarCount : 0;
  s.PairCapacity = PairCapacityFor(n, ctx.Options.SearchSkyEvents != 0, ctx.Bodies.Capacity, starCount);
}

// Drops body i: the last body simply goes, any other is removed through
// the body-removal routine.
void DropBody(IntegrationRun& r, int32_t i, int32_t& n, int32_t& savedLastMajorBody) {
  BodyTable& b = r.Ctx.Bodies;
  ResetWatch(r.Encounters);
  if (i == n) {
    n -= 1;
    if (n < b.LastMajorBody) b.LastMajorBody = n;
  } else {
    RemoveBody(b, i, n, savedLastMajorBody, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ);
  }
}

// Single impulses of the minor bodies whose impulse time the step from t0
// to t1 crossed (in a backward run the interval is taken as (t1 - h, t1],
// so that the impulse is undone at the boundary where it was applied).
void ImpulseTest(IntegrationRun& r, int32_t n, Ext t0, Ext t1, Ext h) {
  IntegratorContext& ctx = r.Ctx;
  if (ctx.Options.SingleImpulse == 0 || n <= ctx.Bodies.LastMajorBody) return;
  if (t1 < t0) t0 = t1 - h;
  for (int32_t i = ctx.Bodies.LastMajorBody + 1; i <= n; ++i) {
    const Ext it = ctx.Bodies.ImpulseTime[i];
    if (t0 < it && it <= t1) ApplySingleImpulse(ctx, i, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ);
  }
}

void SetMassLoss(IntegratorContext& ctx, Ext t) {
  RunState& run = ctx.Run;
  run.MassLossFactor =
      ctx.Options.SolarMassLoss != 0
          ? static_cast<double>(-2.5e-16L * (t + 0.5L * run.StepDirection * run.Step))
          : 0;
}

// Tells the program the progress; true when it stops the run. A reduction
// of the step is told once.
bool Report(IntegrationRun& r, RunProgress& report) {
  const double start = r.Now();
  const bool stop = r.ReportProgress(report);
  r.WaitedSeconds += r.Now() - start;
  report.Reduced = false;
  return stop;
}

// Shows the passages not yet shown; true when they were.
bool TellPassages(IntegrationRun& r) {
  EncounterWatch& w = r.Encounters;
  if (w.Shown >= w.Told.size() || !r.TellEncounters) return false;
  const double start = r.Now();
  const bool shown =
      r.TellEncounters(EncounterMessage(w.Told, w.Shown, !EventFilesFailed(r.EncounterLog)));
  r.WaitedSeconds += r.Now() - start;
  if (shown) w.Shown = w.Told.size();
  return shown;
}

// The watch at the end of the step just taken (from r.StepStart, of
// r.LastStep at r.Level): the passages it could not resolve go to
// "WARNING.DAT", and the first of the call is told at once.
void WatchStep(IntegrationRun& r, int32_t n, bool& toldInCall) {
  EncounterWatch& w = r.Encounters;
  const size_t before = w.Told.size();
  const auto label = [&r](double T) { return LabelledEventTime(r, T); };
  if (WatchStepEnd(w, r.Ctx, n, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ, r.StepStart, r.LastStep, r.Level,
                   r.TimeLabel, label) == 0)
    return;
  for (size_t k = before; k < w.Told.size(); ++k) {
    std::string text;
    for (const std::string& line : EncounterLines(w.Told[k])) text += line + '\n';
    WriteEventText(&r.EncounterLog, "WARNING.DAT", text);
  }
  if (!toldInCall) toldInCall = TellPassages(r);
}

// The search block of one step of the jump.
void SearchBlock(IntegrationRun& r, int32_t n) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& b = ctx.Bodies;
  SearchArrays& s = r.Search;
  StepDriverState& d = r.Driver;
  const int32_t last = o.OriginAsBody != 0 ? n + 1 : n;

  s.ClearPairs();
  r.SearchSteps += 1;
  for (int32_t i = 0; i <= last; ++i) {
    s.AfterX[i] = static_cast<float>(r.X[i]);
    s.AfterY[i] = static_cast<float>(r.Y[i]);
    s.AfterZ[i] = static_cast<float>(r.Z[i]);
    s.BeforeX[i] = static_cast<float>(d.SaveX[i]);
    s.BeforeY[i] = static_cast<float>(d.SaveY[i]);
    s.BeforeZ[i] = static_cast<float>(d.SaveZ[i]);
  }
  const int32_t earth = b.EarthIndex, moon = b.MoonIndex;
  auto geocentric = [&](int32_t i) {
    return (b.NoMoonModel == 0 && i == moon && moon > 0 && moon <= n) ||
           (o.MinorBodiesGeocentric != 0 && i > b.LastMajorBody && i <= n);
  };
  for (int32_t i = 0; i <= n; ++i) {
    if (!geocentric(i)) continue;
    s.AfterX[i] += s.AfterX[earth];
    s.AfterY[i] += s.AfterY[earth];
    s.AfterZ[i] += s.AfterZ[earth];
    s.BeforeX[i] += s.BeforeX[earth];
    s.BeforeY[i] += s.BeforeY[earth];
    s.BeforeZ[i] += s.BeforeZ[earth];
  }

  if (r.Searches.FindPairs) r.Searches.FindPairs(r);
  if (o.SearchExtremum != 0) std::fill(s.PairFlag.begin(), s.PairFlag.end(), -1);
  r.FirstSearchStep = 0;

  const Ext scale = r.LastStep / ctx.Run.Step;
  for (int32_t i = 0; i <= last; ++i) {
    if (s.PairFlag[i] == 0) continue;
    s.EndX[i] = r.X[i];
    s.EndY[i] = r.Y[i];
    s.EndZ[i] = r.Z[i];
    s.EndVX[i] = r.VX[i] * scale;
    s.EndVY[i] = r.VY[i] * scale;
    s.EndVZ[i] = r.VZ[i] * scale;
  }

  const std::vector<std::vector<Ext>*> working = {
      &d.SaveX, &d.SaveY, &d.SaveZ, &d.SaveVX, &d.SaveVY, &d.SaveVZ,
      &s.EndX,  &s.EndY,  &s.EndZ,  &s.EndVX,  &s.EndVY,  &s.EndVZ,
      &d.StartAccX, &d.StartAccY, &d.StartAccZ, &d.EndAccX, &d.EndAccY, &d.EndAccZ};
  // The extremum and custom-point searches work in the frame of the output:
  // the states go back to the base frame and into the frame of the search's
  // equinox (J2000 without precession, the fixed equinox, or the date).
  r.SearchFrameSet = false;
  if ((o.SearchExtremum != 0 || o.CustomPoint != 0) && o.SkipRotations == 0 && r.Held.Set) {
    const double stepEnd = static_cast<double>(r.StepStart + r.LastStep * ctx.Run.StepDirection);
    const double equinox = o.Precession == 0 ? 0.0 : (r.RefYear != 0 ? r.RefEquinoxJD : stepEnd);
    FrameAnglesOfDate(o, ctx.Model, equinox, 0, o.Precession != 0 ? o.Nutation : 0, -1,
                      r.SearchFrame);
    r.SearchFrameSet = true;
    for (int32_t i = 0; i <= last; ++i) {
      for (size_t v = 0; v < working.size(); v += 3) {
        Ext& x = (*working[v])[i];
        Ext& y = (*working[v + 1])[i];
        Ext& z = (*working[v + 2])[i];
        RotateVectorBack(r.Held.Angles, x, y, z);
        RotateVectorForward(r.SearchFrame, x, y, z, 0);
      }
    }
  }

  // The refinements work on barycentric copies of bodies held relative to the Earth.
  for (int32_t i = 0; i <= n; ++i)
    if (geocentric(i)) ShiftByEarth(working, i, earth);

  if (r.Searches.Refine) r.Searches.Refine(r);
}

// Set-up of the searches (event files, limits, step change for the Moon).
void SearchSetUp(IntegrationRun& r, int32_t& level, int32_t& steps, int32_t n,
                 double refEquinoxJD, double refYear) {
  IntegratorContext& ctx = r.Ctx;
  OptionFlags& o = ctx.Options;
  RunState& run = ctx.Run;
  BodyTable& b = ctx.Bodies;
  const bool adaptive = o.AdaptiveStep != 0;

  r.CloseApproachLimit = o.SearchCloseApproach / 1000.0;

  const double limitDeg =
      std::fabs((o.SearchSkyEvents != 0 ? o.SearchSkyEvents : o.SearchConjunction) * 0.001);
  r.FilterLimit = limitDeg / static_cast<double>(DegPerRad);
  const double second = r.FilterLimit + (o.MoonEvents != 0 ? 0.0018 : 0.0);
  r.SearchSine = std::sin(second);
  r.SearchSineSq = r.SearchSine * r.SearchSine;

  static const ObserverSite kNoSite{};
  RunStartInputs in{o, b, r.Site ? *r.Site : kNoSite, refEquinoxJD, refYear, second,
                    r.CustomPointDir, EventTimesInUt(run, o)};
  StartEventFiles(r.EventFiles, o.SearchExtremum != 0 ? ExtremumFileName(o) : "MINDIST.DAT");
  if (o.SearchExtremum != 0 && !PairSearch(o)) CreateRunStartFiles(in, &r.EventFiles);

  if (!PairSearch(o)) return;
  r.FirstSearchStep = -1;
  r.InterpolationWarning = 0;
  r.PathWritten = 0;
  r.PathFileCounter = 0;
  CreateRunStartFiles(in, &r.EventFiles);

  const bool moonChosen = b.MoonIndex == o.SearchFirstBody || b.MoonIndex == o.SearchSecondBody;
  auto oneDayStep = [&]() {
    run.Step = 1;
    level = adaptive ? 6 : 5;
  };
  if (o.SearchCloseApproach != 0) {
    if (moonChosen) {
      run.PreviousStep = run.Step;
      oneDayStep();
      steps = static_cast<int32_t>(std::nearbyint(static_cast<double>(run.PreviousStep * steps / run.Step)));
      PrepareGravityFactors(ctx, n, r.VX, r.VY, r.VZ);
    }
    if (o.OriginAsBody != 0) {
      r.SavedCentreBody = b.CentreBody;
      r.CentreSaved = true;
      b.CentreBody = n + 1;
      r.X[n + 1] = r.Y[n + 1] = r.Z[n + 1] = 0;
      r.VX[n + 1] = r.VY[n + 1] = r.VZ[n + 1] = 0;
      if (static_cast<size_t>(n + 1) < b.ShownFlag.size()) b.ShownFlag[n + 1] = -1;
    }
  } else {
    run.PreviousStep = run.Step;
    if (moonChosen || (run.Step > 1 && o.MoonEvents != 0)) oneDayStep();
    steps = static_cast<int32_t>(std::nearbyint(static_cast<double>(run.PreviousStep * steps / run.Step)));
    PrepareGravityFactors(ctx, n, r.VX, r.VY, r.VZ);
  }
}

// Listing of the events found and the path-map offer.
void EndOfRunListing(IntegrationRun& r, int32_t n, int32_t margin) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  if (o.SearchExtremum == 0)
    WriteEventText(&r.EventFiles, "CLOSAPP.LST",
                   CloseApproachList(ctx.Bodies, n, r.Search.EventBodyFlag), true);
  // Close approaches the steps could not resolve: said in words after the
  // records, in the files and on the page (also when a file cannot take
  // them: the shown file then keeps the note among its unwritten lines).
  std::vector<std::string> note = UnresolvedNote(r.UnresolvedCount, r.UnresolvedStep);
  for (const std::string& line :
       AfterUnresolvedNote(r.AfterPasses.Records, r.AfterPasses.Passes, r.Encounters.Told))
    note.push_back(line);
  bool noteKept = false;
  if (!note.empty()) {
    std::string text;
    for (const std::string& line : note) text += line + '\n';
    for (const std::string name : {"MINDIST.DAT", "WARNING.DAT"})
      if (!WriteEventText(&r.EventFiles, name, text) && name == r.EventFiles.ShownFile) noteKept = true;
  }
  // The files that could not be written are told before the events are
  // shown; the lines the shown file did not take follow those it holds.
  TellEventFileFailures(r.EventFiles);
  const std::string file = r.EventFiles.ShownFileOld ? "" : r.EventFiles.ShownFile;
  if (o.SearchSkyEvents != 0) {
    // The star zones and the pair lists are not needed any more.
    std::vector<int32_t>().swap(r.Search.PairFirst);
    std::vector<int32_t>().swap(r.Search.PairSecond);
    r.Search.PairCount = 0;
  }
  std::vector<std::string> after = r.EventFiles.ShownLines;
  if (!noteKept) after.insert(after.end(), note.begin(), note.end());
  platform::Console* c = r.Console;
  if (c) {
    c->Color(14, 1);
    c->Cls();
    c->SetSize(185, r.TextRows);
    int64_t lines = r.EventCount + 2;
    if (o.CustomPoint != 0 || o.SearchExtremum != 0) lines += 2;
    platform::Pause(300);
    ShowEventFile(*c, file, static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX)), r.TextRows,
                  after);
  }
  r.EventCount = 0;
  r.UnresolvedCount = 0;
  r.UnresolvedStep = 0;
  r.AfterPasses = {};
  if (c && PairSearch(o) && ctx.Bodies.CentreBody == ctx.Bodies.EarthIndex && r.PathWritten == -1)
    OfferPathMap(*c, margin, r.TextWidth, r.StartPathMap);
  if (c) {
    c->Cls();
    c->SetSize(r.TextWidth, r.TextRows);
    platform::Pause(100);
  }
}

}  // namespace

void Integrate(IntegrationRun& r, int32_t& level, int32_t planetaryModel, int32_t& steps,
               double& remainder, int32_t& n, Ext& T, double refEquinoxJD, double refYear,
               std::vector<Ext>& X, std::vector<Ext>& Y, std::vector<Ext>& Z,
               std::vector<Ext>& VX, std::vector<Ext>& VY, std::vector<Ext>& VZ,
               std::vector<Ext>& workA, std::vector<Ext>& workB, std::vector<Ext>& workC,
               int32_t& savedLastMajorBody) {
  IntegratorContext& ctx = r.Ctx;
  OptionFlags& o = ctx.Options;
  RunState& run = ctx.Run;
  BodyTable& b = ctx.Bodies;
  const bool jump = run.EpochJump != 0;
  const bool adaptive = o.AdaptiveStep != 0;
  const size_t bound = static_cast<size_t>(n) + 3;
  // The call's own time: the user's answers and the listing are taken out.
  const double clockStart = r.Now();
  double listingSeconds = 0;
  r.WaitedSeconds = 0;
  // The 81 columns of the run's screens, centred on the console of the start.
  const int32_t margin = r.Console ? (r.Console->ViewColumns() - 81) / 2 : 0;
  // Whether the last step of this call computed its end-of-step
  // accelerations (false while no step was taken).
  bool endForces = false;

  // Set-up.
  StartEventFiles(r.TrapLogs, "");
  StartEventFiles(r.EncounterLog, "");
  ResetWatch(r.Encounters);
  bool toldInCall = false;  // passages were shown during this call
  for (auto* v : {&X, &Y, &Z, &VX, &VY, &VZ})
    if (v->size() < bound) v->resize(bound, 0.0L);
  for (auto* v : {&workA, &workB, &workC}) v->assign(bound, 0.0L);
  r.X = X.data();
  r.Y = Y.data();
  r.Z = Z.data();
  r.VX = VX.data();
  r.VY = VY.data();
  r.VZ = VZ.data();
  r.N = n;
  r.Driver.Resize(n + 2);
  r.Checkpoint.EjectionCopies = 0;
  r.EventCount = 0;
  r.UnresolvedCount = 0;
  r.UnresolvedStep = 0;
  r.AfterPasses = {};
  r.SearchSteps = 0;
  r.Search = SearchArrays{};
  r.RemoveFlag.assign(bound, 0);
  r.AnyRemoved = 0;
  r.SearchFrameSet = false;
  r.RefEquinoxJD = refEquinoxJD;
  r.RefYear = refYear;
  r.TimeLabel = RunTimeLabel(EventTimesInUt(run, o));

  const bool searching = jump && AnySearch(o);
  if (searching) CreateSearchArrays(r, n);
  if (adaptive) {
    level = std::max(run.ExtrapolationOrder, 7);
    r.Driver.UpperTolerance = 5e-17;
    r.Driver.LowerTolerance = 2e-19;
  }
  const double remainderTolerance = adaptive ? static_cast<double>(run.Step * 1e-15L) : 0.0;

  if (o.SearchSkyEvents != 0) {
    run.FrameEpoch = static_cast<double>(T) + 1000;
    run.FrameInterval = o.Topocentric != 0 ? 3 : 6;
  } else {
    run.FrameInterval = b.NoMoonModel != 0 ? 60 : 30;
    if (o.Topocentric != 0) run.FrameInterval = 3;
  }
  if (searching) {
    SearchSetUp(r, level, steps, n, refEquinoxJD, refYear);
    if (o.SearchExtremum != 0 || o.CustomPoint != 0)
      run.FrameEpoch = static_cast<double>(T) + 1000;
    if (r.Searches.Start) r.Searches.Start(r);
  }
  const bool progress = static_cast<bool>(r.ReportProgress);
  RunProgress report;
  report.Steps = steps;
  report.NominalStep = static_cast<double>(run.Step);
  report.Adaptive = adaptive;
  report.PairSearch = PairSearch(o);
  if (progress) Report(r, report);

  // Main loop.
  const Ext nominal = run.Step;
  const Ext tStart = T;
  int32_t done = 0;  // nominal steps completed
  StartStepDriver(r.Driver, run);
  for (int32_t j = 1; j <= steps; ++j) {
    report.Pass = j;
    report.PairCount = r.Search.PairCount;
    report.EventCount = r.EventCount;
    if (progress && Report(r, report)) {
      // Stopped by the user at the last whole step: the caller learns the
      // span really run from the steps.
      remainder = 0;
      steps = done;
      break;
    }
    if (searching && o.SearchCloseApproach != 0) {
      for (int32_t i = n; i >= b.LastMajorBody + 1; --i) {
        if (r.Search.CollidedFlag[i] == 0) continue;
        r.Search.CollidedFlag[i] = 0;
        r.Search.ImpactFlag[i] = r.Search.ImpactFlag[n];
        DropBody(r, i, n, savedLastMajorBody);
      }
    }
    if (o.CollisionTrapOn != 0) {
      TrapCollisions(ctx, n, T, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ, r.RemoveFlag, r.AnyRemoved,
                     &r.TrapLogs);
      for (int32_t i = 0; i <= n; ++i)
        if (r.RemoveFlag[i] == 1) r.Checkpoint.EjectionRefreshDone = false;
    }
    FrameRefresh(ctx, r.Held, r.Checkpoint, r.Stars, planetaryModel, n, T, r.X, r.Y, r.Z, r.VX,
                 r.VY, r.VZ);
    if (r.AnyRemoved != 0) {
      for (int32_t i = n; i >= 1; --i) {
        if (r.RemoveFlag[i] == 0) continue;
        const bool last = i == n;
        DropBody(r, i, n, savedLastMajorBody);
        if (!last && r.RemoveFlag[i] == 1) r.RemoveFlag[i] = 0;
      }
      r.AnyRemoved = 0;
      Ext bx, by, bz;
      ReduceToBarycentre(ctx, n, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ, bx, by, bz);
    }
    r.N = n;
    SetMassLoss(ctx, T);
    run.StepCounter += 1;

    r.StepStart = T;
    WatchStepStart(r.Encounters, ctx, n, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ);
    int32_t counter = j;
    StepDriverPass(ctx, r.Work, r.Driver, level, n, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ, counter);
    const Ext h = r.Driver.StepTaken;
    r.LastStep = h;
    r.Level = level;
    endForces = EndForcesWanted(o);
    if (counter < j) {
      T += h * run.StepDirection;  // part of a nominal step
    } else {
      ++done;  // the nominal step is complete: the time follows from the count
      T = tStart + run.StepDirection * (static_cast<Ext>(done) * nominal);
    }
    j = counter;
    r.LightDistance = static_cast<Ext>(ctx.Model.LightSpeed) * run.StepDirection * h;
    ImpulseTest(r, n, r.StepStart, T, h);
    if (progress && r.Driver.Rejected != 0) {
      report.Reduced = true;
      report.ReducedStep = static_cast<double>(h);
      report.WorstBodyName = b.BodyName[r.Driver.WorstBody];
    }
    if (run.StepCounter % 1000 == 0) platform::Pause(10);

    if (adaptive && b.EarthIndex > 0 && run.NearEarthCheck != 0) {
      const int32_t e = b.EarthIndex;
      for (int32_t i = b.LastMajorBody + 1; i <= n; ++i) {
        const Ext dx = r.X[i] - r.X[e], dy = r.Y[i] - r.Y[e], dz = r.Z[i] - r.Z[e];
        b.NearEarthFlag[i] = (dx * dx + dy * dy + dz * dz < 16) ? -1 : 0;
      }
    }
    WatchStep(r, n, toldInCall);
    if (searching) SearchBlock(r, n);
  }
  r.N = n;

  // Closing phase: a log of the collision trap that could not be written
  // is told once, and the passages not yet shown are.
  TellEventFileFailures(r.TrapLogs);
  TellPassages(r);
  if (searching) {
    const double listingStart = r.Now();
    EndOfRunListing(r, n, margin);
    listingSeconds = r.Now() - listingStart;
  }

  Ext R = static_cast<Ext>(remainder);
  while (R != 0) {
    run.PreviousStep = run.Step;
    level = std::max(run.ExtrapolationOrder, 7);
    const int parts = R > 2 ? 2 : 1;
    run.Step = parts == 2 ? R / 2 : R;
    PrepareGravityFactors(ctx, n, r.VX, r.VY, r.VZ);
    FrameRefresh(ctx, r.Held, r.Checkpoint, r.Stars, planetaryModel, n, T, r.X, r.Y, r.Z, r.VX,
                 r.VY, r.VZ);
    StartStepDriver(r.Driver, run);
    const Ext tBefore = T;
    Ext taken = 0;
    for (int k = 0; k < parts; ++k) {
      r.StepStart = T;
      SetMassLoss(ctx, T);
      run.StepCounter += 1;
      WatchStepStart(r.Encounters, ctx, n, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ);
      int32_t counter = 1;
      StepDriverPass(ctx, r.Work, r.Driver, level, n, r.X, r.Y, r.Z, r.VX, r.VY, r.VZ, counter);
      const Ext h = r.Driver.StepTaken;
      r.LastStep = h;
      r.Level = level;
      endForces = EndForcesWanted(o);
      taken += h;
      T += h * run.StepDirection;
      ImpulseTest(r, n, r.StepStart, T, h);
      WatchStep(r, n, toldInCall);
    }
    if (adaptive && taken < R - remainderTolerance) {
      R -= taken;
      continue;
    }
    // The remainder is covered: the time lands on the requested value.
    T = tBefore + run.StepDirection * R;
    if (adaptive) remainder = static_cast<double>(R);
    break;
  }

  TellPassages(r);
  TellEventFileFailures(r.EncounterLog);

  if (r.Console) r.Console->Color(14, 1);
  // The searches are on for the jump only; SearchSkyEvents is left to the caller.
  o.SearchCloseApproach = 0;
  run.EpochJump = 0;
  o.SearchConjunction = 0;
  o.MoonEvents = 0;
  o.SearchExtremum = 0;
  if (o.OriginAsBody != 0) {
    o.OriginAsBody = 0;
    if (r.CentreSaved) b.CentreBody = r.SavedCentreBody;
  }
  r.CentreSaved = false;
  r.N = n;
  // The end-of-step accelerations belong to the state reached only when the
  // last step of this call computed them (a call of no step reached the
  // state it was given, which they may not belong to).
  r.Driver.EndOf = EndAccelerationStamp{};
  if (endForces) r.Driver.EndOf = {true, T, r.Driver.StepTaken, run.StepDirection, n};
  r.Seconds = std::max(
      0.0, r.Now() - clockStart - listingSeconds - r.WaitedSeconds);
}
