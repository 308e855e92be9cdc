// Planetary state file sets: the scan of the record dates and the loading of a record into the body table, on small sets
// written here byte by byte.
#include "core/planetary_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Component {
  int16_t I;
  int32_t F;
};

// One body of one record: x, y, z, vx, vy, vz.
using BodyRecord = std::array<Component, 6>;

struct Record {
  int32_t Date;
  std::vector<BodyRecord> Bodies;
};

class PlanetaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::path(::testing::TempDir()) /
            ("planetary_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(home_);
    fs::create_directories(home_ / "BIN");
    fs::create_directories(home_ / "ASC");
    bodies_.Resize(20);
    for (auto& m : bodies_.BodyMass) m = -7;  // marks slots never written
  }
  void TearDown() override { fs::remove_all(home_); }

  std::string Bin() const { return (home_ / "BIN").string() + "/"; }
  std::string Asc() const { return (home_ / "ASC").string() + "/"; }

  void WriteStateFile(const std::string& name, int16_t n, const std::vector<Record>& records,
                      size_t dropBytes = 0) {
    std::string bytes;
    auto put = [&bytes](uint32_t v, int size) {
      for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(static_cast<uint16_t>(n), 2);
    for (const Record& r : records) {
      put(static_cast<uint32_t>(r.Date), 4);
      for (const BodyRecord& b : r.Bodies)
        for (const Component& c : b) {
          put(static_cast<uint16_t>(c.I), 2);
          put(static_cast<uint32_t>(c.F), 4);
        }
    }
    bytes.resize(bytes.size() - dropBytes);
    std::ofstream(home_ / "BIN" / name, std::ios::binary) << bytes;
  }

  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(home_ / "ASC" / name, std::ios::binary) << text;
  }

  // A body whose six components are value + j / 10 at scale 1 (fraction 0).
  static BodyRecord Plain(int16_t value) {
    BodyRecord b;
    for (int c = 0; c < 6; ++c) b[c] = {static_cast<int16_t>(value * 10 + c), 0};
    return b;
  }

  // Constants file: the Sun, then bodies named B1, B2, ... with mass j, both
  // scales 10 and magnitude parameter 100 j.
  static std::string Constants(int bodies) {
    std::string text = " 1989095.324 0.6957 0 SUN\n";
    for (int j = 1; j <= bodies; ++j)
      text += " " + std::to_string(j) + " 0.001 -2e-8 " + std::to_string(100 * j) + " 10 10 B" +
              std::to_string(j) + "\n";
    return text;
  }

  // Scans and opens a set at the given epoch.
  std::string Open(int32_t set, double& epoch, double& jump, int32_t keep = 0) {
    int32_t count;
    double first, last;
    std::vector<int32_t> dates;
    std::string msg = ScanPlanetaryFile(Bin(), set, count, first, last, dates);
    if (!msg.empty()) return msg;
    int16_t n;
    return OpenPlanetaryEphemeris(bodies_, options_, Bin(), Asc(), set, epoch, jump, n, count, dates,
                                  keep);
  }

  fs::path home_;
  BodyTable bodies_;
  OptionFlags options_;
};

TEST(PlanetarySlots, SetsWithAsteroidsPutTheMoonAtTen) {
  std::vector<int32_t> visited;
  for (int32_t j = 1; j <= 14; ++j) visited.push_back(PlanetarySlot(2, j, 0));
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 10, 14}));
  for (int32_t set : {1, 6, 7}) EXPECT_EQ(PlanetarySlot(set, 13, 0), 10);
  // Other sets, and any set without a Moon model, keep the file order.
  for (int32_t set : {3, 4, 5, 8, 9, 10}) EXPECT_EQ(PlanetarySlot(set, 13, 0), 13);
  EXPECT_EQ(PlanetarySlot(2, 13, -1), 13);
}

TEST_F(PlanetaryFiles, ScanIndexesDatesAndWidensTheYears) {
  WriteStateFile("PL431SN.BIN", 1, {{-3652, {Plain(1)}}, {0, {Plain(1)}}, {36525, {Plain(1)}}});
  int32_t count;
  double first, last;
  std::vector<int32_t> dates;
  EXPECT_EQ(ScanPlanetaryFile(Bin(), 3, count, first, last, dates), "");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(dates[1], -3652);
  EXPECT_EQ(dates[3], 36525);
  EXPECT_EQ(first, 1976);  // INT(-3652 / 365.25 + 1986)
  EXPECT_EQ(last, 2114);
}

TEST_F(PlanetaryFiles, ScanStopsAt4095RecordsAndSkipsACutRecord) {
  std::vector<Record> records;
  for (int32_t k = 0; k < 4100; ++k) records.push_back({k, {Plain(1)}});
  WriteStateFile("PL431SN.BIN", 1, records);
  int32_t count;
  double first, last;
  std::vector<int32_t> dates;
  EXPECT_EQ(ScanPlanetaryFile(Bin(), 3, count, first, last, dates), "");
  EXPECT_EQ(count, MaxPlanetRecords);
  EXPECT_EQ(dates[MaxPlanetRecords], 4094);

  WriteStateFile("PL431ON.BIN", 1, {{0, {Plain(1)}}, {5, {Plain(1)}}}, 3);
  EXPECT_EQ(ScanPlanetaryFile(Bin(), 5, count, first, last, dates), "");
  EXPECT_EQ(count, 1);
}

