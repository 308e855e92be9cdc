// The prompts, the file chooser, the body-set checks, the dialogs and the
// path-map program as a user meets them, in a real terminal of the smallest
// common size (80 x 24) and of the size the run screen needs: answers that
// are no date or step are refused with a word and Esc leaves the prompts;
// the chooser lists the end-of-run set, keeps its prompt off the list and
// says what it misses; a set with a step of 0 is refused with its file and
// line; a dialog's box leaves nothing of the lines it covered; the path-map
// program tells what it saved, refuses files without points and crops a
// path across the date line over it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "groundmap/path_config.h"
#include "groundmap/path_map_layout.h"
#include "platform/picture_files.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::Answer;
using e2e::PrivateHome;
using e2e::SessionOptions;
using e2e::TerminalSession;

struct TerminalSize {
  int columns, rows;
};

class PromptsAndFiles : public ::testing::TestWithParam<TerminalSize> {
 protected:
  SessionOptions Options() const {
    SessionOptions o = e2e::Arven130Options();
    o.columns = GetParam().columns;
    o.rows = GetParam().rows;
    return o;
  }
};

// A full set of the Sun and the Earth with the given step.
std::string FullSet(const std::string& step) {
  return "2460310.5\n" + step +
         " 1989100 .696 -26.7 0 Sun\n0 0 0\n0 0 0\n"
         "5.97 .0064 -3.9 0 Earth\n 150 2 3\n4 29.8 6\n";
}

// From the title screen to the start menu (its heading: the menu's last
// lines lie below an 80 x 24 terminal).
::testing::AssertionResult ToStartMenu(TerminalSession& s) {
  if (!s.WaitFor("Press a key to continue ... "))
    return ::testing::AssertionFailure() << "no title";
  s.Type("x");
  if (!s.WaitFor("Enter Max Magnitude of Stars ("))
    return ::testing::AssertionFailure() << "no star prompt";
  s.Press("Enter");
  if (!s.WaitFor("Select Option")) return ::testing::AssertionFailure() << "no start menu";
  return ::testing::AssertionSuccess();
}

// The screen row that holds text ("" when none does).
std::string RowWith(const TerminalSession& s, const std::string& text, int rows) {
  for (int r = 1; r <= rows; ++r)
    if (s.Row(r).find(text) != std::string::npos) return s.Row(r);
  return "";
}

TEST_P(PromptsAndFiles, PromptsChooserBodySetsAndDialogs) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  const int rows = GetParam().rows;
  TerminalSession s({e2e::Arven130Program()}, Options());
  ASSERT_TRUE(s.Started());
  // Sorted, the end-of-run set is the fifth entry: the row of the prompt.
  for (const char* name : {"A.QVF", "B.QVF", "C.QVF", "D.QVF", "FINAL.QVF"})
    std::ofstream(s.Folder() + "/" + name) << FullSet("1");
  std::ofstream(s.Folder() + "/STEPZERO.QVF") << FullSet("0");
  ASSERT_TRUE(ToStartMenu(s));

  // What is no date is said and asked again; Esc leaves the date prompt.
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  const std::string datePrompt = "(press ENTER to get to current date & time)";
  for (const char* notADate : {"abc", "2024.1340"}) {
    ASSERT_TRUE(Answer(s, notADate, notADate[0] == 'a' ? "\"abc\" is not a date" : "No such date"));
    s.Type("x");
    ASSERT_TRUE(s.WaitFor(datePrompt));
  }
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Select Option")) << s.Screen();
  // The same for the tabulation step.
  s.Type("3");
  ASSERT_TRUE(s.WaitFor(datePrompt));
  ASSERT_TRUE(Answer(s, "2024.0101", "Input Tab. Step (dd.hhmmss)"));
  ASSERT_TRUE(Answer(s, "one", "\"one\" is not a step"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Select Option")) << s.Screen();

  // The chooser: the end-of-run set is listed, its row beside the prompt.
  s.Type("F");
  ASSERT_TRUE(s.WaitFor(" Data File Name ? ")) << s.Screen();
  const std::string row9 = s.Row(9);
  EXPECT_NE(row9.find(" Data File Name ? "), std::string::npos) << row9;
  EXPECT_NE(row9.find("FINAL.QVF"), std::string::npos) << row9;
  // A long name that names no file is said, not swapped for an entry.
  ASSERT_TRUE(Answer(s, "noSuchSetOfBodies", "NOSUCHSETOFBODIES.QVF not found"));
  // A step of 0 is refused with the file and the line, the message broken
  // at blanks within the terminal.
  ASSERT_TRUE(Answer(s, "stepzero", "Press a key to continue"));
  const std::string error = RowWith(s, "STEPZERO.QVF, line 2:", rows);
  EXPECT_FALSE(error.empty()) << s.Screen();
  EXPECT_LE(error.find_last_not_of(' ') + 1, 79u) << error;
  EXPECT_FALSE(RowWith(s, "days is not a step", rows).empty()) << s.Screen();
  EXPECT_FALSE(RowWith(s, "positive", rows).empty()) << s.Screen();
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Select Option")) << s.Screen();

  // Keys typed right after the date's Enter are the step and the first
  // advance: the run stands one step on.
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  s.Type("2024.0101");
  s.Press("Enter");
  s.Type("2");
  s.Press("Enter");
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60)) << s.Screen();

  // A dialog box blanks the rest of its rows: no piece of the key lines it
  // replaced ("Stationary"), nor of the option column beside it.
  s.Type("I");
  ASSERT_TRUE(s.WaitFor("S = Stationary"));
  s.Type("S");
  ASSERT_TRUE(s.WaitFor("of Selected body"));
  const std::string all = RowWith(s, "-1=All", rows);
  EXPECT_FALSE(all.empty()) << s.Screen();
  EXPECT_EQ(all.find("nary"), std::string::npos) << all;
  if (GetParam().columns > 97) {  // the whole run screen in view
    for (int r = 21; r <= 24; ++r)
      EXPECT_EQ(s.Row(r).find_first_not_of(' ', 97), std::string::npos) << s.Row(r);
  }
  ASSERT_TRUE(Answer(s, "1", datePrompt));
  s.Press("Escape");  // no search, no jump
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();
  // The barycentre key labels its figures.
  s.Type("$");
  ASSERT_TRUE(s.WaitFor("Barycentre of the major bodies")) << s.Screen();
  EXPECT_NE(s.Screen().find(" Gm = "), std::string::npos);
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Select Option", 30)) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  // The run ended where the typed-ahead step and advance took it (Escape at
  // the final date made no jump): 2024 January 3.
  const std::string final = s.ReadFile("FINAL.QVF");
  EXPECT_EQ(std::strtod(final.c_str(), nullptr), 2460312.5) << final.substr(0, 40);
}

