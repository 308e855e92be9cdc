// The columns of the records of a file-output run, checked against the
// layouts the listings are specified with: for each kind of record a table
// of byte offsets, each with the mask (or the blanks) its field is printed
// with. A field that moves by one blank, or a mask one digit short, fails
// here before it reaches the golden files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"
#include "output/elements_listing.h"
#include "output/state_vectors.h"

namespace {

// A field of a record: its 0-based byte offset and its mask. In a mask "#"
// is a digit, a blank or a sign, "." the point, "^" a character of an
// exponent, and every other character stands for itself.
struct Column {
  size_t at;
  std::string mask;
};

bool FitsMask(const std::string& field, const std::string& mask) {
  if (field.size() != mask.size()) return false;
  bool digit = mask.find('#') == std::string::npos;
  for (size_t k = 0; k < mask.size(); ++k) {
    const char f = field[k], m = mask[k];
    if (m == '#') {
      if (f >= '0' && f <= '9') {
        digit = true;
      } else if (f != ' ' && f != '-' && f != '+') {
        return false;
      }
    } else if (m == '^') {
      if (!(f == 'E' || f == '+' || f == '-' || (f >= '0' && f <= '9'))) return false;
    } else if (f != m) {
      return false;
    }
  }
  return digit;
}

// Checks each column of a line and that the line ends after the last one.
void ExpectColumns(const std::string& line, const std::vector<Column>& columns,
                   const std::string& what) {
  size_t end = 0;
  for (const Column& c : columns) {
    EXPECT_EQ(c.at, end) << what << ": the columns of the table must follow each other";
    const std::string field = line.size() >= c.at ? line.substr(c.at, c.mask.size()) : "";
    EXPECT_TRUE(FitsMask(field, c.mask))
        << what << ": at offset " << c.at << " \"" << field << "\" for \"" << c.mask << "\"\n"
        << line;
    end = c.at + c.mask.size();
  }
  EXPECT_EQ(line.size(), end) << what << "\n" << line;
}

// The record of body `name` (after its header lines) in a file of the run.
std::string Record(const ListingFixture& f, const std::string& file, size_t header) {
  const auto lines = Lines(f.Read(file));
  return lines.size() > header ? lines[header] : "";
}

// The log line of body index i (its first five characters).
std::string LogLine(const ListingFixture& f, int i) {
  char head[8];
  std::snprintf(head, sizeof head, "%4d ", i);
  for (const std::string& l : Lines(f.Read("OUTPUT.LOG")))
    if (l.rfind(head, 0) == 0) return l;
  return "";
}

void RunOneEpoch(ListingFixture& f) {
  f.opt.LogAllowed = -1;
  if (f.opt.Geocentric != 0) f.bodies.CentreBody = f.bodies.EarthIndex;
  f.Fill();
  int32_t newFiles = -1;
  WriteStateVectors(f.ctx, -1, 1.0, f.labels, newFiles, f.n, 9000.25L, 0, f.X, f.Y, f.Z, f.D,
                    f.VX, f.VY, f.VZ);
  FlushOutputFiles(f.out.Files);
}

// Sky coordinates (angular views): the log line and the ".OUT" record. The
// right ascension takes 13 characters ("hh mm ss.ssss"), the declination 13
// ("sdd mm ss.sss"); the distance mask of a body up to the Moon is
// "###.########".
TEST(FileLayouts, SkyCoordinateRecords) {
  ListingFixture f;
  f.opt.Geocentric = -1;
  f.opt.TimeRecordFormat = 1;
  RunOneEpoch(f);
  const std::string ra = "## ## ##.####", dec = "### ## ##.###", distance = "###.########";
  ExpectColumns(LogLine(f, 3),
                {{0, "####"}, {4, " "}, {5, "Mars     "}, {14, " "}, {15, ra}, {28, "   "},
                 {31, dec}, {44, "      "}, {50, distance}, {62, "     "}, {67, "####.##"},
                 {74, " "}, {75, " "}, {76, "####.##"}, {83, "  ###.#"}},
                "OUTPUT.LOG, sky coordinates");
  ExpectColumns(LogLine(f, 2),
                {{0, "####"}, {4, " "}, {5, "Moon     "}, {14, " "}, {15, ra}, {28, "   "},
                 {31, dec}, {44, "      "}, {50, distance}, {62, "     "}, {67, "####.##"},
                 {74, " "}, {75, " "}, {76, "####.##"}, {83, "  ###.#"}, {90, " (Gm)"}},
                "OUTPUT.LOG, sky coordinates of a Gm row");
  ExpectColumns(Record(f, "MARS.OUT", 3),
                {{0, "########.######  "}, {17, ra}, {30, "    "}, {34, dec}, {47, "   "},
                 {50, distance}, {62, "  "}, {64, "####.##"}, {71, " "}, {72, " "},
                 {73, "####.##"}, {80, "   "}, {83, "  ###.#"}},
                "MARS.OUT, sky coordinates");
}

// Decimal angles and Gm distances in the sky records.
TEST(FileLayouts, SkyCoordinateRecordsInDecimalUnits) {
  ListingFixture f;
  f.opt.DecimalUnits = f.opt.DistanceInGm = -1;
  f.opt.TimeRecordFormat = 3;
  RunOneEpoch(f);
  const std::string angle = "####.####### ", distance = "#####.######";
  ExpectColumns(LogLine(f, 3),
                {{0, "####"}, {4, " "}, {5, "Mars     "}, {14, " "}, {15, angle}, {28, angle},
                 {41, "         "}, {50, distance}, {62, "     "}, {67, "####.##"}, {74, " "},
                 {75, " "}, {76, "####.##"}, {83, "  ###.#"}},
                "OUTPUT.LOG, decimal units");
  ExpectColumns(Record(f, "MARS.OUT", 3),
                {{0, "#####.#########  "}, {17, angle}, {30, angle}, {43, "   "},
                 {46, distance}, {58, "  "}, {60, "####.##"}, {67, " "}, {68, " "},
                 {69, "####.##"}, {76, "   "}, {79, "  ###.#"}},
                "MARS.OUT, decimal units");
}

// Horizontal coordinates: azimuth and altitude, phase, magnitude,
// elongations and the times and azimuths of rising, transit and setting
// (Mars rises and sets at the fixture's site).
TEST(FileLayouts, HorizonRecords) {
  ListingFixture f;
  f.opt.Horizon = f.opt.Geocentric = f.opt.Topocentric = -1;
  f.opt.TimeRecordFormat = 4;
  RunOneEpoch(f);
  const std::string angle = "###.###  ", azimuth = "###.#  ";
  ExpectColumns(LogLine(f, 3),
                {{0, "####"}, {4, " "}, {5, "Mars     "}, {14, " "}, {15, angle}, {24, angle},
                 {33, std::string(17, ' ')}, {50, "##.##  "}, {57, "###.#  "}, {64, "####  "},
                 {70, "####  "}, {76, "##:##"}, {81, "  "}, {83, azimuth}, {90, "##:##"},
                 {95, "  "}, {97, "##:##"}, {102, " "}, {103, azimuth}},
                "OUTPUT.LOG, horizontal coordinates");
  ExpectColumns(Record(f, "MARS.OUT", 3),
                {{0, "####.##########  "}, {17, angle}, {26, angle}, {35, "##.##  "},
                 {42, "###.#  "}, {49, "####.# "}, {56, "####.#  "}, {64, "##:##"}, {69, "  "},
                 {71, azimuth}, {78, "###.##   "}, {87, "##:##:##"}, {95, "  "}, {97, "##:##"},
                 {102, " "}, {103, azimuth}},
                "MARS.OUT, horizontal coordinates");
}

// Positions and velocities (orthogonal view): the log line and the record,
// in AU and Gm/day, and in Gm and km/s for the Moon; under the satellite
// units a body after the Moon has two more digits in its record.
TEST(FileLayouts, StateVectorRecords) {
  const std::string p = " ####.#########";
  // Date and time: the year right-aligned in 7 columns.
  const std::string when = "#######/##/## ##:##:## ";
  for (const bool satellites : {false, true}) {
    ListingFixture f;
    f.opt.Orthogonal = -1;
    f.opt.TimeRecordFormat = 0;
    f.opt.MinorUnitsGm = satellites ? -1 : 0;
    RunOneEpoch(f);
    ExpectColumns(LogLine(f, 3),
                  {{0, "####"}, {4, " "}, {5, "Mars     "}, {14, " "}, {15, p}, {30, p}, {45, p},
                   {60, p}, {75, "#######.##"}},
                  "OUTPUT.LOG, state vectors");
    ExpectColumns(LogLine(f, 2),
                  {{0, "####"}, {4, " "}, {5, "Moon     "}, {14, " "}, {15, p}, {30, p}, {45, p},
                   {60, p}, {75, "#######.##"}, {85, " (Gm)"}},
                  "OUTPUT.LOG, state vectors of a Gm row");
    const std::string value = satellites ? p + "#####" : p + "###";
    for (const char* file : {"MARS.OUT", "C_2020 F.OUT"}) {
      std::vector<Column> record = {{0, when}};
      for (size_t k = 0; k < 9; ++k) record.push_back({23 + value.size() * k, value});
      ExpectColumns(Record(f, file, 4), record, std::string(file) + ", state vectors");
    }
    std::vector<Column> moon = {{0, when}};
    for (size_t k = 0; k < 9; ++k) moon.push_back({23 + 18 * k, p + "###"});
    ExpectColumns(Record(f, "MOON.OUT", 4), moon, "MOON.OUT, state vectors");
  }
}

// The elements records of each column set (time in Julian days).
TEST(FileLayouts, ElementRecords) {
  const std::string e = "###.######### ", angle = "###.####### ";
  struct Case {
    int32_t pairs;
    std::vector<Column> after_angles;  // from offset 67
  } cases[] = {
      {0, {{67, "####.#########  "}, {83, "###.#######  "}}},  // M0 follows, then the period
      {1, {{67, "###.######### "}, {81, " ###.#####  "}, {93, "######.#######"}}},
      {2, {{67, "####.#########  "}, {83, " ###.######"}, {94, " ###.#####"}}},
      {3, {}},
  };
  for (const Case& c : cases) {
    ListingFixture f;
    f.opt.TimeRecordFormat = 1;
    ElementSwitches sw;
    sw.ElementPairs = c.pairs;
    int32_t newFiles = -1, legend = 0;
    std::vector<double> vx(f.VX.size()), vy(f.VX.size()), vz(f.VX.size());
    for (size_t i = 0; i < f.VX.size(); ++i) {
      // Element velocities in km/s.
      vx[i] = f.V[i][0] / 0.0864;
      vy[i] = f.V[i][1] / 0.0864;
      vz[i] = f.V[i][2] / 0.0864;
    }
    WriteElements(f.ctx, sw, f.n, -1, newFiles, 0, 9000.25L, f.X, f.Y, f.Z, vx, vy, vz, f.labels,
                  legend, 0, 0);
    FlushOutputFiles(f.out.Files);
    std::string line = Record(f, "MARS.OUT", 3);
    std::vector<Column> cols = {{0, "########.#####  "}, {16, " "}};
    if (c.pairs == 0) {
      // M0 has seven decimals and no leading zeros (a blank stands for the
      // sign of a positive value): cut it out of the line.
      const size_t m0 = 96, period = line.size() - 14;
      ASSERT_GT(period, m0) << line;
      const std::string m = line.substr(m0, period - m0);
      EXPECT_EQ(m.size() - m.find('.'), 8u) << m;
      EXPECT_EQ(m.find(' ', 1), std::string::npos) << m;
      line.erase(m0, period - m0);
    }
    if (c.pairs == 3) {
      for (int k = 0; k < 3; ++k) cols.push_back({17 + 20 * static_cast<size_t>(k), " ######.############"});
      for (int k = 0; k < 3; ++k) cols.push_back({77 + 19 * static_cast<size_t>(k), " #####.############"});
    } else {
      cols.push_back({17, e});
      for (int k = 0; k < 3; ++k) cols.push_back({31 + 12 * static_cast<size_t>(k), angle});
      cols.insert(cols.end(), c.after_angles.begin(), c.after_angles.end());
      const size_t period = cols.back().at + cols.back().mask.size();
      cols.push_back({period, " ###.########"});
      cols.push_back({period + 13, " "});
    }
    ExpectColumns(line, cols, "MARS.OUT, elements set " + std::to_string(c.pairs));
  }
}

}  // namespace
