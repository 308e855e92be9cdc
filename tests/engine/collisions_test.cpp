#include "engine/collisions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "run_fixture.h"

namespace {

TEST(CollisionLogTest, LinesAndHeaders) {
  EXPECT_EQ(CollisionLogLine(1234.5678L, 3, 12, "EARTH", "APOPHIS"),
            "       1234.568       3     12    EARTH     APOPHIS  ");
  EXPECT_EQ(CollisionLogLine(-5.0L, 0, 1, "SUN", "MERCURYXYZ").size(), 53u);
  EXPECT_EQ(EjectionLogLine(-250.25L, 7, "COMET"), "       -250.2500       7  COMET    ");
  EXPECT_EQ(EjectionLogLine(0, 1, "A").size(), 35u);

  TempWorkingFolder folder;
  std::string failed, why;
  ASSERT_TRUE(StartCollisionLogs("", failed, why)) << why;
  EXPECT_EQ(ReadWholeFile("COLLIS.LOG"), "     TJ2000          #1      #2   \n");
  EXPECT_EQ(ReadWholeFile("EJECTED.LOG"), "     TJ2000          #\n");
}

TEST(TrapCollisionsTest, PlanetHittingTheSunMergesConservingMassAndMomentum) {
  TempWorkingFolder folder;
  RunFixture f;
  f.Start(1);
  auto& b = f.bodies;
  // Body 1 just inside the Sun's radius plus its own.
  b.PosX[1] = 0.7L;
  b.PosY[1] = 0;
  b.PosZ[1] = 0;
  const Ext m0 = b.BodyMass[0], m1 = b.BodyMass[1];
  Ext p[3], q[3];
  const std::vector<Ext>* v[3] = {&b.VelX, &b.VelY, &b.VelZ};
  const std::vector<Ext>* x[3] = {&b.PosX, &b.PosY, &b.PosZ};
  for (int k = 0; k < 3; ++k) {
    p[k] = m0 * (*v[k])[0] + m1 * (*v[k])[1];
    q[k] = m0 * (*x[k])[0] + m1 * (*x[k])[1];
  }
  std::vector<int32_t> flags;
  int32_t any = 0;
  TrapCollisions(f.ctx, f.n, 42, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                 b.VelY.data(), b.VelZ.data(), flags, any);
  EXPECT_EQ(any, -1);
  EXPECT_EQ(flags[1], -1);
  EXPECT_EQ(flags[2], 0);
  EXPECT_EQ(b.BodyMass[0], m0 + m1);
  EXPECT_EQ(b.GravityFactor[0], f.run.StepSqG * (m0 + m1));
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(static_cast<double>(b.BodyMass[0] * (*v[k])[0]), static_cast<double>(p[k]), 1e-12);
    EXPECT_NEAR(static_cast<double>(b.BodyMass[0] * (*x[k])[0]), static_cast<double>(q[k]), 1e-9);
  }
  EXPECT_DOUBLE_EQ(b.BodyRadius[0], 0.696 * std::pow(static_cast<double>((m0 + m1) / m0), 0.333));
  EXPECT_EQ(ReadWholeFile("COLLIS.LOG"), CollisionLogLine(42, 0, 1, "SUN", "VENUS") + "\n");
}

// Logs that cannot be written are named with their cause: when the trap is
// switched on, and for a collision, after which the file takes no more lines.
TEST(TrapCollisionsTest, LogsThatCannotBeWrittenAreNoted) {
  std::string failed, why;
  EXPECT_FALSE(StartCollisionLogs("/nonexistent-folder/", failed, why));
  EXPECT_EQ(failed, "COLLIS.LOG, EJECTED.LOG");
  EXPECT_FALSE(why.empty());

  TempWorkingFolder folder;
  RunFixture f;
  f.Start(1);
  auto& b = f.bodies;
  b.PosX[1] = 0.7L;  // inside the Sun
  b.PosY[1] = b.PosZ[1] = 0;
  std::vector<int32_t> flags;
  int32_t any = 0;
  EventFileWrites logs;
  StartEventFiles(logs, "");
  TrapCollisions(f.ctx, f.n, 42, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                 b.VelY.data(), b.VelZ.data(), flags, any, &logs, "/nonexistent-folder/");
  EXPECT_EQ(any, -1);
  ASSERT_EQ(logs.Failed.size(), 1u);
  EXPECT_EQ(logs.Failed[0].File, "/nonexistent-folder/COLLIS.LOG");
  std::string told;
  logs.Tell = [&told](const std::string& files, const std::string&) { told = files; };
  EXPECT_TRUE(TellEventFileFailures(logs));
  EXPECT_EQ(told, "/nonexistent-folder/COLLIS.LOG");
}