// The typed answers of a run as a user gives them: a date too large for any
// year is refused for the files' years, a step too large for a number as
// text is, the file-output count refuses text and counts past the model's
// end in words; the asteroid dialog says what each entry added or why it
// added nothing; and the boxes of the site and Delta-T dialogs open in view
// even where the terminal is narrower than the run screen.
TEST_P(PromptsAndFiles, RunAnswersAreRefusedOrTakenInWordsAndInView) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  PrivateHome home;
  SessionOptions o = Options();
  o.env = {{"ARVEN12DIR", home.path.string() + "/"}, {"SUITE_NO_WINDOW", "1"}};
  TerminalSession s({e2e::Arven130Program()}, o);
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(ToStartMenu(s));

  s.Type("3");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  ASSERT_TRUE(Answer(s, "1e400", "Allowed Range is"));
  s.Type("x");
  ASSERT_TRUE(Answer(s, "2024.0101", "Input Tab. Step (dd.hhmmss)"));
  ASSERT_TRUE(Answer(s, "1e309", "\"1e309\" is not a step"));
  ASSERT_TRUE(Answer(s, "1", "Spacebar for Next Step"));

  // Two records, after two answers that are refused.
  s.Type("F");
  ASSERT_TRUE(s.WaitFor("O.K.?  (Y, N, M or S) "));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Enter number of records [default = 100] "));
  ASSERT_TRUE(Answer(s, "abc", "\"abc\" is not a number of records: Esc leaves"));
  ASSERT_TRUE(Answer(s, "1e400", "\"1e400\" records run past the model's end ("));
  ASSERT_TRUE(Answer(s, "2", "Do you want Time to be recorded as:"));
  s.Type("j");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60)) << s.Screen();
  std::istringstream mars(s.ReadFile("MARS.OUT"));
  int lines = 0;
  for (std::string l; std::getline(mars, l);) ++lines;
  EXPECT_EQ(lines, 3 + 2) << s.ReadFile("MARS.OUT");

  // The asteroid dialog answers every entry above its prompt.
  s.Type("*");
  ASSERT_TRUE(s.WaitFor("Enter Asteroid Name, Number, Range or .LST FileName (0 to end): "))
      << s.Screen();
  const std::pair<const char*, const char*> entries[] = {
      {"433/C 5", "Eros has no covariance: no clones, nothing added; 433 alone adds it"},
      {"433", "Added 433 Eros"},
      {"433", "Asteroid 433 Eros was added before: not again"},
      {"200-198", "Range 200-198 runs backward: type the lower number first"},
      {"5-", "Range 5- has no last number"},
  };
  for (const auto& [entry, word] : entries) ASSERT_TRUE(Answer(s, entry, word)) << entry;
  ASSERT_TRUE(Answer(s, "0", "Spacebar for Next Step"));
  EXPECT_NE(s.ReadFile("FOUNDAST.LST").find("   433 Eros"), std::string::npos);

  // The site dialog's choice of input and the Delta-T modes show.
  s.Type("G");
  ASSERT_TRUE(s.WaitFor("Accept ? (Y or N)")) << s.Screen();
  s.Type("n");
  ASSERT_TRUE(s.WaitFor("O  Observatory Code")) << s.Screen();
  ASSERT_TRUE(s.WaitFor("M   Manual Input")) << s.Screen();
  s.Type("l");
  ASSERT_TRUE(s.WaitFor("Location Name ?")) << s.Screen();
  ASSERT_TRUE(Answer(s, "", "Accept ? (Y or N)"));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();
  s.Type("D");
  ASSERT_TRUE(s.WaitFor("Select Mode")) << s.Screen();
  ASSERT_TRUE(s.WaitFor("Esc  Off")) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Select Option", 30)) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  EXPECT_EQ(s.ExitStatus(), 0);
}

