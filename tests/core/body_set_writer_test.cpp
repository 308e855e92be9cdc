/*
 * Writes the end state of a small run with WriteFile and reads the files back, directly or through
 * ConvertBodyFile, to measure what each form of body set preserves. The fixture reads four minor
 * bodies around a hand-set Sun, and the tests copy the tables before writing, because ReadFile
 * puts its results into the same tables. Before a read, LastMajorBody or FullNBody is set again to
 * suit the kind of set expected. The tolerances follow from the digits each file carries.
 */
#include "core/body_set_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/body_set_format.h"
#include "core/convert_body_file.h"
#include "core_fixture.h"
#include "services/file_text.h"

namespace {

// Relative difference of two 80-bit values.
double Rel(Ext a, Ext b) { return static_cast<double>(std::fabs(a - b) / std::fmax(std::fabs(b), 1e-300L)); }

// Gives each test four bodies at places 1 to 4: Ceres with non-gravitational terms, Eros with a
// catalogue number, a comet with a negative radius, and an exact parabola. Each stands for a form
// of line that the writer has to handle differently.
class WriteFileTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    const double epoch_jd = 2460000.5;
    // An exactly parabolic body, from its elements.
    Ext para[6];
    {
      // With e = 1 there is no finite semi-major axis, so a and M stay 0 and the orbit is given by
      // q and the perihelion time T, 50 days before the epoch.
      ConversionState cs = Converter();
      Ext e = 1, i = 20, w = 100, n = 200, a = 0, M = 0, q = 1.5, T = epoch_jd - 50;
      ASSERT_TRUE(ElementsToState(cs, 0, epoch_jd, e, i, w, n, a, M, q, T, para[0], para[1],
                                  para[2], para[3], para[4], para[5]));
    }
    std::string set = "2460000.5\n"
                      "0 .00047 3.34 0 Ceres 102030\n"
                      "-2.12345678901234567E+02 1.51234567890123456E+02 -6.2345678901234567E+01\n"
                      "-9.87654321098765432E+00 -1.23456789012345678E+01 3.456789012345678E+00\n"
                      "1e-9 2e-10 0 0.111262\n"
                      "0 .00001 10.4 0 Eros\n"
                      "1.1e2 -1.7e2 2.1e1\n12.5 9.25 -1.125\n"
                      "0 0 0 433\n"
                      "7.5 -.003 6.2 2e-8 C/1995 O1\n"
                      "3e2 4e2 -5e1\n-8.5 1.5 3\n"
                      "0 0 0 0.111262\n"
                      "0 .0002 18 0 Para\n" +
                      MaskState(para[0]) + MaskState(para[1]) + MaskState(para[2]) + "\n" +
                      MaskState(para[3]) + MaskState(para[4]) + MaskState(para[5]) + "\n" +
                      "0 0 0 0.111262\n";
    // A set of minor bodies has no line for the Sun, so place 0 is filled by hand; the full sets
    // written later take their Sun line from it. A MoonIndex equal to the capacity means no Moon,
    // and LastMajorBody = 0 makes the bodies read start at place 1.
    bodies.BodyMass[0] = 1989100;
    bodies.BodyRadius[0] = 0.696;
    bodies.MagnitudeParam[0] = -26.7;
    bodies.BodyName[0] = "Sun";
    bodies.MoonIndex = bodies.Capacity;
    bodies.EarthIndex = 0;
    bodies.LastMajorBody = 0;
    dir.Write("SET.QVX", set);
    bodies.FullNBody = 0;
    ReadFileResult r = ReadFile(Reader(), 0, 3, "SET.QVX", epoch, count);
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(count, 4);
    // This step goes into the Sun's line of the full sets, where the tests look for .125.
    run.BaseStep = 0.125L;
  }
  // Writes the bodies up to place `last`. The epoch from ReadFile counts days from JD 2451545.5,
  // while the time passed here counts from 2451545.0, hence the half day: 2460000.5 is read as
  // 8455 and passed as 8455.5.
  bool Write(int32_t last) {
    std::string message;
    const bool ok = WriteFile(Writer(), last, epoch + 0.5, bodies.PosX, bodies.PosY, bodies.PosZ,
                              bodies.VelX, bodies.VelY, bodies.VelZ, message);
    EXPECT_TRUE(ok) << message;
    return ok;
  }
};

