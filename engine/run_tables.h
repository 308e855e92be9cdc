// The tables a run shares: the per-body tables, the option flags, the run
// state, the observer's site, the frame angles and the model tables. MAIN
// owns one instance of each and hands them by reference to the engine, the
// output and the menus; nothing here is global. Members are named as the rest
// of the suite names them. Each subsystem adds the members it reads or
// writes, in the section of its topic.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "engine/physical_constants.h"

// Per-body data: parallel tables indexed by body number from 0 (the Sun) to
// Capacity + 2. Created once by Resize and never shrunk; a new run refills them.
struct BodyTable {
  int32_t Capacity = 0;

  std::vector<std::string> BodyName;  // 9 characters
  std::vector<double> BodyMassRead;   // as read, 10^24 kg
  std::vector<Ext> BodyMass;          // 10^24 kg
  std::vector<Ext> GravityFactor;     // rebuilt after every change of step
  std::vector<double> BodyRadius;
  std::vector<double> MagnitudeParam;
  std::vector<double> OrbitSize;
  std::vector<double> NonGravA1, NonGravA2, NonGravA3;
  std::vector<double> BodyNumber;
  std::vector<double> ImpulseTime, ImpulseRadial, ImpulseTransverse, ImpulseNormal;
  std::vector<int32_t> ExcludeFlag;
  std::vector<int32_t> BodyColor;  // RGB: red + 256 green + 65536 blue
  std::vector<int32_t> HiddenFlag;
  std::vector<int32_t> OutputSelect;

  // States (Gm, Gm/day in the integrator's storage convention).
  std::vector<Ext> PosX, PosY, PosZ, VelX, VelY, VelZ;
  // 64-bit output-frame copies.
  std::vector<double> OutPosX, OutPosY, OutPosZ, OutVelX, OutVelY, OutVelZ;

  // Planetary-model attraction terms: as given by the model and as refreshed
  // for the current date.
  std::vector<Ext> AttractionTermGiven, AttractionTerm;

  int32_t LastMajorBody = 0;  // higher numbers are minor bodies
  int32_t LastPerturber = 0;  // bodies up to it attract all others
  int32_t EarthIndex = 3;     // the Earth or the Earth-Moon barycentre
  int32_t MoonIndex = 0;
  int32_t CentreBody = 0;
  int32_t FullNBody = 0;
  int32_t NoMoonModel = 0;

  // Integrator and force model: the minor-body force parameters and flags.
  std::vector<double> ListParam;        // asymmetric non-gravitational parameter: its time delay, days
  std::vector<int32_t> NearEarthFlag;   // -1: minor body found within 4 Gm of the Earth
  // 0, or 1 + the index (in the run's passages told, EncounterWatch::Told)
  // of the close encounter that the step could not resolve and that the
  // body's motion has come through: what is computed of it since is not
  // reliable.
  std::vector<int32_t> UnresolvedPass;
  std::array<int32_t, 33> PerturberOff{};  // -1: major body i < 32 and the minor bodies ignore each other

  // Sizes every table for bodies 0..capacity + 2.
  void Resize(int32_t capacity);
  // Calls f with a pointer to each per-body table (BodyName to TrueDistance):
  // every table indexed by body number, the one list that sizing, moving a
  // body and keeping the running bodies go through.
  template <class F>
  static void ForEachRowTable(F&& f) {
    f(&BodyTable::BodyName);
    for (auto t : {&BodyTable::BodyMassRead, &BodyTable::BodyRadius, &BodyTable::MagnitudeParam,
                   &BodyTable::OrbitSize, &BodyTable::NonGravA1, &BodyTable::NonGravA2,
                   &BodyTable::NonGravA3, &BodyTable::BodyNumber, &BodyTable::ImpulseTime,
                   &BodyTable::ImpulseRadial, &BodyTable::ImpulseTransverse,
                   &BodyTable::ImpulseNormal, &BodyTable::ListParam, &BodyTable::OutPosX,
                   &BodyTable::OutPosY, &BodyTable::OutPosZ, &BodyTable::OutVelX,
                   &BodyTable::OutVelY, &BodyTable::OutVelZ, &BodyTable::TrueDistance})
      f(t);
    for (auto t : {&BodyTable::BodyMass, &BodyTable::GravityFactor, &BodyTable::PosX,
                   &BodyTable::PosY, &BodyTable::PosZ, &BodyTable::VelX, &BodyTable::VelY,
                   &BodyTable::VelZ, &BodyTable::AttractionTermGiven, &BodyTable::AttractionTerm})
      f(t);
    for (auto t : {&BodyTable::ExcludeFlag, &BodyTable::BodyColor, &BodyTable::HiddenFlag,
                   &BodyTable::OutputSelect, &BodyTable::RadiusFlag, &BodyTable::NameKey,
                   &BodyTable::ShownFlag, &BodyTable::NearEarthFlag, &BodyTable::UnresolvedPass})
      f(t);
  }
  // Whether body i is shown: not hidden with the run screen's body list.
  // The listings draw a hidden body's row dimmed and leave out its orbit
  // distance; HiddenFlag is the copy of this choice that a file-output run
  // takes when it starts (which bodies get a file).
  bool Shown(int32_t i) const;

