// The binary layouts of the asteroid and comet libraries: records written and
// read back field by field, the covariance blocks, the colour ramp of the
// clones, the comet designations fitted to their field, and the comet search
// and extract file.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "common/little_endian.h"
#include "core/asteroid_library.h"
#include "core/comet_library.h"
#include "core_fixture.h"
#include "services/file_text.h"

namespace {

// Each case goes from values to record, to bytes and back. The tolerances are half a storage step,
// so they must change together with the scale of a field.
TEST(AsteroidRecord, EveryFieldSurvivesTheRoundTripToItsResolution) {
  struct Case {
    const char* name;
    AsteroidValues v;
  };
  // Angles above 180 degrees are stored negative; a fraction of a that rounds
  // up to a whole AU carries into the integer part.
  const Case cases[] = {
      {"Ceres", {3.34, 939.4, 0, 0.0786357, 10.5868, 73.5316, 80.2664, 334.3272, 2.766619044655, 1, 1}},
      {"Eros", {10.31, 16.84, 1, 0.2227, 10.828, 178.93, 304.29, 0.0000001, 1.458, 19.7, 1.4}},
      {"1999AN10", {17.9, 0, 3, 0.5622, 39.93, 268.3, 314.5, 359.9999999, 1.4587, 2, 90000}},
      {"Carry", {0, 2047.75, 2, 0.999999999, 179.99999, 180.00001, 200, 181, 2.99999999999, 1, 1}},
  };
  for (const Case& c : cases) {
    const AsteroidRecord r = RecordOfValues(c.name, c.v);
    unsigned char bytes[kAsteroidRecordBytes];
    EncodeAsteroidRecord(r, bytes);
    const AsteroidValues back = ValuesOfRecord(DecodeAsteroidRecord(bytes));
    SCOPED_TRACE(c.name);
    // The stored name is padded with blanks, and decoding must strip them for this to hold.
    EXPECT_EQ(DecodeAsteroidRecord(bytes).Name, c.name);
    EXPECT_NEAR(back.H, c.v.H, 0.05);
    // Half of a quarter kilometre: 16.84 km is stored as 67 quarters and comes back as 16.75, 0.09
    // off.
    EXPECT_NEAR(back.DiameterKm, c.v.DiameterKm, 0.125);
    EXPECT_EQ(back.DensityClass, c.v.DensityClass);
    EXPECT_NEAR(back.e, c.v.e, 0.25e-9);
    EXPECT_NEAR(back.a, c.v.a, 0.25e-9);
    for (auto [got, want] : {std::pair{back.i, c.v.i}, {back.w, c.v.w}, {back.Node, c.v.Node}, {back.M, c.v.M}}) {
      // remainder folds the difference into -180..180, so an angle just below 360 and one at 0
      // count as neighbours. The range checks below then make sure that the decoded angle itself
      // is in 0..360.
      const double d = std::remainder(got - want, 360.0);
      EXPECT_LE(std::fabs(d), 0.5e-7) << got << " " << want;
      EXPECT_GE(got, 0);
      EXPECT_LT(got, 360);
    }
    // A2 and A3 are kept as 2^(s/10): within 3.5 % of the value.
    EXPECT_NEAR(back.A2 / c.v.A2, 1, 0.036);
    // Half a step of s is a factor of 2^0.05 = 1.035. The 90000 of 1999AN10 gives s = 165, which
    // comes back as about 92682, 3 % high.
    EXPECT_NEAR(back.A3 / c.v.A3, 1, 0.036);
  }
  // The size word: class and quarter kilometres; the fixed masses of (1),
  // (2), (4), a sphere at the class's density for the others.
  const AsteroidRecord eros = RecordOfValues("Eros", cases[1].v);
  // One density class counts 8192, so the quarter kilometres must stay below that; the 2047.75 km
  // of the Carry case gives 8191, the last that fits.
  EXPECT_EQ(eros.SizeWord, 8192 + 67);
  // The mass follows from the stored 16.75 km, not from the 16.84 km put in.
  EXPECT_DOUBLE_EQ(AsteroidMass(433, eros.SizeWord), 2.4 * 5.24e-13 * 16.75 * 16.75 * 16.75);
  // The same size word under number 1 has no effect, because the fixed mass comes first.
  EXPECT_DOUBLE_EQ(AsteroidMass(1, eros.SizeWord), 0.00094139);
  // In a negative word both parts carry the sign: -8196 is class -1 and four quarters, and the
  // diameter is still a positive 1 km.
  EXPECT_EQ(DensityClassOfWord(-8192 - 4), -1);
  EXPECT_DOUBLE_EQ(DiameterOfWord(-8192 - 4), 1);
  EXPECT_DOUBLE_EQ(DensityOfClass(-1), 2);
  EXPECT_DOUBLE_EQ(DensityOfClass(3), 2);
}

TEST(AsteroidRecord, LayoutIsLittleEndianAtTheFixedOffsets) {
  AsteroidRecord r;
  r.Name = "Apophis";
  r.H10 = 197;
  r.SizeWord = -3;
  r.E = 382915183;
  r.I = -1;
  r.Peri = 1265993373;
  r.Node = -1560409063;
  r.AInt = 0;
  r.AFrac = 1845422322;
  r.M = 580678397;
  r.S1 = 43;
  r.S2 = 255;
  unsigned char b[kAsteroidRecordBytes];
  EncodeAsteroidRecord(r, b);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 9), "Apophis  ");
  EXPECT_EQ(b[9], 197);
  EXPECT_EQ(LoadInt16(b + 10), -3);
  EXPECT_EQ(LoadInt32(b + 12), 382915183);
  EXPECT_EQ(LoadInt32(b + 16), -1);
  EXPECT_EQ(LoadInt32(b + 24), -1560409063);
  // AInt takes only the two bytes at 28, so AFrac starts at 30, off a four-byte boundary. Fields
  // therefore have to be loaded from bytes, not through a plain struct laid over them.
  EXPECT_EQ(LoadInt32(b + 30), 1845422322);
  EXPECT_EQ(b[38], 43);
  EXPECT_EQ(b[39], 255);

  AsteroidDifference d{3, {1, -2, 3, -4, 5, -32768}};
  unsigned char db[kDifferenceRecordBytes];
  EncodeDifference(d, db);
  // One byte of exponent comes first, then six 16-bit values, so the last is at 1 + 2 * 5 = 11. It
  // holds the lowest 16-bit number to prove the sign survives.
  EXPECT_EQ(LoadInt16(db + 11), -32768);
  const AsteroidDifference back = DecodeDifference(db);
  EXPECT_EQ(back.ScaleExponent, 3);
  EXPECT_EQ(back.D, d.D);
}

