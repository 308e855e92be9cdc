// The minor-body library tool: the MPC's one-line formats read from real
// lines, the library built from them and read back by the program's own
// readers, the shipped library against its kstars-data source, and the
// covariances against the uncertainties the small-body database lists.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>

#include "core/asteroid_library.h"
#include "core/comet_library.h"
#include "data/libraries/library_build.h"
#include "data/libraries/library_model.h"
#include "data/libraries/orbit_carry.h"
#include "data/libraries/orbit_covariance.h"
#include "data/planetsets/swe_states.h"
#include "engine/elements.h"

namespace {

// The file checks that guard the tests below also rely on how these paths end: kSbdb closes with a
// slash because file names are appended to it directly, while kEphemeris has none and gets its
// slash where it is joined.
constexpr const char* kAsteroidListing = "/usr/share/kstars/asteroids.dat";
constexpr const char* kCometListing = "/usr/share/kstars/comets.dat";
constexpr const char* kSbdb = "/usr/lib/python3/dist-packages/astroquery/jplsbdb/tests/data/";
constexpr const char* kEphemeris = "/usr/share/libswe/ephe";

// The lines of one section ("[MPCORB]", "[CometEls]") of the shared sample.
std::vector<std::string> SampleSection(const std::string& section) {
  // A sample file that cannot be opened makes the first getline fail, so the result is empty and
  // the callers skip on the number of lines instead of failing.
  std::ifstream in(std::string(SUITE_SHARED_DATA) + "/mpc-elements-sample.txt");
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '[') {
      // The whole line must equal the section name. A heading is not collected itself, and the
      // next heading ends the section.
      inside = l == section;
      continue;
    }
    if (inside) lines.push_back(l);
  }
  return lines;
}

// The day may carry a fraction, as comet perihelion dates do. For 9 June 2026: 2462515 + 214 + 9 +
// 2 - 20 + 5 - 1524.5 = 2461200.5.
double JulianDate(int y, int m, double d) {
  // Gregorian calendar, 0h = .5
  if (m <= 2) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. This must come before the century is taken from y.
    y -= 1;
    m += 12;
  }
  // Integer division is meant here: - a + a / 4 drops the leap day of each century year and puts
  // back that of every fourth one.
  const int a = y / 100;
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + 2 - a + a / 4 - 1524.5;
}

// Elements (q, e, i, w, Node, time of perihelion) of a heliocentric state in
// Gm and km/s at epoch, by the engine's own conversion.
std::array<double, 6> PerihelionElements(const std::array<double, 6>& s, double epochJd) {
  // The library keeps comets as position and velocity, so the tests turn the state back into
  // elements before they can compare it with a source line.
  const OsculatingElements el =
      StateToElementsExt(SunCentredBasis(LibraryModelTables()), 0, s[0], s[1], s[2], s[3], s[4], s[5]);
  double m = static_cast<double>(el.M);
  // On a closed orbit M is brought to the half turn on either side of perihelion, so the time
  // returned is that of the nearest passage. Halley at its 2026 epoch has M near 194 degrees;
  // taken as -166 it leads forward to the perihelion of 2061, otherwise it would lead back to the
  // one before. For e of 1 or more M does not repeat and must stay as it is.
  if (el.e < 1 && m > 180) m -= 360;
  return {static_cast<double>(el.q), static_cast<double>(el.e), static_cast<double>(el.i),
          static_cast<double>(el.w), static_cast<double>(el.node), epochJd - m / static_cast<double>(el.n)};
}