TEST(TrapCollisionsTest, TouchingMasslessBodyAndExactContact) {
  TempWorkingFolder folder;
  RunFixture f(2);
  f.Start(1);
  auto& b = f.bodies;
  b.BodyRadius[4] = 0.001;
  b.BodyRadius[5] = 0.00390625;
  b.PosZ[3] = 0;
  // Body 4 touches the Earth (radii 0.006 + 0.001 > 0.005); body 5 lies at
  // exactly the sum of the radii from Jupiter: no collision.
  b.PosX[4] = b.PosX[2] + 0.005L;
  b.PosY[4] = b.PosY[2];
  b.PosZ[4] = b.PosZ[2];
  b.PosX[5] = b.PosX[3];
  b.PosY[5] = b.PosY[3];
  b.PosZ[5] = b.PosZ[3] + 0.0078125L;
  b.VelX[5] = b.VelX[3];
  b.VelY[5] = b.VelY[3];
  b.VelZ[5] = b.VelZ[3];
  b.BodyRadius[3] = 0.00390625;
  const Ext earthMass = b.BodyMass[2], earthX = b.PosX[2];
  std::vector<int32_t> flags;
  int32_t any = 0;
  TrapCollisions(f.ctx, f.n, 1, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                 b.VelY.data(), b.VelZ.data(), flags, any);
  EXPECT_EQ(flags[4], -1);
  EXPECT_EQ(flags[5], 0);
  EXPECT_EQ(b.BodyMass[2], earthMass);  // a massless body leaves the planet as it was
  EXPECT_EQ(b.PosX[2], earthX);
  EXPECT_EQ(ReadWholeFile("COLLIS.LOG"), CollisionLogLine(1, 2, 4, "EARTH", "MINOR1") + "\n");
}

TEST(TrapCollisionsTest, Ejections) {
  const struct {
    double speed;   // Gm/day of the farthest body
    double cutoff;  // Gm
    bool ejected;
  } cases[] = {
      {0.5, 9.9e99, false},  // bound
      {5.0, 9.9e99, true},   // unbound
      {0.5, 300, true},      // bound but beyond the cut
  };
  for (const auto& c : cases) {
    TempWorkingFolder folder;
    RunFixture f(1);
    f.options.EjectionCutoff = c.cutoff;
    auto& b = f.bodies;
    b.PosX[4] = 900;
    b.PosY[4] = b.PosZ[4] = 0;
    b.VelX[4] = b.VelZ[4] = 0;
    b.VelY[4] = c.speed;
    f.Start(2);
    std::vector<int32_t> flags;
    int32_t any = 0;
    f.run.EjectionPending = 0;
    TrapCollisions(f.ctx, f.n, 10, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                   b.VelY.data(), b.VelZ.data(), flags, any);
    EXPECT_EQ(flags[4] == 1, c.ejected) << c.speed << " " << c.cutoff;
    EXPECT_EQ(f.run.EjectionPending, c.ejected ? -1 : 0);
    EXPECT_EQ(ReadWholeFile("EJECTED.LOG"),
              c.ejected ? EjectionLogLine(10, 4, "MINOR1") + "\n" : std::string());
  }
}

TEST(TrapCollisionsTest, MoonIsNeverMarked) {
  TempWorkingFolder folder;
  RunFixture f(1);
  auto& b = f.bodies;
  // Body 4 becomes a Moon held relative to the Earth, far out and fast: as
  // stored it looks farthest and unbound, but it is skipped.
  b.MoonIndex = 4;
  b.BodyMass[4] = 0.0735;
  b.PosX[4] = 5000;
  b.VelY[4] = 50;
  f.Start(1);
  std::vector<int32_t> flags;
  int32_t any = 0;
  TrapCollisions(f.ctx, f.n, 0, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                 b.VelY.data(), b.VelZ.data(), flags, any);
  EXPECT_EQ(flags[4], 0);
  EXPECT_EQ(any, 0);
}

// Fills every per-body entry of body i with values made from tag.
void Tag(BodyTable& b, int i, int tag) {
  b.BodyName[i] = "B" + std::to_string(tag);
  b.BodyMass[i] = tag;
  b.PosX[i] = tag + 0.5L;
  b.VelZ[i] = tag + 0.25L;
  b.BodyRadius[i] = tag * 0.001;
  b.MagnitudeParam[i] = tag;
  b.NonGravA2[i] = tag;
  b.BodyNumber[i] = 100 + tag;
  b.ListParam[i] = tag * 2;
  b.ImpulseTime[i] = tag * 3;
  b.ImpulseRadial[i] = tag * 4;
  b.ImpulseTransverse[i] = tag * 5;
  b.ImpulseNormal[i] = tag * 6;
  b.ExcludeFlag[i] = tag;
  b.RadiusFlag[i] = -tag;
  b.ShownFlag[i] = tag;
  b.NearEarthFlag[i] = tag;
  b.PerturberOff[i] = tag;
  b.BodyColor[i] = tag * 7;
}

