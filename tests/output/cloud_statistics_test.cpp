// The overlap statistics of two clouds of points against a brute-force
// computation in 80-bit arithmetic, and the cases the ellipsoid test must
// get right at its edges.
#include "output/cloud_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Stats {
  double dcent, sx, sy, sz, rms, overlap;
};

Stats Statistics(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
          int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  Stats s{};
  CloudStatistics(static_cast<int32_t>(x.size()) - 1, x, y, z, a1, a2, b1, b2, s.dcent, s.sx, s.sy,
                  s.sz, s.rms, s.overlap);
  return s;
}

// The same statistics straight from their definitions, in long double,
// with two-pass means.
Stats BruteForce(const std::vector<double>& x, const std::vector<double>& y,
                 const std::vector<double>& z, int a1, int a2, int b1, int b2, int& inside,
                 long double& margin) {
  using L = long double;
  auto mean = [](const std::vector<double>& v, int lo, int hi) {
    L s = 0;
    for (int i = lo; i <= hi; ++i) s += v[i];
    return s / (hi - lo + 1);
  };
  const L xa = mean(x, a1, a2), ya = mean(y, a1, a2), za = mean(z, a1, a2);
  const L xb = mean(x, b1, b2), yb = mean(y, b1, b2), zb = mean(z, b1, b2);
  auto spread = [](const std::vector<double>& v, int lo, int hi, L m) {
    L s = 0;
    for (int i = lo; i <= hi; ++i) s += (v[i] - m) * (v[i] - m);
    return std::sqrt(s / (hi - lo + 1));
  };
  const L sx = spread(x, a1, a2, xa), sy = spread(y, a1, a2, ya), sz = spread(z, a1, a2, za);
  L r2 = 0;
  for (int i = b1; i <= b2; ++i)
    r2 += (x[i] - xb) * (x[i] - xb) + (y[i] - yb) * (y[i] - yb) + (z[i] - zb) * (z[i] - zb);
  inside = 0;
  margin = 1;
  for (int i = b1; i <= b2; ++i) {
    const L q = (x[i] - xa) * (x[i] - xa) / (9 * sx * sx) + (y[i] - ya) * (y[i] - ya) / (9 * sy * sy) +
                (z[i] - za) * (z[i] - za) / (9 * sz * sz);
    if (q < 1) ++inside;
    margin = std::min(margin, std::fabs(q - 1));
  }
  const L d = std::sqrt((xb - xa) * (xb - xa) + (yb - ya) * (yb - ya) + (zb - za) * (zb - za));
  return {static_cast<double>(d), static_cast<double>(sx), static_cast<double>(sy),
          static_cast<double>(sz), static_cast<double>(std::sqrt(r2 / (b2 - b1 + 1))),
          static_cast<double>(inside) / (b2 - b1 + 1)};
}

