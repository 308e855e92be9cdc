#include "orbitfit/fit_cycle.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "common/blank_text.h"
#include "common/rounding.h"
#include "orbitfit/fit_corrections.h"
#include "orbitfit/fit_integration_set.h"
#include "orbitfit/fit_jump.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/iteration_status.h"
#include "orbitfit/message_lines.h"
#include "orbitfit/normal_equations.h"
#include "orbitfit/planet_tape.h"
#include "orbitfit/residuals.h"
#include "orbitfit/run_preparation.h"
#include "platform/console.h"

namespace {

constexpr int32_t kPauseCycles = 32;

bool Free(const FitState& s, int32_t k) { return s.FitParamFlags[static_cast<size_t>(k)] != 0; }

// The integration sets of one cycle, running on the pool.
class CycleBatch {
 public:
  CycleBatch(FitState& s, FitSetPool& pool) : s_(s), pool_(pool) {}
  ~CycleBatch() { Stop(); }

  // Applies the cycle's nominal values to s and starts every set.
  void Start() {
    FitState& s = s_;
    const SetParameters nominal = ApplyParameterValues(s, 0, s, s.KeptNonGravA4);
    for (int32_t i = 1; i <= s.NParams; ++i)
      if (Free(s, i)) s.ParamValue[i] = s.ParamSolution[i] = nominal.Solution[i];
    if (s.FitExtended != 0) s.CompanionElements = nominal.Companion;
    s.StartHelioDistance = nominal.StartHelioDistance;
    s.FixedSpeed = nominal.FixedSpeed;
    if (s.FitExtended != 0 && s.AddBody != 0) WriteCompanionFiles(s, nominal, s.FailedWrites);
    UpdateFittedRelativity(s);

    sets_.assign(1, 0);
    for (int32_t k = 1; k <= s.NParams; ++k)
      if (Free(s, k)) sets_.push_back(k);
    const size_t n = sets_.size();
    dynamics_.clear();
    dynamics_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      dynamics_.emplace_back(static_cast<const FitDynamics&>(s));
      if (sets_[i] != 0) ApplyParameterValues(s, sets_[i], dynamics_.back(), s.NonGravA4);
    }
    results_.assign(n, SetResult{});
    progress_ = std::make_unique<std::atomic<double>[]>(n);
    for (size_t i = 0; i < n; ++i) progress_[i] = 0;
    // The other bodies' motion: recorded by the nominal set of the run's first
    // cycle while the other sets wait for it, then read back by every set.
    PlanetTape* tape = s.RunTape.get();
    const bool playback = tape != nullptr && tape->Complete;
    const bool recording = tape != nullptr && !playback;
    if (recording) {
      tape->Clear(s.NBodies);
      // About one step per base step of the span and one per observation,
      // some 30 force evaluations each (order 14 of the fixed step).
      const Ext steps = std::fabs(s.ObsSpan) / s.BaseStep + s.LastObs + 2;
      tape->Reserve(steps < 1e9L ? static_cast<size_t>(steps) : size_t{1000000000}, 30);
    }
    for (size_t i = 0; i < n; ++i) {
      FitDynamics& d = dynamics_[i];
      d.Tape = tape;
      d.TapeMode = tape == nullptr ? 0 : (recording && sets_[i] == 0) ? 1 : 2;
      d.TapeForce = d.TapeStep = 0;
    }
    controls_.assign(n, SetRunControl{});
    options_ = ObservationOptionsOf(s);
    cancel_ = false;
    for (size_t i = 0; i < n; ++i) {
      SetRunControl& c = controls_[i];
      c.Options = &options_;
      c.Cancel = &cancel_;
      c.Progress = &progress_[i];
      if (sets_[i] == 0) {
        c.AbsMagEstimate = &s.AbsMagEstimate;
        c.ExportLast = true;
        c.Fitted = {s.FittedBodyMass, s.FittedBodyRadius, s.FittedBodyMagnitude};
      }
    }
    running_ = true;
    pool_.Start(static_cast<int32_t>(n), [this](int32_t i) {
      const size_t j = static_cast<size_t>(i);
      FitDynamics& d = dynamics_[j];
      // A set that plays back a recording still being made waits for it
      // (and integrates every body when the recording did not end well).
      // A set that cannot go on (out of memory) fails alone; the recording
      // set still tells the sets waiting for it that there is no recording.
      try {
        if (d.TapeMode == 2 && !d.Tape->WaitRecorded()) d.TapeMode = 0;
        results_[j] = IntegrateSet(s_, d, sets_[j], s_.Calc, controls_[j]);
      } catch (const std::exception& e) {
        results_[j].Failure = e.what();
      }
      if (d.TapeMode == 1) d.Tape->Finish(!results_[j].Cancelled && results_[j].Failure.empty());
    });
  }

