/*
 * Checks what a run saves of itself: the state as text and as binary, the rows of the energy log,
 * and when RunCheckpoint writes which of them. The first tests call the encoders directly and
 * compare columns, numbers or bytes with the fixture's arrays. The later ones drive RunCheckpoint
 * with a clock passed in through CheckpointState and then look at the files in the current folder.
 * Tests that write files therefore create a TempWorkingFolder first. Start sets the step and,
 * where given, the direction, which the expected velocities must undo.
 */
#include "engine/checkpoints.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/free_format.h"
#include "common/number_text.h"
#include "engine/integrals.h"
#include "run_fixture.h"
#include "tests/support/disk_full.h"

namespace {

// A line feed at the end of the text adds no empty entry, so back() is the last written line,
// while an empty line in between would count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// Free-format numbers of a line.
std::vector<long double> Numbers(const std::string& line) {
  // Splits at blanks only: two numbers run together would come out as one entry, which the count
  // checks can catch.
  std::vector<long double> out;
  std::istringstream s(line);
  for (std::string w; s >> w;) out.push_back(NumericValue(w));
  return out;
}

// Read against a checkpoint timer of 0, this is 5000 seconds later, far past the five minutes
// after which a checkpoint is due.
double ClockLate() { return 5000; }

TEST(CheckpointTextTest, LayoutOfTheStateFile) {
  RunFixture f(1);
  auto& b = f.bodies;
  b.MagnitudeParam[2] = -1.5;  // would glue to the radius without a blank
  b.BodyColorGiven = -1;
  b.BodyColor[3] = 255 + 65536 * 128;
  b.AttractionTermGiven[1] = 2.5e-9L;
  // Body 4, a comet: photometric value 8.5 read in its mass field, no mass.
  b.RadiusFlag[4] = -1;
  b.BodyMassRead[4] = 8.5;
  b.BodyMass[4] = 0;
  b.BodyRadius[4] = 0.002;
  f.Start(0.5L);
  const std::string text =
      CheckpointText(f.ctx, f.n, 2.25L, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                     b.VelX.data(), b.VelY.data(), b.VelZ.data());
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 2u + 3 * 5 - 1 + 1);  // JD, (step + Sun) ... , end mark
  // Days count from 2451545, so 2.25 gives 2451547.25.
  EXPECT_EQ(lines[0], " 2451547.25");
  EXPECT_EQ(lines[1].substr(0, 4), " .5 ");
  EXPECT_EQ(lines[1], " .5  1989100  .696  0  0 SUN       000000");
  // Earth: radius and a negative magnitude stay apart.
  EXPECT_EQ(lines[7], " 5.97  .006 -1.5  0 EARTH     000000");
  // Each colour byte is written as two decimal digits, highest byte first: 128 becomes 50, 0
  // becomes 00 and 255 becomes 99.
  EXPECT_EQ(lines[10].substr(lines[10].size() - 6), "500099");
  // The mass field shows the photometric 8.5 as read, not the mass of 0, and the radius flag
  // appears as the minus sign on .002.
  EXPECT_EQ(lines[13].substr(0, 12), " 8.5 -.002  ") << lines[13];
  const auto body1 = Numbers(lines[4]);
  EXPECT_EQ(body1[3], 2.5e-9L);
  // The Sun's state is zero; the others are relative to it, velocities in km/s.
  EXPECT_EQ(lines[2].substr(0, 25), " 0.00000000000000000E+00 ");
  const auto pos = Numbers(lines[8]);
  const auto vel = Numbers(lines[9]);
  ASSERT_EQ(pos.size(), 3u);
  EXPECT_NEAR(static_cast<double>(pos[0]), static_cast<double>(b.PosX[2] - b.PosX[0]), 1e-12);
  // The stored velocity is per step of 0.5 days; dividing by 0.0864 times the step brings it back
  // to km/s.
  EXPECT_NEAR(static_cast<double>(vel[1]),
              static_cast<double>((b.VelY[2] - b.VelY[0]) / (0.0864L * 0.5L)), 1e-12);
  EXPECT_EQ(lines.back(), "-4");