TEST(MpcFormats, AsteroidLinesOfMpcorb) {
  const std::vector<std::string> lines = SampleSection("[MPCORB]");
  // The lines are addressed by their place in the sample, so its order matters as well as its
  // length.
  if (lines.size() < 4) GTEST_SKIP() << "no MPC sample in " << SUITE_SHARED_DATA;
  AsteroidSource a;
  ASSERT_TRUE(ParseMpcorbLine(lines[0], a));
  EXPECT_EQ(a.Number, 1);
  EXPECT_EQ(a.Name, "Ceres");
  EXPECT_EQ(a.H, 3.34);
  EXPECT_EQ(a.EpochJd, JulianDate(2026, 6, 9));  // packed K2669
  EXPECT_EQ(a.M, 274.41935);
  EXPECT_EQ(a.w, 73.29420);
  EXPECT_EQ(a.Node, 80.24863);
  EXPECT_EQ(a.i, 10.58803);
  EXPECT_EQ(a.e, 0.0796923);
  EXPECT_EQ(a.a, 2.7655526);
  EXPECT_EQ(a.Uncertainty, 0);
  ASSERT_TRUE(ParseMpcorbLine(lines[2], a));
  // In a packed date K stands for 20, and months and days above 9 are letters counted from A = 10,
  // so K24, 3, V is 2024, March, 31.
  EXPECT_EQ(a.EpochJd, JulianDate(2024, 3, 31));  // K243V

  // Packed numbers from 100000 on; unnumbered bodies and headers are not taken.
  const struct {
    const char* field;
    // The first character counts ten thousands: digits, then A to Z from 10, then a to z from 36,
    // so K1234 is 20 * 10000 + 1234. After z9999 a tilde starts a count from 620000 in four
    // base-62 digits: 000z adds 61 and 0010 adds 62.
    int32_t number;
  } numbers[] = {{"A0000", 100000}, {"K1234", 201234}, {"a0001", 360001},
                 {"z9999", 619999}, {"~0000", 620000}, {"~000z", 620061}, {"~0010", 620062}};
  for (const auto& n : numbers) {
    std::string line = lines[0];
    // Only the five columns of the number change. The rest remains the valid line of Ceres, so a
    // failure can only come from the number.
    line.replace(0, 5, n.field);
    ASSERT_TRUE(ParseMpcorbLine(line, a)) << n.field;
    EXPECT_EQ(a.Number, n.number) << n.field;
  }
  std::string unnumbered = lines[0];
  // A packed provisional designation fills seven columns, and replacing seven by seven keeps all
  // later columns in place.
  unnumbered.replace(0, 7, "K14A00A");
  EXPECT_FALSE(ParseMpcorbLine(unnumbered, a));
  EXPECT_FALSE(ParseMpcorbLine("Des'n     H     G   Epoch     M        Peri.      Node       Incl.", a));
  EXPECT_FALSE(ParseMpcorbLine(std::string(202, '-'), a));
}

TEST(MpcFormats, CometLinesOfCometEls) {
  const std::vector<std::string> lines = SampleSection("[CometEls]");
  if (lines.size() < 6) GTEST_SKIP() << "no MPC sample in " << SUITE_SHARED_DATA;
  CometSource s;
  ASSERT_TRUE(ParseCometElsLine(lines[1], s));
  EXPECT_EQ(s.Designation, "1P");
  EXPECT_EQ(s.Name, "Halley");
  // The fraction of a day goes through arithmetic on its way to a Julian date, so a few units in
  // the last place are allowed; the elements are plain decimals and must match exactly.
  EXPECT_DOUBLE_EQ(s.PerihelionJd, JulianDate(2061, 7, 31.8911));
  EXPECT_EQ(s.q, 0.570855);
  EXPECT_EQ(s.e, 0.968035);
  EXPECT_EQ(s.w, 112.1488);
  EXPECT_EQ(s.Node, 59.2481);
  EXPECT_EQ(s.i, 162.1934);
  EXPECT_EQ(s.EpochJd, JulianDate(2026, 11, 3));
  EXPECT_EQ(s.Magnitude, 5.5);
  EXPECT_DOUBLE_EQ(s.Slope, 8);
  ASSERT_TRUE(ParseCometElsLine(lines[0], s));
  EXPECT_EQ(s.Designation, "C/2023 A3");
  EXPECT_EQ(s.Name, "Tsuchinshan-ATLAS");
  ASSERT_TRUE(ParseCometElsLine(lines[5], s));
  EXPECT_EQ(s.Designation, "C/2014 UN271");
  // The packed form is the type letter C, the year as K14 and then UN271, without slash or blank.
  // The library file gives designations back in this form.
  EXPECT_EQ(PackCometDesignation(s.Designation), "CK14UN271");
}