  // Body-set files: display-side bound, per-body file data and reading state.
  int32_t ArrayBoundCopy = 0;          // Capacity at start-up; bounds the display-side tables
  std::vector<int32_t> RadiusFlag;     // -1: comet-type body (radius given negative)
  std::vector<int32_t> NameKey;        // first four name characters as a little-endian integer
  std::vector<int32_t> ShownFlag;      // -1 shown, 0 hidden (key "/" of the run screen)
  int32_t BodyColorGiven = 0;          // -1: the body set carried colour codes
  int32_t BodiesAdded = 0;             // -1: the set is added to a running set

  // Text output: console marks of bodies 0..32 (non-zero: name on black) and
  // each body's geometric distance from the observer (Gm), filled by the run
  // loop before the light-time correction.
  std::vector<int32_t> ConsolePalette = std::vector<int32_t>(33, 0);
  std::vector<double> TrueDistance;

  bool operator==(const BodyTable&) const = default;
};

// Global switches: 32-bit, -1 on and 0 off, or small mode numbers.
struct OptionFlags {
  // Kept in the main configuration file, in its line order.
  int32_t Geocentric = 0, Precession = 0, Ecliptic = 0, LightTime = 0, Aberration = 0,
          Orthogonal = 0, DecimalUnits = 0, RefractRiseSet = 0, LimbRiseSet = 0, Nutation = 0,
          Horizon = 0, PolarView = 0, HelpLanguage = 0, AdaptiveStep = 0, DateInImages = 0,
          NonGravModel = 0, Windows10 = 0, Topocentric = 0;
  double GraphicRadiusFactor = 1.0;

  // Integration and search members.
  int32_t IntegOrder = 0;  // 0, -1, 1 for orders 14, 16, 18
  int32_t Relativity = 0, PointMassOnly = 0, MinorBodyPerturb = 0, PlanetPerturbMode = 0;
  double MoonTidalAccel = 0;
  int32_t SolarMassLoss = 0, ExtendedPrecision = 0, CollisionTrapOn = 0;
  double EjectionCutoff = 0;
  int32_t SkipRotations = 0, AddedPrecessionTerm = 0, SingleImpulse = 0, AsymmetricNonGrav = 0;
  int32_t PrecessionAlt = 0, MinorBodiesGeocentric = 0;
  int32_t SearchCloseApproach = 0, SearchConjunction = 0, SearchSkyEvents = 0,
          SearchExtremum = 0, SearchZero = 0, SearchLongitude = 0;

  // Start-up defaults not kept in the configuration file.
  int32_t DeltaTModeDefault = 0, EmbaryElements = 0;
  int32_t EarthCentredElements = 0;  // elements of the end-of-run files about the Earth
  int32_t LibraryChoice = 0, PlanetaryModel = 0;

  // Astronomical routines: local times, observer and element settings.
  int32_t MeanLocalTime = 0;      // with Horizon: -1 mean local time, 0 zone time
  int32_t Planetocentric = 0;     // magnitudes seen from the centre body
  int32_t GraphicWindow = 0;      // the graphic window is in use
  int32_t ElementPlane = 0;       // -1 frame of the vectors, 0 ecliptic, 1 plane, 2 mean plane
  int32_t ElementsAboutEarth = 0; // elements about the Earth
  int32_t ProperMotionOff = 0;    // -1: stars stay at their catalogue directions

