// The MPC importer on the real observations of (12893) 1998 QS55 and on small
// records that show one rule each; times against ERFA's leap-second table,
// roving sites against ERFA's geodetic conversion.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "common/file_contents.h"
#include "observation_fixtures.h"
#include "orbitfit/import_mpc.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/time_scale_table.h"
#include "tests/support/temp_folder.h"

using namespace obs_test;

namespace {

// UTC Julian date of an MPC record's date field.
double UtcJd(const std::string& rec, int& y, int& m, int& d, double& frac) {
  y = std::stoi(rec.substr(15, 4));
  m = std::stoi(rec.substr(20, 2));
  const double day = std::stod(rec.substr(23, 9));
  d = static_cast<int>(day);
  frac = day - d;
  double djm0, djm;
  eraCal2jd(y, m, d, &djm0, &djm);
  return djm0 + djm + frac;
}

// Julian date of a packed calendar time 10000 y + 100 m + day.
double PackedJd(long double v) {
  const int y = static_cast<int>(std::floor(v / 10000));
  const int m = static_cast<int>(std::floor((v - 10000.0L * y) / 100));
  const long double day = v - 10000.0L * y - 100.0L * m;
  const int d = static_cast<int>(std::floor(day));
  double djm0, djm;
  eraCal2jd(y, m, d, &djm0, &djm);
  return djm0 + djm + static_cast<double>(day - d);
}

// Imports text as "T.MPC" in folder; returns the .POS text.
std::string Import(const TempFolder& dir, const std::string& text, ImportReport& report,
                   int32_t universalTime = 0, std::string* mag = nullptr) {
  dir.Write("T.MPC", text);
  std::string name = dir / "T.MPC";
  ImportSettings s;
  s.CfgFolder = kHomeCfg;
  s.UniversalTime = universalTime;
  int32_t discard = -1;
  ImportMpc(name, s, discard, report);
  EXPECT_EQ(discard, 0);
  EXPECT_EQ(name, dir / "T.POS");
  if (mag) *mag = dir.Read("T.MAG");
  return dir.Read("T.POS");
}

// An 80-column record from its parts.
std::string Record(char type, const std::string& date, const std::string& ra,
                   const std::string& dec, const std::string& mag, const std::string& code) {
  std::string r(80, ' ');
  r.replace(0, 12, "     K98Q55S");
  r[14] = type;
  r.replace(15, date.size(), date);
  r.replace(32, ra.size(), ra);
  r.replace(44, dec.size(), dec);
  r.replace(65, mag.size(), mag);
  r.replace(77, 3, code);
  return r;
}

}  // namespace