  // Leaves every set at its next observation and waits for them.
  void Stop() {
    if (!running_) return;
    cancel_ = true;
    pool_.Wait();
    running_ = false;
  }
  void Wait() {
    if (!running_) return;
    pool_.Wait();
    running_ = false;
  }
  bool WaitFor(size_t i, int ms) { return pool_.WaitFor(static_cast<int32_t>(i), ms); }

  size_t Count() const { return sets_.size(); }
  int32_t Set(size_t i) const { return sets_[i]; }
  const SetResult& Result(size_t i) const { return results_[i]; }
  double Progress(size_t i) const { return progress_[i].load(std::memory_order_relaxed); }
  // The first failure of the batch, if any.
  std::string Failure() const {
    for (const SetResult& r : results_)
      if (!r.Failure.empty()) return r.Failure;
    return {};
  }

 private:
  FitState& s_;
  FitSetPool& pool_;
  std::vector<int32_t> sets_;
  std::vector<FitDynamics> dynamics_;
  std::vector<SetResult> results_;
  std::vector<SetRunControl> controls_;
  std::unique_ptr<std::atomic<double>[]> progress_;
  ObservationOptions options_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

// The other bodies move the same way in every set of the run while the
// fitted body has no mass, attracts nothing added, and every set takes the
// same steps (fixed step, no impulse splitting a span, no radar or apparent
// places turning the state between steps).
bool PlanetTapeUsable(const FitState& s) {
  return s.AdaptiveStep == 0 && s.FitIntegrationState::RadarPresent == 0 &&
         s.ObservationTable::RadarPresent == 0 && s.ApparentCoords == 0 && s.ImpulseMode == 0 &&
         s.ImpulseFromFile == 0 && s.BodyMass[s.NBodies] == 0 && s.FitParamFlags[13] == 0 &&
         s.FitExtended == 0 && s.EarthSatellite == 0;
}

// Everything the recorded bodies' motion depends on.
std::vector<Ext> PlanetTapeKey(const FitState& s) {
  const int32_t N = s.NBodies;
  std::vector<Ext> k = {static_cast<Ext>(N), s.BaseStep, static_cast<Ext>(s.ExtrapolationOrder),
                        s.FrameInterval, static_cast<Ext>(s.BackwardObs), s.RunStartEpoch,
                        s.RunTargetEpoch, static_cast<Ext>(s.MinorPlanetSet),
                        static_cast<Ext>(s.EarthIndex), static_cast<Ext>(s.MoonIndex), s.SolarJ2Term,
                        s.SolarJ2Term2, s.MoonRatio, s.MoonTidalTerm, static_cast<Ext>(s.LastObs)};
  k.insert(k.end(), s.ExtrapolationWeights.begin(), s.ExtrapolationWeights.end());
  k.insert(k.end(), s.ModelConstants.begin(), s.ModelConstants.end());
  for (int32_t i = 0; i < N; ++i) {
    for (const Ext v : {s.StartPosX[i], s.StartPosY[i], s.StartPosZ[i], s.StartVelX[i], s.StartVelY[i],
                        s.StartVelZ[i], s.BodyMass[i], s.SolarAttractionCorrectionStart[i],
                        s.RelativityFactor[i]})
      k.push_back(v);
    if (static_cast<size_t>(i) < s.ModelPolynomials.size())
      k.insert(k.end(), s.ModelPolynomials[i].begin(), s.ModelPolynomials[i].end());
  }
  k.insert(k.end(), s.ObsTime.begin(), s.ObsTime.begin() + (s.LastObs + 1));
  return k;
}

}  // namespace

void StartRun(FitState& s) {
  s.RunStartEpoch = s.CurrentEpoch;
  s.RunTargetEpoch = s.FrameTarget;
  s.Cycle = -1;
  s.SettleFrom = 0;
  s.BarRow = 11;
  s.Sigma = 90;
  s.SigmaPrevious = 180;
  s.SigmaBeforePrevious = 360;
  for (int32_t i = 0; i <= 13; ++i) s.ParamError[i] = s.ElementError[i] = 0;
  s.ToldInRun.clear();
  if (!PlanetTapeUsable(s)) {
    s.RunTape.reset();
    return;
  }
  std::vector<Ext> key = PlanetTapeKey(s);
  if (s.RunTape && s.RunTape->Complete && s.RunTape->Key == key) return;
  s.RunTape = std::make_shared<PlanetTape>();
  s.RunTape->Key = std::move(key);
}