TEST(CometNames, DesignationAndNameOfPublishedForms) {
  const struct {
    const char* full;
    const char* designation;
    const char* name;
  } cases[] = {
      {"    1P/Halley", "1P", "Halley"},
      {"73P/Schwassmann-Wachmann 3-B", "73P-B", "Schwassmann-Wachmann 3"},
      {"73P/Schwassmann-Wachmann 3-AB", "73P-AB", "Schwassmann-Wachmann 3"},
      {"73P-C/Schwassmann-Wachmann", "73P-C", "Schwassmann-Wachmann"},
      {"57P/duToit-Neujmin-Delporte", "57P", "duToit-Neujmin-Delporte"},
      {"C/1995 O1 (Hale-Bopp)", "C/1995 O1", "Hale-Bopp"},
      {"D/1993 F2-P1 (Shoemaker-Levy 9)", "D/1993 F2-P1", "Shoemaker-Levy 9"},
      {"C/2021 A10", "C/2021 A10", ""},
      {"C/-146 P1", "C/-146 P1", ""},
  };
  // The hyphen is the hard part. A fragment letter at the end of the name, as in "3-B", moves to
  // the designation, while the hyphens between discoverers and the one inside "F2-P1" stay where
  // they are. A comet without a name must give an empty string.
  for (const auto& c : cases) {
    std::string d, n;
    SplitCometName(c.full, d, n);
    EXPECT_EQ(d, c.designation) << c.full;
    EXPECT_EQ(n, c.name) << c.full;
  }
}

TEST(LibraryBuild, FromMpcLinesBackThroughTheProgramsReaders) {
  const std::vector<std::string> asteroidLines = SampleSection("[MPCORB]");
  const std::vector<std::string> cometLines = SampleSection("[CometEls]");
  if (asteroidLines.empty() || cometLines.empty()) GTEST_SKIP() << "no MPC sample in " << SUITE_SHARED_DATA;
  std::vector<AsteroidSource> asteroids;
  for (const std::string& l : asteroidLines) {
    AsteroidSource a;
    // The source is declared anew for each line, so no field of an earlier asteroid can carry
    // over, and lines the parser refuses are left out.
    if (ParseMpcorbLine(l, a)) asteroids.push_back(a);
  }
  std::vector<CometSource> comets;
  for (const std::string& l : cometLines) {
    CometSource s;
    if (ParseCometElsLine(l, s)) comets.push_back(s);
  }
  const auto home = std::filesystem::path(::testing::TempDir()) / "mpc_library";
  std::filesystem::create_directories(home);
  const std::string bin = home.string() + "/";
  LibraryReport report;
  std::string error;
  ASSERT_TRUE(WriteAsteroidFiles(bin, asteroids, {}, report, error)) << error;
  // Two epochs of two asteroids each: the later wins; Ceres at the earlier
  // epoch and Pallas are left out.
  EXPECT_EQ(report.EpochJd, JulianDate(2026, 6, 9));
  EXPECT_EQ(report.Asteroids, 2);
  EXPECT_EQ(report.OtherEpoch, 2);

  AsteroidLibraryFile lib;
  ASSERT_TRUE(lib.Open(bin + "ASTEREL2.BIN"));
  EXPECT_EQ(lib.EpochJd(), report.EpochJd);
  // Records are placed by asteroid number, so the highest number kept, 4, sets the count although
  // only two are filled. Number 2 was left out for its epoch and reads back with an empty name.
  EXPECT_EQ(lib.Count(), 4);
  EXPECT_EQ(lib.Name(2), "");
  AsteroidRecord r;
  ASSERT_TRUE(lib.Read(1, r));
  const AsteroidValues v = ValuesOfRecord(r);
  EXPECT_EQ(r.Name, "Ceres");
  // The record keeps H to one decimal, so 3.34 comes back as 3.3. The diameter below still comes
  // from the unrounded 3.34: about 737 km, where 3.3 would give about 751 km and fail.
  EXPECT_NEAR(v.H, 3.3, 1e-12);
  EXPECT_NEAR(v.M, 274.41935, 0.5e-7);
  EXPECT_NEAR(v.w, 73.29420, 0.5e-7);
  EXPECT_NEAR(v.e, 0.0796923, 0.25e-9);
  EXPECT_NEAR(v.a, 2.7655526, 0.25e-9);
  EXPECT_EQ(v.DensityClass, 3);  // no albedo in the MPC's file
  // The diameter from H and the assumed albedo of 0.15.
  EXPECT_NEAR(v.DiameterKm, 1329 / std::sqrt(0.15) * std::pow(10, -3.34 / 5), 0.125);
  // The difference file has one record for each place in the library, the empty ones included,
  // hence 4 and not 2.
  EXPECT_EQ(std::filesystem::file_size(bin + "MIBODIF2.BIN"), 4 * kDifferenceRecordBytes);

  const std::vector<CometRecord> records = CometRecordsOf(comets, report);
  ASSERT_EQ(records.size(), 6u);
  ASSERT_TRUE(WriteCometFile(bin, records, error)) << error;
  std::vector<CometRecord> back;
  ASSERT_TRUE(ReadCometLibrary(bin + "COMETS.BIN", back));
  ASSERT_EQ(back.size(), 6u);
  EXPECT_EQ(back[5].Designation, "CK14UN271");
  const CometRecord& halley = back[FindComet(back, "1P")];
  // EpochDay is the Julian date plus a half: 0h of 3 November 2026, JD 2461347.5, is day 2461348.
  EXPECT_EQ(halley.EpochDay - 0.5, JulianDate(2026, 11, 3));
  // Slope and magnitude are kept in hundredths: 8 becomes 800 and 5.5 becomes 550.
  EXPECT_EQ(halley.Slope100, 800);
  EXPECT_EQ(halley.Magnitude100, 550);
  const auto el = PerihelionElements(halley.State, halley.EpochDay - 0.5);
  EXPECT_NEAR(el[0], 0.570855, 1e-12);
  EXPECT_NEAR(el[1], 0.968035, 1e-12);
  EXPECT_NEAR(el[2], 162.1934, 1e-9);
  EXPECT_NEAR(el[3], 112.1488, 1e-9);
  EXPECT_NEAR(el[4], 59.2481, 1e-9);
  EXPECT_NEAR(el[5], JulianDate(2061, 7, 31.8911), 1e-5);
}