TEST(ImportMpc, RealObservationsEveryOneBecomesOnePositionLine) {
  if (!std::filesystem::exists(kMpcObsJson) ||
      !std::filesystem::exists(kHomeCfg + "LEAPSECS.DAT"))
    GTEST_SKIP() << "needs python3-astroquery's mpc_obs.dat and the built CFG/LEAPSECS.DAT";
  std::vector<std::string> recs = MpcRecords();
  ASSERT_EQ(recs.size(), 1401u);
  std::string text;
  for (const std::string& r : recs) text += r + "\n";  // satellites stay joined: 160 columns
  // The file is not in time order; the positions file is (records of the
  // same time keep theirs).
  std::stable_sort(recs.begin(), recs.end(), [](const std::string& a, const std::string& b) {
    int y, m, d;
    double f;
    return UtcJd(a, y, m, d, f) < UtcJd(b, y, m, d, f);
  });
  TempFolder dir;
  ImportReport report;
  std::string mag;
  const std::string pos = Import(dir, text, report, 0, &mag);
  std::printf("1998 QS55: %d optical, %d satellite, %d roving, %d radar records\n",
              report.Optical, report.Satellite, report.Roving, report.Radar);
  EXPECT_EQ(report.Optical, 1387);
  EXPECT_EQ(report.Satellite, 14);
  EXPECT_EQ(report.Roving + report.Radar, 0);
  EXPECT_TRUE(report.Messages.empty()) << report.Messages.front();
  EXPECT_EQ(pos.substr(0, pos.find('\n')), "1 Topocentric Observations of T");
  const std::vector<std::string> lines = ObservationLines(pos);
  ASSERT_EQ(lines.size(), 1401u);

  double worst = 0;
  int magnitudes = 0;
  for (size_t i = 0; i < recs.size(); ++i) {
    const std::string& rec = recs[i];
    const std::vector<long double> v = Numbers(lines[i]);
    ASSERT_EQ(v.size(), 7u) << lines[i];
    int y, m, d;
    double frac;
    const double utc = UtcJd(rec, y, m, d, frac);
    double dat;
    ASSERT_EQ(eraDat(y, m, d, frac, &dat), 0);
    const double diff = (PackedJd(v[0]) - utc) * 86400 - (dat + 32.184);
    worst = std::max(worst, std::fabs(diff));
    // Angles packed as written, declination with its sign.
    const long double ra = std::stoi(rec.substr(32, 2)) + std::stoi(rec.substr(35, 2)) / 100.0L +
                           std::stold(rec.substr(38, 6)) / 10000;
    long double dec = std::stoi(rec.substr(45, 2)) + std::stoi(rec.substr(48, 2)) / 100.0L +
                      std::stold(rec.substr(51, 5)) / 10000;
    if (rec[44] == '-') dec = -dec;
    EXPECT_NEAR(static_cast<double>(v[1]), static_cast<double>(ra), 6e-8) << lines[i];
    EXPECT_NEAR(static_cast<double>(v[2]), static_cast<double>(dec), 6e-7) << lines[i];
    EXPECT_EQ(v[3], 1.0L);
    if (rec[14] == 'S') {
      // WISE: the second half holds the geocentric position in km.
      const std::string s2 = rec.substr(80);
      const double x = std::stod(s2.substr(35, 11)) * (s2[34] == '-' ? -1 : 1) * 1e-6;
      EXPECT_NEAR(static_cast<double>(v[4]), x + 1000, 6e-9);  // 8 decimals
      EXPECT_GT(std::fabs(static_cast<double>(v[4]) - 1000), 1e-3);  // a real position
    } else if (rec.substr(77, 3) == "568") {
      EXPECT_NEAR(static_cast<double>(v[4]), 0.33725, 1e-12);
      EXPECT_NEAR(static_cast<double>(v[5]), 0.94171, 1e-12);
      EXPECT_NEAR(static_cast<double>(v[6]), 204.5278, 1e-12);
    }
    if (std::stod("0" + rec.substr(65, 4)) != 0) ++magnitudes;
  }
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_LE(Numbers(lines[i - 1])[0], Numbers(lines[i])[0]);
  std::printf("largest |TT - UTC - (eraDat + 32.184 s)|: %.2e s\n", worst);
  EXPECT_LT(worst, 0.009);  // the time field keeps 1e-7 day
  std::size_t magLines = 0;
  for (char c : mag) magLines += c == '\n';
  EXPECT_EQ(magLines, static_cast<size_t>(magnitudes));
}

TEST(ImportMpc, RovingObserversGetTheirOwnSite) {
  // Two rovers (codes 247 and 270) at different places; the geodetic
  // conversion of ERFA (WGS84) is the reference.
  struct Rover {
    const char* code;
    double lon, lat, height;
  } rovers[] = {{"247", 249.2114, 31.9634, 2096}, {"270", 10.5000, -33.2500, 15}};
  std::string text;
  for (const Rover& r : rovers) {
    text += Record('V', "2011 01 04.50000", "12 34 56.78", "+12 34 56.7", "", r.code) + "\n";
    char second[96];
    std::snprintf(second, sizeof second, "     K98Q55S  v2011 01 04.50000 1 %10.4f %10.4f %5.0f",
                  r.lon, r.lat, r.height);
    std::string s = second;
    s.resize(80, ' ');
    s.replace(77, 3, r.code);
    text += s + "\n";
  }
  TempFolder dir;
  ImportReport report;
  const std::vector<std::string> lines = ObservationLines(Import(dir, text, report));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(report.Roving, 2);
  for (size_t i = 0; i < 2; ++i) {
    double xyz[3];
    ASSERT_EQ(eraGd2gc(1, rovers[i].lon / ERFA_DR2D, rovers[i].lat / ERFA_DR2D, rovers[i].height,
                       xyz),
              0);
    const std::vector<long double> v = Numbers(lines[i]);
    EXPECT_NEAR(static_cast<double>(v[4]), xyz[2] / 6378137.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(v[5]), std::hypot(xyz[0], xyz[1]) / 6378137.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(v[6]), rovers[i].lon, 1e-5);
  }
}

