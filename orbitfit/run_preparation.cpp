/*
 * Readies the shared FitState for a fit and returns an error text, empty when all went well.
 * PrepareRunBodies checks the observations, loads the planets or a full custom state, carries them
 * to the start and, when asked, joins the bodies of "STARTING.QVX". PrepareRunStart then builds
 * the weighted observations, sets the fitted body as the last one and stores the start values the
 * parameters are taken from. It needs the body counts, relativity coefficient, integrator settings
 * and companion state left by PrepareRunBodies, so that one has to succeed first. After a failure
 * the state is left partly changed.
 */
#include "orbitfit/run_preparation.h"

#include <cmath>

#include "common/file_names.h"
#include "common/free_format.h"
#include "engine/random_numbers.h"
#include "orbitfit/body_set_export.h"
#include "orbitfit/fit_jump.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fitted_body_in_set.h"
#include "orbitfit/full_state_file.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/orbit_elements.h"
#include "orbitfit/planetary_start.h"
#include "orbitfit/starting_conditions.h"
#include "platform/console.h"

namespace {

// A planetary record more than this far from the first observation is not
// carried there.
constexpr Ext kLongestStartJump = 24000;  // days

Ext Gaussian(Ext sigma) { return GaussianRandomExt(sigma); }

// Drops leading blanks, then pads or cuts to nine characters: "  Ceres" becomes "Ceres" and four
// blanks.
std::string Name9(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  s = a == std::string::npos ? std::string() : s.substr(a);
  s.resize(9, ' ');
  return s;
}

// The bodies of "STARTING.QVX" added after the loaded ones, then carried
// with them to the first observation.
std::string AddStartingBodies(FitState& s, platform::Console* con) {
  // The old step is saved before Step is reset, because the velocity factor kms below is built
  // from it.
  s.PreviousStep = s.Step;
  s.Step = s.BaseStep;
  std::string name = "STARTING.QVX";
  {
    // A negative first number marks the element form. Such a file is rewritten first, and a new
    // reader then starts again from its top.
    FreeFormatReader probe = FreeFormatReader::FromFile(FindFileNoCase("", name));
    FailedWriteList unwritten;
    if (probe.ReadNumber() < 0 && !RewriteNumbersFile(s, name, unwritten)) return FailedWritesText(unwritten);
  }
  FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase("", name));
  if (!in.IsOpen()) return "STARTING.QVX cannot be read";
  const Ext E = in.ReadNumber();
  // Stepping back one lets the first added body take the index NBodies had on entry: 12 becomes
  // 11, and the ++ in the loop gives 12 again.
  s.NBodies -= 1;
  const Ext kms = s.KmsToGmPerDay * s.PreviousStep;
  while (!in.AtEnd()) {
    // The highest index an added body may take is BodyBound - 1, which leaves the last slot free.
    if (s.NBodies + 1 > s.BodyBound - 1) return "STARTING.QVX holds more bodies than a fit can take";
    const int32_t b = ++s.NBodies;
    ++s.NAddedBodies;
    s.BodyMass[b] = in.ReadNumber();
    in.ReadNumber();
    in.ReadNumber();
    s.SolarAttractionCorrection[b] = in.ReadNumber();
    s.BodyName[b] = Name9(in.ReadLine());
    // No data after the body line means an incomplete last record: both counters are taken back,
    // so it does not count as a body.
    if (in.AtEnd()) {
      s.NBodies -= 1;
      s.NAddedBodies -= 1;
      break;
    }
    Ext v[6];
    for (Ext& x : v) x = in.ReadNumber();
    for (int i = 0; i < 4; ++i) in.ReadNumber();
    s.SolarAttractionCorrectionStart[b] = s.SolarAttractionCorrection[b];
    // The file's states are relative to body 0, so its position and velocity are added to bring
    // them into the frame of the loaded bodies.
    s.PosX[b] = s.PosX[0] + v[0];
    s.PosY[b] = s.PosY[0] + v[1];
    s.PosZ[b] = s.PosZ[0] + v[2];
    s.VelX[b] = s.VelX[0] + v[3] * kms;
    s.VelY[b] = s.VelY[0] + v[4] * kms;
    s.VelZ[b] = s.VelZ[0] + v[5] * kms;
  }
  s.StartEpoch = s.ObsTime[0];
  // ObsTime counts days from J2000.0 and E is a Julian Date: a first observation at 100 and E =
  // 2451600 give a jump of 45 days.
  s.JumpSpan = s.ObsTime[0] - E + 2451545;
  const std::string failure = JumpToTargetEpoch(s, con, 0);
  if (!failure.empty()) return failure;
  // Mass and state relative to body 0 are kept as they stand after the jump, at the first
  // observation; PrepareRunStart puts the companion back from them in random runs.
  const int32_t c = s.NBodies - 1;
  s.CompanionMass = s.BodyMass[c];
  s.CompanionHelio = {s.PosX[c] - s.PosX[0], s.PosY[c] - s.PosY[0], s.PosZ[c] - s.PosZ[0],
                      s.VelX[c] - s.VelX[0], s.VelY[c] - s.VelY[0], s.VelZ[c] - s.VelZ[0]};
  return {};
}

