// The AstDyS importer: the real observations of (12893) 1998 QS55 written in
// the AstDyS layout give the positions of the MPC import; the rules of
// exclusion, bias correction and radar lines on small records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "observation_fixtures.h"
#include "orbitfit/import_astdys.h"
#include "orbitfit/import_mpc.h"
#include "orbitfit/observation_loader.h"
#include "tests/support/temp_folder.h"

using namespace obs_test;

namespace {

const char* kHeader =
    "version =    2\nERRMOD  = 'fcct14'\nRMSast  =   3.83000E-01\nRMSmag  =   4.49000E-01\n"
    "NOTE    = 'one header line more than the old fixed seven'\nEND_OF_HEADER\n"
    "! Object   Obser ============= Date ============= ...\n"
    "! Design   K T N YYYY MM DD.dddddddddd ...\n";

// Puts text at columns first.. (1-based) of a line, widening it.
void Put(std::string& line, size_t first, const std::string& text) {
  if (line.size() < first - 1 + text.size()) line.resize(first - 1 + text.size(), ' ');
  line.replace(first - 1, text.size(), text);
}

struct Optical {
  std::string date = "2005 03 01.25000", ra = "01 02 03.450", dec = "+01 02 03.40";
  std::string rmsRa = "  1.000", rmsDec = "  1.000", biasRa = "  0.000", biasDec = "  0.000";
  std::string mag = "    ", code = "500", sel = "1";
};

std::string OpticalRecord(const Optical& o) {
  std::string l(200, ' ');
  Put(l, 2, "12893");
  Put(l, 18, o.date);
  Put(l, 51, o.ra);
  Put(l, 76, o.rmsRa);
  Put(l, 87, o.biasRa);
  Put(l, 95, "   0.123");
  Put(l, 104, o.dec);
  Put(l, 129, o.rmsDec);
  Put(l, 140, o.biasDec);
  Put(l, 148, "  -0.456");
  Put(l, 157, o.mag);
  Put(l, 181, o.code);
  Put(l, 195, o.sel);
  return l;
}

// The MPC record written in the AstDyS layout (and its second line).
std::string FromMpc(const std::string& rec) {
  Optical o;
  o.date = rec.substr(15, 17);
  o.ra = rec.substr(32, 12);
  o.dec = rec.substr(44, 12);
  o.mag = rec.substr(65, 4);
  o.code = rec.substr(77, 3);
  std::string l = OpticalRecord(o);
  if (rec[14] != 'S') return l + "\n";
  l[13] = 'S';
  const std::string s2 = rec.substr(80);
  std::string second(110, ' ');
  Put(second, 35, "1");  // km
  for (int k = 0; k < 3; ++k) {
    std::string v = s2.substr(35 + 12 * k, 11);
    v = (s2[34 + 12 * k] == '-' ? "-" : "") + v.substr(v.find_first_not_of(' '));
    Put(second, 37 + 24 * k, std::string(23 - v.size(), ' ') + v);
  }
  return l + "\n" + second + "\n";
}

// A radar record: kind "R" (range) or "V" (Doppler), its date and clock,
// the measurement and the transmitting and receiving stations' codes.
std::string RadarRecord(const std::string& kind, const std::string& date, const std::string& value,
                        const std::string& stations) {
  std::string r(110, ' ');
  Put(r, 2, "12893");
  Put(r, 12, kind);
  Put(r, 18, date);
  Put(r, 38, value);
  Put(r, 64, "    1.500");
  Put(r, 90, "    0.250");
  Put(r, 100, stations);
  return r;
}

std::string ImportRwo(const TempFolder& dir, const std::string& body, int32_t discard,
                      int32_t bias, ImportReport& report, std::string* milresid = nullptr,
                      std::string* mag = nullptr) {
  dir.Write("T.RWO", kHeader + body);
  std::string name = dir / "T.RWO";
  ImportSettings s;
  s.CfgFolder = kHomeCfg;
  std::filesystem::current_path(dir.Path());
  ImportAstDys(name, discard, bias, s, report);
  EXPECT_EQ(name, dir / "T.POS");
  if (milresid) *milresid = dir.Read("MILRESID.DAT");
  if (mag) *mag = dir.Read("T.MAG");
  return dir.Read("T.POS");
}

}  // namespace

