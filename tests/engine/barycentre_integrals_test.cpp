/*
 * Checks the sums over a set of bodies (barycentre, angular momentum, energy, orbital plane) and
 * the conversions of states between frames against values worked out by hand. The tests other than
 * the one of the plane start from the bodies SmallSet puts into a fresh fixture. Where Prepare is
 * called it fixes the last body, the step and the direction of the run; velocities are held as
 * lengths per step, so the expected values must carry that step. The Moon is held relative to the
 * Earth, so the hand sums add the Earth's state to it first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/barycentre.h"
#include "engine/frame_states.h"
#include "engine/integrals.h"
#include "integrator_fixture.h"

namespace {

// Sun, two planets (Earth at 2), Moon at 3 held relative to the Earth, and a
// minor body at 4.
void SmallSet(IntegratorFixture& f) {
  BodyTable& b = f.bodies;
  b.LastMajorBody = b.LastPerturber = 3;
  b.EarthIndex = 2;
  b.MoonIndex = 3;
  f.SetBody(0, 2000, 1, -2, 0.5L, 0.01L, 0.02L, -0.01L);
  f.SetBody(1, 3, 60, 5, 1, -0.4L, 4, 0.2L);
  f.SetBody(2, 6, -100, 110, -3, -2, -1.9L, 0.1L);
  // Only this body's numbers are offsets: with the Earth at x = -100, its x of 0.3 stands for
  // -99.7 in the frame of the others.
  f.SetBody(3, 0.07L, 0.3L, -0.2L, 0.05L, 0.05L, 0.07L, -0.01L);
  f.SetBody(4, 0.5L, 300, 20, 10, 0.1L, 1.5L, 0);
}

// Adds mass times position and mass times velocity over bodies 0 to upto, three components each.
// All six vanish when the origin is the barycentre and at rest with it. The weights must follow
// the same rule as the code under test: a body past LastPerturber counts only when
// MinorBodyPerturb is not 0.
void Sums(const IntegratorFixture& f, int upto, Ext s[6]) {
  const BodyTable& b = f.bodies;
  for (int a = 0; a < 6; ++a) s[a] = 0;
  for (int i = 0; i <= upto; ++i) {
    Ext st[6] = {b.PosX[i], b.PosY[i], b.PosZ[i], b.VelX[i], b.VelY[i], b.VelZ[i]};
    if (i == b.MoonIndex) {
      const int e = b.EarthIndex;
      const Ext es[6] = {b.PosX[e], b.PosY[e], b.PosZ[e], b.VelX[e], b.VelY[e], b.VelZ[e]};
      for (int a = 0; a < 6; ++a) st[a] += es[a];
    }
    const Ext m = (i > b.LastPerturber && f.options.MinorBodyPerturb == 0) ? 0 : b.BodyMass[i];
    for (int a = 0; a < 6; ++a) s[a] += m * st[a];
  }
}

// Runs once with the minor body weightless and once with its mass of 0.5 counted. The shift is
// made in place on the fixture's arrays, so the values to compare with are taken before the call.
TEST(BarycentreTest, ReduceToBarycentreZeroesTheSumsAndKeepsTheMoon) {
  for (int32_t minorPerturb : {0, -1}) {
    IntegratorFixture f;
    SmallSet(f);
    f.options.MinorBodyPerturb = minorPerturb;
    // One position and one velocity component stand for the Moon's state. Being relative to the
    // Earth, it must come through bit for bit, since Earth and Moon shift together.
    const Ext moon[2] = {f.bodies.PosX[3], f.bodies.VelY[3]};
    const Ext minorX = f.bodies.PosX[4];
    Ext bx, by, bz;
    ReduceToBarycentre(f.ctx, 4, f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data(),
                       f.bodies.VelX.data(), f.bodies.VelY.data(), f.bodies.VelZ.data(), bx, by, bz);
    Ext s[6];
    Sums(f, 4, s);
    for (int a = 0; a < 6; ++a) EXPECT_NEAR(static_cast<double>(s[a]), 0, 1e-12) << a;
    EXPECT_EQ(f.bodies.PosX[3], moon[0]);
    EXPECT_EQ(f.bodies.VelY[3], moon[1]);
    // The massless-weight minor body still moves with the others.
    EXPECT_EQ(f.bodies.PosX[4], minorX - bx);
    if (minorPerturb == 0) {
      // Without the minor body's weight: barycentre of bodies 0..3.
      const Ext m = 2000 + 3 + 6 + 0.07L;
      // The numerator is 2000 + 180 - 600 - 6.979 = 1573.021 and the mass 2009.07, so bx is about
      // 0.78296. Taking the Moon at 0.3 instead of -99.7 would miss this by far more than the
      // tolerance.
      EXPECT_NEAR(static_cast<double>(bx),
                  static_cast<double>((2000 * 1 + 3 * 60 + 6 * -100 + 0.07L * (0.3L - 100)) / m),
                  1e-15);
    }
  }
}

// Body 0 is the only perturber left and its mass is zero, so there is no total mass to divide by.
// The shift must then be exactly zero, not NaN, and the positions stay as they were.
TEST(BarycentreTest, NoWeightMovesNothing) {
  IntegratorFixture f;
  SmallSet(f);
  f.bodies.LastPerturber = 0;
  f.bodies.LastMajorBody = 0;
  f.bodies.BodyMass[0] = 0;
  const Ext x1 = f.bodies.PosX[1];
  Ext bx, by, bz;
  ReduceToBarycentre(f.ctx, 4, f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data(),
                     f.bodies.VelX.data(), f.bodies.VelY.data(), f.bodies.VelZ.data(), bx, by, bz);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(f.bodies.PosX[1], x1);
}

// This function only reports the place and takes no velocities. The expected value is the one for
// bodies 0 to 3, so the minor body's mass of 0.5 stays out of it.
TEST(BarycentreTest, BarycentrePositionCountsTheMoonAtItsBarycentricPlace) {
  IntegratorFixture f;
  SmallSet(f);
  double bx, by, bz;
  BarycentrePosition(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data(), bx,
                     by, bz);
  const Ext m = 2000 + 3 + 6 + 0.07L;
  EXPECT_NEAR(bx, static_cast<double>((2000 * 1 + 3 * 60 + 6 * -100 + 0.07L * (0.3L - 100)) / m),
              1e-15);
}

// The angular momentum's direction is physical in a backward run; a set at
// rest gives a defined result instead of a division by zero.
TEST(IntegralsTest, AngularMomentumForwardBackwardAndAtRest) {
  // For each direction: the signed magnitude first, then the three components of the unit vector.
  double l[2][4];
  for (int dir = 0; dir < 2; ++dir) {
    IntegratorFixture f;
    SmallSet(f);
    f.Prepare(4, 2, dir == 0 ? 1 : -1);
    TotalAngularMomentum(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data(),
                         f.bodies.VelX.data(), f.bodies.VelY.data(), f.bodies.VelZ.data(), l[dir][0],
                         l[dir][1], l[dir][2], l[dir][3]);
  }
  // Both runs hold the same velocity numbers, but per step of opposite sign. The reversal shows in
  // the sign of the first value, while the unit vector stays the same.
  EXPECT_NEAR(l[0][0], -l[1][0], 1e-12 * std::fabs(l[0][0]));
  for (int a = 1; a < 4; ++a) EXPECT_NEAR(l[0][a], l[1][a], 1e-15);
  EXPECT_NEAR(std::hypot(l[0][1], std::hypot(l[0][2], l[0][3])), 1, 1e-15);

  IntegratorFixture f;
  SmallSet(f);
  // Clearing the whole velocity arrays puts the Moon at rest too, its velocity being an offset
  // from the Earth's.
  for (auto* v : {&f.bodies.VelX, &f.bodies.VelY, &f.bodies.VelZ})
    for (auto& x : *v) x = 0;
  double m, ux, uy, uz;
  TotalAngularMomentum(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data(),
                       f.bodies.VelX.data(), f.bodies.VelY.data(), f.bodies.VelZ.data(), m, ux, uy,
                       uz);
  EXPECT_EQ(m, 0);
  // No particular direction is asked for, only finite numbers: dividing by the zero magnitude
  // would give NaN.
  EXPECT_TRUE(std::isfinite(ux) && std::isfinite(uy) && std::isfinite(uz));
}

// Energy: minor bodies take no part; with point masses it is the Newtonian
// energy.
TEST(IntegralsTest, EnergyOfTheMajorBodies) {
  IntegratorFixture f;
  SmallSet(f);
  f.Prepare(4, 2);
  const double e = TotalEnergy(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(),
                               f.bodies.PosZ.data(), f.bodies.VelX.data(), f.bodies.VelY.data(),
                               f.bodies.VelZ.data());
  // Moving the minor body from x = 300 to 100000 must leave the result equal to the last bit,
  // which shows that it enters neither the kinetic nor the potential part.
  f.bodies.PosX[4] = 1e5;
  EXPECT_EQ(e, TotalEnergy(f.ctx, f.bodies.PosX.data(), f.bodies.PosY.data(), f.bodies.PosZ.data(),
                           f.bodies.VelX.data(), f.bodies.VelY.data(), f.bodies.VelZ.data()));
  // Newtonian energy by hand, the Moon barycentric.
  const BodyTable& b = f.bodies;
  Ext st[4][6];
  for (int i = 0; i < 4; ++i) {
    // Prepare set a step of 2, so halving the stored velocities gives them per unit of time, as
    // the gravitational constant needs them.
    const Ext s[6] = {b.PosX[i], b.PosY[i], b.PosZ[i], b.VelX[i] / 2, b.VelY[i] / 2, b.VelZ[i] / 2};
    for (int a = 0; a < 6; ++a) st[i][a] = s[a];
  }
  for (int a = 0; a < 6; ++a) st[3][a] += st[2][a];
  Ext kinetic = 0, potential = 0;
  // Starting j at i + 1 counts each pair once; a full double loop would double the potential and
  // divide by zero at i = j.
  for (int i = 0; i < 4; ++i) {
    kinetic += b.BodyMass[i] * (st[i][3] * st[i][3] + st[i][4] * st[i][4] + st[i][5] * st[i][5]) / 2;
    for (int j = i + 1; j < 4; ++j)
      potential += b.BodyMass[i] * b.BodyMass[j] /
                   std::sqrt((st[i][0] - st[j][0]) * (st[i][0] - st[j][0]) +
                             (st[i][1] - st[j][1]) * (st[i][1] - st[j][1]) +
                             (st[i][2] - st[j][2]) * (st[i][2] - st[j][2]));
  }
  EXPECT_NEAR(e, static_cast<double>(kinetic - f.model.GravConstant * potential), 1e-14 * std::fabs(e));
}

TEST(IntegralsTest, PlaneOrientation) {
  IntegratorFixture f;
  // Sine and cosine of a 30 degree turn, used by the last case; the earlier ones pass 0 and 1,
  // which is no turn.
  const double s = 0.5, c = std::sqrt(0.75);
  double nx, ny, nz;
  // An orbit inclined 90 degrees with its node on the y axis.
  PlaneOrientation(f.ctx, 0, 2, 0, 0, 0, 3, nx, ny, nz, 0, 1);
  // Position (0, 2, 0) cross velocity (0, 0, 3) is (6, 0, 0), so the unit normal is (1, 0, 0). It
  // lies in the reference plane, hence the zero cosine of the inclination.
  EXPECT_NEAR(nx, 1, 1e-15);
  EXPECT_NEAR(f.run.PlaneCosIncl, 0, 1e-15);
  EXPECT_NEAR(f.run.PlaneCosNode, 0, 1e-15);
  EXPECT_NEAR(f.run.PlaneSinNode, 1, 1e-15);
  // An orbit in the reference plane: defined node, no division by zero.
  PlaneOrientation(f.ctx, 1, 0, 0, 0, 1, 0, nx, ny, nz, 0, 1);
  EXPECT_EQ(nz, 1);
  // With no inclination the node has no direction of its own, so the x axis is expected: cosine 1,
  // sine 0, both exact.
  EXPECT_EQ(f.run.PlaneCosNode, 1);
  EXPECT_EQ(f.run.PlaneSinNode, 0);
  // Turned about x: the pole (0, 0, 1) becomes (0, s, c).
  PlaneOrientation(f.ctx, 1, 0, 0, 0, 1, 0, nx, ny, nz, s, c);
  EXPECT_NEAR(ny, s, 1e-15);
  EXPECT_NEAR(nz, c, 1e-15);
}

// Light time without aberration moves a body back along its own velocity by
// the light time; the reference body is never corrected.
TEST(FrameStatesTest, LightTimeMovesBodiesAlongTheirVelocity) {
  IntegratorFixture f;
  SmallSet(f);
  f.options.LightTime = -1;
  f.Prepare(4, 2);
  const int n = 4;
  double ox[8], oy[8], oz[8], ovx[8], ovy[8], ovz[8], dist[8], rate[8];
  // Distances 100, 200, 300 and so on make each body's light time different, so a mix-up of
  // indices would show.
  for (int i = 0; i <= n; ++i) {
    dist[i] = 100.0 * (i + 1);
    rate[i] = 0;
  }
  Ext ax[8] = {0}, ay[8] = {0}, az[8] = {0};
  const BodyTable& b = f.bodies;
  ConvertFrameStates(f.ctx, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                     b.VelY.data(), b.VelZ.data(), ox, oy, oz, dist, rate, ovx, ovy, ovz, ax, ay,
                     az, 2);
  // The last argument, 2, names the reference body; its position is only narrowed to double, hence
  // the exact comparison.
  EXPECT_EQ(ox[2], static_cast<double>(b.PosX[2]));
  // Light time of body 1 in steps: its distance of 200 over the light's path in one step of 2.
  // Body 4 is at 500, so it takes 5/2 of this value.
  const Ext tau = 100.0L * 2 / (2 * static_cast<Ext>(f.model.LightSpeed));
  EXPECT_NEAR(ox[1], static_cast<double>(b.PosX[1] - tau * b.VelX[1]), 1e-13);
  EXPECT_NEAR(oz[4], static_cast<double>(b.PosZ[4] - 5 * tau / 2 * b.VelZ[4]), 1e-13);
  // Off: copied unchanged.
  f.options.LightTime = 0;
  ConvertFrameStates(f.ctx, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                     b.VelY.data(), b.VelZ.data(), ox, oy, oz, dist, rate, ovx, ovy, ovz, ax, ay,
                     az, 2);
  EXPECT_EQ(ox[1], static_cast<double>(b.PosX[1]));
  EXPECT_EQ(ovy[4], static_cast<double>(b.VelY[4]));
}

}  // namespace

namespace {

// Added bodies: heliocentric km/s states become barycentric step-scaled ones
// (no rotation with SkipRotations on); k = 0 changes nothing.
TEST(FrameStatesTest, PrepareAddedBodies) {
  IntegratorFixture f;
  SmallSet(f);
  f.options.SkipRotations = -1;
  // Body 3 is the last one here and the run goes backward; body 4 is filled in afterwards, as a
  // body being added.
  f.Prepare(3, 2, -1);
  BodyTable& b = f.bodies;
  b.PosX[4] = 10;
  b.VelY[4] = 30;  // km/s
  // Index of the last body in the set. The call reads the new bodies from just above it and moves
  // it up by their number, here from 3 to 4 and later on to 5.
  int32_t j0 = 3;
  PrepareAddedBodies(f.ctx, 0, j0, b.PosX, b.PosY, b.PosZ, b.VelX, b.VelY, b.VelZ,
                     b.AttractionTerm, b.AttractionTermGiven);
  EXPECT_EQ(j0, 3);
  EXPECT_EQ(b.PosX[4], 10);
  PrepareAddedBodies(f.ctx, 1, j0, b.PosX, b.PosY, b.PosZ, b.VelX, b.VelY, b.VelZ,
                     b.AttractionTerm, b.AttractionTermGiven);
  EXPECT_EQ(j0, 4);
  EXPECT_EQ(b.PosX[4], 10 + b.PosX[0]);
  // The signed step of -2 turns 30 km/s into -5.184 per step; adding the Sun's 0.02 gives -5.164.
  EXPECT_NEAR(static_cast<double>(b.VelY[4]), static_cast<double>(-2 * 0.0864L * 30 + b.VelY[0]),
              1e-15);
  // Geocentric minor bodies stay relative to the Earth and take its terms.
  f.options.MinorBodiesGeocentric = -1;
  // A value easily told apart, so that finding it at body 5 proves it was taken over from the
  // Earth at index 2.
  b.AttractionTerm[2] = 7e-9;
  b.PosX[5] = 0.1L;
  PrepareAddedBodies(f.ctx, 1, j0, b.PosX, b.PosY, b.PosZ, b.VelX, b.VelY, b.VelZ,
                     b.AttractionTerm, b.AttractionTermGiven);
  EXPECT_EQ(b.PosX[5], 0.1L);
  EXPECT_EQ(b.AttractionTerm[5], b.AttractionTerm[2]);
}

}  // namespace
