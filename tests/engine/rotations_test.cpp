#include "engine/rotations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/earth_orientation.h"

namespace {

// Frame angles of a date far enough from J2000 that every step matters.
FrameAngles AnglesOf(double t, int32_t fullNutation = -1) {
  OptionFlags opt;
  ModelTables model;
  BodyTable bodies;
  bodies.Resize(4);
  FrameAngles fa;
  EarthOrientation(opt, fa, model, bodies, t, 0, fullNutation, 1, 0, -1);
  return fa;
}

TEST(RotationsTest, ForwardThenBackRestores) {
  const FrameAngles fa = AnglesOf(-250000.5);
  std::vector<double> X{0.3, -1.2, 5.0}, Y{0.7, 2.5, -0.4}, Z{-0.1, 0.9, 3.3};
  const auto X0 = X, Y0 = Y, Z0 = Z;
  RotateRangeForward(fa, 0, 2, X, Y, Z, 0);
  EXPECT_GT(std::fabs(X[0] - X0[0]), 1e-3);
  // Rotations keep lengths.
  EXPECT_NEAR(std::hypot(X[2], Y[2], Z[2]), std::hypot(X0[2], Y0[2], Z0[2]), 1e-14);
  RotateAllBack(fa, 2, X, Y, Z);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(X[i], X0[i], 1e-15);
    EXPECT_NEAR(Y[i], Y0[i], 1e-15);
    EXPECT_NEAR(Z[i], Z0[i], 1e-15);
  }
  // Ecliptic output (flag -1) leaves step 5 out; undoing all five does not
  // restore.
  RotateRangeForward(fa, 0, 2, X, Y, Z, -1);
  RotateAllBack(fa, 2, X, Y, Z);
  EXPECT_GT(std::fabs(Y[1] - Y0[1]) + std::fabs(Z[1] - Z0[1]), 1e-2);

  // 80-bit state: a round trip to the last bits, and nothing at all with
  // SkipRotations on.
  OptionFlags opt;
  std::vector<Ext> A{1.0L / 3}, B{-2.0L / 7}, C{5.0L / 11};
  RotateRangeForwardExt(opt, fa, 0, 0, A, B, C, 0);
  RotateAllBackExt(opt, fa, 0, A, B, C);
  EXPECT_NEAR(static_cast<double>(A[0] - 1.0L / 3), 0, 1e-18);
  EXPECT_NEAR(static_cast<double>(C[0] - 5.0L / 11), 0, 1e-18);
  opt.SkipRotations = -1;
  A = {1.0L / 3};
  RotateRangeForwardExt(opt, fa, 0, 0, A, B, C, 0);
  RotateAllBackExt(opt, fa, 0, A, B, C);
  RotateAllBackExt(opt, fa, 0, A, B, C);
  EXPECT_EQ(A[0], 1.0L / 3);
}

TEST(RotationsTest, RangesStarListsAndEclipticVector) {
  const FrameAngles fa = AnglesOf(100000);
  // Only bodies first..last move; a bound past the tables is cut to them.
  std::vector<double> X{1, 1, 1, 1}, Y{0, 0, 0, 0}, Z{0, 0, 0, 0};
  RotateRangeForward(fa, 1, 99, X, Y, Z, 0);
  EXPECT_EQ(X[0], 1);
  EXPECT_NE(X[1], 1);
  EXPECT_EQ(X[3], X[1]);
  // Star list: only the stars the order table names from FirstStar on.
  std::vector<double> SX{1, 1, 1, 1}, SY{0, 0, 0, 0}, SZ{0, 0, 0, 0};
  const std::vector<int32_t> order{0, 3, 1, 2};
  RotateStarListForward(fa, order, 2, 3, SX, SY, SZ, 0);
  EXPECT_EQ(SX[0], 1);
  EXPECT_EQ(SX[3], 1);
  EXPECT_EQ(SX[1], X[1]);
  EXPECT_EQ(SX[2], X[1]);

  // Forward to the ecliptic of date, then back to the J2000 ecliptic: the
  // same as the J2000 equator-to-ecliptic rotation alone.
  Ext x = 0.2L, y = -0.5L, z = 0.8L;
  RotateVectorForward(fa, x, y, z, -1);
  RotateExtendedVector(fa, x, y, z);
  const Ext ye = fa.CosObliqJ2000 * -0.5L + fa.SinObliqJ2000 * 0.8L;
  const Ext ze = fa.CosObliqJ2000 * 0.8L - fa.SinObliqJ2000 * -0.5L;
  EXPECT_NEAR(static_cast<double>(x - 0.2L), 0, 1e-18);
  EXPECT_NEAR(static_cast<double>(y - ye), 0, 1e-18);
  EXPECT_NEAR(static_cast<double>(z - ze), 0, 1e-18);
}

TEST(RotationsTest, PlaneRotations) {
  std::vector<double> X{1, 0}, Y{0, 1}, Z{7, 0};
  RotatePlaneXY(1, X, Y, Z, 0, 1);
  EXPECT_EQ(X[0], 0);
  EXPECT_EQ(Y[0], 1);
  EXPECT_EQ(Z[0], 7);
  EXPECT_EQ(X[1], -1);
  RotatePlaneXZ(0, X, Y, Z, 0, 1);  // z' = c z - s x, x' = c x + s z
  EXPECT_EQ(Z[0], 0);
  EXPECT_EQ(X[0], 7);
  RotatePlaneYZ(0, X, Y, Z, 0, -1);  // y' = c y - s z, z' = c z + s y
  EXPECT_EQ(Y[0], 0);
  EXPECT_EQ(Z[0], -1);

  // Into the frame of a plane: its pole becomes z, and a point on its node
  // line stays on the x axis side of the plane.
  const double node = 0.6, inc = 0.3;
  const double c1 = std::cos(node), s1 = std::sin(node), c2 = std::cos(inc), s2 = std::sin(inc);
  double x = std::sin(inc) * std::sin(node), y = -std::sin(inc) * std::cos(node), z = std::cos(inc);
  double vx = std::cos(node), vy = std::sin(node), vz = 0;
  RotateVectorAndRate(x, y, z, vx, vy, vz, c1, s1, c2, s2);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 0, 1e-15);
  EXPECT_NEAR(z, 1, 1e-15);
  EXPECT_NEAR(vz, 0, 1e-15);
  EXPECT_NEAR(std::hypot(vx, vy), 1, 1e-15);
}

TEST(RotationsTest, ViewAndSkyAreTransposes) {
  struct Axis {
    double x, y, z;
  };
  const Axis axes[] = {{0.6, 0.48, 0.64}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int polar : {0, -1}) {
    OptionFlags opt;
    opt.PolarView = polar;
    for (const Axis& a : axes) {
      double u, v, w, x, y, z;
      SkyToView(opt, 0.2, -0.3, 0.9, a.x, a.y, a.z, u, v, w);
      ViewToSky(opt, u, v, w, a.x, a.y, a.z, x, y, z);
      ASSERT_TRUE(std::isfinite(u) && std::isfinite(v) && std::isfinite(w));
      EXPECT_NEAR(x, 0.2, 1e-9);
      EXPECT_NEAR(y, -0.3, 1e-9);
      EXPECT_NEAR(z, 0.9, 1e-9);
      // The view axis itself lies along u (or w with the polar view).
      SkyToView(opt, a.x, a.y, a.z, a.x, a.y, a.z, u, v, w);
      EXPECT_NEAR(polar ? w : u, 1, 1e-9);
    }
  }
}

}  // namespace