TEST(AsteroidRecord, LibraryFileHeaderCountAndEmptyRecords) {
  TempFolder dir;
  // Asteroid numbers start at 1 while the vector starts at 0, so records[1] is number 2. The three
  // records left unnamed stand for gaps and still count.
  std::vector<AsteroidRecord> records(5);
  records[1].Name = "Pallas";
  records[4].Name = "Vesta";
  ASSERT_TRUE(WriteAsteroidLibrary(dir / "LIB.BIN", 2459800.5, 7, records));
  AsteroidLibraryFile lib;
  ASSERT_TRUE(lib.Open(dir / "LIB.BIN"));
  EXPECT_EQ(lib.EpochJd(), 2459800.5);
  EXPECT_EQ(lib.G(), 7);
  EXPECT_EQ(lib.Count(), 5);
  EXPECT_EQ(lib.Name(2), "Pallas");
  EXPECT_EQ(lib.Name(5), "Vesta");
  EXPECT_EQ(lib.Name(1), "");  // a number the sources lack
  EXPECT_EQ(lib.Name(6), "");
  AsteroidRecord r;
  EXPECT_FALSE(lib.Read(0, r));
  EXPECT_FALSE(lib.Read(6, r));
  EXPECT_FALSE(lib.Open(dir / "MISSING.BIN"));
}

TEST(ColorRamp, FollowsGreenYellowRedMagentaBlue) {
  // Six parameters: k = 100 chi / 6; the code is BBGGRR.
  const struct {
    double chi;
    int32_t code;
  } cases[] = {{-5, 9900},    {0, 9900},      {3, 9950},     {5.94, 9999},  {6, 9999},
               {9, 4999},     {12, 10099},    {15, 510099},  {18, 990099},  {21, 990049},
               {24, 990000},  {600, 990000}};
  // With six parameters chi = 9 gives k = 150: green has fallen to 49 while red stays at 99, hence
  // 4999. Below 0 and above k = 400 the end colours hold.
  for (const auto& c : cases) EXPECT_EQ(ColorRampCode(6, c.chi), c.code) << c.chi;
  // The scale follows the parameter count: 100 * 3.5 / 7 is again k = 50.
  EXPECT_EQ(ColorRampCode(7, 3.5), 9950);
}

