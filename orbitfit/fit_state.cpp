/*
 * Gives the fit's state its derived constants, integrator tables and array sizes. The constructors
 * size the per-body, work and parameter arrays once, while the observation arrays wait for
 * SizeLoadArrays, when the line count is known, and SizeRunArrays, when the run's last observation
 * is. Bounds are inclusive throughout, so an array of bound n holds n + 1 elements.
 */
#include "orbitfit/fit_state.h"

#include <cmath>

#include "engine/extrapolation_table.h"

namespace {

void Size(std::vector<Ext>& v, int32_t bound) { v.assign(static_cast<size_t>(bound) + 1, 0.0L); }

}  // namespace

FitConstants::FitConstants() {
  Pi = 4 * std::atan(1.0L);
  HalfPi = Pi / 2;
  DegPerRad = 180 / Pi;
  RadPerDeg = Pi / 180;
  // Pi is 648000 arcseconds, so this turns arcseconds into radians: 84381.406173 is about 23.43928
  // degrees. Pi must be set before these lines.
  ObliquityIau2006 = 84381.406173L * Pi / 648000;
  ObliquityIau1976 = 84381.448L * Pi / 648000;
  SinObliquity = std::sin(ObliquityIau2006);
  CosObliquity = std::cos(ObliquityIau2006);
}

void ReadIntegratorTables(FitIntegratorTables& t) {
  ExtrapolationTables shared;
  FillExtrapolationTables(shared);
  // Set 1 is the seven-stage row that cancels the error terms up to h^10
  // (the main program's Moon row of seven stages); set 2 the eight-stage
  // extrapolation, with its error and Moon rows.
  for (int j = 0; j <= 8; ++j) {
    t.WeightSet1[j] = shared.MoonWeights[6][j];
    t.WeightSet2[j] = shared.StageWeights[7][j];
    t.ErrorWeights[j] = shared.ErrorWeights[7][j];
    t.MoonWeights[j] = shared.MoonWeights[7][j];
  }
  t.SubstepSequence.fill(0);
  for (int j = 0; j <= 7; ++j) t.SubstepSequence[j] = shared.SubstepSequence[j];
  t.FirstSubstepCount = static_cast<int32_t>(t.SubstepSequence[0]);
  // Weights and order go together: set 1 covers stages 0..6, so a switch to set 2 needs order 7 as
  // well.
  t.ExtrapolationWeights = t.WeightSet1;
  t.ExtrapolationOrder = 6;
}

FitIntegratorTables::FitIntegratorTables() { ReadIntegratorTables(*this); }

FitDynamics::FitDynamics() {
  const int32_t b = BodyBound;
  for (auto* v : {&BodyMass, &SolarAttractionCorrection, &SolarAttractionCorrectionStart,
                  &RelativityFactor, &PosX, &PosY, &PosZ, &VelX, &VelY, &VelZ, &StartPosX,
                  &StartPosY, &StartPosZ, &StartVelX, &StartVelY, &StartVelZ, &JumpVelX,
                  &JumpVelY, &JumpVelZ, &JumpEpochVelX, &JumpEpochVelY, &JumpEpochVelZ, &AccX,
                  &AccY, &AccZ, &GravityFactor})
    Size(*v, b);
  BodyName.assign(static_cast<size_t>(b) + 1, std::string(9, ' '));
  ModelPolynomials.assign(static_cast<size_t>(b) + 1, std::array<Ext, 8>{});
  FitStepWork& w = Work;
  for (auto* v : {&w.StartAccX, &w.StartAccY, &w.StartAccZ, &w.SaveX, &w.SaveY, &w.SaveZ, &w.SaveVX,
                  &w.SaveVY, &w.SaveVZ})
    Size(*v, b);
  for (auto* v : {&w.ChainX, &w.ChainY, &w.ChainZ, &w.IncX, &w.IncY, &w.IncZ, &w.ChainAccX, &w.ChainAccY,
                  &w.ChainAccZ, &w.StageGravity, &w.StageX, &w.StageY, &w.StageZ, &w.StageVX, &w.StageVY,
                  &w.StageVZ})
    Size(*v, (b + 1) * kFitStages - 1);
}

FitState::FitState() {
  const int32_t p = ParamBound;
  FitParamFlags.assign(static_cast<size_t>(p) + 1, 0);
  ParamLabels.assign(static_cast<size_t>(p) + 1, std::string(3, ' '));
}

void FitState::SizeLoadArrays(int32_t nObsLines) {
  NObsLines = nObsLines < 0 ? 0 : nObsLines;
  // Emptying the table first keeps rows of a file loaded earlier from surviving in the new one.
  Resize(0);
  Resize(static_cast<size_t>(NObsLines) + 1);
}

void FitState::SizeRunArrays(int32_t lastObs) {
  const int32_t b = lastObs < 0 ? 0 : lastObs;
  for (auto* v : {&WorkObsA, &WorkObsB, &WorkObsC, &ObsVecA, &ObsVecB, &ObsVecC}) Size(*v, b);
  Calc.Resize(b);
  // These two run past the last observation: for lastObs 10, WeightedObs has 34 elements (0..33)
  // and ObsStatus 13 (0..12).
  Size(WeightedObs, 3 * b + 3);
  ObsStatus.assign(static_cast<size_t>(b) + 3, 0);
}