TEST_F(WriteFileTest, StateSetReadsBackToEighteenDigits) {
  const BodyTable before = bodies;
  ASSERT_TRUE(Write(4));
  bodies.LastMajorBody = 0;
  ReadFileResult r = ReadFile(Reader(), 0, 3, "FINAL.QVX", epoch, count);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(count, 4);
  EXPECT_EQ(epoch, 2460000.5 - 2451545.5);
  for (size_t i = 1; i <= 4; ++i) {
    // Rounding to 18 significant digits changes a value by at most 5e-18 of itself, when its
    // leading digits are 1.00; the limit leaves a little room for the 80-bit arithmetic.
    for (auto t : {&BodyTable::PosX, &BodyTable::PosY, &BodyTable::PosZ, &BodyTable::VelX,
                   &BodyTable::VelY, &BodyTable::VelZ})
      EXPECT_LT(Rel((bodies.*t)[i], (before.*t)[i]), 6e-18) << i;
    EXPECT_EQ(bodies.BodyName[i], before.BodyName[i]);
    EXPECT_EQ(bodies.BodyMassRead[i], before.BodyMassRead[i]);
    EXPECT_EQ(bodies.RadiusFlag[i], before.RadiusFlag[i]);
    EXPECT_EQ(bodies.BodyRadius[i], before.BodyRadius[i]);
    // The term is written with seven digits, as in 2.000000E-08 below, so it can be off by 5e-7 of
    // itself.
    EXPECT_LT(Rel(bodies.AttractionTermGiven[i], before.AttractionTermGiven[i]), 1e-6);
    EXPECT_NEAR(bodies.NonGravA1[i], before.NonGravA1[i], 1e-22);
  }
  EXPECT_EQ(bodies.BodyColor[1], ColorFromCode(102030));
  EXPECT_EQ(bodies.BodyColor[1], before.BodyColor[1]);
  EXPECT_EQ(bodies.BodyNumber[2], 0.111262);  // the catalogue number is not kept
  EXPECT_EQ(bodies.BodyMassRead[3], 7.5);     // the comet keeps its photometric value
  const std::string qvx = dir.Read("FINAL.QVX");
  EXPECT_NE(qvx.find("\n 0  0  0   0.111262\n"), std::string::npos);
  EXPECT_NE(qvx.find(" 7.5 -.003  6.2  2.000000E-08  C_1995 O1"), std::string::npos) << qvx;
  const std::string finel = dir.Read("FINEL.DAT");
  EXPECT_NE(finel.find("   N         e           i"), std::string::npos);
  // The element listing still shows Eros as 433, since it was written from the tables before the
  // read replaced the number.
  EXPECT_NE(finel.find("\n  433  "), std::string::npos) << finel;
}