// The synthetic errors of a random run of a Monte Carlo series.
void AddSyntheticErrors(FitState& s) {
  for (int32_t i = 0; i <= s.LastObs; ++i) {
    const bool radar = s.RadarType[i] != 0;
    Ext sigma;
    if (s.OrthogonalCoords != 0) {
      const Ext a = s.WorkObsA[i], b = s.WorkObsB[i], c = s.WorkObsC[i];
      // MonteCarloScale is an angle in degrees, turned here into a length at the body's distance:
      // 0.001 at distance 100 gives about 0.001425.
      sigma = s.RadPerDeg * 0.8165L * s.MonteCarloScale * std::sqrt(a * a + b * b + c * c);
    } else if (radar) {
      sigma = s.WeightedFitting != 0 ? s.WeightFactor * 0.5L * s.ObsSigmaScale / s.ObsWeight[i]
                                     : (s.RadarType[i] == -1 ? 1e-6L : 1e-5L);
    } else {
      // With weights the error shrinks as the weight grows; without them every optical observation
      // gets the same scale in degrees.
      sigma = s.WeightedFitting != 0
                  ? s.ObsSigmaScale * s.WeightFactor / (s.ObsWeight[i] * 3600 / static_cast<Ext>(1378.8f))
                  : s.MonteCarloScale;
    }
    Ext e1 = Gaussian(sigma);
    // An error in the first angle is widened by the cosine of the second so that it keeps its size
    // on the sky: at 60 degrees it doubles. From 89 degrees on, a fixed factor replaces the
    // division by a cosine near zero.
    if (s.OrthogonalCoords == 0 && s.ObservationTable::RadarPresent == 0) {
      if (std::fabs(s.WorkObsB[i]) < 89)
        e1 /= std::cos(s.WorkObsB[i] * s.RadPerDeg);
      else
        e1 *= 50;
    }
    // A radar observation holds one measured value, so only the first column is changed.
    if (radar) {
      s.WorkObsA[i] += e1;
      continue;
    }
    const Ext e2 = Gaussian(sigma);
    s.WorkObsA[i] += e1;
    s.WorkObsB[i] += e2;
    if (s.OrthogonalCoords != 0) s.WorkObsC[i] += 0.7071L * Gaussian(sigma);
  }
}

// The observations the fit can use (not excluded) and the measured values
// they give it: perOptical per optical observation (2 when only the
// direction is fitted, else 3), one per radar observation.
struct UsableData {
  int32_t observations = 0, values = 0;
};
UsableData Usable(const FitState& s, int32_t perOptical) {
  UsableData u;
  for (int32_t i = 0; i <= s.LastObs; ++i) {
    if (s.ExcludedFlag[i] != 0) continue;
    ++u.observations;
    u.values += s.RadarType[i] != 0 ? 1 : perOptical;
  }
  return u;
}

}  // namespace