  // Without minor bodies there is no end mark.
  RunFixture g;
  g.Start(1);
  const auto majors = Lines(CheckpointText(g.ctx, g.n, 0, g.bodies.PosX.data(), g.bodies.PosY.data(),
                                           g.bodies.PosZ.data(), g.bodies.VelX.data(),
                                           g.bodies.VelY.data(), g.bodies.VelZ.data()));
  // Four bodies of three lines after the date make 13.
  EXPECT_EQ(majors.size(), 2u + 3 * 4 - 1);
}

TEST(CheckpointTextTest, MoonIsWrittenAsHeld) {
  RunFixture f(1);
  f.bodies.MoonIndex = 4;
  f.bodies.PosX[0] = 7;
  f.bodies.PosX[4] = 0.384L;
  f.Start(1);
  const auto lines = Lines(CheckpointText(f.ctx, f.n, 0, f.bodies.PosX.data(), f.bodies.PosY.data(),
                                          f.bodies.PosZ.data(), f.bodies.VelX.data(),
                                          f.bodies.VelY.data(), f.bodies.VelZ.data()));
  EXPECT_EQ(Numbers(lines[14])[0], 0.384L);
  // The expected number goes through the same format and back, so the rounding to 17 decimals is
  // the same on both sides and the comparison can be exact.
  EXPECT_EQ(Numbers(lines[8])[0], NumericValue(FormatUsing("##.#################^^^^", f.bodies.PosX[2] - 7)));
}

TEST(CheckpointBinaryTest, RoundTripsBitForBit) {
  TempWorkingFolder folder;
  RunFixture f(2);
  f.bodies.PosY[3] = -1.0L / 3;  // a value with all 64 mantissa bits in use
  f.Start(0.1L, -1);
  const std::string data = CheckpointBinary(f.ctx, f.n, f.bodies.PosX.data(), f.bodies.PosY.data(),
                                            f.bodies.PosZ.data(), f.bodies.VelX.data(),
                                            f.bodies.VelY.data(), f.bodies.VelZ.data());
  // Six values of 10 bytes make 60 bytes a body, with no header; the reader has to find the number
  // of bodies from the size.
  ASSERT_EQ(data.size(), 60u * (f.n + 1));
  ASSERT_TRUE(ReplaceFileAtomically("FINSTAT.BIN", data));
  std::vector<std::array<Ext, 6>> states;
  ASSERT_TRUE(ReadCheckpointBinary("FINSTAT.BIN", states));
  ASSERT_EQ(states.size(), static_cast<size_t>(f.n) + 1);
  // The run goes backward, so the factor carries -1. It must be built in the same precision and
  // order as in the code, since the results are compared bit for bit.
  const Ext factor = 0.0864L * -1 * f.run.Step;
  for (int i = 0; i <= f.n; ++i) {
    const Ext expect[6] = {f.bodies.PosX[i] - f.bodies.PosX[0], f.bodies.PosY[i] - f.bodies.PosY[0],
                           f.bodies.PosZ[i] - f.bodies.PosZ[0],
                           (f.bodies.VelX[i] - f.bodies.VelX[0]) / factor,
                           (f.bodies.VelY[i] - f.bodies.VelY[0]) / factor,
                           (f.bodies.VelZ[i] - f.bodies.VelZ[0]) / factor};
    // Only the 10 bytes that hold the value are compared; the rest of a long double in memory is
    // padding with no defined content.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(std::memcmp(&states[i][c], &expect[c], 10), 0);
  }
  // The file is the encoded bytes and nothing else; a bad size is refused.
  EXPECT_EQ(ReadWholeFile("FINSTAT.BIN"), data);
  EXPECT_FALSE(std::filesystem::exists("FINSTAT.BIN.tmp"));
  { std::ofstream("BAD.BIN") << "123"; }
  // Three bytes are no whole number of 60-byte records.
  EXPECT_FALSE(ReadCheckpointBinary("BAD.BIN", states));
}