TEST_F(WriteFileTest, ElementSetConvertsBackToTheStateSet) {
  const BodyTable before = bodies;
  ASSERT_TRUE(Write(4));
  const std::string qve = dir.Read("FINAL.QVE");
  // The minus sign before the epoch sets the element set apart from a state set, whose epoch is
  // positive.
  EXPECT_EQ(qve.substr(0, 11), "-2460000.5\n");
  EXPECT_NE(qve.find("0  0  1.50000000000000000E+00 "), std::string::npos) << qve;  // parabola: q, T
  ConversionState cs = Converter();
  std::string name = "FINAL.QVE";
  // The same variable goes to the conversion and then to ReadFile, so the read takes the name the
  // conversion leaves in it.
  const ConvertResult c = ConvertBodyFile(cs, 0, name);
  ASSERT_TRUE(c.Ok) << c.Message;
  bodies.LastMajorBody = 0;
  ASSERT_TRUE(ReadFile(Reader(), 0, 3, name, epoch, count).Ok);
  ASSERT_EQ(count, 4);
  for (size_t i = 1; i <= 4; ++i) {
    // On a Julian Date with seven whole digits, 15 digits end at 1e-8 day; against the 50 days
    // since perihelion that is 2e-10, well above the 1e-14 the other bodies meet.
    const double tol = i == 4 ? 1e-9 : 1e-14;  // the parabola comes back through T (15 digits)
    EXPECT_LT(Rel(bodies.PosX[i], before.PosX[i]), tol) << i;
    EXPECT_LT(Rel(bodies.PosZ[i], before.PosZ[i]), tol) << i;
    EXPECT_LT(Rel(bodies.VelY[i], before.VelY[i]), tol) << i;
  }
}

TEST_F(WriteFileTest, FullStateSetAndCheckpointPairBitForBit) {
  // The states from SetUp came from decimal text. Changed like this they no longer match a short
  // decimal, so the text form has to lose bits that only the binary companion can give back.
  for (size_t i = 1; i <= 4; ++i) {
    bodies.PosX[i] *= 1 + 1 / 3.0L;  // every bit of the mantissa in use
    bodies.VelZ[i] /= 7;
  }
  const BodyTable before = bodies;
  ASSERT_TRUE(Write(4));
  const std::string qvf = dir.Read("FINAL.QVF");
  EXPECT_NE(qvf.find("\n .125  1989100  .696 -26.7 0 Sun\n0  0  0\n0  0  0\n"), std::string::npos)
      << qvf;
  // The end mark is minus the number of major bodies with the Sun counted, here the Sun alone;
  // LastMajorBody comes back as 0 from it.
  EXPECT_EQ(qvf.substr(qvf.size() - 3), "-1\n");
  EXPECT_NE(dir.Read("FINAL.ELE").find("\n-.125  1989100"), std::string::npos);

  // Through the text alone: 18 digits.
  bodies.FullNBody = -1;
  ASSERT_TRUE(ReadFile(Reader(), 0, 3, "FINAL.QVF", epoch, count).Ok);
  // A full set counts the Sun as a body, so the same four bodies give 5 here.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(bodies.LastMajorBody, 0);
  EXPECT_EQ(run.FileStep, 0.125L);
  for (size_t i = 1; i <= 4; ++i) EXPECT_LT(Rel(bodies.PosX[i], before.PosX[i]), 6e-18);

  // The checkpoint pair: the 80-bit companion gives back every bit.
  std::filesystem::rename(dir / "FINAL.QVF", dir / "FINSTAT.QVF");
  // The companion is written from `before`, because the read above left values rounded to 18
  // digits in the tables. The text file still holds those rounded values, so the exact comparison
  // below can succeed only through FINSTAT.BIN.
  ASSERT_TRUE(WriteStateBinary("FINSTAT.BIN", 4, before.PosX, before.PosY, before.PosZ,
                               before.VelX, before.VelY, before.VelZ));
  bodies.FullNBody = -1;
  ASSERT_TRUE(ReadFile(Reader(), 0, 3, "FINSTAT.QVF", epoch, count).Ok);
  for (size_t i = 0; i <= 4; ++i) {
    for (auto t : {&BodyTable::PosX, &BodyTable::PosY, &BodyTable::PosZ, &BodyTable::VelX,
                   &BodyTable::VelY, &BodyTable::VelZ})
      EXPECT_EQ(std::memcmp(&(bodies.*t)[i], &(before.*t)[i], 10), 0) << i;
  }
}

