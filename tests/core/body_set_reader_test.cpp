#include "core/body_set_reader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/body_set_format.h"
#include "core/command_line_setup.h"
#include "core/convert_body_file.h"
#include "core_fixture.h"

namespace {

std::string Minor(const std::string& name, const std::string& param = "0 0 0 0.111262",
                  const std::string& line = "0 .0005 15.5 1e-9") {
  return line + " " + name + "\n-300.5 100.25 50\n5.5 -10 2\n" + param + "\n";
}

using ReadFileTest = CoreFixture;

TEST_F(ReadFileTest, EndMarksCountAndEpoch) {
  const std::string set = "2451545.5\n" + Minor("A") + Minor("B") + Minor("C");
  ASSERT_TRUE(ReadText(set + "-2\n").Ok);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(epoch, 0);
  EXPECT_EQ(bodies.LastMajorBody, 11);
  EXPECT_EQ(bodies.BodyName[12], "C");
  EXPECT_EQ(bodies.BodyMassRead[13], -2);  // the end mark is kept as read
  EXPECT_EQ(bodies.PosX[10], -300.5L);
  EXPECT_EQ(bodies.VelY[10], -10);
  ASSERT_TRUE(ReadText(set + "-5\n").Ok);
  EXPECT_EQ(bodies.LastMajorBody, 12);  // k limited to the count
  ASSERT_TRUE(ReadText(set).Ok);
  EXPECT_EQ(bodies.LastMajorBody, 9);
  // A file that ends right after a body line: that body is not counted.
  ASSERT_TRUE(ReadText(set + "0 .001 12 0 Lost\n").Ok);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(bodies.BodyName[13], "Lost");
}

TEST_F(ReadFileTest, ParameterLineForms) {
  const std::string set = "2451545.5\n" + Minor("Scale", "1e-9 2e-9 3e-9 0.111262") +
                          Minor("Asym", "0 0 0 -1 0.25") +
                          Minor("Impulse", "0 1e-10 0 -60000 0.1 0.2 0.3") +
                          Minor("Eros", "5 0 0 433") + Minor("Plain", "0 0 0 0");
  ASSERT_TRUE(ReadText(set).Ok);
  const double scale = 0.111262 * static_cast<double>(model.AuInGm);
  EXPECT_DOUBLE_EQ(bodies.BodyNumber[10], 0.111262);
  EXPECT_DOUBLE_EQ(bodies.NonGravA1[10], 1e-9 * scale);
  EXPECT_DOUBLE_EQ(bodies.NonGravA3[10], 3e-9 * scale);
  EXPECT_EQ(bodies.ExcludeFlag[10], -1);  // A1 set: taken out of the attracting bodies
  EXPECT_EQ(bodies.BodyMass[10], 0);
  EXPECT_EQ(bodies.ListParam[11], 0.25);
  EXPECT_EQ(bodies.BodyNumber[11], model.NonGravAlpha);
  EXPECT_EQ(bodies.ImpulseTime[12], 60000 - 51544.5);
  EXPECT_EQ(bodies.ImpulseRadial[12], 0.1);
  EXPECT_EQ(bodies.ImpulseNormal[12], 0.3);
  EXPECT_DOUBLE_EQ(bodies.NonGravA2[12], 1e-10 * scale);
  EXPECT_EQ(bodies.BodyNumber[13], 433);
  EXPECT_EQ(bodies.NonGravA1[13], 0);  // a catalogue number drops A1
  EXPECT_EQ(bodies.ExcludeFlag[13], 0);
  EXPECT_EQ(bodies.BodyNumber[14], 0);
}

TEST_F(ReadFileTest, CometLineColourAndAttractionTerm) {
  const std::string set = "2451545.5\n" +
                          Minor("C/2020 F3 000102", "0 0 0 0.111262", "7.5 -.001 6 0") +
                          Minor("Ceres", "0 0 0 1", "0.9 .0005 3.3 0");
  ASSERT_TRUE(ReadText(set).Ok);
  EXPECT_EQ(bodies.BodyMassRead[10], 7.5);
  EXPECT_EQ(bodies.BodyMass[10], 0);
  EXPECT_EQ(bodies.RadiusFlag[10], -1);
  EXPECT_EQ(bodies.BodyRadius[10], 0.001);
  EXPECT_EQ(bodies.ExcludeFlag[10], -1);
  EXPECT_EQ(bodies.BodyName[10], "C_2020 F3");
  EXPECT_EQ(bodies.BodyColorGiven, -1);
  EXPECT_EQ(bodies.BodyColor[10], ColorFromCode(102));
  EXPECT_EQ(bodies.BodyMass[11], 0.9L);
  // Attraction term from the state: 18 E / c^2 for a bound orbit.
  const double K = 0.0864, x = -300.5, y = 100.25, z = 50, vx = 5.5 * K, vy = -10 * K, vz = 2 * K;
  const double gm = static_cast<double>(model.GravConstant) * 1989095.324;
  const double E = (vx * vx + vy * vy + vz * vz) / 2 - gm / std::sqrt(x * x + y * y + z * z);
  ASSERT_LT(E, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(bodies.AttractionTerm[11]),
                   18 * E / (model.LightSpeed * model.LightSpeed));
  EXPECT_EQ(bodies.AttractionTermGiven[11], bodies.AttractionTerm[11]);
}

TEST_F(ReadFileTest, FullSetsEarthMoonAndMajorBodies) {
  const std::string head = "2451545.5\n0.25 1989100 .696 -26.7 0 Sun\n0 0 0\n0 0 0\n";
  const std::string body = " 1 2 3\n4 5 6\n";
  bodies.MoonIndex = 7;
  options.Geocentric = -1;
  bodies.CentreBody = 3;
  ASSERT_TRUE(ReadText(head + "0.33 .0024 -1 0 Mercury\n" + body + "5.97 .0064 -3.9 0 Mars\n" + body,
                       true, 2).Ok);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(run.FileStep, 0.25L);
  EXPECT_EQ(bodies.LastMajorBody, 2);  // no end mark: every body is a major body
  EXPECT_EQ(bodies.EarthIndex, 0);
  EXPECT_EQ(options.Geocentric, 0);
  EXPECT_EQ(bodies.CentreBody, 0);
  EXPECT_EQ(bodies.MoonIndex, bodies.Capacity);  // no Moon
  EXPECT_EQ(bodies.BodyMass[0], 1989100);

  ASSERT_TRUE(ReadText(head + "5.97 .0064 -3.9 0 EMBary\n" + body + "0.07 .0017 0.2 0 Moonlet\n" +
                           body + "0.001 .0001 9 0 Minor\n" + body + "-3\n",
                       true, 2).Ok);
  EXPECT_EQ(bodies.EarthIndex, 1);
  EXPECT_EQ(bodies.MoonIndex, 2);
  EXPECT_EQ(bodies.NoMoonModel, 0);
  EXPECT_EQ(bodies.LastMajorBody, 2);  // end mark -3: the Sun and two bodies
}

// A planet of a full set moves about the Sun, wherever the file puts its
// origin: the same set written about a point a million kilometres from the
// Sun (its barycentre, say) gives the planets the same attraction terms, the
// ones their states about the Sun call for.
TEST_F(ReadFileTest, FullSetTermsFollowTheStatesAboutTheSun) {
  auto set = [](double dx, double dv) {
    auto line = [&](double x, double y, double vx, double vy) {
      char s[160];
      std::snprintf(s, sizeof s, "%.17g %.17g 0\n%.17g %.17g 0\n", x + dx, y - dx, vx + dv, vy - dv);
      return std::string(s);
    };
    return "2451545.5\n0.25 1989100 .696 -26.7 0 Sun\n" + line(0, 0, 0, 0) +
           "0.33 .0024 -1 0 Mercury\n" + line(-46.0, 0, 0, 58.98) +  // near perihelion
           "1899 .0715 -9.4 0 Jupiter\n" + line(0, 778.5, -13.07, 0);
  };
  ASSERT_TRUE(ReadText(set(0, 0), true, 3).Ok);
  const double mercury = bodies.AttractionTerm[1], jupiter = bodies.AttractionTerm[2];
  ASSERT_TRUE(ReadText(set(0.74, 0.012), true, 3).Ok);
  EXPECT_NEAR(bodies.AttractionTerm[1], mercury, 1e-12 * std::fabs(mercury));
  EXPECT_NEAR(bodies.AttractionTerm[2], jupiter, 1e-12 * std::fabs(jupiter));
  EXPECT_EQ(bodies.AttractionTermGiven[1], bodies.AttractionTerm[1]);
  // Near perihelion Mercury's term is well beyond the circular-orbit value.
  EXPECT_LT(mercury, -9 * static_cast<double>(model.GravConstant) * 1989100 /
                         (model.LightSpeed * model.LightSpeed * 57.91) * 1.1);
}

TEST_F(ReadFileTest, ModelOffsetsAndGeocentricMarker) {
  ASSERT_TRUE(ReadText("2451545.5\n" + Minor("First"), false, 1).Ok);
  EXPECT_EQ(bodies.BodyName[9 + 33], "First");
  ASSERT_TRUE(ReadText("2451545.5\n" + Minor("First"), false, 6).Ok);
  EXPECT_EQ(bodies.BodyName[9 + 14], "First");
  EXPECT_EQ(bodies.NoMoonModel, 0);
  // Bodies added during a run follow the last index in use; in a run from
  // a full N-body file they come as minor bodies (their parameter line
  // read), and the run stays what it is: a full N-body run without a Moon.
  bodies.BodiesAdded = -1;
  dir.Write("ADD.QVX", "2451545.5\n" + Minor("Added"));
  bodies.FullNBody = -1;
  bodies.NoMoonModel = -1;
  ASSERT_TRUE(ReadFile(Reader(), 15, 1, "ADD.QVX", epoch, count).Ok);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bodies.FullNBody, -1);
  EXPECT_EQ(bodies.NoMoonModel, -1);
  EXPECT_EQ(bodies.BodyName[16], "Added");
  EXPECT_EQ(bodies.BodyNumber[16], 0.111262);
  bodies.BodiesAdded = 0;
  ASSERT_TRUE(ReadText("2451545.5\n" + Minor("Sat"), false, 4).Ok);
  EXPECT_EQ(bodies.NoMoonModel, -1);
  EXPECT_EQ(bodies.MoonIndex, bodies.Capacity);