// Loads and checks all that does not depend on the fitted body's start. The checks on the
// observations come before any planetary file is read.
std::string PrepareRunBodies(FitState& s, platform::Console* con) {
  if (s.LastObs < 0) return "No observations were loaded from " + s.PositionsFileName;
  // Fewer measured values than parameters leave the solution undetermined.
  const int32_t free = FreeParameterCount(s);
  const int32_t perOptical = s.AngularOnly != 0 ? 2 : 3;
  const UsableData usable = Usable(s, perOptical);
  // The number needed is rounded up and counted as optical observations: 7 parameters at 2 values
  // each give (7 + 1) / 2 = 4.
  if (usable.values < free)
    return "Too few observations in " + s.PositionsFileName + ": " + std::to_string(usable.observations) +
           " used, at least " + std::to_string((free + perOptical - 1) / perOptical) + " needed for " +
           std::to_string(free) + " parameters";
  const size_t n = static_cast<size_t>(s.LastObs) + 1;
  // The conversion works in place on these copies; ObsA, ObsB and ObsC stay as loaded, and
  // PrepareRunStart copies them again.
  s.ObsVecA.assign(s.ObsA.begin(), s.ObsA.begin() + static_cast<long>(n));
  s.ObsVecB.assign(s.ObsB.begin(), s.ObsB.begin() + static_cast<long>(n));
  s.ObsVecC.assign(s.ObsC.begin(), s.ObsC.begin() + static_cast<long>(n));
  if (s.OrthogonalCoords == 0)
    ObservationVectors(s.LastObs, s.AngularOnly, s.EarthSatellite, s.RadarType, s.ObsVecA, s.ObsVecB,
                       s.ObsVecC);
  s.ObsSpan = s.ObsTime[s.LastObs] - s.ObsTime[0];
  s.BackwardObs = s.ObsSpan < 0 ? -1 : 0;
  // The integration runs one way through the observations.
  const Ext direction = s.BackwardObs != 0 ? -1 : 1;
  // Equal times pass. In a backward run 100, 90, 95 is refused at the third, since (95 - 90) * -1
  // is below zero.
  for (int32_t i = 1; i <= s.LastObs; ++i)
    if ((s.ObsTime[i] - s.ObsTime[i - 1]) * direction < 0)
      return "The observations are not in time order (line " + std::to_string(s.ObsLineNo[i]) +
             " of " + s.PositionsFileName + ")";

  if (s.AddBody == 0) {
    // StartEpoch stays half a day below the epoch meant; CurrentEpoch adds the half day again
    // further down.
    s.StartEpoch = s.ObsTime[0] - 0.5L;
  } else {
    FreeFormatReader q = FreeFormatReader::FromFile(FindFileNoCase("", "STARTING.QVX"));
    if (!q.IsOpen()) return "STARTING.QVX is missing (Add Body is on)";
    const Ext epoch = q.ReadNumber();
    q.ReadNumber();
    s.QvxFirstBodyText = q.ReadLine();
    // The sign of the element form and the satellite offset are both removed: -2451600 gives a
    // StartEpoch of 54.5 and so a CurrentEpoch of 55.
    Ext e = std::fabs(epoch);
    if (e > 90000000) e -= 90000000;
    s.StartEpoch = e - 2451545.5L;
  }
  s.StartingWritten = 0;
  s.NAddedBodies = 0;
  s.FittedBodyCopy = 0;

  int16_t count = 0;
  if (s.CustomFile == 0) {
    FitPlanetaryFiles files;
    if (!ChoosePlanetaryFiles(s.MinorPlanetSet, s.EarthSatellite, files))
      return "Planetary set " + std::to_string(s.MinorPlanetSet) + " does not exist";
    const std::string failure = GetStart(s, files, s.BinFolder, s.AscFolder, s.StartEpoch, s.JumpSpan,
                                         count, s.EphemerisCount, s.EphemerisIndex);
    if (!failure.empty()) return failure;
  } else {
    const std::string failure =
        ReadFullState(s, FindFileNoCase("", "STARTING.QVF"), s.StartEpoch, s.JumpSpan, count);
    if (!failure.empty()) return failure;
    s.MinorPlanetSet = 0;
  }
  // LastStartingBody keeps the end of the loaded set while NBodies goes on growing; later code
  // tells added bodies from loaded ones by it.
  s.NBodies = s.LastStartingBody = count;
  if (s.CustomFile == 0 && std::fabs(s.JumpSpan) > kLongestStartJump) {
    if (con) con->Beep();
    return "The planetary files hold no record within 24000 days of the start";
  }
  for (int32_t i = 0; i <= s.NBodies; ++i) s.SolarAttractionCorrectionStart[i] = s.SolarAttractionCorrection[i];
  s.GMSun = s.BodyMass[0] * s.GravConstant;
  s.GMEarth = s.BodyMass[s.EarthIndex] * s.GravConstant;
  s.CurrentEpoch = s.StartEpoch + 0.5L;
  if (con) con->Cls();
  ExportBodySet(s, s.NBodies, s.CurrentEpoch - 0.5L, s.PosX.data(), s.PosY.data(), s.PosZ.data(),
                s.VelX.data(), s.VelY.data(), s.VelZ.data(), 0, "LIB0", s.FailedWrites);

  s.RelativityCoefficient = 6 * s.BodyMass[0] * s.GravConstant / (s.LightSpeed * s.LightSpeed);
  // The factor 6GM/c² of the Sun goes into every slot up to BodyBound, so bodies added later have
  // it too. PrepareRunStart sets the fitted body's own.
  for (int32_t i = 1; i <= s.BodyBound; ++i) s.RelativityFactor[i] = s.RelativityCoefficient;
  s.MoonRatio = s.ModelConstants[5] / s.MoonRatioBase;
  s.MoonTidalTerm = s.ModelConstants[5];
  s.FirstSubstepCount = static_cast<int32_t>(s.SubstepSequence[0]);
  s.PreviousStep = 1;
  s.ExtrapolationOrder = s.AdaptiveStep != 0 ? 7 : 6;
  s.BaseStep = 3;
  s.ExtrapolationWeights = s.WeightSet1;

  std::string failure = JumpToTargetEpoch(s, con, -1);
  if (!failure.empty()) return failure;
  // The added bodies join only after the first jump, when the planets stand at the epoch of
  // "STARTING.QVX"; a second jump then carries all of them to the first observation.
  if (s.AddBody != 0) {
    failure = AddStartingBodies(s, con);
    if (!failure.empty()) return failure;
  }
  return {};
}

