#include "core/convert_body_file.h"
#include "tests/support/horizons_rows.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "core_fixture.h"
#include "services/file_text.h"

namespace {

using test_support::HorizonsRow;
using test_support::kHorizonsData;

// The value after "KEY=" in the header of a Horizons file.
double HorizonsHeader(const std::string& file, const std::string& key) {
  std::ifstream in(kHorizonsData + file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t p = text.find(" " + key + "=");
  return p == std::string::npos ? NAN : std::stod(text.substr(p + key.size() + 2));
}

class ElementConversionTest : public CoreFixture {
 protected:
  // J2000 equator to J2000 ecliptic (84381.448"), Gm to AU and km/s to AU/day.
  void ToEclipticAu(const Ext (&s)[6], double (&out)[6]) {
    const Ext c = model.Obliquity1976Cos, sn = model.Obliquity1976Sin, au = model.AuInGm;
    const Ext v = 86400 / (au * 1e6);
    out[0] = static_cast<double>(s[0] / au);
    out[1] = static_cast<double>((c * s[1] + sn * s[2]) / au);
    out[2] = static_cast<double>((-sn * s[1] + c * s[2]) / au);
    out[3] = static_cast<double>(s[3] * v);
    out[4] = static_cast<double>((c * s[4] + sn * s[5]) * v);
    out[5] = static_cast<double>((-sn * s[4] + c * s[5]) * v);
  }
  bool Convert(Ext e, Ext i, Ext w, Ext node, Ext a, Ext M, Ext q, Ext T, double epoch, Ext (&s)[6],
               std::string* why = nullptr) {
    ConversionState cs = Converter();
    return ElementsToState(cs, 0, epoch, e, i, w, node, a, M, q, T, s[0], s[1], s[2], s[3], s[4],
                           s[5], why);
  }
  // GM of the Sun in Gm^3 / day^2 and the state in Gm and Gm/day.
  double GM() const {
    const double k = 0.0172020989484477, au = static_cast<double>(model.AuInGm);
    return k * k * au * au * au;
  }
};

TEST_F(ElementConversionTest, CeresAgainstHorizonsVectors) {
  const std::vector<double> el = HorizonsRow("ceres_elements.txt");
  const std::vector<double> vec = HorizonsRow("ceres_vectors.txt");
  if (el.size() < 12 || vec.size() < 7) GTEST_SKIP() << "Horizons test data not installed";
  // JDTDB, EC, QR, IN, OM, W, Tp, N, MA, TA, A, AD, PR
  Ext s[6];
  ASSERT_TRUE(Convert(el[1], el[3], el[5], el[4], el[10], el[8], el[2], el[6], el[0], s));
  double ecl[6];
  ToEclipticAu(s, ecl);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(ecl[k], vec[static_cast<size_t>(k + 1)], 1e-10) << k;
  for (int k = 3; k < 6; ++k) EXPECT_NEAR(ecl[k], vec[static_cast<size_t>(k + 1)], 1e-12) << k;

  // The header's 2020 elements against its equivalent ICRF vectors.
  const std::string f = "ceres_elements.txt";
  const double epoch = HorizonsHeader(f, "EPOCH"), e = HorizonsHeader(f, "EC");
  ASSERT_TRUE(Convert(e, HorizonsHeader(f, "IN"), HorizonsHeader(f, "W"), HorizonsHeader(f, "OM"),
                      HorizonsHeader(f, "A"), HorizonsHeader(f, "MA"), 0, 0, epoch, s));
  const double au = static_cast<double>(model.AuInGm);
  EXPECT_NEAR(static_cast<double>(s[0]) / au, HorizonsHeader(f, "X"), 1e-10);
  EXPECT_NEAR(static_cast<double>(s[1]) / au, HorizonsHeader(f, "Y"), 1e-10);
  EXPECT_NEAR(static_cast<double>(s[2]) / au, HorizonsHeader(f, "Z"), 1e-10);
  EXPECT_NEAR(static_cast<double>(s[3]) * 86400 / (au * 1e6), HorizonsHeader(f, "VX"), 1e-12);
  EXPECT_NEAR(static_cast<double>(s[5]) * 86400 / (au * 1e6), HorizonsHeader(f, "VZ"), 1e-12);
}

TEST_F(ElementConversionTest, HyperbolicAndNearParabolicOrbitsKeepTheirIntegrals) {
  struct Case {
    double e, a, q, days_from_perihelion;
    double tolerance;
  } cases[] = {
      {1.5, 0, 0.5, -30, 1e-14},          // hyperbola from q
      {3.0, -0.25, 0, 400, 1e-14},        // hyperbola from a
      {0.9999999999, 0, 1.2, 100, 1e-14}, // within 1e-8 of 1: a parabola
      {1.0, 7, 0.3, -2000, 1e-14},        // a parabola ignores a
      {0.99999999, 0, 1.2, 100, 1e-11},   // still an ellipse, a = 1.2e8 AU
      {0.2, 2.5, 0, 700, 1e-14},
  };
  const double K = 0.0864, au = static_cast<double>(model.AuInGm);
  for (const Case& c : cases) {
    const double epoch = 2460000.5;
    Ext s[6];
    std::string why;
    ASSERT_TRUE(Convert(c.e, 12.5, 40, 250, c.a, 0, c.q, epoch - c.days_from_perihelion, epoch, s, &why))
        << why;
    const double x = s[0], y = s[1], z = s[2], vx = s[3] * K, vy = s[4] * K, vz = s[5] * K;
    const double r = std::sqrt(x * x + y * y + z * z), v2 = vx * vx + vy * vy + vz * vz;
    const double e = std::fabs(1 - c.e) < 1e-8 ? 1 : c.e;
    const double q = c.q != 0 ? c.q : (1 - e) * c.a;
    const double inv_a = e == 1 ? 0 : (1 - e) / (q * au);  // 1/a in 1/Gm
    EXPECT_NEAR(v2 / (GM() * (2 / r - inv_a)), 1, c.tolerance) << c.e;
    const double hx = y * vz - z * vy, hy = z * vx - x * vz, hz = x * vy - y * vx;
    const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
    EXPECT_NEAR(h / std::sqrt(GM() * q * au * (1 + e)), 1, c.tolerance) << c.e;
  }
}

TEST_F(ElementConversionTest, InconsistentElementsAreRefused) {
  struct Case {
    double e, a, q;
    const char* why;
  } cases[] = {
      {1.2, 2, 0, "e >= 1 with a > 0"},       {1.2, 2, 0.4, "e >= 1 with a > 0"},
      {0.5, 0, 0, "neither a nor q"},          {1.0, 3, 0, "parabolic orbit needs q"},
      {-0.1, 2, 0, "eccentricity is negative"}, {0.5, -1, 0, "a < 0"},
      {0.5, 0, -1, "perihelion distance is negative"},
  };
  for (const Case& c : cases) {
    Ext s[6] = {1, 2, 3, 4, 5, 6};
    std::string why;
    EXPECT_FALSE(Convert(c.e, 10, 20, 30, c.a, 10, c.q, 0, 2451545, s, &why)) << c.e;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(s[0], 1);  // the state is left as it was
  }
  Ext s[6];
  EXPECT_FALSE(Convert(NAN, 10, 20, 30, 2, 10, 0, 0, 2451545, s));
}

TEST_F(ElementConversionTest, FrameEpochRefersToTheEclipticOfDate) {
  Ext plain[6], of_date[6];
  ASSERT_TRUE(Convert(0.1, 5, 30, 60, 2, 45, 0, 0, 2451545, plain));
  ConversionState cs = Converter();
  cs.FrameEpochGiven = -1;
  cs.FrameEpoch = 0;  // J2000.0 itself: no rotation
  Ext e = 0.1, i = 5, w = 30, n = 60, a = 2, M = 45, q = 0, T = 0;
  ASSERT_TRUE(ElementsToState(cs, 0, 2451545, e, i, w, n, a, M, q, T, of_date[0], of_date[1],
                              of_date[2], of_date[3], of_date[4], of_date[5]));
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(static_cast<double>(of_date[k] - plain[k]), 0, 1e-12);
  // A century later the equinox has moved by about 5029": the J2000
  // longitude of the same elements is that much smaller.
  cs.FrameEpoch = 36525;
  e = 0.1, i = 5, w = 30, n = 60, a = 2, M = 45, q = 0, T = 0;
  ASSERT_TRUE(ElementsToState(cs, 0, 2451545, e, i, w, n, a, M, q, T, of_date[0], of_date[1],
                              of_date[2], of_date[3], of_date[4], of_date[5]));
  double p[6], d[6];
  ToEclipticAu(plain, p);
  ToEclipticAu(of_date, d);
  const double shift = (std::atan2(d[1], d[0]) - std::atan2(p[1], p[0])) * 206264.806;
  EXPECT_NEAR(shift, -5029, 15);
  EXPECT_NEAR(std::hypot(d[0], d[1], d[2]), std::hypot(p[0], p[1], p[2]), 1e-14);
}

TEST_F(ElementConversionTest, MinorBodyFileToStartFile) {
  dir.Write("AST.TMP",
            "-2451545\n"
            "0 .0005 15.5 0 Near 050505\n"
            "0.5 10 20\n30 0.4 0 0 2451545\n"
            "0 0 0 0.111262\n"
            "0 .0005 15.5 0 Close\n"
            "0.8 10 20 30\n0 0 0.1 2451000\n"
            "0 0 0 -1 0.25\n"
            "-1\n");
  ConversionState cs = Converter();
  std::string name = "AST.TMP";
  const ConvertResult r = ConvertBodyFile(cs, 0, name);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(name, "DAT.TMP");
  EXPECT_EQ(r.NearSun1, -1);  // q = 0.2 and q = 0.1
  EXPECT_EQ(r.NearSun2, -1);
  const std::string text = dir.Read("DAT.TMP");
  EXPECT_EQ(text.substr(0, 9), " 2451545\n");
  EXPECT_NE(text.find("Near 050505\n"), std::string::npos);
  EXPECT_NE(text.find("\n0 0 0 -1 0.25\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), "-1\n");
  // The start file reads back as a state set.
  bodies.LastMajorBody = 9;
  ReadFileResult rr = ReadFile(Reader(), 0, 3, "DAT.TMP", epoch, count);
  ASSERT_TRUE(rr.Ok) << rr.Message;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(bodies.LastMajorBody, 10);
  EXPECT_NEAR(static_cast<double>(std::hypot(bodies.PosX[10], bodies.PosY[10], bodies.PosZ[10])),
              0.2 * static_cast<double>(model.AuInGm), 1e-12);  // at perihelion (M = 0, T = epoch)

  // q = 0.2 alone sets only the first flag.
  dir.Write("ONE.QVX", "-2451545\n0 .0005 15.5 0 Near\n0.5 10 20\n30 0.4 10 0 0\n0 0 0 0\n");
  name = "ONE.QVX";
  const ConvertResult r1 = ConvertBodyFile(cs, 0, name);
  EXPECT_EQ(r1.NearSun1, -1);
  EXPECT_EQ(r1.NearSun2, 0);
}

TEST_F(ElementConversionTest, MinorBodySetLeavesTheBodyTableAlone) {
  // Asteroids added during a run are converted while the table holds the
  // running set: their masses and names must not reach the planets' slots
  // (an asteroid of no mass once made Mercury massless).
  bodies.BodyMass[1] = 0.330L;
  bodies.BodyMass[2] = 4.87L;
  bodies.EarthIndex = 3;
  dir.Write("TWO.QVX", "2451545\n0 .0002 19.7 0 Apophis\n0.19 3.3 126\n204 0.92 10 0 0\n0 0 0 0\n"
                       "0.001 .0005 15.5 0 Terra\n0.1 5 30\n60 2 45 0 0\n0 0 0 0\n");
  ConversionState cs = Converter();
  std::string name = "TWO.QVX";
  ASSERT_TRUE(ConvertBodyFile(cs, 0, name).Ok);
  EXPECT_EQ(bodies.BodyMass[1], 0.330L);
  EXPECT_EQ(bodies.BodyMass[2], 4.87L);
  EXPECT_EQ(bodies.EarthIndex, 3);
}

TEST_F(ElementConversionTest, FrameEpochAndGeocentricSetsFromFiles) {
  // A negative mass announces a frame epoch after field 4.
  dir.Write("DATED.QVX",
            "-2451545\n-0.5 .0005 15.5 0 36525 Dated\n0.1 5 30\n60 2 45 0 0\n0 0 0 0\n"
            "0.5 .0005 15.5 0 Plain\n0.1 5 30\n60 2 45 0 0\n0 0 0 0\n");
  ConversionState cs = Converter();
  std::string name = "DATED.QVX";
  ASSERT_TRUE(ConvertBodyFile(cs, 0, name).Ok);
  EXPECT_EQ(cs.FrameEpoch, 36525);
  bodies.LastMajorBody = 9;
  ASSERT_TRUE(ReadFile(Reader(), 0, 3, "DAT.TMP", epoch, count).Ok);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(bodies.BodyName[10], "Dated");
  EXPECT_EQ(bodies.BodyMassRead[10], 0.5);
  const double lon_dated = static_cast<double>(std::atan2(bodies.PosY[10], bodies.PosX[10]));
  const double lon_plain = static_cast<double>(std::atan2(bodies.PosY[11], bodies.PosX[11]));
  EXPECT_GT(std::fabs(lon_dated - lon_plain), 1e-3);  // rotated by the precession of a century

  // A geocentric set: the epoch carries 90000000; a and q are divided by
  // AuInGm * 1000 (so the unit is 1000 km), as the end-of-run files write them.
  options.MinorBodiesGeocentric = -1;
  dir.Write("GEO.QVX", "-92451545\n0 .00001 10 0 Geostat\n0 0 0\n0 42.16417 0 0 0\n0 0 0 0\n");
  name = "GEO.QVX";
  const ConvertResult r = ConvertBodyFile(cs, 0, name);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(r.NearSun1, 0);  // no perihelion test for satellites
  const std::string text = dir.Read("DAT.TMP");
  EXPECT_EQ(text.substr(0, 9), " 2451545\n");
  FileTextReader in(text);
  for (int k = 0; k < 5; ++k) in.ReadNumber();
  in.ReadText();
  Ext s[6];
  for (Ext& v : s) v = in.ReadNumber();
  const double rg = static_cast<double>(std::hypot(s[0], s[1], s[2]));
  const double vg = static_cast<double>(std::hypot(s[3], s[4], s[5]));
  EXPECT_NEAR(rg, 0.04216417, 1e-9);   // Gm
  EXPECT_NEAR(vg, 3.0747, 2e-3);       // km/s of a geostationary orbit
  options.MinorBodiesGeocentric = 0;
}

TEST_F(ElementConversionTest, FullSetMoonNeedsTheEarthFirst) {
  const std::string head = "2451545\n-0.25 1989100 .696 -26.7 1e-8 Sun\n0 0 0\n0 0 0\n";
  const std::string earth = "5.97 .0064 -3.9 0 Earth\n0.0167 0 102.9 0 1.0000001 357.5\n";
  const std::string moon = "0.0735 .0017 0.2 0 Moon\n0.055 5.1 318 125 0.00257 135\n";
  dir.Write("FULL.QVF", head + earth + moon);
  ConversionState cs = Converter();
  options.MinorBodiesGeocentric = 0;
  std::string name = "FULL.QVF";
  ConvertResult r = ConvertBodyFile(cs, -1, name);
  ASSERT_TRUE(r.Ok) << r.Message;
  EXPECT_EQ(options.MinorBodiesGeocentric, 0);  // set for the Moon only
  EXPECT_EQ(bodies.EarthIndex, 1);
  EXPECT_EQ(bodies.MoonIndex, 2);
  // The Sun's magnitude parameter and attraction term become 0.
  EXPECT_NE(dir.Read("DAT.TMP").find("\n .25  1989100  .696  0  0  Sun\n"), std::string::npos);
  // The Moon about the Earth: about 0.0026 AU away.
  bodies.FullNBody = -1;
  ASSERT_TRUE(ReadFile(Reader(), 0, 2, "DAT.TMP", epoch, count).Ok);
  const double rm = static_cast<double>(std::hypot(bodies.PosX[2], bodies.PosY[2], bodies.PosZ[2]));
  EXPECT_NEAR(rm / 0.00257 / static_cast<double>(model.AuInGm), 1, 0.06);

  dir.Write("BAD.QVF", head + moon + earth);
  std::filesystem::remove(dir / "DAT.TMP");
  name = "BAD.QVF";
  r = ConvertBodyFile(cs, -1, name);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("Moon is listed before the Earth"), std::string::npos);
  EXPECT_NE(r.Message.find("line 5"), std::string::npos) << r.Message;
  EXPECT_EQ(name, "BAD.QVF");
  EXPECT_FALSE(std::filesystem::exists(dir / "DAT.TMP"));
}

// A full element set cut anywhere: either every field of its last body is
// there (the cut may shorten the last number, which no reader can tell) and
// the start file holds exactly its bodies, or the conversion is refused with
// a message that names the user's file, never the start file.
TEST_F(ElementConversionTest, TruncatedFullSetIsRefusedNamingTheUsersFile) {
  const std::string head = "2451545\n-0.25 1989100 .696 -26.7 1e-8 Sun\n0 0 0\n0 0 0\n";
  const std::string earth = "5.97 .0064 -3.9 0 Earth\n0.0167 0 102.9 0 1.0000001 357.5\n";
  const std::string mars = "0.642 .0034 -1.5 0 Mars\n0.0934 1.85 286.5 49.6 1.5237 19.4\n";
  const std::string whole = head + earth + mars;
  // Bodies (the Sun first) whose every field a cut of the file holds, and
  // whether the cut ends within the last number of a body or after it.
  const size_t ends[] = {head.size(), head.size() + earth.size(), whole.size()};
  auto last_number = [&](size_t end) { return whole.rfind(' ', end - 2) + 1; };
  auto complete = [&](size_t cut) {
    int n = 0;
    for (size_t end : ends) n += cut > last_number(end) ? 1 : 0;
    return n;
  };
  auto between_bodies = [&](size_t cut) {
    for (size_t end : ends)
      if (cut > last_number(end) && cut <= end) return true;
    return false;
  };
  for (size_t cut = 1; cut <= whole.size(); ++cut) {
    const std::string text = whole.substr(0, cut);
    dir.Write("CUT.QVF", text);
    std::filesystem::remove(dir / "DAT.TMP");
    ConversionState cs = Converter();
    std::string name = "CUT.QVF";
    const ConvertResult r = ConvertBodyFile(cs, -1, name);
    const bool whole_bodies = between_bodies(cut);
    if (!r.Ok) {
      EXPECT_FALSE(whole_bodies) << "cut " << cut << ": " << r.Message;
      EXPECT_NE(r.Message.find("CUT.QVF"), std::string::npos) << r.Message;
      EXPECT_EQ(name, "CUT.QVF");
      EXPECT_FALSE(std::filesystem::exists(dir / "DAT.TMP"));
      continue;
    }
    ASSERT_TRUE(whole_bodies) << "cut " << cut << " converted:\n" << text;
    bodies.FullNBody = -1;
    const ReadFileResult rr = ReadFile(Reader(), 0, 2, "DAT.TMP", epoch, count);
    ASSERT_TRUE(rr.Ok) << rr.Message;
    EXPECT_EQ(count, complete(cut)) << "cut " << cut;
  }
}

// An epoch the start file cannot carry is refused with the number of the
// user's file: a satellite set's marker is taken off once, so a first number
// beyond -180000000 would have it taken off again when the start file is
// read, and the message would name the start file and a number not in the
// user's file.
TEST_F(ElementConversionTest, AnEpochBeyondTheDatesIsRefusedWithTheFilesOwnNumber) {
  const std::string body = "0 .0005 15.5 0 Near\n0.5 10 20\n30 0.4 10 0 0\n0 0 0 0\n";
  const struct {
    const char* first;
    bool taken;
  } cases[] = {{"-2451545", true},   {"-92451545", true},   {"-190000000", false},
               {"-185000000", false}, {"-1e12", false},      {"-1e999", false}};
  for (const auto& c : cases) {
    dir.Write("FAR.QVX", std::string(c.first) + "\n" + body);
    std::filesystem::remove(dir / "DAT.TMP");
    ConversionState cs = Converter();
    std::string name = "FAR.QVX";
    const ConvertResult r = ConvertBodyFile(cs, 0, name);
    options.MinorBodiesGeocentric = 0;
    EXPECT_EQ(r.Ok, c.taken) << c.first << ": " << r.Message;
    if (c.taken) continue;
    const std::string said = "FAR.QVX, line 1: the epoch " +
                             TrimBlanks(GeneralNumber(NumberValue(c.first), 15)) +
                             " is no date the suite can show";
    EXPECT_NE(r.Message.find(said), std::string::npos) << r.Message;
    EXPECT_EQ(name, "FAR.QVX");
    EXPECT_FALSE(std::filesystem::exists(dir / "DAT.TMP"));
  }
  // A full set: its epoch as the file gives it.
  dir.Write("FAR.QVF", "2e8\n-0.25 1989100 .696 -26.7 1e-8 Sun\n0 0 0\n0 0 0\n");
  ConversionState cs = Converter();
  std::string name = "FAR.QVF";
  const ConvertResult r = ConvertBodyFile(cs, -1, name);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("FAR.QVF, line 1: the epoch 200000000 is no date"), std::string::npos)
      << r.Message;
}

TEST_F(ElementConversionTest, BadElementFilesGiveMessagesNotCrashes) {
  const std::string good = "-2451545\n0 .0005 15.5 0 Near\n0.5 10 20\n30 0.4 10 0 0\n0 0 0 0\n";
  ConversionState cs = Converter();
  for (size_t cut = 1; cut < good.size(); cut += 5) {
    dir.Write("CUT.QVX", good.substr(0, cut));
    std::string name = "CUT.QVX";
    ConvertBodyFile(cs, 0, name);  // whatever the outcome, no crash and no NaN written
    if (name == "DAT.TMP") {
      const std::string text = dir.Read("DAT.TMP");
      EXPECT_EQ(text.find("NaN"), std::string::npos);
      EXPECT_EQ(text.find("Inf"), std::string::npos);
    }
  }
  dir.Write("BAD.QVX", "-2451545\n0 .0005 15.5 0 Hyper\n1.3 10 20\n30 2 10 0 0\n0 0 0 0\n");
  std::string name = "BAD.QVX";
  ConvertResult r = ConvertBodyFile(cs, 0, name);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("HYPER"), std::string::npos) << r.Message;
  std::string binary;
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 97 + 3) & 0xff);
  dir.Write("BIN.QVX", binary);
  name = "BIN.QVX";
  EXPECT_FALSE(ConvertBodyFile(cs, 0, name).Ok);
  name = "MISSING.QVX";
  EXPECT_FALSE(ConvertBodyFile(cs, 0, name).Ok);
}

}  // namespace