TEST(ImportMpc, RecordRules) {
  if (!std::filesystem::exists(kHomeCfg + "OBSCODES.PUB"))
    GTEST_SKIP() << "needs the built CFG/OBSCODES.PUB";
  TempFolder dir;
  ImportReport report;
  std::string mag;
  const std::string opt = Record(' ', "2005 03 01.25000", "01 02 03.45", "-00 12 30.0", "", "568");
  const std::string withMag =
      Record('C', "2005 03 02.25000", "01 02 03.45", "+00 12 30.0", "17.3", "E12");
  std::string radar = Record('R', "2005 03 03.25000", "", "", "", "251");
  std::string radar2 = radar;
  radar2[14] = 'r';
  const std::string shortRec = withMag.substr(0, 79);
  const std::string pos =
      Import(dir, opt + "\n" + radar + "\n" + radar2 + "\n" + withMag + "\n" + shortRec + "\n" +
                      withMag + "\n",
             report, 0, &mag);
  const std::vector<std::string> lines = ObservationLines(pos);
  // Radar is skipped with a count, never read as angles; the 79-column
  // record is left out with its line and the import goes on after it.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(report.Radar, 1);
  EXPECT_EQ(report.Unreadable, 1);
  EXPECT_EQ(pos.substr(pos.size() - 2), "0\n");
  ASSERT_EQ(report.Messages.size(), 4u);
  EXPECT_EQ(report.Messages[0], "Line 5: shorter than 80 characters; left out.");
  EXPECT_NE(report.Messages[2].find("1 radar records skipped"), std::string::npos);
  // "-" alone in column 45 makes -00 12 30.0 negative.
  EXPECT_NEAR(static_cast<double>(Numbers(lines[0])[2]), -0.1230, 1e-12);
  // E12 is southern: rho sin phi' keeps its sign.
  EXPECT_NEAR(static_cast<double>(Numbers(lines[1])[4]), -0.51621, 1e-12);
  // Only the records with a magnitude have a line in the ".MAG" file, with
  // the same time text.
  EXPECT_EQ(mag, lines[1].substr(0, 18) + " 17.3\n" + lines[2].substr(0, 18) + " 17.3\n");
  // A ground line has 75 characters (76 from a longitude of 100 degrees).
  EXPECT_EQ(lines[0].size(), 76u);
}

TEST(ImportMpc, TimeScales) {
  if (!std::filesystem::exists(kHomeCfg + "DUT1.DAT"))
    GTEST_SKIP() << "needs the built CFG/DUT1.DAT and CFG/LEAPSECS.DAT";
  TempFolder dir;
  ImportReport report;
  // 1965, before the first leap second: TT - UTC from Delta T, within a
  // second of ERFA's table of the rubber-second era.
  const std::string early = Record(' ', "1965 06 01.00000", "01 02 03.45", "+01 02 03.4", "", "500");
  const std::string late = Record(' ', "2016 06 01.00000", "01 02 03.45", "+01 02 03.4", "", "500");
  std::vector<std::string> lines = ObservationLines(Import(dir, early + "\n" + late + "\n", report));
  ASSERT_EQ(lines.size(), 2u);
  double dat;
  eraDat(1965, 6, 1, 0, &dat);
  const double tt1965 = (PackedJd(Numbers(lines[0])[0]) - 2438912.5) * 86400;
  EXPECT_NEAR(tt1965, dat + 32.184, 1.0);
  EXPECT_NEAR((PackedJd(Numbers(lines[1])[0]) - 2457540.5) * 86400, 36 + 32.184, 0.009);
  // UT1: heading says UT, the daily UT1 - UTC of the day is added, no 32.184 s.
  const std::string pos = Import(dir, late + "\n", report, -1);
  EXPECT_NE(pos.find("(Time is UT)"), std::string::npos);
  lines = ObservationLines(pos);
  TimeScaleTable dut1;
  ASSERT_TRUE(ReadTimeScaleTable(kHomeCfg + "DUT1.DAT", 0, dut1));
  long double expected = 0;
  ASSERT_TRUE(TimeScaleCorrection(dut1, 2457540.5L, expected));
  EXPECT_NEAR((PackedJd(Numbers(lines[0])[0]) - 2457540.5) * 86400,
              static_cast<double>(expected), 0.009);
}