  // Geocentric set: the marker comes off the epoch and the capacity drops
  // to 500 while the tables keep their size; the start menu restores it.
  BodyTable big;
  StartupValues values;
  std::string message;
  ASSERT_TRUE(CreateBodyTables(big, values, 2000, message));
  std::swap(bodies, big);
  ASSERT_TRUE(ReadText("92451545.5\n" + Minor("Moon1")).Ok);
  EXPECT_EQ(epoch, 0);
  EXPECT_EQ(bodies.Capacity, 500);
  EXPECT_EQ(bodies.ArrayBoundCopy, 2000);
  EXPECT_EQ(bodies.PosX.size(), 2003u);
  RestoreCapacity(bodies);
  EXPECT_EQ(bodies.Capacity, 2000);
  // The next set read starts from the full capacity again.
  bodies.Capacity = 500;
  ASSERT_TRUE(ReadText("2451545.5\n" + Minor("Helio")).Ok);
  EXPECT_EQ(bodies.Capacity, 2000);

  // Tables created smaller than 500 keep their own capacity: raising it
  // would let every loop bounded by the capacity run past them.
  BodyTable small;
  ASSERT_TRUE(CreateBodyTables(small, values, 100, message));
  std::swap(bodies, small);
  ASSERT_TRUE(ReadText("92451545.5\n" + Minor("Moon1")).Ok);
  EXPECT_EQ(bodies.Capacity, 100);
  EXPECT_EQ(bodies.PosX.size(), 103u);
}

