/*
 * Checks the header text that a run's event files begin with, and what happens to files already in
 * the working folder. One test takes a table of search settings, applies each to a new RunFixture
 * and compares the name and text pairs that EventFileHeaders returns. The other two call
 * CreateRunStartFiles inside a temporary folder and read the results back from disk. Texts are
 * compared exactly, so runs of spaces, trailing blanks and final newlines all count.
 */
#include "engine/run_start_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/math_constants.h"
#include "engine/time_scales.h"
#include "run_fixture.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Held without a line end because the same columns stand alone in WARNING.DAT and follow a title
// in MINDIST.DAT and ECLIPSES.DAT; the expected texts add the newline.
const std::string kCloseColumnsTT =
    "   #1     #2        Date        TT           JD2000       Dm (Gm)   V(km/s)  pImp  pDefl     "
    "pDa    pDn  Err(Gm)    long  (°) lat      lat2    r1    (AU)  r2  ";
const std::string kImpactDat =
    "   #1     #2        Date       UT       Di (Gm)   Vi(km/s)  Glon (°) Glat  Az (°) Alt\n";
// Unlike the IMPACT.DAT header, this one has no final newline, and the comparison with the file on
// disk depends on that.
const std::string kImpactOcc = "     Date       UT       long     lat    azim   alt  ";

// One row of the table: set changes the default options, bodies, site and inputs, and expected
// holds file names with their exact contents. The label what is more than a message, since the
// loop also compares it to decide whether the number of files is checked.
struct HeaderCase {
  const char* what;
  std::function<void(OptionFlags&, BodyTable&, ObserverSite&, RunStartInputs&)> set;
  Files expected;
};

