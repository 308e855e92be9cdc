// The shipped star library against its sources: what the magnitude answers
// load, the positions of well-known stars, a high proper-motion star carried
// a century ahead against ERFA, the brightness index over the whole library,
// and the constellation files.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/star_index.h"
#include "core/star_library.h"
#include "core/star_records.h"
#include "data/stars/star_encoding.h"
#include "data/stars/star_sources.h"
#include "engine/star_positions.h"

namespace {

constexpr const char* kSourceStars = "/usr/share/kstars/stars.dat";
const std::string kBin = std::string(SUITE_HOME) + "/BIN/";
const std::string kAsc = std::string(SUITE_HOME) + "/ASC/";

StarLibraryFiles ShippedFiles() {
  return {kBin + "STARS3D.BIN", kBin + "STNAMS3D.BIN", kBin + "STDES3D.BIN", kAsc + "COSTLAB.DAT",
          kBin + "COSTBND.BIN"};
}

StarSelection Answer(const std::string& text) {
  StarSelection s;
  EXPECT_TRUE(ParseStarAnswer(text, s)) << text;
  ClampStarLimits(s, LibraryMaximum(ShippedFiles().Library));
  return s;
}

StarCatalog Load(const std::string& answer) {
  StarCatalog c;
  ReadStarLibrary(ShippedFiles(), Answer(answer), {}, {}, c);
  return c;
}

// The catalogue direction of loaded star j as RA and Dec.
void Direction(const StarCatalog& c, int32_t j, double& ra, double& dec) {
  double v[3] = {c.StarIntX[j] * 5e-10, c.StarIntY[j] * 5e-10, c.StarIntZ[j] * 5e-10};
  eraC2s(v, &ra, &dec);
}

double SeparationMas(double ra1, double dec1, double ra2, double dec2) {
  return eraSeps(ra1, dec1, ra2, dec2) / ERFA_DMAS2R;
}

class ShippedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(ShippedFiles().Library))
      GTEST_SKIP() << "no star library in " << kBin << " (the build writes it from kstars-data)";
    if (!std::filesystem::exists(kSourceStars))
      GTEST_SKIP() << kSourceStars << " missing (package kstars-data)";
  }
  // The source stars, sorted by declination for the look-ups.
  static const std::vector<SourceStar>& Source() {
    static const std::vector<SourceStar> stars = [] {
      auto s = ReadSourceStars(kSourceStars);
      std::sort(s.begin(), s.end(), [](const SourceStar& a, const SourceStar& b) { return a.Dec < b.Dec; });
      return s;
    }();
    return stars;
  }
  // The source star within 1 mas of (ra, dec), or -1.
  static int64_t SourceAt(double ra, double dec) {
    const auto& s = Source();
    const double tol = ERFA_DMAS2R;
    auto it = std::lower_bound(s.begin(), s.end(), dec - tol,
                               [](const SourceStar& a, double d) { return a.Dec < d; });
    for (; it != s.end() && it->Dec <= dec + tol; ++it)
      if (SeparationMas(it->Ra, it->Dec, ra, dec) <= 1) return it - s.begin();
    return -1;
  }
  // The source stars a load kept (indices), failing on any loaded star that
  // is not a source star.
  static std::set<int64_t> SourceStarsOf(const StarCatalog& c) {
    std::set<int64_t> found;
    for (int32_t j = 1; j <= c.StarCount; ++j) {
      if (c.StarDistCode[j] < 0) continue;  // a deep-sky object
      double ra, dec;
      Direction(c, j, ra, dec);
      const int64_t k = SourceAt(ra, dec);
      EXPECT_GE(k, 0) << "loaded star " << j << " (record " << c.StarRecordNumber[j] << ")";
      found.insert(k);
    }
    return found;
  }
};

TEST_F(ShippedLibrary, LimitSixLoadsExactlyTheSourceStarsToSixth) {
  const StarCatalog c = Load("6");
  std::set<int64_t> want;
  for (size_t k = 0; k < Source().size(); ++k)
    if (Source()[k].V <= 6.0) want.insert(static_cast<int64_t>(k));
  const std::set<int64_t> got = SourceStarsOf(c);
  int32_t stars = 0;
  for (int32_t j = 1; j <= c.StarCount; ++j) stars += c.StarDistCode[j] > 0;
  EXPECT_EQ(stars, static_cast<int32_t>(want.size()));  // no star twice
  EXPECT_EQ(got, want);
  EXPECT_EQ(want.size(), 5044u);  // the source's count to V 6.0
}