namespace {

// The start of a cycle: its number, the kept NonGravA4 and, from the second
// cycle on, the increments of its partial sets from the last solution.
void BeginCycle(FitState& s) {
  s.Cycle += 1;
  s.CycleDone = 0;
  s.KeptNonGravA4 = s.NonGravA4;
  if (s.Cycle > 0) SetNextIncrements(s, s.WeightedFitting != 0 ? 1 : s.FitRms);
}

void DrawBar(platform::Console& con, int row, int length, int& drawn) {
  if (length <= drawn) return;
  con.Color(12);
  con.PrintAt(row, 1, std::string(static_cast<size_t>(std::min(length, 80)), static_cast<char>(178)));
  con.Color(14);
  drawn = length;
}

// Puts the state back to the cycle's start with the velocities saved at the
// end of the last jump: the run's start before its preparation goes on.
void RestoreJumpState(FitState& s) {
  for (int32_t i = 0; i <= s.NBodies; ++i) {
    s.PosX[i] = s.StartPosX[i];
    s.PosY[i] = s.StartPosY[i];
    s.PosZ[i] = s.StartPosZ[i];
    s.VelX[i] = s.JumpVelX[i];
    s.VelY[i] = s.JumpVelY[i];
    s.VelZ[i] = s.JumpVelZ[i];
  }
  s.VelocityUnit = s.SavedVelocityUnit;
  s.CurrentEpoch = s.SavedCurrentEpoch;
}

// What the run keys M and R ask between two sets (M is answered here).
enum class Request { kNone, kOptions, kRestart };
Request Pending(FitState& s) {
  if (s.MenuRequest != 0) {
    s.MenuRequest = 0;
    return Request::kOptions;
  }
  return s.RestartRequest != 0 ? Request::kRestart : Request::kNone;
}

void ShowFailure(platform::Console& con, FitState& s, const std::string& message) {
  s.FailureMessage = message;
  con.Beep();
  con.Color(12, 1);
  PrintMessageLines(con, s.ConsoleRows - 2, s.ConsoleRows - 2, 2, 78, message);
  con.Color(14, 1);
  con.PrintAt(s.ConsoleRows - 1, 2, "Press a key to go back to the options ");
  con.WaitKey();
}

}  // namespace

void ResidualStep(FitState& s) {
  const ObservationOptions opt = ObservationOptionsOf(s);
  const ObservedVectors vectors{s.WorkObsA, s.WorkObsB, s.WorkObsC, s.ObsVecA, s.ObsVecB, s.ObsVecC};
  ResidualStats st;
  ComputeResiduals(s, opt, s.NFree, s.NominalAngularRms, s.Calc, vectors, s.ObsStatus,
                   s.ResidualShowCount, st, "", s.FailedWrites);
  s.FitRms = st.FitRms;
  s.AngularRms = st.AngularRms;
  s.Sigma = st.Sigma;
  s.ChiSquare = st.ChiSquare;
  s.NObsUsed = st.NObsUsed;
  s.MonteCarloSigma = st.MonteCarloSigma;
  s.MonteCarloChiSquare = st.MonteCarloChiSquare;
  if (s.MagnitudesLoaded != 0) {
    Ext sum = 0;
    int32_t n = 0;
    for (int32_t j = 0; j <= s.LastObs; ++j)
      if (s.MagFlag[j] != 0) {
        sum += s.AbsMagEstimate[j];
        ++n;
      }
    s.MeanAbsMagnitude = n > 0 ? RoundHalfEven(sum / n * 10) / 10 : 0;
  }
}

std::string IntegrateCycleSets(FitState& s, FitSetPool& pool) {
  BeginCycle(s);
  CycleBatch batch(s, pool);
  batch.Start();
  batch.Wait();
  return batch.Failure();
}

std::string SolveCycle(FitState& s) {
  int32_t singular = 0;
  if (!SolveNormalEquations(s.NParams, s.LastObs, s.FitParamFlags, s.ExcludedFlag, s.ParamIncrement,
                            s.ParamCorrection, s.Covariance, s.SavedNormalMatrix, s.Calc, s.WeightedObs,
                            &singular))
    return "Singular Matrix ! The fit has failed: the observations do not fix parameter " +
           std::to_string(singular) + " (" + TrimBlanks(s.ParamLabels[static_cast<size_t>(singular)]) +
           "), so the normal equations have no solution";
  return LimitCorrections(s);
}