void ExpectTagged(const BodyTable& b, int i, int tag) {
  EXPECT_EQ(b.BodyName[i], "B" + std::to_string(tag)) << "slot " << i;
  EXPECT_EQ(b.BodyMass[i], tag);
  EXPECT_EQ(b.PosX[i], tag + 0.5L);
  EXPECT_EQ(b.VelZ[i], tag + 0.25L);
  EXPECT_EQ(b.BodyNumber[i], 100 + tag);
  EXPECT_EQ(b.ListParam[i], tag * 2) << "slot " << i;
  EXPECT_EQ(b.ImpulseTime[i], tag * 3);
  EXPECT_EQ(b.ImpulseRadial[i], tag * 4);
  EXPECT_EQ(b.ImpulseTransverse[i], tag * 5);
  EXPECT_EQ(b.ImpulseNormal[i], tag * 6);
  EXPECT_EQ(b.ExcludeFlag[i], tag);
  EXPECT_EQ(b.RadiusFlag[i], -tag);
  EXPECT_EQ(b.ShownFlag[i], tag);
  EXPECT_EQ(b.PerturberOff[i], tag);
  EXPECT_EQ(b.BodyColor[i], tag * 7);
}

TEST(RemoveBodyTest, EveryEntryMovesWithItsBody) {
  const struct {
    int32_t remove, n, lastMajor, moon;
    // expected tags in slots 0..n-1 after the removal, and new LastMajorBody, MoonIndex
    std::vector<int> tags;
    int32_t newLastMajor, newMoon;
  } cases[] = {
      // A major body while minor bodies exist: the last major body fills the
      // slot and the last minor body the last major body's slot.
      {1, 6, 3, 3, {0, 3, 2, 6, 4, 5}, 2, 1},
      // A minor body: the last body fills its slot.
      {4, 6, 3, 2, {0, 1, 2, 3, 6, 5}, 3, 2},
      // No minor bodies: the last body fills the slot, LastMajorBody follows N.
      {1, 3, 3, 2, {0, 3, 2}, 2, 2},
      // The last body simply goes.
      {6, 6, 3, 2, {0, 1, 2, 3, 4, 5}, 3, 2},
  };
  for (const auto& c : cases) {
    BodyTable b;
    b.Resize(10);
    for (int i = 0; i <= c.n; ++i) Tag(b, i, i);
    b.LastMajorBody = c.lastMajor;
    b.MoonIndex = c.moon;
    b.EarthIndex = 2;
    int32_t n = c.n, saved = c.lastMajor;
    RemoveBody(b, c.remove, n, saved, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
               b.VelY.data(), b.VelZ.data());
    EXPECT_EQ(n, c.n - 1);
    EXPECT_EQ(b.LastMajorBody, c.newLastMajor) << "remove " << c.remove;
    EXPECT_EQ(b.MoonIndex, c.newMoon) << "remove " << c.remove;
    for (int i = 0; i < static_cast<int>(c.tags.size()); ++i) ExpectTagged(b, i, c.tags[i]);
  }
}

TEST(SingleImpulseTest, ChangesRadialTransverseAndNormalVelocityAndIsUndoneBackward) {
  RunFixture f(1);
  auto& b = f.bodies;
  // Minor body at (200, 0, 0) from the Sun, moving along +y.
  b.PosX[0] = 1;
  b.PosY[0] = 2;
  b.PosZ[0] = 3;
  b.VelX[0] = b.VelY[0] = b.VelZ[0] = 0;
  b.PosX[4] = 201;
  b.PosY[4] = 2;
  b.PosZ[4] = 3;
  b.VelX[4] = 0;
  b.VelY[4] = 2;
  b.VelZ[4] = 0;
  f.Start(2);
  b.ImpulseRadial[4] = 1;
  b.ImpulseTransverse[4] = 2;
  b.ImpulseNormal[4] = 3;
  const Ext vx = b.VelX[4], vy = b.VelY[4], vz = b.VelZ[4];
  auto apply = [&] {
    ApplySingleImpulse(f.ctx, 4, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                       b.VelY.data(), b.VelZ.data());
  };
  apply();
  // km/s along radial (x), transverse (y) and normal (z).
  const double k = 0.0864 * 2;
  EXPECT_NEAR(static_cast<double>((b.VelX[4] - vx) / k), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>((b.VelY[4] - vy) / k), 2.0, 1e-12);
  EXPECT_NEAR(static_cast<double>((b.VelZ[4] - vz) / k), 3.0, 1e-12);

  // Crossing the impulse time backward (stored velocities reversed) takes
  // the whole impulse off, the tilt of the orbit included.
  for (auto* v : {&b.VelX, &b.VelY, &b.VelZ}) (*v)[4] = -(*v)[4];
  f.run.StepDirection = -1;
  apply();
  EXPECT_NEAR(static_cast<double>(-b.VelX[4]), static_cast<double>(vx), 1e-14);
  EXPECT_NEAR(static_cast<double>(-b.VelY[4]), static_cast<double>(vy), 1e-14);
  EXPECT_NEAR(static_cast<double>(-b.VelZ[4]), static_cast<double>(vz), 1e-14);
}

}  // namespace