TEST(ImportAstDys, SameObservationsAsTheMpcImport) {
  if (!std::filesystem::exists(kMpcObsJson) ||
      !std::filesystem::exists(kHomeCfg + "LEAPSECS.DAT"))
    GTEST_SKIP() << "needs python3-astroquery's mpc_obs.dat and the built CFG/LEAPSECS.DAT";
  const std::vector<std::string> recs = MpcRecords();
  std::string mpc, rwo;
  for (const std::string& r : recs) {
    mpc += r + "\n";
    rwo += FromMpc(r);
  }
  TempFolder dir;
  dir.Write("M.MPC", mpc);
  std::string name = dir / "M.MPC";
  ImportSettings s;
  s.CfgFolder = kHomeCfg;
  ImportReport mpcReport, rwoReport;
  int32_t discard = 0;
  ImportMpc(name, s, discard, mpcReport);
  std::vector<std::string> fromMpc = ObservationLines(dir.Read("M.POS"));
  std::string milresid;
  const std::vector<std::string> fromRwo =
      ObservationLines(ImportRwo(dir, rwo, 0, 0, rwoReport, &milresid));
  EXPECT_EQ(rwoReport.Optical, mpcReport.Optical);
  EXPECT_EQ(rwoReport.Satellite, mpcReport.Satellite);
  ASSERT_EQ(fromRwo.size(), fromMpc.size());
  // The AstDyS file comes out in time order; put the MPC lines in it too.
  std::stable_sort(fromMpc.begin(), fromMpc.end(),
                   [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
  for (size_t i = 0; i < fromRwo.size(); ++i) {
    const std::vector<long double> a = Numbers(fromMpc[i]), b = Numbers(fromRwo[i]);
    ASSERT_EQ(a.size(), b.size()) << fromRwo[i];
    EXPECT_EQ(a[0], b[0]) << fromRwo[i];
    EXPECT_NEAR(static_cast<double>(a[1]), static_cast<double>(b[1]), 6e-8) << fromRwo[i];
    EXPECT_NEAR(static_cast<double>(a[2]), static_cast<double>(b[2]), 6e-7) << fromRwo[i];
    for (size_t k = 3; k < a.size(); ++k)
      EXPECT_NEAR(static_cast<double>(a[k]), static_cast<double>(b[k]), 6e-9) << fromRwo[i];
  }
  // MILRESID.DAT: one numbered line per observation, from 4, in the same order.
  const std::vector<long double> first = Numbers(milresid.substr(0, milresid.find('\n')));
  EXPECT_EQ(first[0], 4);
  EXPECT_EQ(first[1], Numbers(fromRwo[0])[0]);
  EXPECT_NEAR(static_cast<double>(first[2]), 0.123, 1e-12);
  EXPECT_EQ(std::count(milresid.begin(), milresid.end(), '\n'),
            static_cast<long>(fromRwo.size()));
}

TEST(ImportAstDys, ExclusionByFlagAndUncertainty) {
  struct Case {
    const char *rmsRa, *rmsDec, *sel;
    int32_t discard;
    bool excluded;
  } cases[] = {
      {"  12.00", "   9.00", "1", -1, true},   // w about 10.6
      {"  10.00", "  10.00", "1", -1, false},  // w exactly 10
      {"   1.00", "   1.00", "0", -1, true},   // rejected by the service
      {"  12.00", "   9.00", "0", 0, false},   // discard flag off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rmsRa) + c.rmsDec + c.sel);
    Optical o;
    o.rmsRa = c.rmsRa;
    o.rmsDec = c.rmsDec;
    o.sel = c.sel;
    TempFolder dir;
    ImportReport report;
    const std::vector<std::string> lines =
        ObservationLines(ImportRwo(dir, OpticalRecord(o) + "\n", c.discard, 0, report));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Numbers(lines[0])[0] < 0, c.excluded);
    const double w = std::sqrt((std::pow(std::stod(c.rmsRa), 2) + std::pow(std::stod(c.rmsDec), 2)) / 2);
    EXPECT_NEAR(static_cast<double>(Numbers(lines[0])[3]), w, 0.006);
  }
}

TEST(ImportAstDys, CatalogueBiasCorrection) {
  // Right ascension 00 00 00.010 with a bias of +0.3" at declination 60:
  // 0.3 / (15 cos 60) = 0.04 s of time, so it wraps to 23 59 59.970.
  // Declination -00 00 00.10 with a bias of -0.5" crosses 0: +00 00 00.40.
  Optical o;
  o.ra = "00 00 00.010";
  o.dec = "+60 00 00.00";
  o.biasRa = "  0.300";
  Optical d;
  d.dec = "-00 00 00.10";
  d.biasDec = " -0.500";
  d.date = "2005 03 02.25000";
  TempFolder dir;
  ImportReport report;
  std::vector<std::string> lines = ObservationLines(
      ImportRwo(dir, OpticalRecord(o) + "\n" + OpticalRecord(d) + "\n", 0, -1, report));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(static_cast<double>(Numbers(lines[0])[1]), 23.595997, 1e-8);
  EXPECT_NEAR(static_cast<double>(Numbers(lines[1])[2]), 0.00004, 1e-9);
  // Without the option the positions stay as given.
  lines = ObservationLines(
      ImportRwo(dir, OpticalRecord(o) + "\n" + OpticalRecord(d) + "\n", 0, 0, report));
  EXPECT_NEAR(static_cast<double>(Numbers(lines[0])[1]), 0.000001, 1e-9);
  EXPECT_NEAR(static_cast<double>(Numbers(lines[1])[2]), -0.00001, 1e-9);
}

TEST(ImportAstDys, RadarLinesLoadAsRadarObservations) {
  // Optical records out of time order, then a radar section with a range
  // and a Doppler record between them in time.
  Optical late;
  late.date = "2005 03 09.25000";
  late.mag = "17.5";
  Optical early;
  early.date = "2005 03 01.25000";
  early.mag = "18.5";
  const std::string range = RadarRecord("R", "2005 03 05 12 00 00", "  123456789.000", "251 253");
  const std::string doppler = RadarRecord("V", "2005 03 06 12 00 00", "    -86400.0000", "251 253");
  TempFolder dir;
  ImportReport report;
  std::string milresid, mag;
  const std::string body = OpticalRecord(late) + "\n" + OpticalRecord(early) + "\n" +
                           "! radar section\n! Design ...\n" + range + "\n" + doppler + "\n";
  const std::string pos = ImportRwo(dir, body, 0, 0, report, &milresid, &mag);
  EXPECT_EQ(report.Radar, 2);
  const std::vector<std::string> lines = ObservationLines(pos);
  ASSERT_EQ(lines.size(), 4u);
  // The magnitudes follow the positions' time order, so the loader matches
  // both of them.
  ObservationOptions opt;
  opt.WeightedFitting = -1;
  ObservationTable obs;
  EXPECT_EQ(LoadObservations(dir / "T.POS", opt, obs), "");
  ASSERT_EQ(obs.LastObs, 3);
  EXPECT_EQ(obs.RadarPresent, -1);
  EXPECT_EQ(obs.RadarType[1], -1);
  EXPECT_NEAR(static_cast<double>(obs.ObsA[1]), 123.456789, 1e-9);  // Gm
  EXPECT_EQ(obs.RadarType[2], 1);
  EXPECT_NEAR(static_cast<double>(obs.ObsA[2]), -1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(obs.ObsC[1]), 1.5 * 1.414, 1e-4);
  EXPECT_EQ(obs.MagFlag[0], -1);
  EXPECT_NEAR(static_cast<double>(obs.Mag[0]), 18.5, 1e-12);
  EXPECT_EQ(obs.MagFlag[3], -1);
  EXPECT_NEAR(static_cast<double>(obs.Mag[3]), 17.5, 1e-12);
  EXPECT_NE(milresid.find("R\n"), std::string::npos);
  EXPECT_NE(milresid.find("V\n"), std::string::npos);
}

// An observation of an observatory, or a radar record of a station, that
// the table does not list is left out with its line and counted, not put
// at the geocentre.
TEST(ImportAstDys, UnknownObservatoriesAreLeftOut) {
  if (!std::filesystem::exists(kHomeCfg + "OBSCODES.PUB"))
    GTEST_SKIP() << "needs the built CFG/OBSCODES.PUB";
  Optical known, unknown;
  known.code = "568";
  unknown.code = "ZZZ";
  unknown.date = "2005 03 02.25000";
  const std::string radar = RadarRecord("R", "2005 03 05 12 00 00", "  123456789.000", "251 ZZ9");
  TempFolder dir;
  ImportReport report;
  const std::string body = OpticalRecord(unknown) + "\n" + OpticalRecord(known) + "\n" +
                           "! radar section\n! Design ...\n" + radar + "\n";
  const std::vector<std::string> lines = ObservationLines(ImportRwo(dir, body, 0, 0, report));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(static_cast<double>(Numbers(lines[0])[6]), 204.5278, 1e-9);
  EXPECT_EQ(report.UnknownSite, 2);
  EXPECT_EQ(report.Radar, 0);
  ASSERT_EQ(report.Messages.size(), 4u);
  // The header's 8 lines come first.
  EXPECT_EQ(report.Messages[0], "Line 9: observatory code \"ZZZ\" is not in OBSCODES.PUB; left out.");
  EXPECT_EQ(report.Messages[1], "Line 13: observatory code \"ZZ9\" is not in OBSCODES.PUB; left out.");
  EXPECT_EQ(report.Messages[2], "2 lines left out: 0 unreadable, 2 of unknown observatories.");
  EXPECT_NE(report.Messages[3].find("T.REJ."), std::string::npos) << report.Messages[3];
}