// Sets the fitted body's start and all that follows from it. NBodies is read only after
// SetStartingConditions, and the fitted body is at that last index.
std::string PrepareRunStart(FitState& s, platform::Console* con) {
  const size_t n = static_cast<size_t>(s.LastObs) + 1;
  // Fresh copies of the loaded values, so the synthetic errors of one random run do not pile up on
  // those of another.
  s.WorkObsA.assign(s.ObsA.begin(), s.ObsA.begin() + static_cast<long>(n));
  s.WorkObsB.assign(s.ObsB.begin(), s.ObsB.begin() + static_cast<long>(n));
  s.WorkObsC.assign(s.ObsC.begin(), s.ObsC.begin() + static_cast<long>(n));
  // The errors go in before the conversion to vectors below, because they are worked out on the
  // angles.
  if (s.MonteCarloRuns != 0 && s.RandomRunActive != 0) {
    if (con) con->Cls();
    AddSyntheticErrors(s);
  }
  if (s.OrthogonalCoords == 0)
    ObservationVectors(s.LastObs, s.AngularOnly, s.EarthSatellite, s.RadarType, s.WorkObsA, s.WorkObsB,
                       s.WorkObsC);
  // Observation i fills the places 3i to 3i + 2, so i = 2 has 6, 7 and 8.
  s.WeightedObs.assign(3 * n + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    s.WeightedObs[3 * i] = s.ObsWeight[i] * s.WorkObsA[i];
    s.WeightedObs[3 * i + 1] = s.ObsWeight[i] * s.WorkObsB[i];
    s.WeightedObs[3 * i + 2] = s.ObsWeight[i] * s.WorkObsC[i];
  }
  s.BaseStep = 3;
  // With neither the adaptive step nor a satellite, the order and weights set in PrepareRunBodies
  // stay in force. The satellite settings come second and win when both are on.
  if (s.AdaptiveStep != 0) {
    s.ExtrapolationOrder = 7;
    s.ExtrapolationWeights = s.WeightSet2;
  }
  if (s.EarthSatellite != 0) {
    s.ExtrapolationOrder = 7;
    s.BaseStep = s.SatelliteBaseStep;
    s.ExtrapolationWeights = s.WeightSet2;
    s.FrameInterval = 0.5L;
  } else {
    s.FrameInterval = 3;
  }
  s.Step = s.BaseStep;
  s.PreviousStep = 1;

  Ext fourth = 0;
  const std::string failure = SetStartingConditions(s, fourth);
  if (!failure.empty()) return failure;
  const int32_t N = s.NBodies;
  // The fitted body is the body of the observations, as the start files and
  // the export name it, whatever name its starting file gave it; a body of
  // the set under either name is its copy.
  const std::string startingName = s.BodyName[N];
  if (!s.ObservedBodyName.empty()) s.BodyName[N] = Name9(s.ObservedBodyName);
  // The search covers bodies 1 to LastStartingBody, which leaves out the Sun, the added bodies and
  // the fitted body itself.
  s.FittedBodyCopy = FindFittedBodyCopy({s.ObservedBodyName, startingName}, s.BodyName, 1,
                                        s.LastStartingBody, FindFileNoCase(s.BinFolder, "ASTEREL2.BIN"));
  s.StartingWritten = -1;
  s.LastAddedBody = N - 1;
  // A random run starts the companion again from its saved state, set relative to the present
  // position and velocity of body 0.
  if (s.FitExtended != 0 && s.RandomRunActive != 0) {
    const int32_t c = s.LastAddedBody;
    const auto& h = s.CompanionHelio;
    s.PosX[c] = s.PosX[0] + h[0];
    s.PosY[c] = s.PosY[0] + h[1];
    s.PosZ[c] = s.PosZ[0] + h[2];
    s.VelX[c] = s.VelX[0] + h[3];
    s.VelY[c] = s.VelY[0] + h[4];
    s.VelZ[c] = s.VelZ[0] + h[5];
    s.BodyMass[c] = s.CompanionMass;
  }
  if (s.RelativisticPerturb != 0) {
    s.RelativityFactor[N] = s.RelativityCoefficient;
    s.SolarAttractionCorrectionStart[N] = s.SolarAttractionCorrection[N] = fourth;
  } else {
    s.RelativityFactor[N] = 0;
    s.SolarAttractionCorrection[N] = 0;
  }
  ExportBodySet(s, N, s.CurrentEpoch - 0.5L, s.PosX.data(), s.PosY.data(), s.PosZ.data(), s.VelX.data(),
                s.VelY.data(), s.VelZ.data(), 0, "FIRST0", s.FailedWrites);
  s.SatParamDefaults = {0, -3.3031434e-07L, -1.64307e-12L, 1.67146e-15L, 0};
  // Only when both values are zero do the defaults apply; one nonzero value keeps what was given.
  if (s.EarthSatellite != 0 && s.NonGravA2 == 0 && s.NonGravA3 == 0) {
    s.NonGravA2 = s.SatParamDefaults[1];
    s.NonGravA3 = s.SatParamDefaults[2];
    s.NonGravA4 = s.SatParamDefaults[4];
  }
  for (int32_t i = 0; i <= N; ++i) {
    s.StartPosX[i] = s.PosX[i];
    s.StartPosY[i] = s.PosY[i];
    s.StartPosZ[i] = s.PosZ[i];
    // Start velocities are held in another unit than VelX: anything that mixes the two has to
    // apply VelocityUnit.
    s.StartVelX[i] = s.VelX[i] / s.VelocityUnit;
    s.StartVelY[i] = s.VelY[i] / s.VelocityUnit;
    s.StartVelZ[i] = s.VelZ[i] / s.VelocityUnit;
  }
  // True only when a body stands between the loaded set and the fitted one: with LastStartingBody
  // 10, N = 12 has a companion at 11 and N = 11 has none. The start velocities used here must
  // already be filled.
  if (s.FitExtended != 0 && s.LastAddedBody > s.LastStartingBody) {
    const int32_t c = s.LastAddedBody;
    Ext m = s.BodyMass[0] != 0 ? s.BodyMass[c] / s.BodyMass[0] : 0;
    Ext x = s.PosX[c] - s.PosX[0], y = s.PosY[c] - s.PosY[0], z = s.PosZ[c] - s.PosZ[0];
    Ext vx = s.StartVelX[c] - s.StartVelX[0], vy = s.StartVelY[c] - s.StartVelY[0],
        vz = s.StartVelZ[c] - s.StartVelZ[0];
    Ext M, w, node, i, e, nn, a, q, lon, T;
    StateToOrbitElements(s, m, x, y, z, vx, vy, vz, M, w, node, i, e, nn, a, q, lon, T);
    // The leading zero makes the elements count from 1.
    s.CompanionElements = {0, a, e, i, w, node, M};
  }
  if (con) con->Cls();
  // Comes last, once the start arrays and the companion's elements hold their values.
  SetParameterValues(s);
  return {};
}
