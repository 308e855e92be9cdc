// Observations with computed places a chosen angle off, for the residuals
// and the files they are written to.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orbitfit/observation_loader.h"
#include "orbitfit/residuals.h"

namespace residual_test {

// Degrees in one radian: dividing degrees by it gives the radians that std::cos takes.
inline constexpr long double kDeg = 57.295779513082320876798L;

// Observations at (ra, dec) degrees, computed places offset by (dra*, ddec)
// arcseconds (dra* = dra cos dec).
struct Fixture {
  ObservationTable obs;
  ObservationOptions opt;
  ComputedTable calc;
  std::vector<long double> wa, wb, wc;
  // Filled by Run from index 1: the 1-based numbers of the observations, worst miss first and
  // excluded ones last.
  std::vector<int32_t> status;
  // Run changes this: with four observations it comes back as 4.
  int32_t show = 18;
  ResidualStats st;

  // Each row is ra, dec, dra*, ddec; `excluded` needs an entry for every row, -1 to leave that one
  // out.
  Fixture(const std::vector<std::array<long double, 4>>& rows, std::vector<int32_t> excluded) {
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    obs.Resize(rows.size());
    obs.LastObs = last;
    obs.CalendarDates = 1;
    obs.StationMode = -1;
    obs.ParallaxStations = -1;
    obs.ObservedBodyName = "QS55";
    calc.Resize(last);
    std::vector<long double> ca, cb, cc;
    std::vector<int32_t> radar(rows.size(), 0);
    for (size_t j = 0; j < rows.size(); ++j) {
      const auto& r = rows[j];
      obs.ObsLineNo[j] = static_cast<int32_t>(j) + 4;
      obs.ObsTime[j] = 2000 + static_cast<long double>(j);
      obs.ExcludedFlag[j] = excluded[j];
      obs.ObsWeight[j] = obs.ObsWeight2[j] = 1;
      obs.StationA[j] = 0.5L, obs.StationB[j] = 0.8L, obs.StationC[j] = 1;
      wa.push_back(r[0]), wb.push_back(r[1]), wc.push_back(1);
      // Subtracting makes observed minus computed equal the row's offset, sign included. Dividing
      // by cos dec turns an angle on the sky into right ascension: at dec 60, 1 arcsecond becomes
      // 2.
      ca.push_back(r[0] - r[2] / 3600 / std::cos(r[1] / kDeg));
      cb.push_back(r[1] - r[3] / 3600);
      cc.push_back(1);
    }
    ObservationVectors(last, -1, 0, radar, wa, wb, wc);
    ObservationVectors(last, -1, 0, radar, ca, cb, cc);
    for (size_t j = 0; j < rows.size(); ++j) {
      // Copied only after the conversion above, so that calc and wa, wb, wc hold the same kind of
      // coordinates.
      const size_t k = ComputedTable::At(static_cast<int32_t>(j), 0);
      calc.A[k] = ca[j], calc.B[k] = cb[j], calc.C[k] = cc[j];
    }
  }
  // `folder` must end in a slash; without `failed`, the list of failed writes is dropped.
  void Run(const std::string& folder, FailedWriteList* failed = nullptr) {
    FailedWriteList unseen;
    ComputeResiduals(obs, opt, 6, 0, calc, {wa, wb, wc, wa, wb, wc}, status, show, st, folder,
                     failed != nullptr ? *failed : unseen);
  }
};

}  // namespace residual_test
