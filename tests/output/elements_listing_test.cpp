// The orbital elements listing: states made from known elements come back
// as those elements (Ceres against its published osculating elements), the
// special rows (future perihelion, hyperbola, geocentric Moon), the period
// text, the console legend and the files of a file-output run.
#include "tests/support/horizons_rows.h"
#include "output/elements_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using test_support::HorizonsRow;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> out;
  for (std::string w; in >> w;) {
    if (w.back() == '*') w.pop_back();  // a minimum distance that did not converge
    out.push_back(std::stod(w));
  }
  return out;
}

constexpr double kDeg = 57.29577951308232;
constexpr double kGauss = 0.01720209894844770;

// Sun, Earth, Moon, Jupiter (major) and Ceres and a hyperbolic comet.
struct ElementsFixture : ::testing::Test {
  BodyTable bodies;
  OptionFlags opt;
  RunState run;
  ObserverSite site;
  FrameAngles frame;
  ModelTables model;
  OutputState out;
  TextScreen screen{108, 40};
  OutputContext ctx{bodies, opt, run, site, frame, model, out, &screen};
  ElementSwitches sw;
  int32_t n = 5;
  std::vector<double> X, Y, Z, VX, VY, VZ;
  std::vector<std::array<double, 6>> ecliptic;  // AU, AU/day
  std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  std::filesystem::path folder;
  double time = -0.5;  // 2000 January 1, 0h TT
  int32_t legend = 0;