// The comet of the set (photometric value 7.5 in its mass field, negative
// radius) comes back from both full sets as the same massless comet.
TEST_F(WriteFileTest, CometComesBackFromTheFullSetsAsTheSameMasslessComet) {
  ASSERT_EQ(bodies.BodyMass[3], 0);
  const BodyTable before = bodies;
  ASSERT_TRUE(Write(3));  // without the parabola, which a full element set cannot hold
  for (const char* file : {"FINAL.QVF", "FINAL.ELE"}) {
    std::string name = file;
    bodies.FullNBody = -1;
    if (name == "FINAL.ELE") {
      ConversionState cs = Converter();
      const ConvertResult c = ConvertBodyFile(cs, -1, name);
      ASSERT_TRUE(c.Ok) << c.Message;
    }
    // Wrong values are planted first, so that the checks below cannot pass on what the tables held
    // before the read.
    bodies.BodyMass[3] = -1;
    bodies.RadiusFlag[3] = 0;
    ASSERT_TRUE(ReadFile(Reader(), 0, 3, name, epoch, count).Ok) << file;
    EXPECT_EQ(bodies.BodyName[3], before.BodyName[3]) << file;
    EXPECT_EQ(bodies.BodyMass[3], 0) << file;
    EXPECT_EQ(bodies.RadiusFlag[3], -1) << file;
    EXPECT_EQ(bodies.BodyRadius[3], .003) << file;
    EXPECT_EQ(bodies.BodyMassRead[3], 7.5) << file;
    EXPECT_EQ(bodies.MagnitudeParam[3], 6.2) << file;
    EXPECT_LT(Rel(bodies.PosX[3], before.PosX[3]), 1e-14) << file;
    // The asteroids around it keep their masses and their positive radii.
    EXPECT_EQ(bodies.RadiusFlag[2], 0) << file;
    EXPECT_EQ(bodies.BodyRadius[2], .00001) << file;
  }
}

// A state that no body can have (a failed integration) writes no file: the
// files of the run before stay.
TEST_F(WriteFileTest, AStateThatIsNoBodysStateWritesNoFile) {
  ASSERT_TRUE(Write(4));
  const std::string qvf = dir.Read("FINAL.QVF"), qvx = dir.Read("FINAL.QVX");
  // 1e19 is finite, so a test for NaN and infinity alone would let it through.
  for (const Ext bad : {static_cast<Ext>(NAN), 1e19L, -static_cast<Ext>(INFINITY)}) {
    BodyTable damaged = bodies;
    damaged.PosY[2] = bad;
    std::string message;
    EXPECT_FALSE(WriteFile(Writer(), 4, epoch + 0.5, damaged.PosX, damaged.PosY, damaged.PosZ,
                           damaged.VelX, damaged.VelY, damaged.VelZ, message));
    EXPECT_NE(message.find("Eros"), std::string::npos) << message;
    // Both files must be unchanged, so the states have to be checked before any output file is
    // opened: opening one for writing would already empty it.
    EXPECT_EQ(dir.Read("FINAL.QVF"), qvf);
    EXPECT_EQ(dir.Read("FINAL.QVX"), qvx);
  }
}

TEST_F(WriteFileTest, FullElementSetConvertsBackToTheFullStateSet) {
  // A full run: elements about the Sun's own mass, Ceres and Eros only.
  bodies.FullNBody = -1;
  // With both bodies counted as major, the full element set is the one that carries them.
  bodies.LastMajorBody = 2;
  const BodyTable before = bodies;
  ASSERT_TRUE(Write(2));
  ConversionState cs = Converter();
  std::string name = "FINAL.ELE";
  const ConvertResult c = ConvertBodyFile(cs, -1, name);
  ASSERT_TRUE(c.Ok) << c.Message;
  bodies.FullNBody = -1;
  ASSERT_TRUE(ReadFile(Reader(), 0, 3, name, epoch, count).Ok);
  ASSERT_EQ(count, 3);
  // The step stands as -.125 in the element file, where the sign marks the form; it has to come
  // back positive.
  EXPECT_EQ(run.FileStep, 0.125L);
  for (size_t i = 1; i <= 2; ++i) {
    EXPECT_LT(Rel(bodies.PosY[i], before.PosY[i]), 1e-14) << i;
    EXPECT_LT(Rel(bodies.VelX[i], before.VelX[i]), 1e-14) << i;
  }
}