TEST_F(ShippedLibrary, RangeInEitherOrderLoadsTheSameStars) {
  const StarCatalog a = Load("3-6"), b = Load("6-3");
  ASSERT_EQ(a.StarCount, b.StarCount);
  EXPECT_TRUE(std::equal(a.StarRecordNumber.begin(), a.StarRecordNumber.end(), b.StarRecordNumber.begin()));
  // Magnitude codes are in steps of 1/40 rounded up from the source's
  // hundredths: the range holds the stars from above V 2.975 to V 6.0.
  std::set<int64_t> want;
  for (size_t k = 0; k < Source().size(); ++k)
    if (Source()[k].V > 2.975 && Source()[k].V <= 6.0) want.insert(static_cast<int64_t>(k));
  EXPECT_EQ(SourceStarsOf(a), want);
}

TEST_F(ShippedLibrary, FlaggedEntriesAreTheDeepSkyObjects) {
  const StarCatalog c = Load("9/N");
  std::string bytes;
  std::ifstream in(ShippedFiles().Library, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  int32_t flagged = 0;
  for (size_t at = 0; at + kStarRecordBytes <= bytes.size(); at += kStarRecordBytes)
    flagged += DecodeStarRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)).DecField < 0;
  EXPECT_GT(flagged, 500);
  EXPECT_EQ(c.StarCount, flagged);
  for (int32_t j = 1; j <= c.StarCount; ++j) ASSERT_LT(c.StarDistCode[j], 0) << j;
  // M31 among them, under its Messier name, its size code at the largest.
  bool m31 = false;
  for (int32_t j = 1; j <= c.StarCount; ++j)
    if (c.StarNames[c.StarInfoWord[j] / 2097152] == StarTextRecord("M31")) {
      m31 = true;
      EXPECT_EQ(c.StarDesigs[c.StarInfoWord[j] % 8192], "         NGC 224");
      EXPECT_EQ(c.StarScaleCode[j], 255);
    }
  EXPECT_TRUE(m31);
}

TEST_F(ShippedLibrary, WellKnownStarsDecodeAtTheirSourcePositions) {
  const StarCatalog c = Load("9");
  EXPECT_EQ(LibraryMaximum(ShippedFiles().Library), 360);  // the prompt offers 9.0
  // RA and Dec as stars.dat lists them (J2000, epoch 2000).
  const struct {
    const char* name;
    const char* desig;
    double h, m, s, sign, d, dm, ds;
    int32_t magCode;
  } cases[] = {
      {"Sirius", "alp CMa", 6, 45, 8.92, -1, 16, 42, 58.0, 0},  // V -1.44 held at -0.775
      {"Vega", "alp Lyr", 18, 36, 56.34, +1, 38, 47, 1.3, 33},
      {"Betelgeuse", "alp Ori", 5, 55, 10.31, +1, 7, 24, 25.4, 49},
      {"Polaris", "alp UMi", 2, 31, 49.09, +1, 89, 15, 50.8, 110},
  };
  for (const auto& k : cases) {
    int32_t found = 0;
    for (int32_t j = 1; j <= c.StarCount; ++j)
      if (c.StarNames[c.StarInfoWord[j] / 2097152] == StarTextRecord(k.name)) found = j;
    ASSERT_NE(found, 0) << k.name;
    double ra, dec;
    Direction(c, found, ra, dec);
    const double raSource = (k.h + k.m / 60 + k.s / 3600) * 15 * ERFA_DD2R;
    const double decSource = k.sign * (k.d + k.dm / 60 + k.ds / 3600) * ERFA_DD2R;
    EXPECT_LT(SeparationMas(ra, dec, raSource, decSource), 1.0) << k.name;
    const std::string desig = c.StarDesigs[c.StarInfoWord[found] % 8192];
    EXPECT_EQ(desig.substr(16 - std::string(k.desig).size()), k.desig) << k.name;
    EXPECT_EQ(c.StarMagCode[found] % 1024, k.magCode) << k.name;
  }
}