TEST(CloudStatistics, AgreesWithA80BitComputationOnRandomClouds) {
  std::mt19937_64 rng(20210212);
  // Clone clouds of a body 2 AU out: a long, thin cloud along the orbit and
  // a second one shifted and wider; ranges overlapping, apart and equal.
  struct Case {
    int a1, a2, b1, b2;
    double shift, widen;
  };
  const Case cases[] = {{1, 400, 401, 800, 0.3, 1.5},  {1, 400, 401, 800, 3.0, 1.0},
                        {10, 500, 200, 900, 0.0, 1.0}, {1, 900, 1, 900, 0.0, 1.0},
                        {5, 7, 100, 103, 0.5, 2.0}};
  for (const Case& c : cases) {
    std::normal_distribution<double> n(0, 1);
    std::vector<double> x(901), y(901), z(901);
    for (int i = 1; i <= 900; ++i) {
      const bool second = i > 400 && c.shift != 0;
      const double w = second ? c.widen : 1;
      x[i] = 299.2 + w * 0.8 * n(rng) + (second ? c.shift : 0);
      y[i] = -12.5 + w * 0.05 * n(rng);
      z[i] = 3.1 + w * 0.01 * n(rng) + (second ? 0.2 * c.shift * 0.01 : 0);
    }
    int inside = 0;
    long double margin = 0;
    const Stats want = BruteForce(x, y, z, c.a1, c.a2, c.b1, c.b2, inside, margin);
    const Stats got = Statistics(x, y, z, c.a1, c.a2, c.b1, c.b2);
    SCOPED_TRACE(testing::Message() << "groups " << c.a1 << "-" << c.a2 << ", " << c.b1 << "-" << c.b2);
    EXPECT_NEAR(got.dcent, want.dcent, 1e-12 * (1 + want.dcent) + 1e-11);
    EXPECT_NEAR(got.sx, want.sx, 1e-12 * want.sx);
    EXPECT_NEAR(got.sy, want.sy, 1e-12 * want.sy);
    EXPECT_NEAR(got.sz, want.sz, 1e-10 * want.sz);
    EXPECT_NEAR(got.rms, want.rms, 1e-12 * want.rms);
    // No point lies so near the surface that rounding could move it across.
    ASSERT_GT(margin, 1e-9L);
    EXPECT_EQ(got.overlap, want.overlap);
    EXPECT_GT(inside, 0);
  }
}

TEST(CloudStatistics, EdgesOfTheEllipsoidAndOfTheGroups) {
  // Identical ranges: no distance, the second spread is the first's
  // total, and the share is that of the group within its own ellipsoid.
  const std::vector<double> x{0, 1, -1, 0, 0, 0, 0, 0.2}, y{0, 0, 0, 2, -2, 0, 0, 0},
      z{0, 0, 0, 0, 0, 3, -3, 0};
  Stats s = Statistics(x, y, z, 1, 7, 1, 7);
  EXPECT_EQ(s.dcent, 0);
  EXPECT_NEAR(s.rms, std::sqrt(s.sx * s.sx + s.sy * s.sy + s.sz * s.sz), 1e-15);
  EXPECT_DOUBLE_EQ(s.overlap, 1.0);

  // A point exactly on the surface is not counted, one just inside is. The
  // first group is the eight corners of a cube: spread exactly 1 on each
  // axis about the origin, so the ellipsoid is the sphere of radius 3.
  std::vector<double> px{0}, py{0}, pz{0};
  for (int i = 0; i < 8; ++i) {
    px.push_back(i & 1 ? 1 : -1);
    py.push_back(i & 2 ? 1 : -1);
    pz.push_back(i & 4 ? 1 : -1);
  }
  px.push_back(3);  // body 9, on the surface
  py.push_back(0);
  pz.push_back(0);
  px.push_back(0);  // body 10, just inside
  py.push_back(0);
  pz.push_back(-2.9999999);
  s = Statistics(px, py, pz, 1, 8, 9, 9);
  EXPECT_EQ(s.sx, 1);
  EXPECT_EQ(s.sz, 1);
  EXPECT_EQ(s.overlap, 0) << "on the surface";
  s = Statistics(px, py, pz, 1, 8, 10, 10);
  EXPECT_EQ(s.overlap, 1) << "just inside";
  s = Statistics(px, py, pz, 1, 8, 9, 10);
  EXPECT_EQ(s.overlap, 0.5);

  // A first group of one body has no spread and counts nothing; a second
  // group of one body has no spread about its own centre.
  s = Statistics(px, py, pz, 3, 3, 1, 10);
  EXPECT_EQ(s.sx, 0);
  EXPECT_EQ(s.sy, 0);
  EXPECT_EQ(s.overlap, 0);
  s = Statistics(px, py, pz, 1, 8, 10, 10);
  EXPECT_EQ(s.rms, 0);
  EXPECT_TRUE(s.overlap == 0 || s.overlap == 1);
}

}  // namespace