TEST(EnergyLogTest, RowColumns) {
  RunFixture f;
  f.Start(1);
  const auto& b = f.bodies;
  const std::string row = EnergyLogRow(f.ctx, 730.5L, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                                       b.VelX.data(), b.VelY.data(), b.VelZ.data());
  ASSERT_EQ(row.size(), 127u);
  double m, ux, uy, uz;
  TotalAngularMomentum(f.ctx, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                       b.VelY.data(), b.VelZ.data(), m, ux, uy, uz);
  const double e = TotalEnergy(f.ctx, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                               b.VelY.data(), b.VelZ.data());
  // 730.5 days over 365.25 make 2.000, right-aligned in the first 15 columns.
  EXPECT_EQ(row.substr(0, 15), "          2.000");
  // Energy takes 23 columns from 28, the momentum 22 from 51, and its direction three times 18
  // from 73, which ends at 127, the row's length.
  EXPECT_NEAR(static_cast<double>(NumericValue(row.substr(28, 23))), e, std::fabs(e) * 1e-14);
  EXPECT_NEAR(static_cast<double>(NumericValue(row.substr(51, 22))), m, std::fabs(m) * 1e-14);
  EXPECT_NEAR(static_cast<double>(NumericValue(row.substr(73, 18))), ux, 1e-14);
  EXPECT_NEAR(static_cast<double>(NumericValue(row.substr(91, 18))), uy, 1e-14);
  EXPECT_NEAR(static_cast<double>(NumericValue(row.substr(109, 18))), uz, 1e-14);
  // A blank at the start of a column keeps its number apart from the one before, so the row can
  // also be split at blanks.
  EXPECT_EQ(row[28], ' ');
  EXPECT_EQ(row[73], ' ');

  TempWorkingFolder folder;
  std::string why;
  EXPECT_TRUE(StartEnergyLog(why));
  EXPECT_EQ(ReadWholeFile("ENERMOM.LOG"),
            std::string("      T (Jy)     Barycenter        Tot.Energy           Tot.Ang.Mom.    "
                        "          Mx                My                Mz\n"));
}

// On a full disk a checkpoint keeps the older pair whole and says which file
// failed; a new energy log does not truncate the older one to nothing.
TEST(RunCheckpointTest, AFullDiskKeepsTheOlderPairAndTells) {
  TempWorkingFolder folder;
  RunFixture f;
  f.Start(1);
  CheckpointState cp;
  cp.Clock = ClockLate;
  std::vector<std::string> told;
  cp.WriteFailed = [&](const std::string& file, const std::string& why) {
    told.push_back(file + ": " + why);
  };
  const auto& b = f.bodies;
  auto checkpoint = [&](Ext t) {
    // A checkpoint moves the timer on, so without this reset the second call would not be due and
    // would write nothing.
    f.run.CheckpointTimer = 0;
    return RunCheckpoint(f.ctx, cp, f.n, t, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                         b.VelX.data(), b.VelY.data(), b.VelZ.data());
  };
  ASSERT_TRUE(checkpoint(10));
  // Contents of the good pair and the log from the first checkpoint, to be compared after the
  // failed attempts.
  const std::string text = ReadWholeFile("FINSTAT.QVF"), binary = ReadWholeFile("FINSTAT.BIN");
  const std::string log = ReadWholeFile("ENERMOM.LOG");
  ASSERT_TRUE(told.empty());
  {
    // Room for the binary file, not for the text: neither is replaced.
    DiskFull full(binary.size() + 10);
    // The result stays true although the write fails; the failure is told through WriteFailed
    // alone.
    EXPECT_TRUE(checkpoint(20));
  }
  {
    DiskFull full;
    std::string why;
    EXPECT_FALSE(StartEnergyLog(why));
    EXPECT_FALSE(why.empty());
  }
  // One report for the whole attempt. The binary file, though it had room, is not replaced either,
  // so the two files still describe the same epoch.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("FINSTAT.QVF: ", 0), 0u) << told[0];
  EXPECT_EQ(ReadWholeFile("FINSTAT.QVF"), text);
  EXPECT_EQ(ReadWholeFile("FINSTAT.BIN"), binary);
  EXPECT_EQ(ReadWholeFile("ENERMOM.LOG"), log);
  EXPECT_FALSE(std::filesystem::exists("FINSTAT.BIN.tmp"));
}

struct CheckpointCase {
  const char* what;
  // The two search options, the number of checkpoints already made, and the ejection flag, where
  // -1 means one is pending.
  int32_t closeApproach, conjunction, count, ejection;
  // Whether the pair of state files is expected, which is also the expected return value, and
  // whether the energy log is.
  bool state, logRow;
  const char* copy;  // numbered copy expected, "" for none
};