TEST_F(ReadFileTest, NeverWritesPastTheTables) {
  bodies.Resize(20);
  std::string many = "2451545.5\n";
  for (int n = 0; n < 10; ++n) many += Minor("B" + std::to_string(n));
  // Model 1 places the first minor body 32 slots on: beyond these tables.
  ReadFileResult r = ReadText(many, false, 1);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("SET.QVX, line 2"), std::string::npos) << r.Message;
  EXPECT_NE(r.Message.find("more bodies than the body tables hold"), std::string::npos);
  // Ten bodies after nine major ones exceed the capacity of 20.
  r = ReadText(many, false, 3);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("capacity"), std::string::npos) << r.Message;
  EXPECT_EQ(count, 9);
  // Nine bodies fit exactly.
  std::string nine = "2451545.5\n";
  for (int n = 0; n < 9; ++n) nine += Minor("B" + std::to_string(n));
  EXPECT_TRUE(ReadText(nine + "-1\n", false, 3).Ok);
  EXPECT_EQ(count, 9);
  // A list field of more than 9 numbers.
  r = ReadText("2451545.5\n" + Minor("A") + Minor("Long", "0 0 0 -1 1 2 3 4 5 6 7 8 9"));
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("line 9"), std::string::npos) << r.Message;
  EXPECT_NE(r.Message.find("more than 9 numbers"), std::string::npos);
}