// The path-map program without a display: a path across the date line is
// drawn on a crop over it and said to be saved; a file without points and
// one of junk are refused in words.
TEST_P(PromptsAndFiles, PathMapsSayWhatTheySaveAndWhatTheyRefuse) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/QUILMAR4";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "QUILMAR4 not built";
  SessionOptions o;
  o.columns = GetParam().columns;
  o.rows = GetParam().rows;
  o.env = {{"SUITE_NO_WINDOW", "1"}, {"ARVEN12DIR", SUITE_HOME}};
  TerminalSession s({program}, o);
  ASSERT_TRUE(s.Started());
  std::string header =
      "     Date       UT       long     lat    azim   alt    "
      "Wmin   HWmin   HWmax   HWerr  Moon   occults Sun";
  header.resize(145, ' ');
  header += "     69.2\n";
  std::string path = header;
  // Half-degree places: off the graticule's lines.
  const double lons[] = {172.5, 175.5, 178.5, -179.5, -176.5, -173.5};
  std::vector<PathPoint> points;
  for (int i = 0; i < 6; ++i) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "  2024/04/08 18:%02d:00 %9.4f %8.4f  90.0 60.0    -5.0    "
                  "30.0    30.0     0.0\n",
                  i, lons[i], -15.5 + i);
    path += line;
    PathPoint p;
    p.Longitude = lons[i] + 180;
    p.Colatitude = 90 - (-15.5 + i);
    points.push_back(p);
  }
  std::ofstream(s.Folder() + "/DATELINE.OCC") << path;
  std::ofstream(s.Folder() + "/EMPTY.OCC");
  std::ofstream(s.Folder() + "/JUNK.OCC") << "not a path file\nhello world\n";

  ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
  s.Type("dateline");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("PATHMAP.BMP saved", 30)) << s.Screen();
  ASSERT_TRUE(s.WaitFor("Esc to leave this file")) << s.Screen();
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture(s.Folder() + "/PATHMAP.BMP", w, h, px));
  const PathConfig cfg = ReadPathConfig(std::string(SUITE_HOME) + "/CFG/QUILMAR4.CFG");
  const PathMapLayout m =
      LayOutPathMap(points, cfg, BigMapPresent(std::string(SUITE_HOME) + "/IMG/WMAPBIG.RLE"));
  // The crop runs the short way across the line (not round the whole
  // world), so the map fills the window: no black beyond its edges.
  EXPECT_TRUE(m.WrapsDateLine);
  EXPECT_LT(m.Lon1 - m.Lon0, 60);
  EXPECT_NE(px[3 * static_cast<size_t>(w) + 3], 0);
  EXPECT_NE(px[static_cast<size_t>(h - 4) * w + w - 4], 0);
  // Every point, on both sides of the line, has the footprint's red.
  for (const PathPoint& p : points) {
    int32_t x, y;
    PathMapPixel(m, w, h, p.Longitude, p.Colatitude, x, y);
    ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << x << "," << y;
    EXPECT_EQ(px[static_cast<size_t>(y) * w + x], 255) << p.Longitude - 180;
  }
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
  const std::pair<const char*, const char*> refused[] = {
      {"empty", "EMPTY.OCC holds no path points"}, {"junk", "JUNK.OCC, line 2: not a path point"}};
  for (const auto& [name, words] : refused) {
    ASSERT_TRUE(Answer(s, name, words));
    s.Type("x");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
  }
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PromptsAndFiles,
                         ::testing::Values(TerminalSize{80, 24}, TerminalSize{110, 40}),
                         [](const ::testing::TestParamInfo<TerminalSize>& i) {
                           return std::to_string(i.param.columns) + "x" +
                                  std::to_string(i.param.rows);
                         });

}  // namespace
