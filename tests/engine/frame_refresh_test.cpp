#include "engine/frame_refresh.h"

#include <gtest/gtest.h>

#include "run_fixture.h"

namespace {

bool Refresh(RunFixture& f, Ext t) {
  auto& b = f.bodies;
  return FrameRefresh(f.ctx, f.irun.Held, f.irun.Checkpoint, nullptr, 7, f.n, t, b.PosX.data(),
                      b.PosY.data(), b.PosZ.data(), b.VelX.data(), b.VelY.data(), b.VelZ.data());
}

TEST(FrameRefreshTest, RefreshesEveryTwoIntervals) {
  for (int dir : {1, -1}) {
    RunFixture f;
    f.Start(1, dir);
    f.run.FrameInterval = 30;
    f.run.FrameEpoch = 0;
    std::vector<int> at;
    for (int k = 0; k <= 200; ++k)
      if (Refresh(f, dir * k)) at.push_back(k);
    EXPECT_EQ(at, (std::vector<int>{30, 90, 150})) << "direction " << dir;
    EXPECT_EQ(f.run.FrameEpoch, dir * 180);
  }
}

double ClockLate() { return 5000; }

TEST(FrameRefreshTest, EjectionForcesOneRefresh) {
  // With a conjunction search the checkpoint is held back and the pending
  // flag stays; it forces one refresh, not one at every step.
  {
    TempWorkingFolder folder;
    RunFixture f;
    f.Start(1);
    f.options.SearchConjunction = 1000;
    f.run.FrameEpoch = 0;
    f.run.EjectionPending = -1;
    f.irun.Checkpoint.Clock = ClockLate;
    EXPECT_TRUE(Refresh(f, 1));
    EXPECT_FALSE(Refresh(f, 2));
    EXPECT_FALSE(Refresh(f, 3));
    EXPECT_EQ(f.run.EjectionPending, -1);
    EXPECT_FALSE(std::filesystem::exists("FINSTAT.QVF"));
  }
  // Without a search the forced refresh writes the checkpoint and its copy.
  {
    TempWorkingFolder folder;
    RunFixture f;
    f.Start(1);
    f.run.FrameEpoch = 0;
    f.run.EjectionPending = -1;
    f.run.CheckpointTimer = 5000;  // not due by the clock
    f.irun.Checkpoint.Clock = ClockLate;
    EXPECT_TRUE(Refresh(f, 1));
    EXPECT_EQ(f.run.EjectionPending, 0);
    EXPECT_TRUE(std::filesystem::exists("EJEC0001.QVF"));
    EXPECT_FALSE(Refresh(f, 2));
  }
}

}  // namespace
