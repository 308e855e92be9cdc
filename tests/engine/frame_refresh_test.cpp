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

TEST(FrameRefreshTest, StarDirectionsOfTheSkyEventSearch) {
  for (int single : {0, -1}) {
    RunFixture f;
    f.Start(1);
    f.options.SearchSkyEvents = 500;
    f.options.CustomPoint = -1;
    f.options.SingleStar = single;
    f.options.SingleStarIndex = 2;
    std::vector<double> dx(4, 9), dy(4, 9), dz(4, 9);
    std::vector<int32_t> rank(4, 0);
    int sorts = 0;
    RunStars stars;
    stars.DirX = &dx;
    stars.DirY = &dy;
    stars.DirZ = &dz;
    stars.CustomPoint = {0.6, 0.8, 0};
    stars.SortRank = &rank;
    stars.SortDirections = [&] { ++sorts; };
    auto& b = f.bodies;
    f.run.FrameEpoch = 1000;  // forced refresh
    ASSERT_TRUE(FrameRefresh(f.ctx, f.irun.Held, f.irun.Checkpoint, &stars, 7, f.n, 0,
                             b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                             b.VelY.data(), b.VelZ.data()));
    // The custom point goes back into slot 0 (no precession); the zones are
    // rebuilt, or only the single star's rank is set.
    EXPECT_EQ(dx[0], 0.6);
    EXPECT_EQ(dy[0], 0.8);
    EXPECT_EQ(sorts, single ? 0 : 1);
    EXPECT_EQ(rank[2], single ? 2 : 0);
  }
}

}  // namespace
