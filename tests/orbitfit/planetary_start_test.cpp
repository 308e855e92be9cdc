// The planets' start state of a fit: a hand-built state file of three records
// (a fraction word with its top bit set, an exact date, a date half-way
// between two records), the reported failures, and the shipped set.
#include "orbitfit/planetary_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "tests/support/temp_folder.h"

namespace {

void Put16(std::string& s, int16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

// Two bodies, records at days 100, 110 and 130. Every component of body 1 is
// 3 + the fraction word 0x80000001; body 2's are -2 + 0x40000000 (a quarter).
std::string ThreeRecordFile() {
  std::string f;
  Put16(f, 2);
  for (int32_t date : {100, 110, 130}) {
    Put32(f, static_cast<uint32_t>(date));
    for (int c = 0; c < 6; ++c) {
      Put16(f, 3);
      Put32(f, 0x80000001u + static_cast<uint32_t>(date));  // the date shows which record was read
    }
    for (int c = 0; c < 6; ++c) {
      Put16(f, -2);
      Put32(f, 0x40000000u);
    }
  }
  return f;
}

struct Files {
  TempFolder tmp;
  FitPlanetaryFiles files{"PL431SN.BIN", "PL431S.DAT", 10, 3, 0, 0};
  std::string bin, asc;
  Files(const std::string& sunLine) {
    bin = tmp / "BIN/";
    asc = tmp / "ASC/";
    tmp.Write("BIN/PL431SN.BIN", ThreeRecordFile());
    tmp.Write("ASC/PL431S.DAT", sunLine + "\n 0.33 0.0024 -2.5e-07 -42 256 512 ONE\n 5.97 0.0064 -9e-08 -386 128 1024 TWO\n");
  }
};

TEST(PlanetaryStart, ThreeRecordFile) {
  Files f(" 1989100 0.6957 0 SUN");
  int32_t count;
  Ext first, last;
  std::vector<int32_t> index;
  ASSERT_EQ(CheckEphemerisFiles(f.bin, f.files.StateFile, count, first, last, index), "");
  ASSERT_EQ(count, 3);
  EXPECT_EQ(index, (std::vector<int32_t>{0, 100, 110, 130}));
  EXPECT_EQ(first, 1996);  // the years widened by four on each side
  EXPECT_EQ(last, 2004);

  struct Case {
    Ext wanted, record;
  } cases[] = {{110, 110}, {120, 110}, {126, 130}, {-50, 100}, {99999, 130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.wanted));
    auto d = std::make_unique<FitDynamics>();
    Ext epoch = c.wanted, span = -1;
    int16_t n = 0;
    ASSERT_EQ(GetStart(*d, f.files, f.bin, f.asc, epoch, span, n, count, index), "");
    EXPECT_EQ(epoch, c.record);
    EXPECT_EQ(span, c.wanted - c.record);
    EXPECT_EQ(n, 2);
    // The word 0x80000001 + date is negative as a signed word: 4294967295 is
    // added, one unit below the word's unsigned value.
    const Ext w = static_cast<Ext>(0x80000001u + static_cast<uint32_t>(c.record)) - 1;
    EXPECT_EQ(d->PosX[1], (3 + w / 4294967295.0L) / 256);
    EXPECT_EQ(d->VelZ[1], (3 + w / 4294967295.0L) / 512);
    EXPECT_EQ(d->PosY[2], (-2 + 1073741824.0L / 4294967295.0L) / 128);
    EXPECT_EQ(d->VelX[2], (-2 + 1073741824.0L / 4294967295.0L) / 1024);
    EXPECT_EQ(d->PosX[0], 0);
    EXPECT_EQ(d->BodyMass[0], 1989100);
    EXPECT_EQ(d->SolarAttractionCorrection[0], 0);
    EXPECT_EQ(d->BodyName[0], "SUN      ");
    EXPECT_EQ(d->BodyName[2], "TWO      ");
    EXPECT_EQ(d->BodyMass[1], 0.33L);
    EXPECT_EQ(d->SolarAttractionCorrection[1], -2.5e-07L);
    EXPECT_EQ(d->BodyName[3], "Body     ");  // the fitted body's slot
    EXPECT_EQ(d->BodyMass[3], 0);
  }
}

// The Sun's correction is the number just before its name, with or without
// the radius and the 0 the suite's files put before it.
TEST(PlanetaryStart, SunLineInEitherLayout) {
  for (const char* line : {" 1989100 -1.5e-08 SUN", " 1989100 0.6957 -1.5e-08 SUN"}) {
    Files f(line);
    int32_t count;
    Ext first, last;
    std::vector<int32_t> index;
    ASSERT_EQ(CheckEphemerisFiles(f.bin, f.files.StateFile, count, first, last, index), "");
    auto d = std::make_unique<FitDynamics>();
    Ext epoch = 100, span;
    int16_t n;
    ASSERT_EQ(GetStart(*d, f.files, f.bin, f.asc, epoch, span, n, count, index), "");
    EXPECT_EQ(d->SolarAttractionCorrection[0], -1.5e-08L) << line;
    EXPECT_EQ(d->BodyName[0], "SUN      ") << line;
  }
}

// Missing or short files and a set without files are reported and read
// nothing, instead of giving bodies of zeros.
TEST(PlanetaryStart, FailuresAreReported) {
  Files f(" 1989100 0.6957 0 SUN");
  int32_t count;
  Ext first, last;
  std::vector<int32_t> index;
  EXPECT_NE(CheckEphemerisFiles(f.bin, "PL431MND.BIN", count, first, last, index).find("missing"),
            std::string::npos);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(CheckEphemerisFiles(f.bin, f.files.StateFile, count, first, last, index), "");

  auto d = std::make_unique<FitDynamics>();
  d->BodyMass[1] = 42;
  Ext epoch = 110, span;
  int16_t n;
  FitPlanetaryFiles none;
  ASSERT_FALSE(ChoosePlanetaryFiles(7, 0, none));
  EXPECT_NE(GetStart(*d, none, f.bin, f.asc, epoch, span, n, count, index), "");
  f.tmp.Write("ASC/PL431S.DAT", " 1989100 0.6957 0 SUN\n 0.33 0.0024 -2.5e-07 -42 256 512 ONE\n");
  EXPECT_NE(GetStart(*d, f.files, f.bin, f.asc, epoch, span, n, count, index).find("fewer than 2"),
            std::string::npos);
  std::filesystem::remove(f.tmp / "ASC/PL431S.DAT");
  EXPECT_NE(GetStart(*d, f.files, f.bin, f.asc, epoch, span, n, count, index).find("missing"),
            std::string::npos);
  EXPECT_EQ(d->BodyMass[1], 42);
  EXPECT_EQ(epoch, 110);
}

// The shipped set without minor planets: the Earth about 1 AU from the Sun
// and the Moon held relative to it, every record of the file indexed.
TEST(PlanetaryStart, ShippedSetLoads) {
  const std::string home = SUITE_HOME;
  if (!std::filesystem::exists(home + "/BIN/PL431SN.BIN")) GTEST_SKIP() << "no shipped planetary files in " << home;
  FitPlanetaryFiles files;
  ASSERT_TRUE(ChoosePlanetaryFiles(0, 0, files));
  int32_t count;
  Ext first, last;
  std::vector<int32_t> index;
  ASSERT_EQ(CheckEphemerisFiles(home + "/BIN/", files.StateFile, count, first, last, index), "");
  EXPECT_EQ(count, 4092);
  auto d = std::make_unique<FitDynamics>();
  Ext epoch = 1000, span;
  int16_t n;
  ASSERT_EQ(GetStart(*d, files, home + "/BIN/", home + "/ASC/", epoch, span, n, count, index), "");
  EXPECT_EQ(n, 10);
  EXPECT_LE(std::fabs(span), 482);
  EXPECT_EQ(d->BodyName[3], "EARTH    ");
  EXPECT_EQ(d->BodyName[10], "MOON     ");
  const Ext earth = std::hypot(std::hypot(d->PosX[3], d->PosY[3]), d->PosZ[3]);
  const Ext moon = std::hypot(std::hypot(d->PosX[10], d->PosY[10]), d->PosZ[10]);
  EXPECT_GT(earth, 147);
  EXPECT_LT(earth, 153);
  EXPECT_GT(moon, 0.35);
  EXPECT_LT(moon, 0.41);
}

}  // namespace