TEST(CovarianceBlocks, OffsetsAndTheTwoTriangles) {
  EXPECT_EQ(CovarianceBlockOffset(6, 1, 0), 0);
  // A triangle of six parameters has 21 floats, 84 bytes, so the third block starts after two of
  // them.
  EXPECT_EQ(CovarianceBlockOffset(6, 3, 0), 168);
  // Seven parameters after gStart: 112 N - 28 gStart - 112.
  EXPECT_EQ(CovarianceBlockOffset(7, 11, 10), 112 * 11 - 280 - 112);
  // Block 10 is the last with six parameters and takes 84 bytes; the 112-byte blocks of seven
  // begin with number 11.
  EXPECT_EQ(CovarianceBlockOffset(7, 11, 10) - CovarianceBlockOffset(6, 10, 10), 84);

  // Indices run from 1 to 6. L gets only its lower triangle and A both halves, with 21 different
  // values so that a swapped or shifted element shows up.
  CovarianceTable L{}, A{};
  int32_t v = 1;
  for (int32_t i = 1; i <= 6; ++i)
    for (int32_t j = i; j <= 6; ++j, ++v) {
      L[j][i] = v;
      A[j][i] = A[i][j] = -v;
    }
  std::string factor(84, '\0'), normal(84, '\0');  // record 1: no covariance
  for (float x : CovarianceBlock(6, L)) {
    unsigned char b[4];
    StoreFloat(b, x);
    factor.append(reinterpret_cast<char*>(b), 4);
  }
  for (float x : CovarianceBlock(6, A)) {
    unsigned char b[4];
    StoreFloat(b, x);
    normal.append(reinterpret_cast<char*>(b), 4);
  }
  std::istringstream f(factor), n(normal);
  CovarianceTable l, a;
  ASSERT_TRUE(ReadCovarianceMatrices(6, 0, 2, f, n, l, a));
  EXPECT_EQ(l, L);
  EXPECT_EQ(a, A);
  EXPECT_EQ(l[1][2], 0);  // nothing above the diagonal of the factor
  // Only parameters 1 and 6 are set, to 1 and 2. The mixed term counts twice, 2 * 1 * 2 = 4, which
  // gives -1 - 24 - 84 = -109.
  const std::array<double, 8> x{0, 1, 0, 0, 0, 0, 2, 0};
  EXPECT_DOUBLE_EQ(QuadraticForm(6, a, x), A[1][1] + 4 * A[1][6] + 4 * A[6][6]);
  // A record of zeros, or one past the end, has no covariance.
  EXPECT_FALSE(ReadCovarianceMatrices(6, 0, 1, f, n, l, a));
  // Block 3 would start at byte 168, exactly where both streams end.
  EXPECT_FALSE(ReadCovarianceMatrices(6, 0, 3, f, n, l, a));
}

TEST(CometRecord, RoundTripAndOffsets) {
  CometRecord r;
  r.Designation = "C/1995 O1";
  r.Name = "Hale-Bopp";
  r.EpochDay = 2450540;
  r.Slope100 = -250;
  r.Magnitude100 = 3;
  r.State = {-1.5, 2.25e3, -3e-7, 12.5, -0.125, 40};
  r.A = {1e-9f, -2e-10f, 0};
  unsigned char b[kCometRecordBytes];
  EncodeCometRecord(r, b);
  // A designation of nine characters fills its field, so the name follows without a blank between
  // them.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 32), "C/1995 O1Hale-Bopp              ");
  EXPECT_EQ(LoadInt32(b + 32), 2450540);
  EXPECT_EQ(LoadInt16(b + 36), -250);
  // State starts at byte 40 with eight bytes a number, which puts its third at 56.
  EXPECT_EQ(LoadDouble(b + 56), -3e-7);
  EXPECT_EQ(LoadFloat(b + 92), -2e-10f);
  const CometRecord back = DecodeCometRecord(b);
  EXPECT_EQ(back.Designation, r.Designation);
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(back.State, r.State);
  EXPECT_EQ(back.A, r.A);
}

TEST(CometDesignation, PackedToNineCharactersWithoutLosingWhichIsWhich) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"1P", "1P"},
      {"C/1995 O1", "C/1995 O1"},
      {"P/2010 A2", "P/2010 A2"},
      {"73P-BT", "73P-BT"},
      {"C/-146 P1", "C/-146 P1"},
      {"C/2021 A10", "C/2021A10"},
      {"C/1882 R1-A", "C/I82R1-A"},
      {"C/1882 R1-B", "C/I82R1-B"},
      {"D/1993 F2-P1", "D/J93F2P1"},
      {"D/1993 F2-Q2", "D/J93F2Q2"},
      {"C/2014 UN271", "CK14UN271"},
      {"C/2014 UN2710X", ""},  // no rule brings it to 9 characters
  };
  for (const auto& c : cases) EXPECT_EQ(PackCometDesignation(c.in), c.out) << c.in;
}