TEST(ShippedMinorBodyLibrary, RecordsEqualTheirKstarsSource) {
  const std::string bin = std::string(SUITE_HOME) + "/BIN/";
  AsteroidLibraryFile lib;
  if (!std::filesystem::exists(kAsteroidListing) || !lib.Open(bin + "ASTEREL2.BIN"))
    GTEST_SKIP() << "kstars-data or the built library is missing";
  // Keyed by number because the listing is searched by number below; at() throws for a number it
  // lacks, which fails the test.
  std::map<int32_t, AsteroidSource> source;
  for (const AsteroidSource& a : ReadKstarsAsteroids(kAsteroidListing)) source[a.Number] = a;
  EXPECT_EQ(lib.EpochJd(), 2459800.5);
  for (int32_t n : {1, 433, 5480, 617103}) {
    const AsteroidSource& s = source.at(n);
    AsteroidRecord r;
    ASSERT_TRUE(lib.Read(n, r));
    const AsteroidValues v = ValuesOfRecord(r);
    SCOPED_TRACE(n);
    EXPECT_EQ(r.Name, s.Name);
    EXPECT_NEAR(v.H, s.H, 0.05 + 1e-12);
    EXPECT_NEAR(v.e, s.e, 0.25e-9);
    EXPECT_NEAR(v.a, s.a, 0.25e-9);
    // The remainder takes the difference to within half a turn, so 0 against 359.99999998 counts
    // as 0.00000002 degrees apart and not as a full circle.
    EXPECT_NEAR(std::remainder(v.i - s.i, 360), 0, 0.5e-7);
    EXPECT_NEAR(std::remainder(v.Node - s.Node, 360), 0, 0.5e-7);
    EXPECT_NEAR(std::remainder(v.w - s.w, 360), 0, 0.5e-7);
    EXPECT_NEAR(std::remainder(v.M - s.M, 360), 0, 0.5e-7);
    // Without a diameter in the source there is nothing to compare with.
    if (s.DiameterKm > 0) {
      EXPECT_NEAR(v.DiameterKm, s.DiameterKm, 0.125);
    }
  }
  // Eros: albedo 0.25 gives density class 1; names of provisional form lose their blank.
  AsteroidRecord r;
  lib.Read(433, r);
  EXPECT_EQ(DensityClassOfWord(r.SizeWord), 1);
  lib.Read(5480, r);
  EXPECT_EQ(r.Name, "1989YK8");
  // A number the source lacks (Pluto is at another epoch) is an empty record.
  EXPECT_EQ(lib.Name(134340), "");
  // The library holds at most nine characters of a name, so the source name is cut likewise; if
  // the source lacks number 6 its record must be empty.
  EXPECT_EQ(lib.Name(6), source.count(6) ? source[6].Name.substr(0, 9) : "");
}

