// The fit cycle end to end without the console: synthetic observations of a
// known orbit, made by the main program's engine and rounded as the MPC
// format rounds them, are fitted back from an offset start; the sets of a
// cycle give the same bits whatever the number of threads of the worker
// pool they run on, on the synthetic arc and on a real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "orbitfit/element_errors.h"
#include "orbitfit/fit_corrections.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/planet_tape.h"
#include "platform/headless_console.h"
#include "platform/worker_pool.h"
#include "tests/orbitfit/real_arc.h"
#include "tests/orbitfit/synthetic_fit.h"
#include "tests/support/same_bits.h"
#include "tests/support/temp_folder.h"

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

// The computed observations of two fits: the same bits.
bool SameComputed(const FitState& a, const FitState& b) {
  return SameBits(a.Calc.A, b.Calc.A) && SameBits(a.Calc.B, b.Calc.B) && SameBits(a.Calc.C, b.Calc.C);
}

// The sets of a cycle on a pool of one thread and on one of four or more
// (every thread of the machine), and (from the second cycle on) with the
// other bodies read back from the run's recording instead of integrated
// again, whole or cut short by its memory budget: the same bits every time.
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
  auto cut = synthetic::Prepare(positions, truth, 0.05L, 0.02L);
  ASSERT_TRUE(one && many && whole && cut);
  platform::WorkerPool oneThread(1), everyThread(std::max(4, platform::MachineThreadCount()));
  FitSetPool single(&oneThread), several(&everyThread);
  for (FitState* s : {one.get(), many.get(), whole.get(), cut.get()}) StartRun(*s);
  ASSERT_TRUE(one->RunTape != nullptr && cut->RunTape != nullptr);
  whole->RunTape.reset();  // every body integrated in every set
  // Room for a few of the run's some 170 steps of some 16 KB.
  cut->RunTape->BudgetBytes = 100000;
  const auto same = SameComputed;
  // Three cycles: the first records, the others read back and apply the
  // corrections of the one before.
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_EQ(IntegrateCycleSets(*one, single), "");
    ASSERT_EQ(IntegrateCycleSets(*many, several), "");
    ASSERT_EQ(IntegrateCycleSets(*whole, several), "");
    ASSERT_EQ(IntegrateCycleSets(*cut, several), "");
    EXPECT_TRUE(same(*one, *many)) << "cycle " << cycle;
    EXPECT_TRUE(same(*one, *whole)) << "cycle " << cycle;
    EXPECT_TRUE(same(*one, *cut)) << "cycle " << cycle;
    for (FitState* s : {one.get(), many.get(), whole.get(), cut.get()}) {
      ResidualStep(*s);
      ASSERT_EQ(SolveCycle(*s), "");
    }
    for (int32_t k = 1; k <= 6; ++k) {
      EXPECT_EQ(one->ParamCorrection[k], many->ParamCorrection[k]);
      EXPECT_EQ(one->ParamCorrection[k], whole->ParamCorrection[k]);
      EXPECT_EQ(one->ParamCorrection[k], cut->ParamCorrection[k]);
    }
  }
  EXPECT_TRUE(one->RunTape->Complete);
  EXPECT_FALSE(one->RunTape->Truncated);
  // The cut recording holds the steps its budget has room for, no more.
  const PlanetTape& t = *cut->RunTape;
  EXPECT_TRUE(t.Complete && t.Truncated);
  EXPECT_GE(t.Steps.size(), 3u);
  EXPECT_LT(t.Steps.size(), one->RunTape->Steps.size() / 10);
  EXPECT_LE(t.Bytes(), t.BudgetBytes);
  EXPECT_LE(t.Forces.capacity() * sizeof(Ext), t.BudgetBytes);
}

// A real arc, fitted from the automatic start on a pool of one thread (as
// SUITE_THREADS=1 gives) and on every thread of the machine (the default):
// the recording cycle and the played-back one that applies its corrections
// give the same computed observations, sigma and corrections to the bit.
TEST(FitCycle, RealArcGivesTheSameBitsOnOneThreadAsOnEveryThread) {
  if (!real_arc::Present(synthetic::kHome))
    GTEST_SKIP() << "needs python3-astroquery's mpc_obs.dat and the shipped planetary files in "
                 << synthetic::kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  auto one = real_arc::PreparedRun(synthetic::kHome);
  ASSERT_TRUE(one != nullptr);
  auto all = std::make_unique<FitState>(*one);
  ASSERT_EQ(one->LastObs, 1400);
  platform::WorkerPool oneThread(1), everyThread(platform::MachineThreadCount());
  FitSetPool single(&oneThread), every(&everyThread);
  EXPECT_EQ(every.Threads(), platform::MachineThreadCount());
  StartRun(*one);
  StartRun(*all);
  ASSERT_TRUE(one->RunTape != nullptr && all->RunTape != nullptr);
  ASSERT_NE(one->RunTape, all->RunTape);
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_EQ(IntegrateCycleSets(*one, single), "");
    ASSERT_EQ(IntegrateCycleSets(*all, every), "");
    EXPECT_TRUE(SameComputed(*one, *all)) << "cycle " << cycle;
    ResidualStep(*one);
    ResidualStep(*all);
    EXPECT_EQ(one->Sigma, all->Sigma) << "cycle " << cycle;
    ASSERT_EQ(SolveCycle(*one), "");
    ASSERT_EQ(SolveCycle(*all), "");
    for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(one->ParamCorrection[k], all->ParamCorrection[k]) << k;
  }
  EXPECT_TRUE(one->RunTape->Complete && all->RunTape->Complete);
}

}  // namespace

// A run whose normal matrix is singular (here: every observation cut out,
// so none fixes any parameter) ends the fit with its reason and goes back
// to the options; the program goes on.
TEST(FitCycle, ASingularMatrixEndsTheFitNotTheProgram) {
  if (!synthetic::ShippedSetPresent()) GTEST_SKIP() << "no shipped planetary files in " << synthetic::kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  synthetic::Truth truth;
  const std::string positions = synthetic::Observe(4, truth);
  ASSERT_FALSE(positions.empty());
  auto s = synthetic::Prepare(positions, truth, 0.05L, 0.02L);
  ASSERT_TRUE(s != nullptr);
  std::fill(s->ExcludedFlag.begin(), s->ExcludedFlag.end(), -1);
  SetParameterLabels(*s);
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  // Blanks for the run keys read while the sets run (they do nothing), and
  // one for the key that goes back to the options.
  be->Type(std::string(1000, ' '));
  FitSetPool pool;
  EXPECT_EQ(RunFit(*s, *con, pool), RunOutcome::kOptions);
  EXPECT_EQ(s->QuitRequested, 0);
  EXPECT_EQ(s->FailureMessage.rfind("Singular Matrix ! The fit has failed: the observations do not fix parameter 1 (X0)", 0),
            0u)
      << s->FailureMessage;
  EXPECT_NE(con->ScreenText().find("Press a key to go back to the options"), std::string::npos);
}
