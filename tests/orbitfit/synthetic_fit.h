// A fit on synthetic observations: a minor planet of known orbit carried by
// the main program's engine among the Sun, planets and Moon of the shipped
// set, observed geocentrically (astrometric place, the light time applied to
// first order like the fit's model), the places rounded as the MPC format
// rounds them (0.01 s in right ascension, 0.1" in declination), written as a
// positions file; and the fit program's state set up for it, its force model
// reduced to the point masses the main engine was run with.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/planetary_files.h"
#include "engine/barycentre.h"
#include "engine/integrator_setup.h"
#include "engine/physical_constants.h"
#include "engine/step_driver.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/run_preparation.h"
#include "tests/orbitfit/fit_fixture.h"

namespace synthetic {

inline const std::string kHome = SUITE_HOME;

inline bool ShippedSetPresent() { return std::filesystem::exists(kHome + "/BIN/PL431SN.BIN"); }

// The known orbit at the first observation (JD 2451545.5, a record of the
// set): heliocentric position (Gm) and velocity (km/s), J2000 equator.
struct Truth {
  Ext pos[3], vel[3];
};

// Sexagesimal h.mmssss / d.mmsss packing of an angle after rounding its
// seconds to `places` decimals.
inline Ext Packed(Ext value, int places) {
  const Ext sign = value < 0 ? -1 : 1;
  Ext v = std::fabs(value);
  const Ext scale = std::pow(10.0L, places);
  Ext total = std::nearbyint(v * 3600 * scale) / scale;  // seconds
  const Ext h = std::floor(total / 3600);
  total -= h * 3600;
  const Ext m = std::floor(total / 60);
  const Ext s = total - m * 60;
  return sign * (h + m / 100 + s / 10000);
}

// Observes the orbit on `nights` nights 37 days apart, twice a night, with
// the main program's engine; returns the positions file's text and the
// truth.
inline std::string Observe(int nights, Truth& truth) {
  IntegratorSetup m(12);
  int32_t count;
  double first, last, epoch = 0, jump;
  std::vector<int32_t> dates;
  if (!ScanPlanetaryFile(kHome + "/BIN/", 3, count, first, last, dates).empty()) return {};
  int16_t n;
  int32_t keep = 0;
  if (!OpenPlanetaryEphemeris(m.bodies, m.options, kHome + "/BIN/", kHome + "/ASC/", 3, epoch, jump, n,
                              count, dates, keep).empty())
    return {};
  BodyTable& b = m.bodies;
  b.EarthIndex = 3;
  b.LastMajorBody = b.LastPerturber = n;
  m.options.PointMassOnly = -1;
  const int32_t a = n + 1;  // the minor planet, massless
  const Ext mu = b.BodyMass[0] * 4.980621312e-4L;
  Ext p[3], v[3];
  fit_test::KeplerOrbit(mu, 374.0L, 0.12L, 10 * 3.14159265358979323846L / 180, 0.7L, p, v);
  for (int c = 0; c < 3; ++c) {
    truth.pos[c] = p[c];
    truth.vel[c] = v[c] / 0.0864L;
  }
  b.BodyMass[a] = 0;
  b.PosX[a] = b.PosX[0] + p[0], b.PosY[a] = b.PosY[0] + p[1], b.PosZ[a] = b.PosZ[0] + p[2];
  b.VelX[a] = b.VelX[0] + truth.vel[0], b.VelY[a] = b.VelY[0] + truth.vel[1], b.VelZ[a] = b.VelZ[0] + truth.vel[2];
  for (int32_t i = 0; i <= a; ++i) b.VelX[i] *= 0.0864L, b.VelY[i] *= 0.0864L, b.VelZ[i] *= 0.0864L;
  Ext bx, by, bz;
  ReduceToBarycentre(m.ctx, a, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(), b.VelY.data(),
                     b.VelZ.data(), bx, by, bz);
  m.run.StepDirection = 1;
  m.run.Step = 3;
  m.run.PreviousStep = 1;
  PrepareGravityFactors(m.ctx, a, b.VelX.data(), b.VelY.data(), b.VelZ.data());

  std::string text = "0 Synthetic observations of TESTBODY\n0\n2 in the format hh.mmsssss dd.mmssss\n";
  Ext now = 0;  // days from the first observation
  for (int night = 0; night < nights; ++night) {
    for (Ext t : {37.0L * night, 37.0L * night + 0.0425L}) {
      // Whole steps, then one step of the rest.
      while (t - now >= 3) {
        m.Step(a, 6);
        now += 3;
      }
      const Ext rest = t - now;
      if (rest > 0) {
        m.run.PreviousStep = m.run.Step;
        m.run.Step = rest;
        PrepareGravityFactors(m.ctx, a, b.VelX.data(), b.VelY.data(), b.VelZ.data());
        m.Step(a, 6);
        now = t;
      }
      const Ext step = m.run.Step;
      const Ext dx0 = b.PosX[a] - b.PosX[3], dy0 = b.PosY[a] - b.PosY[3], dz0 = b.PosZ[a] - b.PosZ[3];
      const Ext lt = std::sqrt(dx0 * dx0 + dy0 * dy0 + dz0 * dz0) / static_cast<Ext>(kLightSpeed);
      const Ext dx = dx0 - lt * b.VelX[a] / step, dy = dy0 - lt * b.VelY[a] / step,
                dz = dz0 - lt * b.VelZ[a] / step;
      Ext ra = std::atan2(dy, dx) * 180 / 3.14159265358979323846L;
      if (ra < 0) ra += 360;
      const Ext dec = std::asin(dz / std::sqrt(dx * dx + dy * dy + dz * dz)) * 180 / 3.14159265358979323846L;
      char line[128];
      std::snprintf(line, sizeof line, "%.6Lf %.8Lf %.7Lf 0.5\n", 2451545.5L + t, Packed(ra / 15, 2),
                    Packed(dec, 1));
      text += line;
      if (m.run.Step != 3) {
        m.run.PreviousStep = m.run.Step;
        m.run.Step = 3;
        PrepareGravityFactors(m.ctx, a, b.VelX.data(), b.VelY.data(), b.VelZ.data());
        // The rest of the step interval is counted again from here.
        now = t;
      }
    }
  }
  return text + "0\n0 0\n";
}

// The fit's options for the synthetic data (geocentric astrometric J2000
// places, angles only, no relativity of its own), its planetary set, the
// observations loaded and the bodies at the first observation with the
// force model reduced to point masses; the fitted body's start read from
// "STARTING.DAT" offset from the truth (the body named there startName).
// The working folder is the caller's.
inline std::unique_ptr<FitState> Prepare(const std::string& positions, const Truth& truth,
                                         Ext offsetGm, Ext offsetKms, bool elements = false,
                                         const std::string& startName = "TESTBODY") {
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  s->BinFolder = kHome + "/BIN/";
  s->AscFolder = kHome + "/ASC/";
  s->CfgFolder = kHome + "/CFG/";
  s->TopocentricCoords = 0;
  s->AstrometricCoords = -1;
  s->AutoStartingCond = 0;
  s->RelativisticPerturb = 0;
  s->FitKeplerElements = elements ? -1 : 0;
  {
    std::FILE* f = std::fopen("TEST.POS", "wb");
    std::fputs(positions.c_str(), f);
    std::fclose(f);
    char start[512];
    std::snprintf(start, sizeof start,
                  "2451545.5\n 0  0  0  0 %s\n%.15Le %.15Le %.15Le\n%.15Le %.15Le %.15Le\n 0 0 0 1.5\n",
                  startName.c_str(), truth.pos[0] + offsetGm, truth.pos[1] - offsetGm, truth.pos[2] + offsetGm,
                  truth.vel[0] + offsetKms, truth.vel[1] - offsetKms, truth.vel[2] + offsetKms);
    f = std::fopen("STARTING.DAT", "wb");
    std::fputs(start, f);
    std::fclose(f);
  }
  s->PositionsFileName = "TEST.POS";
  std::string note;
  if (!PrepareOptionsPass(*s, note).empty()) return nullptr;
  if (!LoadObservations(s->PositionsFileName, ObservationOptionsOf(*s), *s).empty()) return nullptr;
  s->SizeRunArrays(s->LastObs);
  if (!PrepareRunBodies(*s, nullptr).empty()) return nullptr;
  // Point masses, as the main engine ran.
  s->ModelConstants.fill(0);
  for (auto& row : s->ModelPolynomials) row.fill(0);
  s->SolarJ2Term = s->SolarJ2Term2 = 0;
  s->MoonRatio = s->MoonTidalTerm = 0;
  for (auto* v : {&s->SolarAttractionCorrection, &s->SolarAttractionCorrectionStart, &s->RelativityFactor})
    std::fill(v->begin(), v->end(), 0.0L);
  s->RelativityCoefficient = 0;
  if (!PrepareRunStart(*s, nullptr).empty()) return nullptr;
  return s;
}

// The fitted body's heliocentric start of the cycle: position (Gm) and
// velocity (km/s).
inline void FittedStart(const FitState& s, Ext pos[3], Ext vel[3]) {
  const int32_t N = s.NBodies;
  pos[0] = s.StartPosX[N] - s.StartPosX[0], pos[1] = s.StartPosY[N] - s.StartPosY[0];
  pos[2] = s.StartPosZ[N] - s.StartPosZ[0];
  vel[0] = s.StartVelX[N] - s.StartVelX[0], vel[1] = s.StartVelY[N] - s.StartVelY[0];
  vel[2] = s.StartVelZ[N] - s.StartVelZ[0];
}

}  // namespace synthetic