TEST(ImportMpc, MissingInputWritesNothing) {
  TempFolder dir;
  std::string name = dir / "NONE.MPC";
  ImportReport report;
  int32_t discard = -1;
  ImportMpc(name, ImportSettings{}, discard, report);
  EXPECT_EQ(name, dir / "NONE.MPC");
  EXPECT_FALSE(report.Written);
  EXPECT_FALSE(std::filesystem::exists(dir / "NONE.POS"));
  EXPECT_EQ(report.Messages, std::vector<std::string>{name + " cannot be read."});
  // A file far beyond any observation file (sparse: no disk is taken) is
  // refused by its size, in words, before a byte of it is read.
  dir.Write("BIG.MPC", "     K98Q55S  2005 03 01.25000\n");
  std::filesystem::resize_file(dir / "BIG.MPC", uint64_t{4} << 30);
  name = dir / "BIG.MPC";
  ImportMpc(name, ImportSettings{}, discard, report);
  EXPECT_EQ(name, dir / "BIG.MPC");
  EXPECT_FALSE(report.Written);
  EXPECT_EQ(report.Messages, std::vector<std::string>{"BIG.MPC is 4.0 GB, more than an "
                                                      "observation file holds (at most 256 MB): it "
                                                      "is not read."});
  EXPECT_FALSE(std::filesystem::exists(dir / "BIG.POS"));
}

// A file holding the observations of more than one object is imported
// with a message that names them; records of one numbered object under its
// several provisional designations are one object.
TEST(ImportMpc, AFileOfTwoObjectsIsToldSo) {
  auto of = [](const std::string& designation, const std::string& date) {
    std::string r = Record(' ', date, "01 02 03.45", "+01 02 03.4", "", "500");
    return r.replace(0, 12, designation) + "\n";
  };
  TempFolder one;
  ImportReport report;
  Import(one, of("12893       ", "2005 03 01.25000") + of("12893J98Q55S", "2005 03 02.25000") +
                  of("12893J93S07X", "2005 03 03.25000"),
         report);
  EXPECT_TRUE(report.Messages.empty()) << report.Messages.front();
  TempFolder two;
  Import(two, of("     K98Q55S", "2005 03 01.25000") + of("12893       ", "2005 03 02.25000") +
                  of("     K98Q55S", "2005 03 03.25000"),
         report);
  EXPECT_EQ(ObservationLines(two.Read("T.POS")).size(), 3u);
  ASSERT_EQ(report.Messages.size(), 1u);
  EXPECT_EQ(report.Messages[0], two / "T.MPC" + " mixes the observations of 2 objects: K98Q55S (2 observations), "
                                    "12893 (1 observation). A fit needs those of one body: keep its lines in " +
                                    two / "T.MPC" + " and import it again.");
}

