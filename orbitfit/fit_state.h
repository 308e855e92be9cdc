// The orbit-fit program's whole working state, FitState: created once by the
// program's main procedure and handed by reference to every procedure of the
// program. Members carry the names the rest of the program uses.
//
// Conventions:
//   - flags are 32-bit, -1 on and 0 off (a menu switches one by bitwise
//     complement); mode members are small integers with the values listed;
//   - reals are 80-bit (Ext) unless marked 64-bit;
//   - arrays are 0-based with an inclusive upper bound: per-body arrays hold
//     0..BodyBound (0 is the Sun), parameter arrays 0..ParamBound (parameters
//     count from 1), observation arrays 0..their count;
//   - times are days; an epoch is days from J2000.0 (JD - 2451545); lengths
//     Gm, masses 10^24 kg; stored velocities are velocity (Gm/day) times Step
//     and StepDirection, and VelocityUnit turns them into km/s.
//
// The state is split into records. FitDynamics gathers every member that an
// integration reads or writes (options, constants, integrator tables, model,
// bodies, step and frame state, force parameters and work arrays);
// FitState adds the observations, the solution, the run control and the
// folders. The dynamics routines (integration_span.h, fit_extrapolation_step.h,
// fit_force_model.h, fit_frame.h) take a FitDynamics& and touch nothing else,
// so an integration can run on a copy: `FitDynamics set = state;` gives an
// independent integration set (its own masses, force parameters, step, frame
// and work arrays) that may run on another thread while the program's own
// state is only read.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/extended.h"
#include "orbitfit/computed_table.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/observation_table.h"

namespace platform {
class WorkerPool;
}

class JumpProgress;
struct PlanetTape;

// Dimensions.
inline constexpr int32_t kFitBodyBound = 100;  // upper bound of every per-body array
inline constexpr int32_t kFitParamBound = 20;  // upper bound of parameter vectors and matrices
inline constexpr int32_t kFitCalcColumns = 14;  // computed-observation columns 0..13
inline constexpr int32_t kFitStages = 8;        // extrapolation stages 0..7
static_assert(kFitParamBound == kParamBound, "parameter vectors share one bound");

// The options of a fit (kept in the configuration file, switched by the
// options menu). Defaults are those of a first start.
struct FitOptions {
  int32_t OrthogonalCoords = 0;     // observations are rectangular coordinates
  int32_t GeocentricCoords = -1;    // geocentric observations
  int32_t EquatorialCoords = -1;    // equatorial (not ecliptic) coordinates
  int32_t RefEquinox = 0;           // 0 J2000.0, -1 of date, 1 CustomEquinoxEpoch
  Ext CustomEquinoxEpoch = 0;
  int32_t AstrometricCoords = 0;
  int32_t ApparentCoords = 0;
  int32_t TopocentricCoords = 0;
  int32_t AngularOnly = -1;         // directions only, no distance
  int32_t RelativisticPerturb = -1; // relativistic term of the Sun on the fitted body
  int32_t AdaptiveStep = 0;
  int32_t AutoStartingCond = -1;    // starting conditions from the observations
  int32_t UniversalTime = 0;        // observation times are UT
  int32_t WeightedFitting = 0;
  Ext WeightFactor = 1;
  Ext StartingDistance = 1;         // AU
  int32_t EarthSatellite = 0;       // the fitted body orbits the Earth
  int32_t CustomFile = 0;           // start from "STARTING.QVF"
  int32_t AddBody = 0;              // add the bodies of "STARTING.QVX"
  int32_t FitKeplerElements = 0;    // parameters 1-6 are elements
  int32_t MinorPlanetSet = 0;       // -1, 0, 1, 2: planetary file set and model constants
  int32_t EarthJ2Perturbation = 0;  // the Earth's oblateness acts on the fitted body near the Earth
  int32_t CustomColor = 0;          // colour code of clones, 0 the default ramp
  int32_t ScaleParamIncrement = 0;  // exponent of ParamIncrementScale
  double ParamIncrementScale = 1;   // 64-bit: 2^ScaleParamIncrement
  // Non-gravitational law A (r/r0)^-m [1 + b (r/r0)^n]^-k.
  Ext NonGravLawR0 = 2.808L, NonGravLawM = 2.15L, NonGravLawB = 1, NonGravLawN = 5.093L,
      NonGravLawK = 4.6142L;
  Ext NonGravAlpha = 0.111262L;     // A of that law
  int32_t CatalogBiasCorrection = 0, DiscardPoorObs = 0;  // AstDyS import
  int32_t HelpLanguage = 0;         // 0 English, 1 Italian, 2 German
  int32_t DataRemovalThreshold = 0; // sigmas
  int32_t MonteCarloRuns = 0;
  int32_t MonteCarloExclude = 0;
  int32_t MonteCarloExcludePercent = 75;
  Ext MonteCarloScale = 0;
  int32_t MonteCarloRunCount = 0;
  int32_t ContinuousRuns = 0;
  int32_t FixSemiMajorAxis = 0;
  Ext FixedSemiMajorAxis = 0;       // Gm
  int32_t ParabolicFix = 0;
  int32_t FitExtended = 0;          // parameters 7-13: a second body's elements and mass
  int32_t ImpulseMode = 0;          // -1 on, 0 off, 1 fixed
  int32_t AsymmetricNonGrav = 0;    // -1 on, 0 off, 1 fixed
  int32_t YarkovskyFit = 0;         // inverse-square non-gravitational law
};