TEST_F(PlanetaryFiles, MissingSetIsReportedByNameAndServesNoYear) {
  int32_t count;
  double first, last;
  std::vector<int32_t> dates;
  const std::string msg = ScanPlanetaryFile(Bin(), 7, count, first, last, dates);
  EXPECT_NE(msg.find("PL406M.BIN"), std::string::npos) << msg;
  EXPECT_EQ(count, -1);
  EXPECT_GT(first, last);

  // Opening anyway loads nothing: no zero masses, no states.
  double epoch = 0, jump = 0;
  int16_t n = 0;
  int32_t keep = 0;
  EXPECT_NE(OpenPlanetaryEphemeris(bodies_, options_, Bin(), Asc(), 7, epoch, jump, n, count, dates, keep),
            "");
  EXPECT_EQ(bodies_.BodyMass[0], -7);
}

TEST_F(PlanetaryFiles, RecordChoice) {
  WriteStateFile("PL431SN.BIN", 1, {{0, {Plain(1)}}, {10, {Plain(2)}}, {20, {Plain(3)}}});
  WriteText("PL431S.DAT", Constants(1));
  struct Case {
    double Epoch;
    int32_t Keep;
    double Tidal;
    double RecordDate, Jump;
  } cases[] = {
      {10, 0, 0, 10, 0},    // exact date: that record, no jump
      {0, 0, 0, 0, 0},      // exact date on the first record
      {5, 0, 0, 0, 5},      // equally near two records: the earlier
      {16, 0, 0, 20, -4},   // nearest is later
      {16.5, -1, 0, 20, 0}, // "/L": start at the record's date
      {16, 0, 0.3, 0, 16},  // Moon tidal term: the record nearest date 0
  };
  for (const Case& c : cases) {
    options_.MoonTidalAccel = c.Tidal;
    double epoch = c.Epoch, jump = 99;
    int32_t keep = c.Keep;
    int32_t count;
    double first, last;
    std::vector<int32_t> dates;
    ASSERT_EQ(ScanPlanetaryFile(Bin(), 3, count, first, last, dates), "");
    int16_t n;
    ASSERT_EQ(OpenPlanetaryEphemeris(bodies_, options_, Bin(), Asc(), 3, epoch, jump, n, count, dates, keep),
              "");
    EXPECT_EQ(epoch, c.RecordDate) << c.Epoch;
    EXPECT_EQ(jump, c.Jump) << c.Epoch;
    EXPECT_EQ(keep, 0);
    EXPECT_EQ(bodies_.PosX[1], (c.RecordDate / 10 + 1)) << c.Epoch;
  }
}

TEST_F(PlanetaryFiles, SetTwoLoadsItsThirteenBodiesIntoTheirSlots) {
  // Two records; the constants file lists one body too many, as an old set 2
  // file with its extra slot would: the loader must still stop at the file's
  // 13 bodies and never take the next record's first body as body 14.
  std::vector<BodyRecord> first, second;
  for (int j = 1; j <= 13; ++j) {
    first.push_back(Plain(static_cast<int16_t>(j)));
    second.push_back(Plain(static_cast<int16_t>(100 + j)));
  }
  WriteStateFile("PL431MND.BIN", 13, {{0, first}, {30, second}});
  WriteText("PL431M.DAT", Constants(14));
  WriteText("PLCOL.DAT", "255 255 0\n1 2 3\n4 5");
  double epoch = 1, jump;
  ASSERT_EQ(Open(2, epoch, jump), "");
  EXPECT_EQ(epoch, 0);
  for (int j = 1; j <= 13; ++j) {
    const int32_t slot = j <= 9 ? j : (j == 13 ? 10 : j + 1);
    EXPECT_EQ(bodies_.BodyMass[slot], j) << j;
    EXPECT_EQ(bodies_.BodyName[slot], "B" + std::to_string(j) + std::string(j < 10 ? 7 : 6, ' '));
    EXPECT_EQ(bodies_.MagnitudeParam[slot], j);
    EXPECT_EQ(bodies_.PosX[slot], j * 10 / 10.0L);
    EXPECT_EQ(bodies_.VelZ[slot], (j * 10 + 5) / 10.0L);
  }
  EXPECT_EQ(bodies_.BodyMass[14], -7);
  EXPECT_EQ(bodies_.BodyMass[0], 1989095.324L);
  EXPECT_EQ(bodies_.BodyName[0], "SUN      ");
  EXPECT_EQ(bodies_.NameKey[0], 'S' + 256 * 'U' + 65536 * 'N' + 16777216 * ' ');
  EXPECT_EQ(bodies_.PosX[0], 0);
  EXPECT_EQ(bodies_.BodyColor[0], 255 + 256 * 255);
  EXPECT_EQ(bodies_.BodyColor[1], 1 + 256 * 2 + 65536 * 3);
  EXPECT_EQ(bodies_.BodyColor[2], 0);  // the triple cut by the end of the file
}