TEST(ShippedMinorBodyLibrary, CometStatesGiveBackTheirSourceElements) {
  std::vector<CometRecord> lib;
  if (!std::filesystem::exists(kCometListing) ||
      !ReadCometLibrary(std::string(SUITE_HOME) + "/BIN/COMETS.BIN", lib))
    GTEST_SKIP() << "kstars-data or the built library is missing";
  const std::vector<CometSource> source = ReadKstarsComets(kCometListing);
  // The index found in the library is used on the source as well, so both must have the same
  // length and order. The check of the designation below confirms the order for each comet tried.
  ASSERT_EQ(lib.size(), source.size());
  for (const char* des : {"1P", "C/1995 O1", "73P-B", "C/2021 A10", "2P"}) {
    const int32_t k = FindComet(lib, des);
    ASSERT_GE(k, 0) << des;
    const CometSource& s = source[static_cast<size_t>(k)];
    const CometRecord& r = lib[static_cast<size_t>(k)];
    SCOPED_TRACE(des);
    EXPECT_EQ(s.Designation, des);
    EXPECT_EQ(r.EpochDay - 0.5, s.EpochJd);
    const auto el = PerihelionElements(r.State, r.EpochDay - 0.5);
    // The tolerance grows with q, since the rounding error of a distance grows with its size.
    EXPECT_NEAR(el[0], s.q, 1e-12 * (1 + s.q));
    EXPECT_NEAR(el[1], s.e, 1e-12);
    EXPECT_NEAR(el[2], s.i, 1e-9);
    EXPECT_NEAR(std::remainder(el[3] - s.w, 360), 0, 1e-9);
    EXPECT_NEAR(std::remainder(el[4] - s.Node, 360), 0, 1e-9);
    EXPECT_NEAR(el[5], s.PerihelionJd, 1e-5);
  }
}

TEST(Covariance, ConvertedSigmasMatchThoseTheDatabaseLists) {
  if (!std::filesystem::exists(std::string(kSbdb) + "apophis.dat")) GTEST_SKIP() << "no astroquery test data";
  // The record's own uncertainties of a and M (derived by the database from
  // the same covariance) check the Jacobian.
  const struct {
    const char* file;
    double sigmaA, sigmaM, sigmaE, sigmaI;
  } cases[] = {{"apophis.dat", 4.1547E-10, 5.4642E-6, 5.3461E-9, 3.5025E-7},
               {"phaethon.dat", 4.2518E-10, 1.2093E-6, 1.2193E-8, 5.0102E-6}};
  for (const auto& c : cases) {
    const SbdbOrbit r = ReadSbdbOrbit(std::string(kSbdb) + c.file);
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(r.Asteroid);
    // The square root of a diagonal element is the sigma of that parameter. Dividing by the listed
    // value makes the tolerance relative, which is needed for numbers as small as 1e-10. The
    // bounds for a and M are wider than those for e and i, which are parameters of both element
    // sets.
    EXPECT_NEAR(std::sqrt(r.Covariance[kParamA][kParamA]) / c.sigmaA, 1, 2e-3);
    EXPECT_NEAR(std::sqrt(r.Covariance[kParamM][kParamM]) / c.sigmaM, 1, 2e-3);
    EXPECT_NEAR(std::sqrt(r.Covariance[kParamE][kParamE]) / c.sigmaE, 1, 1e-3);
    EXPECT_NEAR(std::sqrt(r.Covariance[kParamI][kParamI]) / c.sigmaI, 1, 1e-3);
  }
  const SbdbOrbit apophis = ReadSbdbOrbit(std::string(kSbdb) + "apophis.dat");
  EXPECT_EQ(apophis.Elements.Number, 99942);
  EXPECT_EQ(apophis.Elements.Name, "Apophis");
  EXPECT_EQ(apophis.Elements.H, 19.7);
  EXPECT_FALSE(ReadSbdbOrbit(std::string(kSbdb) + "67P.dat").Asteroid);
}