// Physical and numerical constants, set once at start-up.
struct FitConstants {
  Ext GravConstant = 4.980621312e-4L;  // Gm^3 / (10^24 kg day^2)
  Ext LightSpeed = 25902.06837L;       // Gm/day
  Ext AuInGm = 149.5978707L;
  Ext KmsToGmPerDay = 0.0864L;
  Ext EarthEccSq = 0.006694378L;
  Ext EarthRadius = 0.006378137L;      // Gm
  Ext Pi, HalfPi, DegPerRad, RadPerDeg;
  Ext ObliquityIau2006, ObliquityIau1976;  // 84381.406173 and 84381.448 arcseconds, radians
  Ext SinObliquity, CosObliquity;          // of ObliquityIau2006
  Ext SolarJ2Term = 1.5334e-07L, SolarJ2Term2 = 3.0668e-07L;  // Gm^2

  // Computes the derived values (pi as 4 arctan 1, and so on).
  FitConstants();
};

// The integrator's fixed tables. Element 0 of a weight set is the common
// denominator, elements 1..8 the numerators of stages 0..7 (substep counts
// 1, 2, 3, 4, 5, 6, 8, 10).
struct FitIntegratorTables {
  std::array<Ext, 9> WeightSet1{}, WeightSet2{};   // default and adaptive/satellite sets
  std::array<Ext, 13> SubstepSequence{};          // elements 0..7 used
  std::array<Ext, 9> ExtrapolationWeights{};      // copy of set 1 or set 2
  std::array<Ext, 9> ErrorWeights{};              // error estimate of set 2
  std::array<Ext, 9> MoonWeights{};               // the Moon at a 3-day adaptive step
  int32_t FirstSubstepCount = 1;
  int32_t ExtrapolationOrder = 6;                 // k: stages 0..k; 7 adaptive or satellite

  // Filled by ReadIntegratorTables (below).
  FitIntegratorTables();
};

// The integrator's tables: weight set 1 (7 stages, the default), weight set 2
// (8 stages, adaptive or satellite runs), the substep counts 1..10 and the
// error and Moon weights, all from the suite's shared extrapolation tables.
// ExtrapolationWeights becomes set 1 and ExtrapolationOrder 6.
void ReadIntegratorTables(FitIntegratorTables& t);

