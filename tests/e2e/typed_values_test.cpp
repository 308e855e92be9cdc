// Values a user types, or finds in the small settings files, that are no
// number or lie beyond what the program can use, in a real terminal: a
// GEOLOC.CRD and a DELTAT.COF that cannot be read are named with their
// line and keep what the run had; a Delta T of 1e999, a site height of
// "nan" and a custom point of 1e999 are refused where they are typed and
// asked again; the run goes on with the values taken and its files hold
// only numbers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::Answer;
using e2e::PrivateHome;
using e2e::TerminalSession;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's text once it is `expected` (the program writes it after its
// dialog closes), or as it stands after ten seconds.
std::string ReadOnceWritten(const std::filesystem::path& path, const std::string& expected) {
  for (int k = 0; k < 100 && Read(path) != expected; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return Read(path);
}

TEST(TypedValuesE2e, NoNumberNorValueBeyondReachIsTaken) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  PrivateHome home;
  std::ofstream(home.path / "CFG/GEOLOC.CRD") << "abc 12 300\nJunk\n";
  std::ofstream(home.path / "CFG/DELTAT.COF") << "1e4000\n0\n0\n";
  e2e::SessionOptions o = e2e::Arven130Options();
  o.env = {{"ARVEN12DIR", home.path.string() + "/"}, {"SUITE_NO_WINDOW", "1"}};
  TerminalSession s({e2e::Arven130Program()}, o);
  ASSERT_TRUE(s.Started());

  // The site file is named with its line before the start menu shows.
  ASSERT_TRUE(s.WaitFor("Press a key to continue ... "));
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Enter Max Magnitude of Stars ("));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("GEOLOC.CRD, line 1: the latitude cannot be read")) << s.Screen();
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit")) << s.Screen();
  ASSERT_TRUE(e2e::StartModel3Run(s, " D   Delta-T        Off"));

  // A fixed Delta T of 1e999 (the listing crashed on it) is asked again.
  s.Type("d");
  ASSERT_TRUE(s.WaitFor("Esc  Off")) << s.Screen();
  s.Type("f");
  ASSERT_TRUE(s.WaitFor("Enter Delta-T"));
  ASSERT_TRUE(Answer(s, "1e999", "-1e6..1e6 s only"));
  ASSERT_TRUE(Answer(s, "69", " D   Delta-T        Fix"));
  ASSERT_TRUE(s.WaitFor("UT:   2021/02/1")) << s.Screen();
  EXPECT_NE(s.Screen().find("DeltaT =      69.0 s"), std::string::npos) << s.Screen();

  // The custom law: the file's line that cannot be read is named and A
  // keeps 69; a B of nan is asked again.
  s.Type("d");
  ASSERT_TRUE(s.WaitFor(" D   Delta-T        Off")) << s.Screen();
  s.Type("d");
  ASSERT_TRUE(s.WaitFor("Esc  Off")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitFor("DELTAT.COF, line 1: the coefficient A cannot be read")) << s.Screen();
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("A=    69.0000")) << s.Screen();
  ASSERT_TRUE(Answer(s, "", "B="));
  ASSERT_TRUE(Answer(s, "nan", "Not a number"));
  ASSERT_TRUE(Answer(s, "1e4", "B: -1000..1000"));
  ASSERT_TRUE(Answer(s, "", "C="));
  ASSERT_TRUE(Answer(s, "", " D   Delta-T        Cus"));
  EXPECT_EQ(ReadOnceWritten(home.path / "CFG/DELTAT.COF", " 69\n 0\n 0\n"), " 69\n 0\n 0\n");

  // A site height of nan is no height of 0 m.
  s.Type("g");
  ASSERT_TRUE(s.WaitFor("Accept ? (Y or N)")) << s.Screen();
  s.Type("n");
  ASSERT_TRUE(s.WaitFor("M   Manual Input")) << s.Screen();
  s.Type("m");
  ASSERT_TRUE(s.WaitFor("Lat (deg)")) << s.Screen();
  ASSERT_TRUE(Answer(s, "45", "Lon (deg)"));
  ASSERT_TRUE(Answer(s, "7", " h (m)"));
  ASSERT_TRUE(Answer(s, "nan", "Not a number"));
  ASSERT_TRUE(Answer(s, "300", "Spacebar for Next Step"));
  const std::string site = " 45.000000   7.000000    300.0\nCustom Site\n";
  EXPECT_EQ(ReadOnceWritten(home.path / "CFG/GEOLOC.CRD", site), site);

  // A custom point of 1e999 is asked again; the search's file names the
  // point taken.
  s.Type("y");
  ASSERT_TRUE(s.WaitFor(" C = Custom Coord.")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitFor("R.A.")) << s.Screen();
  ASSERT_TRUE(Answer(s, "1e999", "-360 to 360 only"));
  ASSERT_TRUE(Answer(s, "120", "Dec."));
  ASSERT_TRUE(Answer(s, "-1e999", "-90 to 90 only"));
  ASSERT_TRUE(Answer(s, "-30", "-1=All,#-#=Range"));
  ASSERT_TRUE(Answer(s, "-1", "(0=Cancel)"));
  ASSERT_TRUE(Answer(s, "1", "Input Final Date (YYYY,MM,DD or YYYY.MMDD)"));
  ASSERT_TRUE(Answer(s, "2021.0215", "Press a key to continue, Esc to terminate output"));
  const std::string mindist = s.ReadFile("MINDIST.DAT");
  EXPECT_NE(mindist.find("120.000"), std::string::npos) << mindist;
  EXPECT_NE(mindist.find("-30.000"), std::string::npos) << mindist;
  EXPECT_EQ(mindist.find("NaN"), std::string::npos) << mindist;
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();
  e2e::QuitFromRunScreen(s);
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