  ElementsFixture() {
    bodies.Resize(10);
    const char* names[] = {"Sun      ", "Earth    ", "Moon     ", "Jupiter  ", "Ceres    ",
                           "C/Hyper  "};
    const double masses[] = {1989100, 5.9722, 0.07346, 1898.1, 0, 0};
    for (int i = 0; i <= n; ++i) {
      bodies.BodyName[i] = names[i];
      bodies.BodyMass[i] = masses[i];
      bodies.HiddenFlag[i] = -1;
      bodies.BodyNumber[i] = 100 + i;
    }
    bodies.EarthIndex = 1;
    bodies.MoonIndex = 2;
    bodies.LastMajorBody = 3;
    run.DeltaTMode = 0;
    X.assign(n + 3, 0);
    Y = Z = VX = VY = VZ = X;
    ecliptic.assign(n + 3, {});
    folder = std::filesystem::temp_directory_path() /
             ("elements_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    out.Files.Folder = folder.string();
    Place(1, 1.00000261, 0.01671123, 0.5, 102.93768193, 11.26064, 357.52911);
    Place(2, 384400 / 149597870.7, 0.0549, 5.145, 318.15, 125.08, 135.27);
    Place(3, 5.20288700, 0.04838624, 1.30439695, 273.8777, 100.47390909, 250.0);
    Place(4, 2.766494289599058, 0.07837505574674922, 10.58336066935565, 73.92278720553115,
          80.49436497808115, 6.069622713669460);
    Place(5, -2.0, 1.5, 20, 30, 40, -10);
  }
  ~ElementsFixture() override { std::filesystem::remove_all(folder); }

  // Puts body i on the orbit of the given ecliptic elements (AU, degrees),
  // about the Earth for the Moon, as the listing takes it: equatorial, Gm
  // and km/s.
  void Place(int i, double a, double e, double inc, double w, double node, double M) {
    double ratio = 0;
    double k2 = kGauss * kGauss;
    if (i == 2) {
      k2 *= 0.001733057908 * 0.001733057908;  // the Earth's constant of the listing
      ratio = static_cast<double>(bodies.BodyMass[2] / bodies.BodyMass[1]);
    } else if (i <= 3) {
      ratio = static_cast<double>(bodies.BodyMass[i] / bodies.BodyMass[0]);
    }
    const double mu = k2 * (1 + ratio);
    const double m = M / kDeg;
    double px, py, vx, vy;
    if (e < 1) {
      double E = m;
      for (int k = 0; k < 50; ++k) E -= (E - e * std::sin(E) - m) / (1 - e * std::cos(E));
      const double nn = std::sqrt(mu / (a * a * a)), d = 1 - e * std::cos(E);
      px = a * (std::cos(E) - e);
      py = a * std::sqrt(1 - e * e) * std::sin(E);
      vx = -a * nn * std::sin(E) / d;
      vy = a * nn * std::sqrt(1 - e * e) * std::cos(E) / d;
    } else {
      const double A = -a;
      double H = std::asinh(m / e);
      for (int k = 0; k < 100; ++k) H -= (e * std::sinh(H) - H - m) / (e * std::cosh(H) - 1);
      const double nn = std::sqrt(mu / (A * A * A)), Hdot = nn / (e * std::cosh(H) - 1);
      px = A * (e - std::cosh(H));
      py = A * std::sqrt(e * e - 1) * std::sinh(H);
      vx = -A * std::sinh(H) * Hdot;
      vy = A * std::sqrt(e * e - 1) * std::cosh(H) * Hdot;
    }
    auto turn = [&](double x, double y, double out[3]) {
      const double cw = std::cos(w / kDeg), sw_ = std::sin(w / kDeg);
      const double ci = std::cos(inc / kDeg), si = std::sin(inc / kDeg);
      const double cn = std::cos(node / kDeg), sn = std::sin(node / kDeg);
      const double x1 = cw * x - sw_ * y, y1 = sw_ * x + cw * y;
      const double y2 = ci * y1, z2 = si * y1;
      out[0] = cn * x1 - sn * y2;
      out[1] = sn * x1 + cn * y2;
      out[2] = z2;
    };
    double p[3], v[3];
    turn(px, py, p);
    turn(vx, vy, v);
    ecliptic[i] = {p[0], p[1], p[2], v[0], v[1], v[2]};
    const double c = static_cast<double>(model.Obliquity1976Cos);
    const double s = static_cast<double>(model.Obliquity1976Sin);
    const double au = static_cast<double>(model.AuInGm), kms = au * 1e6 / 86400;
    X[i] = p[0] * au;
    Y[i] = (c * p[1] - s * p[2]) * au;
    Z[i] = (s * p[1] + c * p[2]) * au;
    VX[i] = v[0] * kms;
    VY[i] = (c * v[1] - s * v[2]) * kms;
    VZ[i] = (s * v[1] + c * v[2]) * kms;
  }

  void Write(int32_t fileMode, int32_t& newFiles, int32_t elementsFile) {
    WriteElements(ctx, sw, n, fileMode, newFiles, 0, time, X, Y, Z, VX, VY, VZ, labels, legend,
                  elementsFile, 0);
  }
  // The console table with "OSCEL.DAT": the numbers of each body's line
  // after its number and name.
  std::vector<std::vector<double>> Listed() {
    int32_t none = 0;
    Write(0, none, -1);
    std::vector<std::vector<double>> rows(static_cast<size_t>(n) + 1);
    const auto lines = Lines((folder / kElementsFileName).string());
    EXPECT_EQ(lines.size(), static_cast<size_t>(n));
    for (size_t k = 0; k < lines.size(); ++k) rows[k + 1] = Numbers(lines[k].substr(18));
    return rows;
  }
};

TEST_F(ElementsFixture, CeresMatchesItsPublishedOsculatingElements) {
  const std::vector<double> el = HorizonsRow("ceres_elements.txt");
  const std::vector<double> vec = HorizonsRow("ceres_vectors.txt");
  if (el.size() < 12 || vec.size() < 7) GTEST_SKIP() << "Horizons test data not installed";
  // The published state vector, J2000 ecliptic AU and AU/day, into the
  // listing's frame.
  const double c = static_cast<double>(model.Obliquity1976Cos);
  const double s = static_cast<double>(model.Obliquity1976Sin);
  const double au = static_cast<double>(model.AuInGm), kms = au * 1e6 / 86400;
  X[4] = vec[1] * au;
  Y[4] = (c * vec[2] - s * vec[3]) * au;
  Z[4] = (s * vec[2] + c * vec[3]) * au;
  VX[4] = vec[4] * kms;
  VY[4] = (c * vec[5] - s * vec[6]) * kms;
  VZ[4] = (s * vec[5] + c * vec[6]) * kms;
  time = el[0] - 2451545;

  // JDTDB, EC, QR, IN, OM, W, Tp, N, MA, TA, A, AD, PR
  std::vector<double> r = Listed()[4];
  ASSERT_EQ(r.size(), 8u);
  EXPECT_NEAR(r[0], el[1], 2e-9);   // e
  EXPECT_NEAR(r[1], el[3], 2e-7);   // i
  EXPECT_NEAR(r[2], el[5], 2e-7);   // w
  EXPECT_NEAR(r[3], el[4], 2e-7);   // Node
  EXPECT_NEAR(r[4], el[10], 2e-9);  // a
  EXPECT_NEAR(r[5], std::fmod(el[4] + el[5], 360), 2e-7);
  EXPECT_NEAR(r[6], el[8], 2e-7);          // M
  EXPECT_NEAR(r[7], el[12] / 365.25, 1e-6);  // period, years

  sw.ElementPairs = 1;
  r = Listed()[4];
  ASSERT_EQ(r.size(), 8u);
  EXPECT_NEAR(r[4], el[2], 2e-9);  // q
  const double aJ = 5.202f;
  const double tiss = aJ / el[10] + 2 * std::cos(el[3] / kDeg) *
                                        std::sqrt((1 - el[1] * el[1]) * el[10] / aJ);
  EXPECT_NEAR(r[5], tiss, 1e-5);
  EXPECT_NEAR(r[6], el[0] - el[6], 1e-5);  // JD - Tp
}

TEST_F(ElementsFixture, SpecialOrbitsKeepTheirOwnColumns) {
  auto rows = Listed();
  // Jupiter with M = 250: M is listed as it is, its perihelion lies ahead.
  EXPECT_NEAR(rows[3][6], 250, 1e-6);
  EXPECT_NEAR(rows[3][7], 360 / (kGauss * kDeg) * std::pow(5.202887, 1.5) /
                              std::sqrt(1 + 1898.1 / 1989100) / 365.25,
              1e-5);
  // The hyperbola: no a column above 0, no period; its M stays negative.
  ASSERT_EQ(rows[5].size(), 7u);
  EXPECT_NEAR(rows[5][0], 1.5, 1e-9);
  EXPECT_NEAR(rows[5][4], -2.0, 1e-8);
  EXPECT_NEAR(rows[5][6], -10, 1e-6);
  // The Moon about the Earth: a in thousands of km, period in days.
  EXPECT_NEAR(rows[2][0], 0.0549, 1e-9);
  EXPECT_NEAR(rows[2][4], 384.4, 1e-6);
  EXPECT_GT(rows[2][7], 27.2);
  EXPECT_LT(rows[2][7], 27.4);

  sw.ElementPairs = 1;
  rows = Listed();
  // JD - Tp: the perihelion is ahead for M above 180 degrees.
  EXPECT_LT(rows[3][6], 0);
  const double earthMotion =
      kGauss * kDeg * std::sqrt(1 + 5.9722 / 1989100) / std::pow(1.00000261, 1.5);
  EXPECT_NEAR(rows[1][6], -(360 - 357.52911) / earthMotion, 1e-5);
  EXPECT_GT(rows[4][6], 0);
  ASSERT_EQ(rows[5].size(), 7u);  // blank period
  // On the console the Moon has no Tisserand parameter; in the file it has.
  EXPECT_EQ(rows[2].size(), 8u);
  EXPECT_EQ(screen.Text(6, 69, 79).find_first_not_of(' '), std::string::npos)
      << screen.RowText(6);
  EXPECT_NE(screen.Text(7, 69, 79).find_first_not_of(' '), std::string::npos);
}

TEST_F(ElementsFixture, StateVectorsAreInTheEcliptic) {
  sw.ElementPairs = 3;
  const auto rows = Listed();
  const double au = static_cast<double>(model.AuInGm), kms = au * 1e6 / 86400;
  for (int i : {1, 4}) {
    ASSERT_EQ(rows[i].size(), 6u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rows[i][k], ecliptic[i][k] * au, 2e-8) << i << k;
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(rows[i][k], ecliptic[i][k] * kms, 2e-9) << i << k;
  }
}

TEST(ElementsListing, PeriodTextWidensWithThePeriod) {
  const struct {
    double p;
    const char* text;
  } cases[] = {
      {1.00001748, "   1.00001748"}, {99.99, "  99.99000000"}, {164.8, "  164.8000000"},
      {2500.5, "  2500.500000"},      {123456.78, "     123456.8"}, {0, "             "},
      {-3, "             "},          {1e11, "             "},
  };
  for (const auto& c : cases) EXPECT_EQ(PeriodText(c.p), c.text) << c.p;
}

TEST_F(ElementsFixture, MoidColumnAndLegendOnTheConsole) {
  sw.ElementPairs = 2;
  bodies.BodyName[4] = "Ceres";  // shorter than its nine columns
  int32_t none = 0;
  Write(0, none, 0);
  // The legend gives the units of the green rows and of the others.
  EXPECT_EQ(screen.RowText(2).substr(0, 63),
            " Green: geocentric, a/q in 1000 km, T0 in d; others AU, years  ");
  // A short name keeps the columns in line.
  EXPECT_EQ(screen.RowText(8).substr(0, 15), "Ceres      0.07") << screen.RowText(8);
  EXPECT_EQ(legend, n + 5);
  EXPECT_EQ(screen.Text(legend, 3, 10), "&   Togg");
  EXPECT_EQ(screen.Text(legend + 2, 58, 76), "D   Equin. of Date ");
  EXPECT_EQ(screen.At(legend + 2, 58).fg, 10);
  EXPECT_NE(screen.RowText(4).find("Earth Moid"), std::string::npos) << screen.RowText(4);
  // The Earth, the reference body, has no distance to itself to show, nor
  // the Moon a MOID (columns 71 to 92, after the name, e, i, w, Node and a).
  for (int row : {5, 6})
    EXPECT_EQ(screen.RowText(row).substr(70, 22), std::string(22, ' ')) << screen.RowText(row);
  // Ceres' MOID from the Earth lies near 1.58 AU.
  const std::vector<double> ceres = Numbers(screen.RowText(8).substr(9));
  ASSERT_GE(ceres.size(), 7u) << screen.RowText(8);
  EXPECT_GT(ceres[5], 1.5);
  EXPECT_LT(ceres[5], 1.7);
  EXPECT_FALSE(std::filesystem::exists(folder / kElementsFileName));
  // A minor body of a satellite set circles the Earth: like the Moon it has
  // no distance from the Earth's orbit to show.
  opt.MinorUnitsGm = -1;
  Write(0, none, 0);
  for (int row : {8, 9})
    EXPECT_EQ(screen.RowText(row).find_first_not_of(' ', 71), std::string::npos)
        << screen.RowText(row);
}

// The title row keeps a blank before the date at column 64, for a JD of
// more digits than its mask too (fewer decimals then).
TEST_F(ElementsFixture, TitleRowEndsBeforeTheDate) {
  const struct {
    double jd;
    int32_t barycentric;
    const char* shown;
  } cases[] = {{2458849.5, 0, "at JD 2458849.500000  "},
               {2458849.5, -1, "at JD 2458849.500000 "},
               {100000009.5, 0, "at JD 100000009.50000 "},
               {100000009.5, -1, "at JD 100000009.5000 "},
               {-99999990.5, -1, "at JD -99999990.5000 "}};
  for (const auto& c : cases) {
    time = c.jd - 2451545;
    sw.BarycentricElements = c.barycentric;
    int32_t none = 0;
    Write(0, none, 0);
    const std::string row = screen.RowText(1);
    EXPECT_EQ(row.find(std::string(c.shown) + "Date:"), 63 - std::string(c.shown).size()) << row;
  }
}

TEST_F(ElementsFixture, FileOutputRunWritesHeadersThenOneRecordPerCall) {
  opt.TimeRecordFormat = 1;
  opt.EmbaryElements = -1;
  bodies.ShownFlag[5] = bodies.HiddenFlag[5] = 0;
  int32_t newFiles = -1;
  Write(-1, newFiles, 0);
  EXPECT_EQ(newFiles, 0);
  EXPECT_EQ(run.RedrawOnly, -1);
  time += 1;
  Write(-1, newFiles, 0);

  const auto sun = Lines((folder / "SUN.OUT").string());
  ASSERT_EQ(sun.size(), 3u);
  EXPECT_EQ(sun[0], " Ecliptic  Osculating Elements (J2000.0) of Sun      ");
  EXPECT_EQ(sun[2].substr(0, 12), "        JD  ");
  // The Earth's row is the Earth-Moon barycentre and its file is named so.
  const auto emb = Lines((folder / "EMBARYC.OUT").string());
  ASSERT_EQ(emb.size(), 5u);
  EXPECT_EQ(emb[3].substr(0, 16), " 2451544.50000  ");
  EXPECT_EQ(emb[4].substr(0, 16), " 2451545.50000  ");
  const auto ceres = Lines((folder / "CERES.OUT").string());
  ASSERT_EQ(ceres.size(), 5u);
  EXPECT_NEAR(Numbers(ceres[3])[1], 0.07837505574674922, 1e-9);
  EXPECT_FALSE(std::filesystem::exists(folder / "C_HYPER.OUT"));
  EXPECT_FALSE(std::filesystem::exists(folder / "C/HYPER.OUT"));
}

}  // namespace