// Planetary-model values. ModelConstants(1..16) are set at start-up by the
// planetary set; (3), (4) and MoonTidalTerm follow the epoch of the frame
// (SetupFrameForEpoch); (15), (16) keep the start values of (3), (4).
struct FitModel {
  std::array<Ext, 17> ModelConstants{};  // 1..16 used
  // Per-body time polynomials of the model table: columns 0..3 serve
  // negative times, 4..7 positive times; rows 0..BodyBound.
  std::vector<std::array<Ext, 8>> ModelPolynomials;
  Ext MoonRatio = 0;       // ModelConstants(5) / 0.040700012
  Ext MoonTidalTerm = 0;   // ModelConstants(5) plus its tidal polynomial
  std::array<Ext, 5> SatParamDefaults{};  // 1..4: J2c, J3c, J4c of the Earth in satellite mode, and 0
};

// Per-body table and body indices.
struct FitBodyTable {
  std::vector<Ext> BodyMass;                        // 10^24 kg
  std::vector<Ext> SolarAttractionCorrection;       // per-body correction of the Sun's attraction
  std::vector<Ext> SolarAttractionCorrectionStart;  // its value at run preparation
  std::vector<std::string> BodyName;                // 9 characters
  std::vector<Ext> RelativityFactor;                // 6 GMSun / c^2 (Gm), or 0
  std::vector<Ext> PosX, PosY, PosZ, VelX, VelY, VelZ;  // integration state
  std::vector<Ext> StartPosX, StartPosY, StartPosZ;     // state at the start of a cycle
  std::vector<Ext> StartVelX, StartVelY, StartVelZ;     // (km/s)
  std::vector<Ext> JumpVelX, JumpVelY, JumpVelZ;        // velocities at the end of a jump
  std::vector<Ext> JumpEpochVelX, JumpEpochVelY, JumpEpochVelZ;  // km/s at a user-date jump
  std::vector<Ext> AccX, AccY, AccZ;                    // end-of-step accelerations (radar)

  int32_t NBodies = 0;           // last body; after run preparation the fitted body
  int32_t LastStartingBody = 0;  // last body as loaded, before the fitted body
  int32_t NAddedBodies = 0;      // bodies added from "STARTING.QVX"
  int32_t LastAddedBody = 0;     // NBodies - 1
  int32_t EarthIndex = 3;
  int32_t MoonIndex = 10;
  Ext GMSun = 0, GMEarth = 0;
  int32_t StartingWritten = 0;   // the fitted body's starting state is in place
  int32_t ReferenceBody = 0;     // EarthIndex with GeocentricCoords, else 0
  // The body of the loaded set that is the fitted body itself (the set's
  // copy of it, fitted_body_in_set.h), or 0: the copy and the fitted body
  // do not attract each other.
  int32_t FittedBodyCopy = 0;
};

// Step and time state of an integration.
struct FitIntegrationState {
  Ext CurrentEpoch = 0;       // epoch of the state arrays
  Ext Step = 3;               // days
  Ext PreviousStep = 1;       // step before the last change
  int32_t StepDirection = 1;  // +1 or -1
  Ext FrameInterval = 3;      // days between frame refreshes (0.5 for a satellite)
  Ext GravityScale = 0;       // Step GravConstant Step
  std::vector<Ext> GravityFactor;  // GravityScale BodyMass(i)
  Ext VelocityUnit = 0;       // Step KmsToGmPerDay: stored velocity / VelocityUnit = km/s
  Ext JumpSpan = 0;           // days from the loaded state's epoch to the wanted epoch
  int32_t EarthJ2Active = 0;  // the fitted body is within 4 Gm of the Earth
  int32_t AbortFlag = 0;      // the integration was stopped before its end (Cancel, a jump's stop key)
  int32_t JumpMode = 0;       // a jump to a user date runs instead of the fit
  int32_t JumpPassFlag = 0;   // alternates during a jump (progress-bar colour)
  // Failure of the step control: a step that no halving made acceptable
  // (non-finite or ever-growing error estimate). IntegrateSpan then stops at
  // the last good step and leaves the reason here; callers clear it.
  int32_t StepFailed = 0;
  std::string StepMessage;
  // Progress bar and stop key of a jump to a user date (only read while
  // JumpMode is on; an integration set on another thread leaves it null).
  JumpProgress* Progress = nullptr;
  // Set by the program's thread when the sets of a cycle are to stop (the
  // run keys M and R): an integration looks at it at every step, so that a
  // span of centuries between two observations stops at once (null: none).
  const std::atomic<bool>* Cancel = nullptr;
  int32_t RadarPresent = 0;   // range or Doppler observations: end-of-step accelerations wanted
  // The record of the other bodies' motion shared by the sets of a run
  // (planet_tape.h): TapeMode 1 records it, 2 plays it back (then only the
  // fitted body is integrated), 0 ignores it. The cursors are this set's.
  PlanetTape* Tape = nullptr;
  int32_t TapeMode = 0;
  size_t TapeForce = 0, TapeStep = 0;
};