// The order matters: 12P stands before 1P and the packed A10 before A1, so a search that accepts a
// partial designation stops at the wrong index.
std::vector<CometRecord> SmallCometLibrary() {
  std::vector<CometRecord> v(6);
  v[0].Designation = "12P";
  v[0].Name = "Pons-Brooks";
  v[1].Designation = "1P";
  v[1].Name = "Halley";
  v[2].Designation = "C/1995 O1";
  v[2].Name = "Hale-Bopp";
  v[3].Designation = PackCometDesignation("C/2021 A10");
  v[4].Designation = "73P-B";
  v[4].Name = "Schwassmann-Wachmann 3";
  v[5].Designation = "C/2021 A1";
  v[5].Name = "Leonard";
  return v;
}

TEST(CometSearch, EntriesFindTheirComet) {
  const std::vector<CometRecord> lib = SmallCometLibrary();
  const struct {
    const char* entry;
    int32_t index;
  } cases[] = {
      {"1P", 1},           // exactly 1P, not 12P that starts with 1
      {"12p", 0},
      {"C/1995 O1", 2},    // compared with the designations
      {"Halley", 1},       // with the names
      {"hale", 2},         // contained in a name
      {"C/2021 A10", 3},   // typed whole, found packed; not C/2021 A1
      {"C/2021 A1", 5},
      {"73P-B", 4},
      {"Wachmann", 4},
      {"2P", -1},
      {"Encke", -1},
  };
  // Case is ignored, and -1 means no match. 2P must fail although 12P contains it, since only
  // names match in part.
  for (const auto& c : cases) EXPECT_EQ(FindComet(lib, c.entry), c.index) << c.entry;
}

TEST(CometSearch, ShippedDesignationsStayDistinct) {
  std::vector<CometRecord> lib;
  if (!ReadCometLibrary(std::string(SUITE_HOME) + "/BIN/COMETS.BIN", lib) || lib.empty())
    GTEST_SKIP() << "no comet library built in " << SUITE_HOME;
  std::set<std::string> seen;
  for (const CometRecord& r : lib) {
    EXPECT_FALSE(r.Designation.empty());
    // insert reports false for a duplicate, which would leave the second comet out of reach by its
    // designation.
    EXPECT_TRUE(seen.insert(r.Designation).second) << r.Designation;
  }
  // Every comet is found by its own designation.
  for (size_t k = 0; k < lib.size(); k += 37)
    EXPECT_EQ(FindComet(lib, lib[k].Designation), static_cast<int32_t>(k)) << lib[k].Designation;
}

class CometFile : public CoreFixture {};

TEST_F(CometFile, ReadsBackAsAOneBodyStateSet) {
  CometRecord r;
  r.Designation = "P/2010 A2";
  r.Name = "LINEAR/x";
  r.EpochDay = 2451545;
  r.Slope100 = -400;  // a negative first number would end the set
  r.Magnitude100 = 1250;
  r.State = {100.5, -200.25, 3, 10, -20, 0.5};
  r.A = {1e-8f, 0, 0};
  const std::string text = CometFileText(r);
  std::istringstream lines(text);
  std::string first, body;
  std::getline(lines, first);
  std::getline(lines, body);
  // The whole day number is written as the Julian date half a day earlier.
  EXPECT_EQ(first, " 2451544.5");
  // The slope of -4.00 appears second, as -4 / 128 = -0.03125, behind a first number of 0.00. The
  // slash of the designation becomes an underscore.
  EXPECT_EQ(body.substr(0, 32), "  0.00  -0.03125  12.50 0  P_201");
  // This call fills bodies, count and epoch, so it has to come before the checks below; an empty
  // message means the text was accepted.
  ASSERT_EQ(ReadText(text, false, 3, "COMET.TMP").Message, "");
  ASSERT_EQ(count, 1);
  // Minor bodies are stored directly after the major ones.
  const int32_t i = bodies.LastMajorBody + 1;
  EXPECT_EQ(bodies.BodyName[i], "P_2010 A2");
  EXPECT_EQ(bodies.RadiusFlag[i], -1);
  EXPECT_DOUBLE_EQ(bodies.MagnitudeParam[i], 12.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(bodies.PosX[i]), 100.5);
  // The epoch is held in days from 2451545.5, here -1.
  EXPECT_DOUBLE_EQ(epoch, 2451544.5 - 2451545.5);
}

}  // namespace