RunOutcome RunFit(FitState& s, platform::Console& con, FitSetPool& pool) {
  StartRun(s);
  con.Cls();
  for (;;) {
    BeginCycle(s);
    CycleBatch batch(s, pool);
    batch.Start();
    int nominalBar = 0, partialBar = 0;
    bool restart = false;
    for (size_t idx = 0; idx < batch.Count() && !restart; ++idx) {
      const int32_t k = batch.Set(idx);
      if (s.StopAfterCycle != 0 && s.CycleDone != 0) s.FullReport = -1;
      ShowIterationStatus(s, con, s.Cycle, s.PauseFlag, s.IgnorePause, s.FullReport, kPauseCycles,
                          s.ObsTime[0]);
      if (s.FullReport != 0) {
        ShowIterationStatus(s, con, s.Cycle, s.PauseFlag, s.IgnorePause, s.FullReport, kPauseCycles,
                            s.ObsTime[0]);
        PrintOut(s, con, s.FullReport, s.Converged, CycleStartStates(s), s.ObsTime[0], s.MeanAbsMagnitude);
        s.FullReport = s.StopAfterCycle = s.Converged = s.CycleDone = 0;
        // Iterating on from the report gives the run its cycles again.
        s.SettleFrom = s.Cycle;
        if (s.MonteCarloExclude != 0 && s.ContinuousRuns != 0) return RunOutcome::kReloadObservations;
      }
      if (s.QuitRequested != 0) return RunOutcome::kQuit;
      if (s.JumpMode != 0) {
        const JumpOutcome j = JumpToUserDate(s, con);
        if (j == JumpOutcome::kQuit) return RunOutcome::kQuit;
        if (j == JumpOutcome::kOptions) {
          if (!s.FailureMessage.empty()) ShowFailure(con, s, s.FailureMessage);
          return RunOutcome::kOptions;
        }
      }
      if (Pending(s) == Request::kOptions) return RunOutcome::kOptions;
      if ((restart = Pending(s) == Request::kRestart)) break;
      // The set: wait for it with the run keys and the progress bars alive.
      if (k == 0) {
        con.Color(14, 1);
        con.PrintAt(s.BarRow, 1, std::string(50, ' '));
        s.BarRow = 11 + 7 * (s.Cycle % 3);
      }
      for (;;) {
        const bool done = batch.WaitFor(idx, 40);
        if (batch.Count() > 1) {
          double partial = 0;
          for (size_t i = 1; i < batch.Count(); ++i) partial += batch.Progress(i);
          const int length = static_cast<int>(std::nearbyint(48 * partial / (batch.Count() - 1) + 1));
          DrawBar(con, s.BarRow, length, partialBar);
        }
        if (k == 0) DrawBar(con, s.BarRow - 7, static_cast<int>(std::nearbyint(48 * batch.Progress(0) + 1)), nominalBar);
        CheckRunKeys(s, con, s.PauseFlag, s.IgnorePause);
        con.Refresh();
        if (done || s.RestartRequest != 0 || s.MenuRequest != 0) break;
      }
      if (Pending(s) == Request::kOptions) return RunOutcome::kOptions;
      if ((restart = Pending(s) == Request::kRestart)) break;
      const SetResult& r = batch.Result(idx);
      if (!r.Failure.empty()) {
        batch.Stop();
        ShowFailure(con, s, "The integration failed: " + r.Failure);
        return RunOutcome::kOptions;
      }
      if (k == 0) {
        // The nominal set's "LAST0" export is told with the cycle's files.
        s.FailedWrites.insert(s.FailedWrites.end(), r.FailedWrites.begin(), r.FailedWrites.end());
        ResidualStep(s);
        PrintOut(s, con, s.FullReport, s.Converged, CycleStartStates(s), s.ObsTime[0], s.MeanAbsMagnitude);
        if (s.QuitRequested != 0) return RunOutcome::kQuit;
        ConvergenceTest(s);
      } else {
        s.CycleDone = 0;
      }
    }
    if (restart) {
      batch.Stop();
      RestoreJumpState(s);
      s.RestartRequest = 0;
      const std::string failure = PrepareRunStart(s, &con);
      if (!failure.empty()) {
        ShowFailure(con, s, failure);
        return RunOutcome::kOptions;
      }
      StartRun(s);
      con.Cls();
      continue;
    }
    batch.Wait();
    // The corrections of the next cycle. A fit that cannot go on ends with
    // its reason and goes back to the options.
    const std::string failure = SolveCycle(s);
    if (!failure.empty()) {
      ShowFailure(con, s, failure);
      return RunOutcome::kOptions;
    }
  }
}