// The working frame of an epoch (true equator and equinox of date) and the
// Sun's pole in it, as SetupFrameForEpoch leaves them.
struct FitFrame {
  Ext SinTrueObliquity = 0, CosTrueObliquity = 1;  // eps_A + delta eps
  Ext SinPiA = 0, CosPiA = 1;                      // inclination pi_A of the ecliptic of date
  Ext SinBigPiA = 0, CosBigPiA = 1;                // its node Pi_A
  Ext SinPrecLongitude = 0, CosPrecLongitude = 1;  // Pi_A + p_A + delta psi
  Ext EquationOfEquinoxes = 0;                     // radians
  std::array<Ext, 3> SunPole{0, 0, 1};
};

// Values of the fitted parameters 7-10 and the non-gravitational, impulse and
// asymmetry values that the force model and the driver read.
struct FitForceParams {
  Ext NonGravA1 = 0, NonGravA2 = 0, NonGravA3 = 0;  // AU/day^2 (or satellite terms)
  Ext NonGravA4 = 0;          // impulse: minus its MJD; asymmetric law: -1
  Ext ImpulseRadial = 0, ImpulseTransverse = 0, ImpulseNormal = 0;  // km/s
  Ext ImpulseEpoch = 0;       // days from J2000.0: -NonGravA4 - 51544.5
  int32_t ImpulseFromFile = 0;
  int32_t AsymmetryFromFile = 0;
  Ext AsymmetryDT = 0;        // days
  // What the force model keeps from one call to the next: the delayed
  // distance r0 + f (c1 + f c2) of the asymmetric law, set at the first
  // evaluation of a step.
  Ext DelayR0 = 0, DelayC1 = 0, DelayC2 = 0;
};

// Work arrays of one extrapolation step, sized once for 0..BodyBound.
struct FitStepWork {
  std::vector<Ext> StartAccX, StartAccY, StartAccZ;  // accelerations at the start of the step
  // Per stage, [stage * (BodyBound + 1) + body], so that the stages of a
  // step can run side by side: positions along its substep chain, the
  // position increment of its last substep, the accelerations at the chain
  // position and its gravity factors.
  std::vector<Ext> ChainX, ChainY, ChainZ;
  std::vector<Ext> IncX, IncY, IncZ;
  std::vector<Ext> ChainAccX, ChainAccY, ChainAccZ;
  std::vector<Ext> StageGravity;
  // End positions and velocities of every stage: [stage * (BodyBound + 1) + body].
  std::vector<Ext> StageX, StageY, StageZ, StageVX, StageVY, StageVZ;
  // Start-of-step copy kept by the adaptive step control.
  std::vector<Ext> SaveX, SaveY, SaveZ, SaveVX, SaveVY, SaveVZ;
};

// Everything an integration reads and writes (see the head of this file).
struct FitDynamics : FitOptions,
                     FitConstants,
                     FitIntegratorTables,
                     FitModel,
                     FitBodyTable,
                     FitIntegrationState,
                     FitFrame,
                     FitForceParams {
  int32_t BodyBound = kFitBodyBound;
  FitStepWork Work;
  // The worker pool the stages of a step run on (null: the program's shared
  // pool). A step made inside a task of the pool runs its stages in turn.
  platform::WorkerPool* Pool = nullptr;

  // Sizes every per-body array and the work arrays for 0..BodyBound, all 0.
  FitDynamics();
};

