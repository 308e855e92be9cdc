// The main program's engine and the fit program's own integrate the same
// Sun-planets-Moon set from a record of the shipped set without minor planets
// (set 3 of the main program, set 0 of the fit) over 1000 days with the
// forces both share, Newtonian point masses with the Moon held relative to
// the Earth: each at its own default order and at the eight-stage order they
// have in common. The differences measured when this was written (largest
// 8e-6 km, the Earth at the default orders; 2e-5 km, the Moon at eight
// stages, where the main engine gives the Moon its own weights at a 3-day
// step) are far below anything a fault in either would leave; the tolerance
// is 5e-5 km.
//
// Then the fit's whole model against the ephemeris itself: from one record
// to the next (964 days) it meets the Moon's geocentric position within
// 0.18 km (48 km as point masses) and Mercury's within 26 km (194 km),
// through its Earth-Moon terms and the Sun's relativistic term. The other
// planets keep 80 to 630 km, mostly the common shift of the source's
// heliocentric positions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "core/planetary_files.h"
#include "engine/barycentre.h"
#include "engine/integrator_setup.h"
#include "engine/step_driver.h"
#include "orbitfit/planetary_start.h"
#include "tests/orbitfit/fit_fixture.h"

namespace {

using fit_test::Carry;
using fit_test::MakePointMass;

const std::string kHome = SUITE_HOME;

bool ShippedSetPresent() { return std::filesystem::exists(kHome + "/BIN/PL431SN.BIN"); }

// Heliocentric position of body i (the Moon geocentric), Gm.
void Relative(const Ext* X, const Ext* Y, const Ext* Z, int32_t i, bool moon, Ext p[3]) {
  const Ext f = moon ? 0 : 1;
  p[0] = X[i] - f * X[0];
  p[1] = Y[i] - f * Y[0];
  p[2] = Z[i] - f * Z[0];
}

// The fit's start: the record nearest `wanted` of set 0, velocities in
// Gm/day, barycentric.
std::unique_ptr<FitDynamics> FitStart(Ext& wanted, int16_t& n) {
  auto d = std::make_unique<FitDynamics>();
  FitPlanetaryFiles files;
  ChoosePlanetaryFiles(0, 0, files);
  int32_t count;
  Ext first, last, span;
  std::vector<int32_t> index;
  EXPECT_EQ(CheckEphemerisFiles(kHome + "/BIN/", files.StateFile, count, first, last, index), "");
  EXPECT_EQ(GetStart(*d, files, kHome + "/BIN/", kHome + "/ASC/", wanted, span, n, count, index), "");
  return d;
}

void ToBarycentre(FitDynamics& d, int32_t n) {
  for (int32_t i = 0; i <= n; ++i) d.VelX[i] *= 0.0864L, d.VelY[i] *= 0.0864L, d.VelZ[i] *= 0.0864L;
  Ext bx, by, bz;
  ShiftToBarycentre(n, d.BodyMass.data(), d.PosX.data(), d.PosY.data(), d.PosZ.data(), d.VelX.data(),
                    d.VelY.data(), d.VelZ.data(), d.MoonIndex, d.EarthIndex, bx, by, bz);
}

TEST(EnginesAgree, SameSetOverAThousandDays) {
  if (!ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << kHome;
  for (int32_t level : {6, 7}) {
    SCOPED_TRACE(level == 6 ? "default orders" : "eight stages");
    // The main program's engine.
    IntegratorSetup m(12);
    int32_t count;
    double first, last, epoch = 0, jump;
    std::vector<int32_t> dates;
    ASSERT_EQ(ScanPlanetaryFile(kHome + "/BIN/", 3, count, first, last, dates), "");
    int16_t n;
    int32_t keep = 0;
    ASSERT_EQ(OpenPlanetaryEphemeris(m.bodies, m.options, kHome + "/BIN/", kHome + "/ASC/", 3, epoch, jump, n,
                                     count, dates, keep), "");
    ASSERT_EQ(m.bodies.MoonIndex, 10);
    m.bodies.EarthIndex = 3;
    m.bodies.LastMajorBody = m.bodies.LastPerturber = 10;
    m.options.PointMassOnly = -1;
    BodyTable& b = m.bodies;
    for (int32_t i = 0; i <= n; ++i) b.VelX[i] *= 0.0864L, b.VelY[i] *= 0.0864L, b.VelZ[i] *= 0.0864L;
    Ext bx, by, bz;
    ReduceToBarycentre(m.ctx, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(), b.VelY.data(),
                       b.VelZ.data(), bx, by, bz);
    m.run.Step = 3;
    m.run.PreviousStep = 1;
    m.run.StepDirection = 1;
    PrepareGravityFactors(m.ctx, n, b.VelX.data(), b.VelY.data(), b.VelZ.data());
    for (int s = 0; s < 333; ++s) m.Step(n, level);
    m.run.PreviousStep = 3;
    m.run.Step = 1;
    PrepareGravityFactors(m.ctx, n, b.VelX.data(), b.VelY.data(), b.VelZ.data());
    m.Step(n, level);

    // The fit program's engine on the same record.
    Ext wanted = epoch;
    int16_t fn;
    auto d = FitStart(wanted, fn);
    ASSERT_EQ(wanted, epoch);
    ASSERT_EQ(fn, n);
    MakePointMass(*d);
    d->EarthIndex = 3;
    d->MoonIndex = 10;
    if (level == 7) {
      d->ExtrapolationOrder = 7;
      d->ExtrapolationWeights = d->WeightSet2;
    }
    ToBarycentre(*d, fn);
    Carry(*d, fn, wanted + 0.5L, 1000, 3);

    for (int32_t i = 1; i <= n; ++i) {
      Ext p[3], q[3];
      Relative(b.PosX.data(), b.PosY.data(), b.PosZ.data(), i, i == 10, p);
      Relative(d->PosX.data(), d->PosY.data(), d->PosZ.data(), i, i == 10, q);
      const Ext km = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                               (p[2] - q[2]) * (p[2] - q[2])) * 1e6L;
      EXPECT_LT(km, 5e-5L) << d->BodyName[i];
    }
  }
}

TEST(EnginesAgree, FitModelMeetsTheNextRecord) {
  if (!ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << kHome;
  Ext from = 0, to = 964;
  int16_t n, n2;
  auto d = FitStart(from, n);
  auto target = FitStart(to, n2);
  ASSERT_EQ(from, 0);
  ASSERT_EQ(to, 964);  // the next record
  ReadIntegratorTables(*d);
  d->EarthIndex = 3;
  d->MoonIndex = 10;
  d->LastStartingBody = n;
  SetModelConstants(*d, 0, 0);
  d->MoonRatio = d->ModelConstants[5] / 0.040700012L;
  d->MoonTidalTerm = d->ModelConstants[5];
  for (int32_t i = 0; i <= n; ++i) {
    d->SolarAttractionCorrectionStart[i] = d->SolarAttractionCorrection[i];
    d->RelativityFactor[i] = 6 * d->BodyMass[0] * d->GravConstant / (d->LightSpeed * d->LightSpeed);
  }
  ToBarycentre(*d, n);
  Carry(*d, n, from + 0.5L, to - from, 3);
  struct Expect {
    int32_t body;
    Ext km;
  } expect[] = {{10, 0.3L}, {1, 40}};
  for (const Expect& e : expect) {
    Ext p[3];
    Relative(d->PosX.data(), d->PosY.data(), d->PosZ.data(), e.body, e.body == 10, p);
    const Ext km = std::sqrt((p[0] - target->PosX[e.body]) * (p[0] - target->PosX[e.body]) +
                             (p[1] - target->PosY[e.body]) * (p[1] - target->PosY[e.body]) +
                             (p[2] - target->PosZ[e.body]) * (p[2] - target->PosZ[e.body])) * 1e6L;
    EXPECT_LT(km, e.km) << d->BodyName[e.body];
  }
}

}  // namespace