// A damaged colour file: components far outside 0..255 are held at the
// range's ends, never cast out of range.
TEST_F(PlanetaryFiles, ColourComponentsOutsideTheRangeAreHeldAtItsEnds) {
  WriteStateFile("PL431SN.BIN", 2, {{0, {Plain(1), Plain(2)}}});
  WriteText("PL431S.DAT", Constants(2));
  WriteText("PLCOL.DAT", "1e30 -5 300\n-1e300 12.4 7\n");
  double epoch = 0, jump;
  ASSERT_EQ(Open(3, epoch, jump), "");
  EXPECT_EQ(bodies_.BodyColor[0], 255 + 256 * 0 + 65536 * 255);
  EXPECT_EQ(bodies_.BodyColor[1], 0 + 256 * 12 + 65536 * 7);
}

TEST_F(PlanetaryFiles, SetsWithTheMoonLastSetItsIndex) {
  WriteStateFile("PLXSH.BIN", 6, {{0, {Plain(1), Plain(2), Plain(3), Plain(4), Plain(5), Plain(6)}}});
  WriteText("PLXSHD.DAT", Constants(6));
  bodies_.MoonIndex = 10;
  double epoch = 0, jump;
  ASSERT_EQ(Open(10, epoch, jump), "");
  EXPECT_EQ(bodies_.MoonIndex, 6);
  EXPECT_EQ(bodies_.BodyName[6], "B6       ");
}

TEST_F(PlanetaryFiles, ShortOrMissingConstantsAreReportedAndLoadNothing) {
  WriteStateFile("PL431SN.BIN", 3, {{0, {Plain(1), Plain(2), Plain(3)}}});
  double epoch = 0, jump;
  std::string msg = Open(3, epoch, jump);
  EXPECT_NE(msg.find("PL431S.DAT"), std::string::npos) << msg;

  WriteText("PL431S.DAT", Constants(2));
  msg = Open(3, epoch, jump);
  EXPECT_NE(msg.find("PL431S.DAT"), std::string::npos) << msg;
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(bodies_.BodyMass[i], -7) << i;
}

TEST_F(PlanetaryFiles, ConstantsFieldsAndNames) {
  // Commas or blanks between fields, CRLF line ends, a name after a comma
  // (blanks around it dropped, anything after a further comma ignored), and a
  // body whose numbers end its line (no name).
  WriteStateFile("PL431SN.BIN", 3, {{0, {Plain(1), Plain(2), Plain(3)}}});
  WriteText("PL431S.DAT",
            "1989095.324, 0.6957, 0,  SUN  , spare\r\n"
            "1,0.001,-2e-8,100,10,10,  B1\r\n"
            " 2 0.001 -2E-8 200 10 10\n"
            " 3D0 0.001 -2e-8 300 10 10 B3\n\n\n");
  double epoch = 0, jump;
  ASSERT_EQ(Open(3, epoch, jump), "");
  EXPECT_EQ(bodies_.BodyName[0], "SUN      ");
  EXPECT_EQ(bodies_.BodyName[1], "B1       ");
  EXPECT_EQ(bodies_.BodyName[2], "         ");
  EXPECT_EQ(bodies_.BodyName[3], "B3       ");
  EXPECT_EQ(bodies_.BodyMass[3], 3);
  EXPECT_DOUBLE_EQ(bodies_.AttractionTerm[2], -2e-8);

  // A field that is not a number, or a zero scale, makes the file unreadable
  // and loads nothing; a file that ends early names the bodies missing.
  struct Case {
    const char* Text;
    const char* Message;
  } bad[] = {
      {" 1989095.324 0.6957 zero SUN\n 1 0.001 0 100 10 10 B1\n", "unreadable"},
      {" 1989095.324 0.6957 0 SUN\n 1 0.001 0 100 10 x B1\n", "unreadable"},
      {" 1989095.324 0.6957 0 SUN\n 1 0.001 0 100 0 10 B1\n", "unreadable"},
      {" 1989095.324 0.6957 0 SUN\n 1 0.001 0 100 10 10 B1\n\n  \n", "fewer than 3 bodies"},
  };
  for (const Case& c : bad) {
    for (auto& m : bodies_.BodyMass) m = -7;
    WriteText("PL431S.DAT", c.Text);
    const std::string msg = Open(3, epoch, jump);
    EXPECT_NE(msg.find(c.Message), std::string::npos) << c.Text << " gave: " << msg;
    EXPECT_EQ(bodies_.BodyMass[0], -7) << c.Text;
  }
}

TEST_F(PlanetaryFiles, FileNamesAreFoundRegardlessOfCase) {
  WriteStateFile("pl431on.bin", 1, {{0, {Plain(1)}}});
  WriteText("pl431o.dat", Constants(1));
  double epoch = 0, jump;
  EXPECT_EQ(Open(5, epoch, jump), "");
  EXPECT_EQ(bodies_.BodyMass[1], 1);
}

}  // namespace