// Observation table as loaded from a positions file, 0..NObsLines (the
// loader's table), with the span of the loaded observations and the file's
// name. Its RadarPresent is the loader's; the integration reads its own copy
// (FitIntegrationState::RadarPresent), which the program sets after a load.
struct FitObservationTable : ObservationTable {
  Ext ObsSpan = 0;
  std::string PositionsFileName = "DEMO.POS";
};

// Observations of the current run, 0..LastObs.
struct FitRunObservations {
  std::vector<Ext> WorkObsA, WorkObsB, WorkObsC;
  std::vector<Ext> ObsVecA, ObsVecB, ObsVecC;
  // Computed observations of every integration set: column 0 the nominal
  // integration, one column per free parameter (CalcA..CalcC as Calc.A..C).
  ComputedTable Calc;
  std::vector<Ext> WeightedObs;   // 0..3 LastObs + 3
  std::vector<int32_t> ObsStatus; // 0..LastObs + 2
};

// Fitted parameters and the solution (vectors and matrices 0..ParamBound).
struct FitSolution {
  int32_t NParams = 13;
  int32_t NFree = 0;
  std::vector<int32_t> FitParamFlags;     // -1: parameter fitted
  std::vector<std::string> ParamLabels;   // 3 characters
  ParamVector ParamValue{}, ParamIncrement{};
  std::array<Ext, 7> CompanionElements{}; // 1..6: a+, e+, i+, w+, Nd+, M0+
  int32_t ParabolicElements = 0;
  Ext StartHelioDistance = 0, FixedSpeed = 0;
  ParamMatrix Covariance{}, SavedNormalMatrix{};
  ParamVector ParamSolution{}, ParamCorrection{}, ParamError{}, ElementError{};
  // Residual statistics and report values.
  Ext FitRms = 0, AngularRms = 0, ChiSquare = 0, MonteCarloSigma = 0, MonteCarloChiSquare = 0;
  int32_t NObsUsed = 0;
  Ext CovarianceScale = 0;
  int32_t BestCycle = 0;
  Ext FittedBodyMass = 0, FittedBodyRadius = 0, FittedBodyMagnitude = 0;
  ParamVector NominalParams{};
  ParamMatrix NominalNormalMatrix{};
  Ext NominalChiSquare = 0, NominalSigma = 0, NominalAngularRms = 0, DChi2Sum = 0;
  int32_t CloneColorIndex = 0;
};

// Run control.
struct FitRunControl {
  int32_t Cycle = -1;
  // The cycle from which a run's cycles to settle are counted: its start,
  // or the last full report (after which the user may iterate on).
  int32_t SettleFrom = 0;
  Ext Sigma = 90, SigmaPrevious = 180;
  int32_t FailFlag = 0;
  int32_t QuitRequested = 0;
  int32_t StopAfterCycle = 0;
  int32_t MenuRequest = 0;
  int32_t RestartRequest = 0;
  int32_t CycleDone = 0;
  int32_t RandomRunActive = 0;
  int32_t ResetAutoStart = 0;
  int32_t ResidualShowCount = 18;
  Ext ObsSigmaScale = 1;
  Ext BestSigma = 999999999999.0L;
};

// Data folders, each ending in "/".
struct FitFolders {
  std::string DataPrefix, BinFolder, AscFolder, CfgFolder, HlpFolder;
};