  // Text output: what the listings show and how a file-output run writes.
  int32_t ShowVelocity = 0;       // -1: velocities instead of positions
  int32_t MeanPlane = 0;          // -1: the mean plane of the system is the reference
  double EquinoxYear = 0;         // year of the reference equinox, 0 for the date
  int32_t TimeUnit = 0;           // index into the time units of the step
  int32_t DistanceInGm = 0;       // -1: with DecimalUnits all distances in Gm
  int32_t MinorUnitsGm = 0;       // -1: minor bodies are satellites listed in Gm
  int32_t FileOutputBodies = 0;   // 0 all bodies, 1 major only, -1 minor only
  int32_t LogAllowed = 0;         // -1: the run writes the common log
  int32_t TimeRecordFormat = 0;   // 0 date, 1 JD, 2 years, 3 centuries, 4 millennia

  // Integration run: the search set-up read by the run-start event files, and
  // the graphic window's star switches read by the frame-of-date refresh.
  int32_t MultipleConjunction = 0, MultipleCount = 0, LongitudeConjunction = 0,
          OppositionSearch = 0, QuadratureSearch = 0, ElongationSearch = 0,
          FarthestDistance = 0, MoonEvents = 0, MoonSunEvents = 0, CustomPoint = 0,
          SingleStar = 0, SingleStarIndex = 0, OriginAsBody = 0, SearchFirstBody = 0,
          SearchSecondBody = 0;
  int32_t SearchChosen = 0;  // -1: a search type was chosen; the next jump runs whole steps
  int32_t StarsShown = 0, ContinuousMotion = 0;

  // Text option menu: the reference plane and the display switches it sets
  // or clears for the listings and the graphic window.
  int32_t RefPlaneMode = 0;        // 0 equator, 1 ecliptic, 2 mean plane
  int32_t OscElements = 0;         // -1: osculating elements listed
  int32_t HidePlanets = 0;         // -1: some body is hidden from the listing
  int32_t CentreIsBarycentre = 0;  // -1: the fixed-point centre is the origin
  int32_t DeltaTAutoOn = 0;        // 1: Delta T switched to automatic by the T key
  // A view centred on another body than the Earth is given in the J2000
  // frame: precession and nutation go off while it lasts and are kept here
  // (-1 in FrameSetAside while they are held), to come back as they were
  // when it ends, unless the user set them meanwhile (which clears
  // FrameSetAside).
  int32_t FrameSetAside = 0, PrecessionSetAside = 0, NutationSetAside = 0;
  void SetEarthFrameAside() {
    if (FrameSetAside == 0) {  // a move from one planet to another keeps the first
      PrecessionSetAside = Precession;
      NutationSetAside = Nutation;
      FrameSetAside = -1;
    }
    Precession = 0;
    Nutation = 0;
  }
  void RestoreEarthFrame() {
    if (Planetocentric != 0 || FrameSetAside == 0) return;
    Precession = PrecessionSetAside;
    Nutation = NutationSetAside;
    FrameSetAside = 0;
  }
  // ResetViewAxis starts on, so that the first graphic frame takes the default view axis.
  int32_t StarsRefresh = 0, ResetViewAxis = -1, PickedBodyView = 0, GridMode = 0,
          GridLabels = 0, DirectionalView = 0, KeepAsteroidList = 0, CometAdded = 0;

  // Event searches: the body-number range that a pair must touch.
  int32_t SearchRangeOn = 0, SearchRangeFirst = 0, SearchRangeLast = 0;
  double GeoWindow = 180;  // degrees around the site within which topocentric path points are kept
};

// Time and step state of a run.
struct RunState {
  Ext Step = 0, PreviousStep = 0;  // days
  Ext BaseStep = 0, FileStep = 0;
  int32_t StepOption = 0;      // count of command-line letters X
  int32_t StepDirection = 1;   // +1 or -1
  int32_t ExtrapolationOrder = 7;  // 6, 7 or 8
  int32_t RestartFlag = 0, RedrawOnly = 0;
  double CheckpointTimer = 0;
  int32_t CheckpointCount = 0;
  double DeltaTCoefA = 0, DeltaTCoefB = 0, DeltaTCoefC = 0;
  double TimeZone = 0;  // hours east

