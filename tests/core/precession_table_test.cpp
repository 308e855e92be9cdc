// The shipped long-term precession table against ERFA's long-term precession
// (the same published model, evaluated by ERFA through the pole vectors).
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/shipped_tables.h"
#include "tests/support/temp_folder.h"

namespace {

using Vec = std::array<double, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Angle between two unit vectors, radians.
double Separation(const Vec& a, const Vec& b) {
  const Vec c = Cross(a, b);
  return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]),
                    a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// J2000 ecliptic to J2000 equator.
Vec ToEquator(const Vec& v) {
  const double e = 84381.406 * ERFA_DAS2R, c = std::cos(e), s = std::sin(e);
  return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
}

class PrecessionTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    records = LoadPrecessionTable(model, std::string(SUITE_HOME) + "/BIN/");
  }
  // Equinox, equator pole and ecliptic pole of date in the J2000 equator from
  // the table, interpolated linearly between its rows as the program does.
  static void Poles(double tau, Vec& equinox, Vec& equator, Vec& ecliptic) {
    const int k = static_cast<int>(std::floor(10 * tau));
    const double w = k + 1 - 10 * tau;
    auto m = [&](int col) {
      return w * PrecessionRow(model, k)[static_cast<size_t>(col)] +
             (1 - w) * PrecessionRow(model, k + 1)[static_cast<size_t>(col)];
    };
    const double unit = M_PI / 6480000;
    const double p = (36000 * (2.5377 + 14.013107 * tau) + m(1)) * unit;
    const double pi = m(2) * unit, node = m(3) * unit, eps = (m(0) + 839388.6) * unit;
    const Vec n_ecl = {std::sin(pi) * std::sin(node), -std::sin(pi) * std::cos(node), std::cos(pi)};
    const Vec n = {std::cos(node), std::sin(node), 0};
    const double lambda = node + p;
    const Vec en = Cross(n_ecl, n);
    Vec g;
    for (int i = 0; i < 3; ++i) g[i] = std::cos(lambda) * n[i] - std::sin(lambda) * en[i];
    const Vec eg = Cross(n_ecl, g);
    Vec q;
    for (int i = 0; i < 3; ++i) q[i] = std::cos(eps) * n_ecl[i] + std::sin(eps) * eg[i];
    equinox = ToEquator(g);
    equator = ToEquator(q);
    ecliptic = ToEquator(n_ecl);
  }
  static ModelTables model;
  static int records;
};
ModelTables PrecessionTableTest::model;
int PrecessionTableTest::records = 0;

TEST_F(PrecessionTableTest, HasEveryRecord) {
  EXPECT_EQ(records, 20011);
  EXPECT_EQ(model.PrecessionTable.size(), 20011u);
  EXPECT_EQ(model.PrecessionTable[10010], PrecessionRow(model, 0));
  EXPECT_EQ(PrecessionRow(model, 10001)[3], 0);  // beyond the table: 0
}

TEST_F(PrecessionTableTest, MatchesLongTermModelWithinItsRange) {
  for (int k = -2000; k < 2000; k += 7) {
    for (double frac : {0.0, 0.5}) {
      const double tau = (k + frac) / 10.0;
      Vec equinox, equator, ecliptic;
      Poles(tau, equinox, equator, ecliptic);
      double rp[3][3], pecl[3];
      eraLtp(2000 + 1000 * tau, rp);
      eraLtpecl(2000 + 1000 * tau, pecl);
      const double err = std::max({Separation(equinox, {rp[0][0], rp[0][1], rp[0][2]}),
                                   Separation(equator, {rp[2][0], rp[2][1], rp[2][2]}),
                                   Separation(ecliptic, {pecl[0], pecl[1], pecl[2]})});
      // Halfway between rows the linear interpolation over a century adds
      // up to about 0.6".
      ASSERT_LT(err, (frac == 0 ? 0.2 : 0.7) * ERFA_DAS2R) << "tau " << tau;
    }
  }
  // At the rows themselves only the 0.1" rounding remains.
  for (int k : {-1999, -301, -300, 300, 301, 1999}) {
    Vec equinox, equator, ecliptic;
    Poles(k / 10.0, equinox, equator, ecliptic);
    double rp[3][3];
    eraLtp(2000 + 100.0 * k, rp);
    EXPECT_LT(Separation(equinox, {rp[0][0], rp[0][1], rp[0][2]}), 0.15 * ERFA_DAS2R) << k;
    EXPECT_LT(Separation(equator, {rp[2][0], rp[2][1], rp[2][2]}), 0.15 * ERFA_DAS2R) << k;
  }
}

TEST_F(PrecessionTableTest, HeldAtEndValuesBeyondTwoHundredMillennia) {
  EXPECT_EQ(PrecessionRow(model, 2001), PrecessionRow(model, 2000));
  EXPECT_EQ(PrecessionRow(model, 10000), PrecessionRow(model, 2000));
  EXPECT_EQ(PrecessionRow(model, -10010), PrecessionRow(model, -2000));
  EXPECT_NE(PrecessionRow(model, 1999), PrecessionRow(model, 2000));
}

TEST(PrecessionTableLoadTest, ShortOversizedAndMissingFiles) {
  ModelTables m;
  EXPECT_EQ(LoadPrecessionTable(m, "/nonexistent/"), 0);
  EXPECT_EQ(m.PrecessionTable.size(), 20011u);
  EXPECT_EQ(PrecessionRow(m, 0)[0], 0);

  TempFolder dir;
  // Records of four little-endian integers: record r holds r, -r, 2r, 3r.
  auto records = [](int n) {
    std::string data;
    for (int r = 0; r < n; ++r)
      for (int32_t v : {r, -r, 2 * r, 3 * r})
        for (int b = 0; b < 4; ++b) data += static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xff);
    return data;
  };
  dir.Write("PRECDATN.BIN", records(100) + "\x01\x02\x03");  // 100 records and a torn one
  EXPECT_EQ(LoadPrecessionTable(m, dir.Path() + "/"), 100);
  EXPECT_EQ(PrecessionRow(m, -10010 + 99), (std::array<int32_t, 4>{99, -99, 198, 297}));
  EXPECT_EQ(PrecessionRow(m, -10010 + 100), (std::array<int32_t, 4>{0, 0, 0, 0}));
  dir.Write("PRECDATN.BIN", records(20100));  // more records than rows
  EXPECT_EQ(LoadPrecessionTable(m, dir.Path() + "/"), 20011);
  EXPECT_EQ(PrecessionRow(m, 10000)[3], 3 * 20010);
}

}  // namespace