TEST(RunStartFilesTest, HeaderLinesForSearchCombinations) {
  const std::string geoTitle =
      "  Conditions of minimum geocentric angular distance  (Corrected for Light-Time) (within  "
      "1.000°)";
  const std::string conjColumnsEcl =
      "   #1     #2         Date       TT         JD2000         Dm  (°)  Dl    Err     Lon (°) "
      "Lat    Lat2     r1        r2    p (°) e2   m1    m2   tm(s)    tw(h)";
  const std::string topoTitle =
      "  Conditions of topocentric  Opposition in Right Asc. (within  0.603°). Lat =  45.50°  "
      "Long =  -7.25°    TURIN";
  const std::string skyColumnsTopo =
      "   #1     #2         Date      LT          JD2000         Dm  (°) Alt.   Err      RA (°)  "
      "Dec    Dec2      r1    p (°)  e   m1    m*   tm(s)   tw(h)";
  const std::string jupiterTitle =
      "  Conditions of minimum JUPITER-centric angular distance  (Geometric) (within  1.000°)";
  const std::string conjColumnsEq =
      "   #1     #2         Date       TT         JD2000         Dm  (°)  Dl    Err      RA (°) "
      "Dec    Dec2     r1        r2    p (°) e2   m1    m2   tm(s)    tw(h)";

  const HeaderCase cases[] = {
      {"close approach",
       [](OptionFlags& o, BodyTable&, ObserverSite&, RunStartInputs&) { o.SearchCloseApproach = 5000; },
       {{"MINDIST.DAT", "  Conditions of minimum spatial distance\n" + kCloseColumnsTT + "\n"},
        {"WARNING.DAT", kCloseColumnsTT + "\n"},
        {"ECLIPSES.DAT", "  Conditions of minimum spatial distance\n" + kCloseColumnsTT + "\n"},
        {"IMPACT.DAT", kImpactDat},
        {"IMPACT.OCC", kImpactOcc}}},
      {"farthest distance, adaptive, UT",
       [](OptionFlags& o, BodyTable&, ObserverSite&, RunStartInputs& in) {
         o.SearchCloseApproach = 5000;
         // The file is still called MINDIST.DAT when the maximum is sought; the title and the time
         // column are what change.
         o.FarthestDistance = -1;
         o.AdaptiveStep = -1;
         in.TimesInUt = true;
       },
       {{"MINDIST.DAT",
         "  Conditions of maximum spatial distance, Adaptive stepsize ON\n"
         "   #1     #2        Date        UT           JD2000       Dm (Gm)   V(km/s)  pImp  pDefl     "
         "pDa    pDn  Err(Gm)    long  (°) lat      lat2    r1    (AU)  r2  \n"}}},
      {"geocentric conjunction",
       [](OptionFlags& o, BodyTable& b, ObserverSite&, RunStartInputs& in) {
         o.SearchConjunction = 1000;
         o.LightTime = -1;
         o.Ecliptic = -1;
         // The fixture's EarthIndex is 2, and centring on that body is what makes the title say
         // geocentric.
         b.CentreBody = b.EarthIndex;
         // Limits are passed in radians and printed in degrees, so 1 / DegPerRad comes out as
         // 1.000°.
         in.LimitAngle = 1 / static_cast<double>(DegPerRad);
       },
       {{"MINDIST.DAT", geoTitle + "\n" + conjColumnsEcl + "\n"},
        {"WARNING.DAT", conjColumnsEcl + "\n"},
        {"ECLIPSES.DAT", geoTitle + "\n" + conjColumnsEcl + "\n"}}},
      {"topocentric opposition of stars with multiple conjunctions",
       [](OptionFlags& o, BodyTable&, ObserverSite& s, RunStartInputs& in) {
         o.SearchSkyEvents = 500;
         o.Topocentric = -1;
         o.Horizon = -1;
         o.LongitudeConjunction = -1;
         o.OppositionSearch = -1;
         o.MultipleConjunction = -1;
         o.MoonEvents = -1;
         s.SiteLatitude = 45.5 / static_cast<double>(DegPerRad);
         s.SiteLongitude = -7.25 / static_cast<double>(DegPerRad);
         s.SiteName = "TURIN";
         // The title shows the whole limit, margin included: 0.0018 rad is about 0.103°, and 0.5°
         // + 0.103° gives the 0.603° expected.
         in.LimitAngle = 0.5 / static_cast<double>(DegPerRad) + 0.0018;
       },
       {{"MINDIST.DAT", topoTitle + "\n" + skyColumnsTopo + "\n"},
        {"WARNING.DAT", skyColumnsTopo + "\n"},
        {"TOPOCECL.DAT", topoTitle + "\n" + skyColumnsTopo + "\n"},
        {"SELOCC.DAT", topoTitle + "\n" + skyColumnsTopo + "\n"},
        {"MULTCNJ.DAT", "      Date     UT        JD2000    Dmed (°) Dmax  emin     m2d  mmax\n"}}},
      {"longitude extremum with a fixed equinox",
       [](OptionFlags& o, BodyTable&, ObserverSite&, RunStartInputs& in) {
         o.SearchExtremum = -1;
         o.SearchLongitude = -1;
         o.Precession = -1;
         o.Nutation = -1;
         o.LightTime = -1;
         o.MeanPlane = -1;
         // With these two values the equinox is printed as the Julian date 2451545.00; the
         // ZEROLAT.DAT test leaves them at their defaults and gets 2000.0.
         in.RefYear = 1;
         in.RefEquinoxJD = 2451545;
       },
       {{"MAXMILON.DAT",
         "Ref. Equinox: 2451545.00; Nutation: ON; Aberration: OFF; Light Time: ON\n\n"
         "   #         JD2000          Date        TT             Decl (°)  RA    (Mean Plane "
         "Coordinates)\n"}}},
      {"custom point conjunction seen from Jupiter",
       [](OptionFlags& o, BodyTable& b, ObserverSite&, RunStartInputs& in) {
         o.SearchConjunction = -1000;
         o.CustomPoint = -1;
         // Body 3 is JUPITER in the fixture, and the title takes its centre from that name.
         b.CentreBody = 3;
         in.LimitAngle = 1 / static_cast<double>(DegPerRad);
         // The unit vector along y has longitude 90° and latitude 0°, the two numbers in the
         // custom position line. That line and the equinox line are expected in MINDIST.DAT but
         // not in ECLIPSES.DAT.
         in.CustomPointDir = {0, 1, 0};
       },
       {{"MINDIST.DAT",
         "  Ref. Equinox: 2000.0; Nutation: OFF; Aberration: OFF; Light Time: OFF\n" +
             jupiterTitle + "\n  For custom position of coordinates:   90.000°,    0.000 °\n" +
             conjColumnsEq + "\n"},
        {"WARNING.DAT", conjColumnsEq + "\n"},
        {"ECLIPSES.DAT", jupiterTitle + "\n" + conjColumnsEq + "\n"}}},
  };
  for (const auto& c : cases) {
    // Built anew for every case, so flags set by one row cannot leak into the next.
    RunFixture f;
    ObserverSite site;
    RunStartInputs in{f.options, f.bodies, site};
    // Runs after in has been built, so the rows take effect only if in refers to these options,
    // bodies and site instead of holding copies.
    c.set(f.options, f.bodies, site, in);
    RunState off;  // Delta T off: UT for topocentric runs only
    // Must follow set, because the answer depends on the options. The OR keeps a true that the row
    // set itself, as the farthest distance row does.
    in.TimesInUt = in.TimesInUt || EventTimesInUt(off, f.options);
    const Files got = EventFileHeaders(in);
    // Compare the files listed (the first cases list them all).
    for (const auto& [name, text] : c.expected) {
      const std::string& file = name;  // a lambda may not capture a structured binding in clang
      auto it = std::find_if(got.begin(), got.end(), [&](const auto& p) { return p.first == file; });
      // ASSERT rather than EXPECT, because the next line dereferences the iterator; a missing file
      // therefore ends the whole test, later rows included.
      ASSERT_NE(it, got.end()) << c.what << ": no " << name;
      EXPECT_EQ(it->second, text) << c.what << ": " << name;
    }
    // That row lists one file out of those returned, so its count is not compared. Renaming the
    // row without changing this string would switch the check on.
    if (std::string(c.what) != "farthest distance, adaptive, UT") {
      EXPECT_EQ(got.size(), c.expected.size()) << c.what;
    }
  }
}

