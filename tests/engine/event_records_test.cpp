// Event records: the fixed-column lines of angular events, impacts and
// close approaches, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/event_records.h"
#include "run_fixture.h"

namespace {

// A missing file gives an empty list, so callers assert the size before they index a line.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Holds one case's bodies, options and temporary folder. Records are appended to their files, so
// each case needs a fresh fixture for its line counts to hold.
struct RecordFixture {
  TempWorkingFolder folder;
  OptionFlags o;
  BodyTable b;
  RunState run;
  ModelTables model;
  FrameAngles frame;
  ObserverSite site;
  int32_t pathWritten = 0;
  RecordFixture() {
    b.Resize(12);
    b.EarthIndex = 3;
    b.MoonIndex = 10;
    b.CentreBody = 3;
    const char* names[] = {"SUN", "", "", "EARTH", "", "EROS", "JUNO", "", "", "", "MOON"};
    for (int i = 0; i <= 10; ++i) {
      b.BodyName[i] = names[i];
      b.BodyNumber[i] = i;
    }
    b.BodyNumber[5] = 433;
    // A fractional number is not printed itself: the record shows the body index and a C, here 6C.
    b.BodyNumber[6] = 1.5;
    b.BodyRadius[3] = 0.006378;
    // Events with H = 1 get no step suffix; the case with H = 0.5 ends in S0.3.
    run.BaseStep = 1;
    o.Precession = -1;  // positions as given
  }
  EventRecordInputs In(int32_t warning = 0) {
    EventRecordInputs in{o, b, run, model, frame, site};
    in.InterpolationWarning = warning;
    // WriteContact reports through this pointer, so the fixture must outlive the inputs.
    in.PathWritten = &pathWritten;
    return in;
  }
  ContactEvent Angular() {
    ContactEvent ev;
    // T is the day count from noon of 2000/01/01 plus one half: 1.0 prints as day 0.50000,
    // midnight of 2000/01/02.
    ev.T = 1.0;
    ev.H = 1;
    ev.D = 0.01;
    ev.V = 0.001;
    // Both body indices share one key, the first times 2^24 plus the second: 5 and 6 give
    // 83886086.
    ev.PairKey = 5 * 16777216LL + 6;
    ev.PosA = {2, 0, 0};
    ev.PosB = {4, 0.001, 0};
    ev.M1 = 10.2;
    ev.M2 = 8.0;
    ev.E = 45.5;
    ev.Tw = 1.5;
    return ev;
  }
};

TEST(WriteContact, AngularRecordAndItsMarks) {
  // Some columns can be recomputed from the fixture: 0.09136 degree is the Earth's radius of
  // 0.006378 Gm seen from 4 Gm, and 0.013369 and 0.026738 are 2 and 4 Gm in astronomical units.
  const std::string plain =
      "   433     6C    2000/01/02 00:00:00         0.50000    0.01000 0.09136 0.00000   0.00   "
      "0.00   0.00  0.013369  0.026738  90   46  10.2   8.0    0.0      1.5  EROS      JUNO     ";
  // Offsets of the fields that two cases blank; spaces of equal width keep the later columns in
  // place.
  const size_t tw = plain.find("     1.5  "), m2 = plain.find("   8.0");
  struct Case {
    const char* what;
    int32_t warning;
    double h;
    bool opposition;
    double m2;
    // Only the step suffix lengthens the line. The warning star overwrites column 5, the last
    // digit of the number, so 433 reads 43*.
    std::string want;
  } cases[] = {
      {"plain", 0, 1, false, 8.0, plain},
      {"interpolation warning", -1, 1, false, 8.0, plain.substr(0, 5) + "*" + plain.substr(6)},
      {"halved step", 0, 0.5, false, 8.0, plain + " S0.3"},
      {"opposition: no tw", 0, 1, true, 8.0, plain.substr(0, tw) + std::string(10, ' ') + plain.substr(tw + 10)},
      {"custom point magnitude", 0, 1, false, -1000, plain.substr(0, m2) + std::string(6, ' ') + plain.substr(m2 + 6)},
  };
  for (const Case& c : cases) {
    RecordFixture f;
    f.o.SearchConjunction = 500;
    f.o.OppositionSearch = c.opposition ? -1 : 0;
    ContactEvent ev = f.Angular();
    ev.H = c.h;
    ev.M2 = c.m2;
    WriteContact(f.In(c.warning), ev);
    EXPECT_EQ(ev.Record, c.want) << c.what;
    EXPECT_EQ(ev.Flag16, -1) << c.what;  // within the occultation limit
    // The title keeps the full number 433 even when the record shows 43*.
    EXPECT_EQ(ev.Title, "     433 EROS      /     6C JUNO     ") << c.what;
    const auto mindist = Lines("MINDIST.DAT"), eclipses = Lines("ECLIPSES.DAT");
    ASSERT_EQ(mindist.size(), 1u);
    EXPECT_EQ(mindist[0], c.want);
    EXPECT_EQ(eclipses.size(), 1u);
  }
}

TEST(WriteContact, TopocentricRecordCarriesTheAltitudeAndSkipsTheEclipseFile) {
  RecordFixture f;
  f.o.SearchConjunction = 500;
  f.o.Topocentric = -1;
  ContactEvent ev = f.Angular();
  ev.Altitude = -20.25;
  WriteContact(f.In(), ev);
  // The altitude takes the nine columns from 63 on, where the plain record has 0.09136, so the
  // line does not shift.
  EXPECT_EQ(ev.Record.substr(53, 19), "   0.01000 -20.25  ");
  EXPECT_FALSE(std::filesystem::exists("ECLIPSES.DAT"));
}

TEST(WriteContact, LongOccultationDurationWidensItsMask) {
  RecordFixture f;
  f.o.SearchConjunction = 500;
  f.b.BodyRadius[5] = 0.0001;  // diameter 0.0057 degree at 2 Gm
  ContactEvent ev = f.Angular();
  ev.D = 0;
  ev.V = 0.0000047;  // about 1200 s across the diameter
  WriteContact(f.In(), ev);
  // 0.0002 Gm seen from 2 Gm is 0.0057296 degree; divided by 0.0000047 that is 1219 s, printed
  // without decimals.
  EXPECT_NE(ev.Record.find("   1219 "), std::string::npos) << ev.Record;
}

// Impact lines; their files are labelled UT, so the times stay UT when the
// listing shows the local time of a site (Rome: one hour east).
TEST(WriteContact, ImpactLines) {
  for (const bool localTime : {false, true}) {
    RecordFixture f;
    f.o.SearchCloseApproach = 1000;
    f.o.Horizon = localTime ? -1 : 0;
    f.site.SiteLongitude = 12.5 / 57.29577951308232;
    ContactEvent ev;
    ev.T = 1.0;
    ev.H = 1;
    ev.D = 0.0064;
    ev.V = 20;
    ev.PairKey = 3 * 16777216LL + 5;
    ev.ImpactFlag = -1;
    ev.M1 = 12.5;
    ev.M2 = -75.25;
    ev.E = 45.2;
    // For an impact this field carries the azimuth in thousandths of a degree, so 123456 prints as
    // 123; in angular events it is the occultation flag. M1 and M2 likewise hold latitude and
    // longitude instead of magnitudes.
    ev.Flag16 = 123456;
    // The header is left without a line end because the first impact adds eight characters to it,
    // 53 to 61, before its own line. The second impact must add only its record.
    std::ofstream("IMPACT.OCC", std::ios::binary)
        << "     Date       UT       long     lat    azim   alt  ";
    WriteContact(f.In(), ev);
    WriteContact(f.In(), ev);
    const auto impact = Lines("IMPACT.DAT");
    ASSERT_EQ(impact.size(), 2u);
    EXPECT_EQ(impact[0],
              "     3    433    2000/01/02 00:00:00    0.006400  20.0000  -75.250   12.500  123   "
              "45  EARTH     EROS     ")
        << localTime;
    const auto occ = Lines("IMPACT.OCC");
    ASSERT_EQ(occ.size(), 3u);  // the first impact completes the first line with Delta T
    EXPECT_EQ(occ[0].substr(0, 53), "     Date       UT       long     lat    azim   alt  ");
    EXPECT_EQ(occ[0].size(), 61u);
    EXPECT_EQ(occ[1],
              "  2000/01/02 00:00:00  -75.250   12.500  123   45     100     100    100   100")
        << localTime;
    EXPECT_EQ(f.pathWritten, -1);
  }
}

TEST(WriteContact, EarthMoonDistanceInThousandsOfKm) {
  RecordFixture f;
  f.o.SearchCloseApproach = 1000;
  ContactEvent ev;
  ev.T = 1.0;
  ev.H = 1;
  ev.D = 0.384;
  ev.V = 1;
  // The key names the fixture's EarthIndex 3 and MoonIndex 10, the pair whose distance changes
  // unit.
  ev.PairKey = 3 * 16777216LL + 10;
  ev.PosA = {100, 0, 0};
  ev.PosB = {100.384, 0, 0};
  WriteContact(f.In(), ev);
  // 0.384 Gm is 384 thousand km, hence 384.000000; other close approaches print Gm.
  EXPECT_EQ(ev.Record.substr(53, 13), "  384.000000 ");
}

}  // namespace