// Every 24th checkpoint leaves a numbered copy: 24 / 24 gives FINAL001 and 48 / 24 gives FINAL002.
// The 24000th would be number 1000, beyond three digits, and no copy is expected. A close-approach
// search saves the state without a log row, and a conjunction search writes nothing.
TEST(RunCheckpointTest, WhatEachCheckpointWrites) {
  const CheckpointCase cases[] = {
      {"plain", 0, 0, 0, 0, true, true, ""},
      {"close approach", 1, 0, 0, 0, true, false, ""},
      {"conjunction", 0, 1, 0, 0, false, false, ""},
      {"24th", 0, 0, 23, 0, true, true, "FINAL001.QVF"},
      {"48th", 0, 0, 47, 0, true, true, "FINAL002.QVF"},
      {"24000th", 0, 0, 23999, 0, true, true, ""},
      {"ejection", 0, 0, 0, -1, true, true, "EJEC0001.QVF"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that files of the case before cannot satisfy or upset the
    // checks.
    TempWorkingFolder folder;
    RunFixture f;
    f.Start(1);
    f.options.SearchCloseApproach = c.closeApproach;
    f.options.SearchConjunction = c.conjunction;
    // The checkpoint about to be made is one more than this, so 23 stands for the 24th.
    f.run.CheckpointCount = c.count;
    f.run.EjectionPending = c.ejection;
    CheckpointState cp;
    cp.Clock = ClockLate;
    const auto& b = f.bodies;
    const bool wrote = RunCheckpoint(f.ctx, cp, f.n, 10, b.PosX.data(), b.PosY.data(),
                                     b.PosZ.data(), b.VelX.data(), b.VelY.data(), b.VelZ.data());
    EXPECT_EQ(wrote, c.state) << c.what;
    EXPECT_EQ(std::filesystem::exists("FINSTAT.QVF"), c.state) << c.what;
    EXPECT_EQ(std::filesystem::exists("FINSTAT.BIN"), c.state) << c.what;
    EXPECT_EQ(std::filesystem::exists("ENERMOM.LOG"), c.logRow) << c.what;
    // Counts the .QVF files besides the state file itself, so a copy under an unexpected name
    // fails too. A copy must have the same content as the state file.
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().filename().string() != "FINSTAT.QVF" && e.path().extension() == ".QVF") {
        ++copies;
        EXPECT_EQ(e.path().filename().string(), c.copy) << c.what;
        EXPECT_EQ(ReadWholeFile(e.path().string()), ReadWholeFile("FINSTAT.QVF"));
      }
    EXPECT_EQ(copies, std::string(c.copy).empty() ? 0 : 1) << c.what;
    // An ejection keeps its flag until a checkpoint has made its copy.
    EXPECT_EQ(f.run.EjectionPending, c.ejection != 0 && !c.logRow ? -1 : 0) << c.what;
  }
}

TEST(RunCheckpointTest, DueAfterFiveMinutesAcrossMidnight) {
  TempWorkingFolder folder;
  RunFixture f;
  f.Start(1);
  CheckpointState cp;
  const auto& b = f.bodies;
  // Takes a plain function pointer, which the lambdas below convert to because they capture
  // nothing.
  auto at = [&](double (*clock)()) {
    cp.Clock = clock;
    return RunCheckpoint(f.ctx, cp, f.n, 0, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                         b.VelX.data(), b.VelY.data(), b.VelZ.data());
  };
  f.run.CheckpointTimer = 86300;  // 100 s before midnight
  EXPECT_TRUE(at([] { return 50.0; }));  // the reading went back: due
  // 290 seconds after the checkpoint at 50, so not yet due. The refusal must leave the timer at
  // 50: the next reading, 351, is then 301 seconds on and is due.
  EXPECT_FALSE(at([] { return 340.0; }));
  EXPECT_TRUE(at([] { return 351.0; }));
  // Only the two checkpoints made are counted, not the refused call.
  EXPECT_EQ(f.run.CheckpointCount, 2);
}

}  // namespace