  // Integrator: the whole-step gravity scale and the Sun's mass-loss factor
  // of the coming step.
  Ext StepSqG = 0;             // Step * GravConstant * Step
  double MassLossFactor = 0;   // fractional change of the Sun's mass for the coming step
  // Pole of one orbit's plane for the orbit-plane view (PlaneOrientation).
  double PlaneCosIncl = 1, PlaneCosNode = 1, PlaneSinNode = 0;

  // Delta-T mode and observer values of the current epoch.
  int32_t DeltaTMode = 0;  // 0 off, 1 automatic, 2 fixed, 3 custom; a run starts in TT
  // -1: Delta T was off and a sky-event or conjunction search turned it on
  // for its jump alone (the date typed and the screens in UT; its records
  // keep TT); the jump's end turns it off again.
  int32_t SearchDeltaT = 0;
  int32_t EpochJump = 0;   // -1 while the jump to the start date is integrated
  std::array<double, 3> ObserverPos{}, ObserverVel{}, ObserverAccel{};  // Gm, per step
  double LocalSiderealAngle = 0;  // radians

  // Text output: the step shown in the listings and the per-row unit switch.
  double StepScaling = 1;  // factor of the tabulation step (.001 to 9999)
  double TabStep = 1;      // tabulation step in time units
  int32_t GmRow = 0;       // -1: the current row is listed in Gm and km/s

  // Integration run: frame of date of the held state, checkpoint and step
  // counters that outlive one call of Integrate.
  double FrameEpoch = 0;        // days from J2000 of the frame the state is held in
  double FrameInterval = 30;    // days between frame-of-date refreshes
  int32_t EjectionPending = 0;  // -1: an ejection forces the next checkpoint
  int64_t StepCounter = 0;      // steps taken since start-up
  double MsPerTick = 0;         // milliseconds per time-stamp count (0: not measured)
  int32_t NearEarthCheck = -1;  // enables the near-Earth flags of adaptive runs

  // Text option menu: the base step kept while the adaptive step is on.
  Ext SavedBaseStep = 0;

  // Event searches: epoch of the asteroid library (days from J2000.0), from
  // which the position uncertainties of the minor bodies grow.
  double LibraryEpoch = 0;

  bool operator==(const RunState&) const = default;
};

// Sets the run's Delta-T mode as the user's choice: a mode that a search
// turned on for its jump alone is the user's from here on.
inline void SetDeltaTMode(RunState& run, int32_t mode) {
  run.DeltaTMode = mode;
  run.SearchDeltaT = 0;
}

// The observer's site on the Earth.
struct ObserverSite {
  double SiteLatitude = 0, SiteLongitude = 0;  // radians, east positive
  double SiteHeight = 0;                        // Gm
  std::string SiteName;
};

// Frame values of one date, prepared by EarthOrientation and applied by the
// frame rotations.
struct FrameAngles {
  Ext SinObliq = 0, CosObliq = 1;
  Ext SinEclNode = 0, CosEclNode = 1;
  Ext SinEclIncl = 0, CosEclIncl = 1;
  Ext SinEquinoxLon = 0, CosEquinoxLon = 1;
  double EquationOfEquinoxes = 0;
  std::array<Ext, 3> SunPole{0, 0, 1};

  // J2000 obliquity copied in by EarthOrientation (first step of the forward
  // rotation), and the (cos node, sin node, cos incl, sin incl) of the plane
  // and of the mean plane that the element listings may refer to.
  Ext SinObliqJ2000 = 0.397776969882123650989L, CosObliqJ2000 = 0.917482142731615291396L;
  std::array<double, 4> PlaneOrientation{1, 0, 1, 0}, MeanPlaneOrientation{1, 0, 1, 0};

  bool operator==(const FrameAngles&) const = default;
};