TEST_F(ShippedLibrary, BrightnessIndexOverTheWholeLibrary) {
  StarCatalog c = Load("9");
  int32_t shown = -1;
  BuildStarIndex(c, shown);
  const int32_t n = c.StarCount;
  std::vector<int32_t> seen(static_cast<size_t>(n) + 1, 0);
  for (int32_t p = 1; p <= n; ++p) {
    ASSERT_EQ(c.StarSortKey[p], StarKey(c.StarMagCode[c.StarOrder[p]]));
    if (p > 1) {
      ASSERT_GE(c.StarSortKey[p - 1], c.StarSortKey[p]) << p;
    }
    ++seen[c.StarOrder[p]];
  }
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), n);  // every star once
  // For every quarter-magnitude key k, MagnitudeStart(k) is where the keys
  // at or below k begin: the stars from it on are exactly those.
  for (int32_t k = 0; k < 512; ++k) {
    const int32_t first = c.MagnitudeStart[k];
    ASSERT_GE(first, 1);
    ASSERT_LE(first, n + 1);
    if (first > 1) {
      ASSERT_GT(c.StarSortKey[first - 1], k) << k;
    }
    if (first <= n) {
      ASSERT_LE(c.StarSortKey[first], k) << k;
    }
  }
  EXPECT_EQ(c.MagnitudeStart[28], 1);  // V 9.0: all
}

TEST_F(ShippedLibrary, ConstellationLabelsAndBoundaries) {
  StarCatalog c;
  ReadConstellations(ShippedFiles().Labels, ShippedFiles().Boundaries, c);
  EXPECT_EQ(c.ConstellationLabels[0], "   ");
  EXPECT_EQ(c.ConstellationLabels[1], "And");
  EXPECT_EQ(c.ConstellationLabels[88], "Vul");
  const auto ori = std::find(c.ConstellationLabels.begin(), c.ConstellationLabels.end(), "Ori");
  ASSERT_NE(ori, c.ConstellationLabels.end());
  // cbounds.dat: 13035 points in 89 outlines (Serpens in two); one label
  // point before each.
  EXPECT_EQ(c.BoundaryPointCount, 13035 + 89);
  std::set<int32_t> codes;
  int32_t starts = 0;
  for (int32_t p = 1; p <= c.BoundaryPointCount; ++p) {
    codes.insert(c.BoundaryConstellation[p]);
    starts += p == 1 || c.BoundaryConstellation[p] != c.BoundaryConstellation[p - 1];
    ASSERT_NEAR(std::hypot(c.BoundaryDirX[p], c.BoundaryDirY[p], c.BoundaryDirZ[p]), 1, 1e-9) << p;
  }
  EXPECT_EQ(codes.size(), 88u);
  EXPECT_EQ(*codes.begin(), 1);
  EXPECT_EQ(starts, 89);
  // Orion's label point lies within 15 degrees of Betelgeuse.
  const int32_t orion = static_cast<int32_t>(ori - c.ConstellationLabels.begin());
  for (int32_t p = 1; p <= c.BoundaryPointCount; ++p) {
    if (c.BoundaryConstellation[p] != orion) continue;
    double v[3] = {c.BoundaryDirX[p], c.BoundaryDirY[p], c.BoundaryDirZ[p]};
    double ra, dec;
    eraC2s(v, &ra, &dec);
    EXPECT_LT(eraSeps(ra, dec, 88.79 * ERFA_DD2R, 7.41 * ERFA_DD2R) / ERFA_DD2R, 15);
    break;
  }
}

// ---- the encoding of catalogue values ---------------------------------------