// Start-up values of the program kept beside the state: the finite-difference
// increments chosen with the planetary file and the local settings of the
// main procedure that later stages read.
struct FitStartupValues {
  int32_t ConsoleRows = 33;
  int32_t ParamBound = kFitParamBound;
  Ext PositionIncrement = 0, VelocityIncrement = 0;  // Gm, km/s
  Ext NonGravIncrement = 0, AngleIncrement = 0, EccentricityIncrement = 0;
  Ext IncrementConstant = 100;
  Ext BaseStep = 3, SatelliteBaseStep = 0;
  int32_t CycleLimit = 30;
  Ext MoonRatioBase = 0;        // 0.040700012, from which MoonRatio is made
  int32_t CalcColumnBound = 13;
  // Observatory-code columns: 0 for the published list's own columns
  // (tulik), -1 for the columns of the suite's shipped table (tulikx).
  int32_t ObsCodeColumnsX = 0;
  // Planetary state file index: record dates 1..EphemerisCount.
  std::string EphemerisFileName;
  int32_t EphemerisCount = 0;
  Ext EphemerisFirstYear = 0, EphemerisLastYear = 0;
  std::vector<int32_t> EphemerisIndex;
};

// Values the main procedure keeps from one stage of a run to the next: the
// run's start and frame epochs, what the jumps saved, the flags of the cycle
// that the report and the status screen read.
struct FitRunLocals {
  Ext StartEpoch = 0;          // days from J2000.0 minus 0.5
  int32_t BackwardObs = 0;     // -1 when the last observation is earlier than the first
  Ext FrameTarget = 0;         // epoch the working frame was last set up for
  Ext RunStartEpoch = 0, RunTargetEpoch = 0;  // saved at run start: every set starts there
  Ext SavedVelocityUnit = 0, SavedCurrentEpoch = 0;  // at the end of the last jump
  Ext RelativityCoefficient = 0;  // 6 GMSun / c^2
  Ext StartPerihelionTime = 0;    // days, relative to the start epoch (element fit)
  Ext KeptNonGravA4 = 0;          // NonGravA4 at the start of the cycle
  std::string QvxFirstBodyText;   // what follows the first mass of "STARTING.QVX"
  Ext CompanionMass = 0;          // the last added body kept for the random runs
  std::array<Ext, 6> CompanionHelio{};  // its heliocentric x, y, z (Gm), vx, vy, vz (Gm/day)
  int32_t FullReport = 0, Converged = 0;
  int32_t PauseFlag = 0, IgnorePause = 0;
  Ext SigmaBeforePrevious = 360;
  Ext MeanAbsMagnitude = 0;
  int32_t BarRow = 11;
  // A failed integration or solution: the reason, shown before the run
  // goes back to the options.
  std::string FailureMessage;
  // Files that could not be written since the user was last told (each
  // keeps its old content), and the text of the run's "ORBIT.LOG" so far
  // (the file is replaced whole by each record).
  FailedWriteList FailedWrites;
  // The failed writes told since the run began (each is told once a run).
  FailedWriteList ToldInRun;
  std::string FitLogText;
  // The cycle whose record ends the log, and where that record starts.
  int32_t FitLogCycle = -1;
  size_t FitLogCycleStart = 0;
  // What the last command of the run menu wrote, cut or restored; shown
  // under the menu until the next command.
  std::string RunMenuNote;
  // The date the run menu's G asked for: days from J2000.0 (TT).
  Ext JumpTargetEpoch = 0;
  // The other bodies' motion over the run's observations, recorded by the
  // first nominal set and read back by the later sets.
  std::shared_ptr<PlanetTape> RunTape;
};

struct FitState : FitDynamics,
                  FitObservationTable,
                  FitRunObservations,
                  FitSolution,
                  FitRunControl,
                  FitFolders,
                  FitStartupValues,
                  FitRunLocals {
  // Sizes the per-body and parameter arrays; the observation arrays stay
  // empty until a positions file is read.
  FitState();

  // Sizes the load arrays of the observation table for 0..nObsLines (the
  // lines of the positions file) and sets NObsLines; contents cleared.
  void SizeLoadArrays(int32_t nObsLines);
  // Sizes the arrays of a run's observations for 0..lastObs: the work and
  // vector arrays, the computed observations (0..lastObs by 0..13),
  // WeightedObs 0..3 lastObs + 3 and ObsStatus 0..lastObs + 2.
  void SizeRunArrays(int32_t lastObs);
};