TEST(RunStartFilesTest, CreatesFilesAndDeletesOldPathFiles) {
  TempWorkingFolder folder;
  // The two path files differ in letter case, so both spellings of the extension must be matched.
  // IMPACT.OCC starts with old content to show that it is replaced, not extended, and KEEP.TXT
  // shows that other extensions survive.
  for (const char* name : {"PATH0001.OCC", "old.occ", "IMPACT.OCC", "KEEP.TXT"})
    std::ofstream(name) << "old";
  RunFixture f;
  f.options.SearchCloseApproach = 1000;
  ObserverSite site;
  RunStartInputs in{f.options, f.bodies, site};
  CreateRunStartFiles(in, nullptr);
  EXPECT_FALSE(std::filesystem::exists("PATH0001.OCC"));
  EXPECT_FALSE(std::filesystem::exists("old.occ"));
  // Never created by the test itself, so this checks that the call leaves no such file behind.
  EXPECT_FALSE(std::filesystem::exists("TMP.OCC"));
  EXPECT_TRUE(std::filesystem::exists("KEEP.TXT"));
  EXPECT_EQ(ReadWholeFile("IMPACT.OCC"), kImpactOcc);
  EXPECT_EQ(ReadWholeFile("WARNING.DAT"), kCloseColumnsTT + "\n");
}

// Covers the order of calls: the header is written first, then WriteEventText must append to the
// same file. The expected text would lack the header if the record overwrote it. SearchZero makes
// the name ZEROLAT.DAT, where the longitude case in the table expects MAXMILON.DAT.
TEST(RunStartFilesTest, ExtremumFileTakesItsRecordsAfterItsHeader) {
  TempWorkingFolder folder;
  std::ofstream("KEEP.OCC") << "old";
  RunFixture f;
  f.options.SearchExtremum = -1;
  f.options.SearchZero = -1;
  ObserverSite site;
  RunStartInputs in{f.options, f.bodies, site};
  CreateRunStartFiles(in, nullptr);
  WriteEventText(nullptr, ExtremumFileName(f.options), "record\n");
  EXPECT_EQ(ReadWholeFile("ZEROLAT.DAT"),
            "Ref. Equinox: 2000.0; Nutation: OFF; Aberration: OFF; Light Time: OFF\n\n"
            "   #         JD2000          Date        TT             Decl (°)  RA \nrecord\n");
  // Without a pair search the path files are left alone.
  EXPECT_TRUE(std::filesystem::exists("KEEP.OCC"));
}

}  // namespace
