// The brightness index: one key per quarter magnitude, the stars faintest
// first, and where the stars at or below each key begin.
#include <gtest/gtest.h>

#include "core/star_index.h"

namespace {

TEST(StarIndex, KeysOfMagnitudeCodes) {
  const struct {
    int32_t code, key;
  } cases[] = {
      {111, 0},    // V 2.0
      {231, 12},   // V 5.0
      {1023, 91},  // the largest code stays inside the table
      {111 + 1024, 0},  // the second flag is not part of the magnitude
      {0, -11},    // the brightest code
      // Halves: with an exact tenth 0.5 and 2.5 would round to the even 0
      // and 2; the single-precision tenth is a little larger than 0.1, so
      // they lie just above one half.
      {116, 1},
      {136, 3},
  };
  for (const auto& k : cases) EXPECT_EQ(StarKey(k.code), k.key) << k.code;
}

// Every key k >= 0: the sorted positions from MagnitudeStart(k) on are
// exactly the stars whose key is at most k.
void ExpectTailsHoldTheBrightStars(const StarCatalog& c) {
  for (int32_t k = 0; k < 512; ++k) {
    const int32_t first = c.MagnitudeStart[k];
    for (int32_t p = 1; p <= c.StarCount; ++p) {
      const int32_t key = StarKey(c.StarMagCode[c.StarOrder[p]]);
      ASSERT_EQ(p >= first, key <= k) << "key " << k << " position " << p;
    }
  }
}

StarCatalog Catalogue(const std::vector<int16_t>& codes) {
  StarCatalog c;
  c.StarCount = static_cast<int32_t>(codes.size());
  c.StarMagCode.assign(1, 0);
  c.StarMagCode.insert(c.StarMagCode.end(), codes.begin(), codes.end());
  c.StarMagCode.push_back(0);
  return c;
}

TEST(StarIndex, TailsFromEachKeyHoldExactlyTheStarsAtOrBelowIt) {
  // Keys 28, 12, 12, 0, -4 and a gap between 0 and 12 (and above 28).
  StarCatalog c = Catalogue({391, 231, 111, 1024 + 231, 71, 235});
  int32_t starsShown = -1;
  c.StarZoomLevel = 3;
  BuildStarIndex(c, starsShown);
  EXPECT_EQ(starsShown, 0);
  EXPECT_EQ(c.StarZoomLevel, 0);
  ASSERT_EQ(c.StarOrder.size(), 8u);
  EXPECT_EQ(c.StarOrder[1], 1);  // the faintest first
  EXPECT_EQ(c.StarOrder[6], 5);  // the brightest last
  for (int32_t p = 2; p <= c.StarCount; ++p) EXPECT_GE(c.StarSortKey[p - 1], c.StarSortKey[p]);
  EXPECT_EQ(c.MagnitudeStart[28], 1);
  EXPECT_EQ(c.MagnitudeStart[12], 2);
  EXPECT_EQ(c.MagnitudeStart[5], 5);  // no key 5: where the keys at or below it begin
  ExpectTailsHoldTheBrightStars(c);
}

TEST(StarIndex, FilteredCataloguesOfBrightOrFaintStars) {
  // Only stars brighter than key 0: every tail is the whole catalogue.
  StarCatalog bright = Catalogue({31, 0, 50});
  int32_t shown = 0;
  BuildStarIndex(bright, shown);
  for (int32_t k = 0; k < 512; ++k) ASSERT_EQ(bright.MagnitudeStart[k], 1) << k;
  // Only faint stars (keys 16 to 20): below key 16 no star is that bright.
  StarCatalog faint = Catalogue({271, 311, 291});
  BuildStarIndex(faint, shown);
  EXPECT_EQ(faint.MagnitudeStart[3], 4);
  ExpectTailsHoldTheBrightStars(faint);
  ReleaseStarIndex(faint);
  EXPECT_TRUE(faint.StarOrder.empty());
  EXPECT_FALSE(faint.IndexBuilt);
}

}  // namespace