// A record whose fields are not what the format says, whose observatory is
// not in the table, or whose second record is missing, is left out with its
// line number and counted; the records around it are imported.
TEST(ImportMpc, BadRecordsAreLeftOutWithTheirLines) {
  if (!std::filesystem::exists(kHomeCfg + "OBSCODES.PUB"))
    GTEST_SKIP() << "needs the built CFG/OBSCODES.PUB";
  const std::string before = Record(' ', "2005 03 01.25000", "01 02 03.45", "+01 02 03.4", "", "568");
  const std::string after = Record(' ', "2005 03 03.25000", "01 02 13.45", "+01 02 13.4", "", "568");
  auto with = [](std::string r, size_t column, const std::string& text) {
    r.replace(column - 1, text.size(), text);
    return r;
  };
  struct Case {
    std::string bad;
    const char* why;
    bool unknownSite;
  } cases[] = {
      {"1@kq 8zWx.+-Fj 2u9PqVn0bR 77ahs.3 Lk-+ 0.9xT5 rrQ  eW 1Yc8 .. 0p1 zz:T-Xo4m A9!?", "no date", false},
      {with(before, 16, "9999 99 99.99999"), "no date", false},
      {with(before, 16, "2005 04 31.5"), "no date", false},
      {with(before, 16, "2005 02 29.5"), "no date", false},
      {with(before, 33, "25 02 03.45"), "no right ascension", false},
      {with(before, 33, "01 02.5     "), "no right ascension", false},
      {with(before, 33, "01 02 61.00 "), "no right ascension", false},
      {with(before, 45, "+95 02 03.4"), "no declination", false},
      {with(before, 45, "*01 02 03.4"), "no declination", false},
      {with(before, 78, "5#8"), "no observatory code", false},
      {with(before, 78, "ZZZ"), "observatory code \"ZZZ\" is not in OBSCODES.PUB", true},
      {before.substr(0, 79), "shorter than 80 characters", false},
      {Record('S', "2005 03 02.25000", "01 02 03.45", "+01 02 03.4", "", "C51"), "second record", false},
      {Record('V', "2005 03 02.25000", "01 02 03.45", "+01 02 03.4", "", "247"), "second record", false},
      {with(before, 15, "s"), "a second record without its first", false},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    ImportReport report;
    const std::vector<std::string> lines = ObservationLines(Import(dir, before + "\n" + c.bad + "\n" + after + "\n", report));
    EXPECT_EQ(lines.size(), 2u) << c.bad;
    EXPECT_EQ(report.Unreadable + report.UnknownSite, 1) << c.bad;
    EXPECT_EQ(report.UnknownSite, c.unknownSite ? 1 : 0) << c.bad;
    ASSERT_FALSE(report.Messages.empty()) << c.bad;
    EXPECT_EQ(report.Messages[0].rfind("Line 2: ", 0), 0u) << report.Messages[0];
    EXPECT_NE(report.Messages[0].find(c.why), std::string::npos) << report.Messages[0];
    EXPECT_NE(report.Messages[report.Messages.size() - 2].find("1 line left out"), std::string::npos)
        << report.Messages[report.Messages.size() - 2];
  }

  // Twenty lines of random characters, and a line of 10,000: nothing of them
  // is taken, the good records after them are; the first ten are told by
  // line, the rest counted by line, and every one of them is listed with
  // its reason and its text in the file beside the import.
  std::mt19937 random(33);
  const std::string printable =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .+-:/*";
  std::string junk;
  for (int l = 0; l < 20; ++l) {
    for (int c = 0; c < 80; ++c) junk += printable[random() % printable.size()];
    junk += "\n";
  }
  std::string longLine;
  for (int c = 0; c < 10000; ++c) longLine += printable[random() % printable.size()];
  TempFolder dir;
  ImportReport report;
  const std::vector<std::string> lines =
      ObservationLines(Import(dir, junk + longLine + "\n" + after + "\n" + before + "\n", report));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(report.Optical, 2);
  EXPECT_EQ(report.Unreadable, 21);
  ASSERT_EQ(report.Messages.size(), 12u);
  EXPECT_EQ(report.Messages[0].rfind("Line 1: ", 0), 0u) << report.Messages[0];
  EXPECT_EQ(report.Messages[9].rfind("Line 10: ", 0), 0u) << report.Messages[9];
  EXPECT_EQ(report.Messages[10], "21 lines left out (the first 10 above): 21 unreadable, 0 of unknown observatories.");
  EXPECT_EQ(report.Messages[11], "Every line left out is listed with its reason in " + (dir / "T.REJ") + ".");
  const std::string rej = dir.Read("T.REJ");
  std::vector<std::string> rejLines;
  for (size_t p = 0, e; p < rej.size(); p = e + 1) rejLines.push_back(rej.substr(p, (e = rej.find('\n', p)) - p));
  ASSERT_EQ(rejLines.size(), 1 + 2 * 21u);
  for (int l = 1; l <= 21; ++l) {
    EXPECT_EQ(rejLines[2 * l - 1].rfind("Line " + std::to_string(l) + ": ", 0), 0u) << rejLines[2 * l - 1];
    EXPECT_EQ(rejLines[2 * l], l <= 20 ? junk.substr(81 * (l - 1), 80) : longLine);
  }
  // An import that leaves nothing out leaves no list of another's lines.
  Import(dir, before + "\n", report);
  EXPECT_FALSE(std::filesystem::exists(dir / "T.REJ"));
}

// A byte-order mark before the first record, and a record whose declination
// field (columns 45-56) is followed by a tab: every observation is taken,
// the declination read from its own columns.
TEST(ImportMpc, ByteOrderMarkAndTheDeclinationField) {
  if (!std::filesystem::exists(kHomeCfg + "OBSCODES.PUB"))
    GTEST_SKIP() << "needs the built CFG/OBSCODES.PUB";
  const std::string first = Record(' ', "2005 03 01.25000", "01 02 03.45", "+01 02 03.4", "", "568");
  std::string tabbed = Record(' ', "2005 03 02.25000", "01 02 13.45", "-01 02 13.43", "", "568");
  tabbed[56] = '\t';
  TempFolder dir;
  ImportReport report;
  const std::vector<std::string> lines =
      ObservationLines(Import(dir, "\xEF\xBB\xBF" + first + "\n" + tabbed + "\n", report));
  EXPECT_TRUE(report.Messages.empty()) << report.Messages[0];
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(static_cast<double>(Numbers(lines[0])[2]), 1.020340, 1e-12);
  EXPECT_NEAR(static_cast<double>(Numbers(lines[1])[2]), -1.021343, 1e-12);
}

// The observations are written in time order, their magnitudes with them,
// and the loader takes the file.
TEST(ImportMpc, ObservationsAreWrittenInTimeOrder) {
  if (!std::filesystem::exists(kHomeCfg + "OBSCODES.PUB"))
    GTEST_SKIP() << "needs the built CFG/OBSCODES.PUB";
  const std::string days[] = {"2005 03 04.25000", "2005 03 01.25000", "2005 03 03.25000", "2005 03 02.25000"};
  const std::string mags[] = {"17.4", "", "17.3", "17.2"};
  std::string text;
  for (int k = 0; k < 4; ++k) text += Record(' ', days[k], "01 02 03.45", "+01 02 03.4", mags[k], "568") + "\n";
  TempFolder dir;
  ImportReport report;
  std::string mag;
  const std::vector<std::string> lines = ObservationLines(Import(dir, text, report, 0, &mag));
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_LT(Numbers(lines[i - 1])[0], Numbers(lines[i])[0]);
  EXPECT_EQ(mag, lines[1].substr(0, 18) + " 17.2\n" + lines[2].substr(0, 18) + " 17.3\n" +
                     lines[3].substr(0, 18) + " 17.4\n");
  ObservationTable obs;
  EXPECT_EQ(LoadObservations(dir / "T.POS", ObservationOptions{}, obs), "");
  ASSERT_EQ(obs.LastObs, 3);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_GT(obs.ObsTime[i], obs.ObsTime[i - 1]);
  EXPECT_EQ(obs.MagFlag[0], 0);
  EXPECT_EQ(obs.Mag[1], 17.2L);
  EXPECT_EQ(obs.Mag[3], 17.4L);
}