TEST_F(WriteFileTest, GeocentricRunWritesSatellitesAboutTheEarth) {
  // Body 1 is the Earth (heliocentric), body 2 a satellite relative to it.
  bodies.LastMajorBody = 1;
  bodies.EarthIndex = 1;
  bodies.BodyName[1] = "Earth";
  bodies.BodyMass[1] = 5.97L;
  bodies.PosX[1] = 100, bodies.PosY[1] = -90, bodies.PosZ[1] = -40;
  bodies.VelX[1] = 20, bodies.VelY[1] = 20, bodies.VelZ[1] = 9;
  bodies.PosX[2] = 0.03L, bodies.PosY[2] = 0.01L, bodies.PosZ[2] = -0.005L;
  bodies.VelX[2] = -0.5L, bodies.VelY[2] = 2.9L, bodies.VelZ[2] = 0.7L;
  const BodyTable before = bodies;
  options.MinorBodiesGeocentric = -1;
  ASSERT_TRUE(Write(2));
  const std::string qve = dir.Read("FINAL.QVE");
  // Two marks meet in this epoch: the minus sign of an element set and a 9 before the Julian Date
  // for states about the Earth.
  EXPECT_EQ(qve.substr(0, 12), "-92460000.5\n");
  // The full state set is heliocentric and carries no marker.
  const std::string qvf = dir.Read("FINAL.QVF");
  EXPECT_EQ(qvf.substr(0, 11), " 2460000.5\n");
  // The satellite's x is added to the Earth's: 100 + 0.03 = 100.03.
  EXPECT_NE(qvf.find(MaskState(100.03L)), std::string::npos);

  ConversionState cs = Converter();
  std::string name = "FINAL.QVE";
  const ConvertResult c = ConvertBodyFile(cs, 0, name);
  ASSERT_TRUE(c.Ok) << c.Message;
  // With the Earth kept at place 1, the satellite returns to place 2 and is the only body counted.
  bodies.LastMajorBody = 1;
  ASSERT_TRUE(ReadFile(Reader(), 0, 10, name, epoch, count).Ok);
  ASSERT_EQ(count, 1);
  EXPECT_LT(Rel(bodies.PosX[2], before.PosX[2]), 1e-14);
  EXPECT_LT(Rel(bodies.VelY[2], before.VelY[2]), 1e-14);
  options.MinorBodiesGeocentric = 0;
}

TEST_F(WriteFileTest, RunWithoutMinorBodiesLeavesOldMinorFiles) {
  dir.Write("FINAL.QVX", "older run\n");
  bodies.LastMajorBody = 4;
  ASSERT_TRUE(Write(4));
  EXPECT_EQ(dir.Read("FINAL.QVX"), "older run\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "FINAL.QVE"));
  const std::string qvf = dir.Read("FINAL.QVF");
  // One epoch line and three lines each for the Sun and four bodies make 1 + 5 * 3 = 16; an end
  // mark would be the 17th.
  EXPECT_EQ(std::count(qvf.begin(), qvf.end(), '\n'), 16);  // no end mark after the 4 bodies
  // A body beyond the tables is refused, not written.
  std::string message;
  EXPECT_FALSE(WriteFile(Writer(), 100000, 0, bodies.PosX, bodies.PosY, bodies.PosZ, bodies.VelX,
                         bodies.VelY, bodies.VelZ, message));
  EXPECT_FALSE(message.empty());
}

}  // namespace