TEST(Covariance, JacobianOfThePerihelionElements) {
  // Against differences of the conversion itself: a = q / (1 - e),
  // M = k a^-1.5 (t - tp).
  const double e = 0.19, q = 0.746, tp = 2454894.9, t = 2454733.5;
  // Gives a in au and M in degrees for shifted e, q and perihelion time. With no shift a is 0.746
  // / 0.81 = 0.921, the motion 1.115 degrees a day and M about -179.98. M is not reduced to one
  // turn, so a small shift cannot make it jump by 360.
  auto elements = [&](double de, double dq, double dtp) {
    const double a = (q + dq) / (1 - (e + de));
    const double n = 0.01720209895 / std::pow(a, 1.5) * 180 / std::numbers::pi;
    return std::array<double, 2>{a, n * (t - (tp + dtp))};
  };
  const Matrix6 J = PerihelionToLibraryJacobian(e, q, tp, t);
  // The steps are for e, q and perihelion time, in the order of the Jacobian's first three
  // columns. The time step is larger because a Julian date in a double resolves only about 5e-10
  // days; M is linear in that time, so the larger step costs no accuracy.
  const double h[3] = {1e-7, 1e-7, 1e-4};
  for (int k = 0; k < 3; ++k) {
    // One input is shifted at a time, up and then down, so that the second-order error cancels in
    // the difference.
    const auto plus = elements(k == 0 ? h[0] : 0, k == 1 ? h[1] : 0, k == 2 ? h[2] : 0);
    const auto minus = elements(k == 0 ? -h[0] : 0, k == 1 ? -h[1] : 0, k == 2 ? -h[2] : 0);
    EXPECT_NEAR(J[kParamA][k], (plus[0] - minus[0]) / (2 * h[k]), 1e-6 * (1 + std::fabs(J[kParamA][k])));
    EXPECT_NEAR(J[kParamM][k], (plus[1] - minus[1]) / (2 * h[k]), 1e-5 * (1 + std::fabs(J[kParamM][k])));
  }
}

TEST(Covariance, CarriedByTheIntegrator) {
  if (!std::filesystem::exists(std::string(kSbdb) + "ceres.dat") ||
      !std::filesystem::exists(std::string(kEphemeris) + "/sepl_18.se1"))
    GTEST_SKIP() << "no astroquery test data or ephemeris files";
  const SweStates ephemeris(kEphemeris);
  // Carried to its own epoch the covariance stays as it is.
  const SbdbOrbit apophis = ReadSbdbOrbit(std::string(kSbdb) + "apophis.dat");
  // The target is the epoch of the covariance, which can differ from that of the elements: for
  // Ceres they lie in 1995 and 2018.
  const Matrix6 same = CarryCovariance(ephemeris, apophis, apophis.CovarianceEpochJd);
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(same[k][k] / apophis.Covariance[k][k], 1, 1e-6) << k;
  // Ceres of the database (2018) carried to the kstars epoch (2022) meets the
  // listing's own Ceres there.
  const SbdbOrbit ceres = ReadSbdbOrbit(std::string(kSbdb) + "ceres.dat");
  const AsteroidSource carried = CarryElements(ephemeris, ceres.Elements, 2459800.5);
  AsteroidSource listed;
  for (const AsteroidSource& a : ReadKstarsAsteroids(kAsteroidListing))
    if (a.Number == 1) listed = a;
  EXPECT_NEAR(carried.a, listed.a, 2e-8);
  EXPECT_NEAR(carried.e, listed.e, 2e-8);
  EXPECT_NEAR(carried.i, listed.i, 2e-6);
  // The sum of the three angles is compared because on an orbit as round as that of Ceres a small
  // shift of the perihelion changes w and M by nearly opposite amounts, while the place along the
  // orbit hardly moves.
  const double longitude = carried.M + carried.w + carried.Node - listed.M - listed.w - listed.Node;
  EXPECT_NEAR(std::remainder(longitude, 360), 0, 2e-5);  // about 140 km along the orbit
  // The covariance belongs to 1995; carried to the record's orbit epoch
  // (2018) it gives the uncertainties the database lists there.
  const Matrix6 carried2018 = CarryCovariance(ephemeris, ceres, ceres.Elements.EpochJd);
  // These must follow the order of the parameter indexes, as k runs through the list and the
  // diagonal together.
  const double listedSigma[6] = {2.6002E-11, 1.1644E-11, 1.9258E-9, 1.1728E-8, 1.1437E-8, 2.6858E-9};
  for (size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(std::sqrt(carried2018[k][k]) / listedSigma[k], 1, 1e-3) << "parameter " << k;
}

}  // namespace