// A set that is no file, or far larger than any the body tables can take
// (sparse: no disk is taken), is refused in words before a byte is read.
TEST_F(ReadFileTest, AFolderOrASetFarBeyondTheTablesIsRefusedInWords) {
  std::filesystem::create_directory(dir / "H.QVX");
  bodies.FullNBody = 0;
  ReadFileResult r = ReadFile(Reader(), 0, 3, "H.QVX", epoch, count);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Message, "H.QVX is a folder, not a file");
  dir.Write("BIG.QVX", "2451545.5\n" + Minor("A"));
  std::filesystem::resize_file(dir / "BIG.QVX", uint64_t{1} << 30);
  r = ReadFile(Reader(), 0, 3, "BIG.QVX", epoch, count);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Message, "BIG.QVX is 1.0 GB, more than a body set for the capacity of 200 "
                       "bodies holds (at most 267 KB): it is not read");
  ConversionState cs = Converter();
  std::string name = "BIG.QVX";
  EXPECT_EQ(ConvertBodyFile(cs, 0, name).Message, r.Message);
}

TEST_F(ReadFileTest, MalformedTruncatedBinaryAndMissingFiles) {
  ReadFileResult r = ReadText("2451545.5\n0 .0005 15 0 A\n1 2.2.2 3\n4 5 6\n0 0 0 0\n");
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("line 3"), std::string::npos) << r.Message;

  const std::string good = "2451545.5\n" + Minor("A") + Minor("B");
  for (size_t cut = 1; cut < good.size(); cut += 7) {
    r = ReadText(good.substr(0, cut));  // never a crash, never a NaN
    for (int i = 10; i <= 12; ++i) {
      EXPECT_TRUE(std::isfinite(bodies.PosX[static_cast<size_t>(i)])) << cut;
      EXPECT_TRUE(std::isfinite(bodies.AttractionTerm[static_cast<size_t>(i)])) << cut;
    }
  }
  r = ReadText(good.substr(0, good.find("100.25")));
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("ends inside the state of A"), std::string::npos) << r.Message;

  std::string binary;
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 131 + 7) & 0xff);
  r = ReadText(binary);
  EXPECT_FALSE(r.Ok);

  std::string oversized = "2451545.5\n";
  for (int n = 0; n < 20000; ++n) oversized += Minor("X");
  r = ReadText(oversized);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("capacity"), std::string::npos);

  bodies.FullNBody = 0;
  r = ReadFile(Reader(), 0, 3, "NOFILE.QVX", epoch, count);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("NOFILE.QVX"), std::string::npos);
  EXPECT_FALSE(ReadText("").Ok);
}

