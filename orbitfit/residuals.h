// Residuals of the nominal orbit: "RESID.DAT" (one line of 78 characters per
// observation, each ended by CR LF so that line n starts at byte 80 n: line 0
// the heading, line 1 blank, line j + 2 observation j, line LastObs + 3 the
// RMS line, then a line of 72 blanks), "CALCD.DAT" (the computed positions in
// the layout of a positions file, loadable as observations), the sums behind
// the fit's sigma and chi-square, and the ranking of the worst observations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "orbitfit/computed_table.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/observation_table.h"

namespace platform {
class Console;
}

struct ResidualStats {
  Ext FitRms = 0;      // sqrt(sum w^2 d^2 / degrees of freedom)
  Ext AngularRms = 0;  // sqrt(sum v^2 s^2 / sum v^2), radians
  Ext Sigma = 0;       // AngularRms in degrees
  Ext ChiSquare = 0;
  int32_t NObsUsed = 0;
  Ext MonteCarloSigma = 0, MonteCarloChiSquare = 0;
  Ext RmsRange = 0, RmsLon = 0, RmsLat = 0, RmsAngle = 0;  // the RMS line's values
};

// The observed vectors of the run (Work) and without synthetic errors (Vec).
struct ObservedVectors {
  const std::vector<Ext>&WorkObsA, &WorkObsB, &WorkObsC;
  const std::vector<Ext>&ObsVecA, &ObsVecB, &ObsVecC;
};

// One observation compared with its computed place. The vectors point from
// the observer to the body in the frame of the fit (Gm); a radar
// observation holds its delay or rate in x.
struct ObservationResidual {
  Ext Computed[3] = {0, 0, 0};  // the computed vector
  Ext WeightedSquare = 0;  // w^2 |o - c|^2; radar: WeightSquare (AU |o - c| / o_x)^2
  Ext WeightSquare = 0;    // w^2; radar: w^2 o_x^2 / AU^2
  Ext SineSquare = 0;      // sin^2 of the angle between o and c; radar: ((c_x - o_x) / o_x)^2
  Ext RangeDifference = 0; // |c| - |o|, in the range statistics
  Ext RangeShown = 0;      // the file's dRho: |c| - |o|; radar: c_x - o_x
  Ext ComputedRange = 0;   // |c|
  Ext ComputedLon = 0;     // degrees in [0, 360)
  Ext ComputedLat = 0;     // radians
  // Observed minus computed, arcseconds: longitude times the cosine of the
  // observed latitude, latitude, and the angle between the two directions.
  Ext DLon = 0, DLat = 0, DAngle = 0;
};

// The residual of an observation of weight w: observed vector o, computed
// vector c, radar -1 (delay), 1 (rate) or 0 (a direction).
ObservationResidual ResidualOfObservation(const Ext o[3], const Ext c[3], Ext w, int32_t radar);

// Compares every observation with set 0 of calc; writes "RESID.DAT" and
// "CALCD.DAT" together into folder ("" = the working folder; when they
// cannot be written the old pair is kept and the failure is added to
// failed) and fills st, ObsStatus
// (1..ResidualShowCount: index + 1 of the largest residuals, largest first)
// and ResidualShowCount (reduced to the number of observations). In the
// first run of a Monte Carlo series the observations (obs.ObsA..C) become
// the computed ones. With every observation excluded all statistics are 0.
void ComputeResiduals(ObservationTable& obs, const ObservationOptions& opt, int32_t NFree,
                      Ext NominalAngularRms, const ComputedTable& calc, const ObservedVectors& o,
                      std::vector<int32_t>& ObsStatus, int32_t& ResidualShowCount,
                      ResidualStats& st, const std::string& folder, FailedWriteList& failed);

// Ranks values V(1..last + 1): I(1..m) receive the positions of the m
// largest, largest first (equal values keep their order), V is reordered;
// count shrinks to last + 1 when that is not larger.
void SortObservationIndex(int32_t last, int32_t& count, std::vector<Ext>& V,
                          std::vector<int32_t>& I);

// Shows the heading, the lines of the ResidualShowCount worst observations
// and the RMS line of "RESID.DAT" from row 12, waits for a key, then (unless
// the semi-major axis is held) shows "CovMat.DAT" and waits again.
void ShowResidualFiles(platform::Console& con, int32_t FixSemiMajorAxis, int32_t ResidualShowCount,
                       int32_t LastObs, const std::vector<int32_t>& ObsStatus,
                       int32_t ConsoleRows = 33, const std::string& folder = "");