TEST(StarEncoding, CodesOfMagnitudeDistanceAndClass) {
  const struct {
    double v;
    int32_t code;
    bool clamped;
  } mags[] = {{6.0, 271, false}, {6.01, 272, false}, {5.99, 271, false}, {-0.775, 0, false},
              {-1.44, 0, true},  {12.0, 511, false}, {12.5, 511, true}};
  for (const auto& k : mags) {
    bool clamped = false;
    EXPECT_EQ(MagnitudeCode(k.v, clamped), k.code) << k.v;
    EXPECT_EQ(clamped, k.clamped) << k.v;
  }
  const struct {
    double plx;
    int32_t code;
  } dists[] = {{379.21, 2637}, {742.1, 1348}, {1.0, 1000000}, {0, kSplitFieldLimit},
               {-2.5, kSplitFieldLimit}, {0.05, kSplitFieldLimit}, {1500, 1001}};
  for (const auto& k : dists) {
    bool clamped = false;
    EXPECT_EQ(DistanceCode(k.plx, clamped), k.code) << k.plx;
  }
  const struct {
    char letter, digit;
    int32_t code;
  } classes[] = {{'O', '5', 15}, {'B', '8', 28}, {'A', '0', 30}, {'G', '2', 52}, {'K', '?', 60},
                 {'M', '2', 72}, {'W', 'C', 10}, {'C', '5', 80}, {'N', '?', 80}, {'S', '3', 80},
                 {' ', ' ', 0},  {'D', 'A', 0}};
  for (const auto& k : classes) EXPECT_EQ(SpectralClassCode(k.letter, k.digit), k.code) << k.letter;
}

TEST(StarEncoding, BarnardsStarCarriedToTwentyOneHundredAgreesWithErfa) {
  // Barnard's star (V 9.5, so not in the shipped library): J2000 position,
  // proper motion and parallax; the library holds no radial velocity.
  CatalogueEntry e;
  e.Ra = 269.45207511 * ERFA_DD2R;
  e.Dec = 4.69339088 * ERFA_DD2R;
  e.PmRa = -798.58;
  e.PmDec = 10328.12;
  e.Parallax = 549.01;
  e.V = 9.54;
  EncodingClamps clamps;
  const StarRecordFields f = EncodeCatalogueEntry(e, clamps);
  EXPECT_FALSE(clamps.Rate || clamps.Distance);
  unsigned char rec[kStarRecordBytes];
  ASSERT_TRUE(EncodeStarRecord(f, rec));
  const auto dir = std::filesystem::path(::testing::TempDir()) / "barnard";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "STARS3D.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(rec), kStarRecordBytes);
  StarSelection all;
  all.High = 511;
  StarCatalog c;
  ReadStarLibrary({(dir / "STARS3D.BIN").string(), "", "", "", ""}, all, {}, {}, c);
  ASSERT_EQ(c.StarCount, 1);

  StarCodes codes{c.StarIntX, c.StarIntY, c.StarIntZ, c.StarRateX, c.StarRateY,
                  c.StarRateZ, c.StarDistCode, {}, 1};
  double tt1 = 0, tt2 = 0;
  ASSERT_EQ(eraDtf2d("TT", 2100, 1, 1, 12, 0, 0, &tt1, &tt2), 0);
  OptionFlags o;
  UpdateStarPositions(o, codes, 1, static_cast<Ext>((tt1 - ERFA_DJ00) + tt2), -1, c.StarDirX,
                      c.StarDirY, c.StarDirZ);
  double ra2, dec2, pmr2, pmd2, px2, rv2;
  ASSERT_EQ(eraStarpm(e.Ra, e.Dec, e.PmRa / std::cos(e.Dec) * ERFA_DMAS2R, e.PmDec * ERFA_DMAS2R,
                      e.Parallax / 1000, 0, ERFA_DJ00, 0, tt1, tt2, &ra2, &dec2, &pmr2, &pmd2,
                      &px2, &rv2),
            0);
  double mine[3] = {c.StarDirX[1], c.StarDirY[1], c.StarDirZ[1]};
  double want[3];
  eraS2c(ra2, dec2, want);
  EXPECT_LT(eraSepp(mine, want) / ERFA_DMAS2R, 10);
  // It has moved some 17 arcminutes in the century.
  double start[3];
  eraS2c(e.Ra, e.Dec, start);
  EXPECT_NEAR(eraSepp(mine, start) / ERFA_DD2R * 60, 17.3, 0.2);
}

}  // namespace
