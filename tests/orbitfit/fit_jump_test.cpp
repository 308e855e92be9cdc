// The jump of the run's preparation carrying the loaded planets there and
// back, the same bits on one thread as on many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "orbitfit/fit_jump.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/planetary_start.h"
#include "platform/worker_pool.h"
#include "tests/support/same_bits.h"

namespace {

// The planets of the shipped set 0's record, with the Moon, ready for the
// preparation's jump (null when the files are missing).
std::unique_ptr<FitState> PlanetsOfARecord(Ext& epoch, int16_t& n) {
  const std::string home = SUITE_HOME;
  if (!std::filesystem::exists(home + "/BIN/PL431SN.BIN")) return nullptr;
  auto s = std::make_unique<FitState>();
  SetStartupDefaults(*s);
  FitPlanetaryFiles files;
  if (!ChoosePlanetaryFiles(0, 0, files)) return nullptr;
  s->MoonIndex = files.MoonIndex;
  s->EarthIndex = files.EarthIndex;
  if (!CheckEphemerisFiles(home + "/BIN/", files.StateFile, s->EphemerisCount, s->EphemerisFirstYear,
                           s->EphemerisLastYear, s->EphemerisIndex).empty())
    return nullptr;
  Ext span = 0;
  if (!GetStart(*s, files, home + "/BIN/", home + "/ASC/", epoch, span, n, s->EphemerisCount,
                s->EphemerisIndex).empty())
    return nullptr;
  s->NBodies = n;
  s->CurrentEpoch = epoch + 0.5L;
  return s;
}

// The preparation's jump carries the planets of a record 500 days back and
// forward again: they come back where they were, and the slot of the
// fitted body is added.
TEST(JumpToTargetEpoch, ThereAndBackAgain) {
  Ext epoch = 0;
  int16_t n = 0;
  auto s = PlanetsOfARecord(epoch, n);
  if (!s) GTEST_SKIP() << "no shipped planetary files in " << SUITE_HOME;
  const Ext earthX = s->PosX[3] - s->PosX[0], earthVy = s->VelY[3] - s->VelY[0];
  s->JumpSpan = -500;
  ASSERT_EQ(JumpToTargetEpoch(*s, nullptr, -1), "");
  EXPECT_EQ(s->NBodies, n + 1);
  EXPECT_EQ(s->StepDirection, 1);
  EXPECT_NEAR(static_cast<double>(s->CurrentEpoch), static_cast<double>(epoch + 0.5L - 500), 1e-9);
  EXPECT_NE(s->PosX[3] - s->PosX[0], earthX);
  // Forward again, from the velocities the jump left (stored, not km/s).
  s->NBodies = n;
  s->PreviousStep = s->Step;
  s->JumpSpan = 500;
  ASSERT_EQ(JumpToTargetEpoch(*s, nullptr, 0), "");
  EXPECT_NEAR(static_cast<double>(s->CurrentEpoch), static_cast<double>(epoch + 0.5L), 1e-9);
  EXPECT_NEAR(static_cast<double>((s->PosX[3] - s->PosX[0]) * 1e6L), static_cast<double>(earthX * 1e6L), 1e-3);
  EXPECT_NEAR(static_cast<double>((s->VelY[3] - s->VelY[0]) / s->VelocityUnit), static_cast<double>(earthVy), 1e-9);
}

// A jump runs the stages of each step side by side on the worker pool: on
// one thread (as SUITE_THREADS=1 gives) and on four or more, at the default
// order and at the highest, the same bits for every body.
TEST(JumpToTargetEpoch, StagesSideBySideGiveTheSameBitsAsInTurn) {
  Ext epoch = 0;
  int16_t n = 0;
  auto planets = PlanetsOfARecord(epoch, n);
  if (!planets) GTEST_SKIP() << "no shipped planetary files in " << SUITE_HOME;
  platform::WorkerPool oneThread(1), manyThreads(std::max(4, platform::MachineThreadCount()));
  for (const int32_t order : {planets->ExtrapolationOrder, kFitStages - 1}) {
    SCOPED_TRACE(order);
    auto one = std::make_unique<FitState>(*planets);
    auto many = std::make_unique<FitState>(*planets);
    one->Pool = &oneThread;
    many->Pool = &manyThreads;
    for (FitState* s : {one.get(), many.get()}) {
      s->ExtrapolationOrder = order;
      s->JumpSpan = -300;
      ASSERT_EQ(JumpToTargetEpoch(*s, nullptr, -1), "");
    }
    EXPECT_NE(one->PosX[3], planets->PosX[3]);
    for (const auto member : {&FitState::PosX, &FitState::PosY, &FitState::PosZ, &FitState::VelX,
                              &FitState::VelY, &FitState::VelZ})
      EXPECT_TRUE(SameBits((*one.*member).data(), (*many.*member).data(), static_cast<size_t>(n)));
  }
}

}  // namespace