// The quantities of the planetary model in ModelTables::ModelConstants, by
// the slots the model's tables fill. The force model scales the Earth-Moon
// pull by 1 + EarthMoonScale + (EarthMoonTerm + EarthFigure (z/R)^2 +
// MoonFigure sin^2(ecliptic latitude) + SunOnMoon / r^2) / R^2 (R the
// Earth-Moon distance, r the Moon-Sun one) and adds the Moon's tidal term;
// EarthFigure also shapes the Sun's pull on the Earth. EarthFigure,
// MoonFigure and the tidal term follow the date (EarthOrientation): the
// first two from their values at J2000 and their coefficients of the time
// a1 (millennia), the tidal term by a drift polynomial in a1 and the times
// b3 before and b4 after its range.
namespace ModelSlot {
enum : size_t {
  EarthMoonScale = 0,
  EarthMoonTerm = 1,
  EarthFigure = 2,         // of the date
  MoonFigure = 3,          // of the date
  MoonTidal = 4,           // the model's own tidal term
  SunOnMoon = 5,
  TidalDrift = 6,          // coefficient of b3 + a1 + b4
  TidalDriftA2 = 7,        // of a1^2
  TidalDriftA3 = 8,        // of a1^3
  TidalDriftA4 = 9,        // of a1^4
  EarthFigureA1 = 10,      // of a1
  EarthFigureA2 = 11,      // of a1^2
  MoonFigureA1 = 12,       // of a1
  TidalDriftB3Pow2 = 13,   // of b3^2
  EarthFigureJ2000 = 14,
  MoonFigureJ2000 = 15,
  TidalDriftB3Pow3 = 16,   // of b3^3
  TidalDriftB3Pow4 = 17,   // of b3^4
  TidalDriftB3Pow5 = 18,   // of b3^5
  TidalDriftB4Pow2 = 19,   // of b4^2
  TidalDriftB4Pow3 = 20,   // of b4^3
  TidalDriftB4Pow4 = 21,   // of b4^4
  Count = 22
};
}  // namespace ModelSlot

// Tables that belong to the chosen planetary model.
struct ModelTables {
  std::array<Ext, ModelSlot::Count> ModelConstants{};  // by ModelSlot
  Ext MoonTidalTerm = 0;  // the Moon's tidal term of the date
  std::vector<std::array<double, 8>> ModelParamRows;  // row = body number
  // Long-term precession and obliquity, four 32-bit signed columns in units of
  // 0.1 arcsecond, rows indexed -10010..10000 (row r at index r + 10010).
  std::vector<std::array<int32_t, 4>> PrecessionTable;
  // J2000 obliquity, 84381.406173 arcseconds (the chosen model sets it again).
  Ext ObliquitySin = 0.397776969882123650989L, ObliquityCos = 0.917482142731615291396L;

  // Values of the chosen model read by the element routines.
  Ext AuInGm = 149.5978707L;
  Ext Obliquity1976Sin = 0.397777155931913701597L, Obliquity1976Cos = 0.917482062069181825744L;

  // Force-model constants: physical constants set at start-up and the
  // values of the chosen planetary model (lengths in Gm, times in days,
  // masses in 10^24 kg).
  Ext GravConstant = kGravConstant;
  double LightSpeed = kLightSpeed;          // Gm per day
  Ext KmsPerGmDay = kKmsPerGmDay;           // km/s per Gm/day
  Ext SunOblateness = 1.5334e-07L;          // (3/2) J2 R^2 of the Sun, Gm^2
  Ext SunOblatenessTwice = 3.0668e-07L;
  Ext ObliquityJ2000Arcsec = 84381.406173L;
  double SunRelativityTerm = 0;             // 6 GravConstant BodyMass(0) / LightSpeed^2, Gm
  Ext ModelFixedTerm = 0.001135751L;        // Earth term of a set without the Moon, Gm^2
  Ext ModelRatio = 0;                       // ModelSlot::MoonTidal / 0.040700012
  double SunGM = 0;                         // GravConstant * BodyMass(0)
  std::array<double, 3> ForceConstants{-3.3031434e-07, -1.64307e-12, 1.67146e-15};
  double EarthRadius = kEarthRadius;        // Gm
  double EarthEccSq = kEarthEccSq;
  // Non-gravitational law A (r/r_o)^-m [1 + b (r/r_o)^n]^-k: OrbitFitParams = r_o, m, b, n, k
  // (stored from single-precision literals); NonGravAlpha = A.
  std::array<double, 5> OrbitFitParams{2.808f, 2.15f, 1.0f, 5.093f, 4.6142f};
  double NonGravAlpha = 0.111262;

  bool operator==(const ModelTables&) const = default;
};