// Values no body of a solar system has are refused with the file and the
// line that holds them, before anything reaches the integration: a step of
// 0 made every row of the run -2147483648 and NaN, a huge mass or state
// made rows of NaN.
TEST_F(ReadFileTest, StepsMassesAndStatesNoBodyHasAreRefusedWithTheirLine) {
  const std::string sun = " 1989100 .696 -26.7 0 Sun\n0 0 0\n0 0 0\n";
  const std::string earth = "5.97 .0064 -3.9 0 Earth\n 150 2 3\n4 29.8 6\n";
  struct Case {
    std::string text;
    bool full;
    std::string line, what;
  };
  const Case cases[] = {
      // An epoch that is no date of the calendar: the run's clock and every
      // date of its listings would be no number.
      {"1e4000\n1" + sun + earth, true, "line 1", "epoch 1E+4000 is no date the suite can show"},
      {"-1e20\n1" + sun + earth, true, "line 1", "a Julian Date from -100000000 to 100000000"},
      {"1e4000\n" + Minor("A"), false, "line 1", "epoch 1E+4000 is no date"},
      {"2451545.5\n0" + sun + earth, true, "line 2", "step of 0 days"},
      {"2451545.5\n-0.5" + sun + earth, true, "line 2", "step of -.5 days"},
      {"2451545.5\n1e999" + sun + earth, true, "line 2", "days is not a step"},
      {"2451545.5\n2e5" + sun + earth, true, "line 2", "days is not a step"},
      {"2451545.5\n1" + sun + "1e30 .0064 -3.9 0 Earth\n 150 2 3\n4 29.8 6\n", true, "line 5",
       "mass of 1E+30"},
      {"2451545.5\n1" + sun + "5.97 .0064 -3.9 0 Earth\n 150 1e308 3\n4 29.8 6\n", true,
       "line 6", "position beyond"},
      {"2451545.5\n1" + sun + "5.97 .0064 -3.9 0 Earth\n 150 2 3\n4 3e5 6\n", true, "line 7",
       "faster than light"},
      {"2451545.5\n" + Minor("A") + Minor("B", "0 0 0 0.111262", "1e30 .0005 15.5 1e-9"), false,
       "line 6", "mass of 1E+30"},
      {"2451545.5\n" + Minor("A") + "0 .0005 15.5 1e-9 B\n-300.5 100.25 1e308\n5.5 -10 2\n0 0 0 0\n",
       false, "line 7", "state of B"},
  };
  for (const Case& c : cases) {
    const ReadFileResult r = ReadText(c.text, c.full, 2, c.full ? "SET.QVF" : "SET.QVX");
    EXPECT_FALSE(r.Ok) << c.text;
    EXPECT_NE(r.Message.find(std::string(c.full ? "SET.QVF, " : "SET.QVX, ") + c.line + ":"),
              std::string::npos)
        << r.Message;
    EXPECT_NE(r.Message.find(c.what), std::string::npos) << r.Message;
  }
  // The heaviest and fastest values a body may have are taken.
  EXPECT_TRUE(ReadText("2451545.5\n1e5" + sun + "1e9 .0064 -3.9 0 Earth\n 150 2 3\n4 299792 6\n",
                       true, 2, "SET.QVF").Ok);
}

TEST_F(ReadFileTest, CheckpointPairNeedsTheWholeName) {
  const std::string full = "2451545.5\n0.25 1989100 .696 -26.7 0 Sun\n0 0 0\n0 0 0\n"
                           "5.97 .0064 -3.9 0 Earth\n1 2 3\n4 5 6\n";
  // No companion file: the pair cannot be read.
  ReadFileResult r = ReadText(full, true, 2, "FINSTAT.QVF");
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("FINSTAT.BIN"), std::string::npos);
  // By a longer path the text file is read alone.
  std::filesystem::create_directory(dir / "old");
  dir.Write("old/FINSTAT.QVF", full);
  bodies.FullNBody = -1;
  r = ReadFile(Reader(), 0, 2, "old/FINSTAT.QVF", epoch, count);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(bodies.PosZ[1], 3);
  // A companion shorter than the text file.
  dir.Write("FINSTAT.BIN", std::string(60, '\0'));
  r = ReadText(full, true, 2, "FINSTAT.QVF");
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("FINSTAT.BIN ends"), std::string::npos) << r.Message;
}

}  // namespace
