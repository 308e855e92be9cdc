// The fit cycle end to end without the console: synthetic observations of a
// known orbit, made by the main program's engine and rounded as the MPC
// format rounds them, are fitted back from an offset start; the sets of a
// cycle give the same bits whatever the number of worker threads.
#include <gtest/gtest.h>

#include <cstring>

#include "orbitfit/element_errors.h"
#include "orbitfit/fit_corrections.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/planet_tape.h"
#include "tests/core/temp_folder.h"
#include "tests/orbitfit/synthetic_fit.h"

namespace {

// The known orbit fitted back as a state vector and as elements: ten
// cycles from a start some 1000 km and 10 cm/s off settle at the places'
// rounding, and the fitted start lies within three formal sigmas of the
// truth (the elements' sigmas carried to the state by the report's
// propagation).
class SyntheticFit : public ::testing::TestWithParam<bool> {};

TEST_P(SyntheticFit, ObservationsAreFittedBackWithinTheirSigmas) {
  if (!synthetic::ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << synthetic::kHome;
  const bool elements = GetParam();
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  synthetic::Truth truth;
  const std::string positions = synthetic::Observe(40, truth);
  ASSERT_FALSE(positions.empty());
  auto s = synthetic::Prepare(positions, truth, 0.001L, 0.0001L, elements);
  ASSERT_TRUE(s != nullptr);
  ASSERT_EQ(s->LastObs, 79);
  ASSERT_EQ(s->NFree, 6);
  FitSetPool pool;
  StartRun(*s);
  Ext before = 0;
  for (int cycle = 0; cycle < 10; ++cycle) {
    ASSERT_EQ(IntegrateCycleSets(*s, pool), "");
    ResidualStep(*s);
    if (cycle == 9) break;
    before = s->Sigma;
    ASSERT_EQ(SolveCycle(*s), "");
  }
  // Settled at the places' rounding: some 0.05" rms.
  EXPECT_LT(std::fabs(s->Sigma - before) / s->Sigma, 1e-4L);
  EXPECT_LT(s->Sigma * 3600, 0.1L);
  EXPECT_GT(s->Sigma * 3600, 0.01L);
  Ext pos[3], vel[3];
  synthetic::FittedStart(*s, pos, vel);
  // The formal sigmas of the state: the parameters' own, or with elements
  // fitted, the state's errors the report works out from them.
  s->CovarianceScale = s->FitRms;
  Ext sigma[7];
  for (int32_t k = 1; k <= 6; ++k) s->ParamError[k] = std::sqrt(std::fabs(s->Covariance[k][k])) * s->FitRms;
  if (elements) {
    const ReportValues v = ComputeReportValues(*s, CycleStartStates(*s));
    PropagateElementErrors(*s, v);
    for (int32_t k = 1; k <= 6; ++k) sigma[k] = s->ElementError[k];
  } else {
    for (int32_t k = 1; k <= 6; ++k) sigma[k] = s->ParamError[k];
  }
  for (int c = 0; c < 6; ++c) {
    const Ext fitted = c < 3 ? pos[c] : vel[c - 3];
    const Ext known = c < 3 ? truth.pos[c] : truth.vel[c - 3];
    EXPECT_LT(std::fabs(fitted - known), 3 * sigma[c + 1]) << "component " << c + 1 << ": sigma " << sigma[c + 1];
    EXPECT_GT(sigma[c + 1], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(FitCycle, SyntheticFit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Elements" : "StateVector"; });

// The sets of a cycle on one worker and on four, and (from the second cycle
// on) with the other bodies read back from the run's recording instead of
// integrated again: the same bits every time.
TEST(FitCycle, SetsGiveTheSameBitsOnOneThreadAsOnManyAndPlayedBack) {
  if (!synthetic::ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << synthetic::kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  synthetic::Truth truth;
  const std::string positions = synthetic::Observe(12, truth);
  ASSERT_FALSE(positions.empty());
  auto one = synthetic::Prepare(positions, truth, 0.05L, 0.02L);
  auto many = synthetic::Prepare(positions, truth, 0.05L, 0.02L);
  auto whole = synthetic::Prepare(positions, truth, 0.05L, 0.02L);
  ASSERT_TRUE(one && many && whole);
  FitSetPool single(1), several(4);
  for (FitState* s : {one.get(), many.get(), whole.get()}) StartRun(*s);
  ASSERT_TRUE(one->RunTape != nullptr);
  whole->RunTape.reset();  // every body integrated in every set
  auto same = [](const FitState& a, const FitState& b) {
    return a.Calc.A.size() == b.Calc.A.size() &&
           std::memcmp(a.Calc.A.data(), b.Calc.A.data(), a.Calc.A.size() * sizeof(Ext)) == 0 &&
           std::memcmp(a.Calc.B.data(), b.Calc.B.data(), a.Calc.B.size() * sizeof(Ext)) == 0 &&
           std::memcmp(a.Calc.C.data(), b.Calc.C.data(), a.Calc.C.size() * sizeof(Ext)) == 0;
  };
  // Three cycles: the first records, the others read back and apply the
  // corrections of the one before.
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_EQ(IntegrateCycleSets(*one, single), "");
    ASSERT_EQ(IntegrateCycleSets(*many, several), "");
    ASSERT_EQ(IntegrateCycleSets(*whole, several), "");
    EXPECT_TRUE(same(*one, *many)) << "cycle " << cycle;
    EXPECT_TRUE(same(*one, *whole)) << "cycle " << cycle;
    for (FitState* s : {one.get(), many.get(), whole.get()}) {
      ResidualStep(*s);
      ASSERT_EQ(SolveCycle(*s), "");
    }
    for (int32_t k = 1; k <= 6; ++k) {
      EXPECT_EQ(one->ParamCorrection[k], many->ParamCorrection[k]);
      EXPECT_EQ(one->ParamCorrection[k], whole->ParamCorrection[k]);
    }
  }
  EXPECT_TRUE(one->RunTape->Complete);
}

}  // namespace
