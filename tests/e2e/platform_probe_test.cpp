// The harness drives the platform layer's probe program through a real
// terminal: a framed screen, a typed answer, a mouse click, an extended key,
// and the graphic window on an X server of the test's own.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/picture_files.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;
using e2e::VirtualDisplay;

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  static SessionOptions Options() {
    SessionOptions o;
    o.columns = 90;
    o.rows = 30;
    o.env = {{"SUITE_NO_WINDOW", "1"}};
    return o;
  }
};

TEST_F(ProbeTest, FramePromptTypedAnswerClickAndKeyReachTheProgram) {
  TerminalSession s({PLATFORM_PROBE}, Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  // The logical 81 x 27 console in a 90 x 30 terminal: frame glyphs in place.
  std::string top = "╔";
  for (int i = 0; i < 79; ++i) top += "═";
  top += "╗";
  EXPECT_EQ(s.Row(1).substr(0, top.size()), top);
  EXPECT_EQ(s.Row(2).substr(0, 3), "║");
  EXPECT_NE(s.Row(27).find("╚═"), std::string::npos);
  EXPECT_NE(s.Row(3).find("Platform probe °"), std::string::npos);

  s.Type("Vestx");
  s.Press("BSpace");
  s.Type("a 4");
  ASSERT_TRUE(s.WaitFor("Vesta 4"));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));
  s.Click(20, 9, 2);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));
  s.Press("Home");   // another extended key first: the probe takes the first one
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_EQ(s.ReadFile("probe.out"), "name=Vesta 4\nclick=4,2,20,9\nkey=71\nwindow=none\n");
}

TEST_F(ProbeTest, PageKeyAndUnknownSequencesAreHandled) {
  TerminalSession s({PLATFORM_PROBE}, Options());
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Type("x");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));
  s.Type("\x1b[99Z\x1b[<64;3;3M");  // an unknown key sequence and a wheel turn: ignored
  s.Click(81, 27, 1);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));
  s.Press("NPage");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ReadFile("probe.out"), "name=x\nclick=4,1,81,27\nkey=81\nwindow=none\n");
  EXPECT_EQ(s.Files(), std::vector<std::string>{"probe.out"});
}

TEST_F(ProbeTest, GraphicWindowShowsTheCanvasOnTheDisplay) {
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display(800, 600);
  ASSERT_TRUE(display.Started());
  SessionOptions o = Options();
  o.env = {{"DISPLAY", display.Name()}, {"SUITE_NO_WINDOW", "0"}};
  TerminalSession s({PLATFORM_PROBE, "--graphics"}, o);
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Type("g");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));
  s.Click(2, 2);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));
  s.Press("Down");
  ASSERT_TRUE(s.WaitFor(" Window open, click in it "));

  // Find the window by the canvas's marker colour on the screen.
  const platform::Rgb marker = platform::MakeRgb(20, 200, 120), red = platform::MakeRgb(255, 0, 0);
  const std::string shot = s.Folder() + "/screen.bmp";
  int w = 0, h = 0, x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  std::vector<platform::Rgb> px;
  for (int attempt = 0; attempt < 40 && x1 < 0; ++attempt) {
    ASSERT_TRUE(display.Screenshot(shot));
    ASSERT_TRUE(platform::ReadPicture(shot, w, h, px));
    x0 = w, y0 = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[static_cast<size_t>(y) * w + x] == marker) {
          x0 = std::min(x0, x); y0 = std::min(y0, y);
          x1 = std::max(x1, x); y1 = std::max(y1, y);
        }
    if (x1 < 0) usleep(100000);
  }
  ASSERT_GE(x1, 0) << "the canvas never appeared on the screen";
  // The area is 40 x 12 cells of 8 x 16 pixels, with the red disc at its centre.
  EXPECT_EQ(x1 - x0 + 1, 320);
  EXPECT_EQ(y1 - y0 + 1, 192);
  EXPECT_EQ(px[static_cast<size_t>(y0 + 96) * w + (x0 + 160 + 20)], red);
  std::error_code ec;
  std::filesystem::copy_file(shot, std::filesystem::path(SUITE_HOME).parent_path() / "e2e_window_screenshot.bmp",
                             std::filesystem::copy_options::overwrite_existing, ec);

  // A right click at pixel (100, 50) of the area: console cell (1 + 100 / 8,
  // 1 + 50 / 16), pointer pixel (100, 50); then keys typed in the window.
  ASSERT_TRUE(display.Click(x0 + 100, y0 + 50, 3));
  ASSERT_TRUE(s.WaitFor(" Type a key in the window "));
  ASSERT_TRUE(display.Key("Next"));  // PgDn
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ReadFile("probe.out"),
            "name=g\nclick=4,1,2,2\nkey=80\nwindow=shown click=4,2,13,4 pointer=100,50 key=0,81\n");
}

}  // namespace

namespace {

// Mouse and screen modes of the pane, as the program left them.
const char* kModes = "tmux display-message -p '#{mouse_standard_flag}#{mouse_sgr_flag}#{alternate_on}' > modes.txt";

TEST_F(ProbeTest, ColoursReachTheTerminalInConsoleNumbering) {
  TerminalSession s({PLATFORM_PROBE}, Options());
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  EXPECT_EQ(s.Colours(1, 1), std::make_pair(14, 1));   // frame: yellow on blue
  EXPECT_EQ(s.Colours(6, 3), std::make_pair(15, 1));   // title: white on blue
  EXPECT_EQ(s.Colours(40, 10), std::make_pair(14, 1));
  s.Press("Escape");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));
}

TEST_F(ProbeTest, ConsoleTallerThanTheTerminalIsViewedAtTheCursorAndScrolledByTheWheel) {
  TerminalSession s({PLATFORM_PROBE, "--tall"}, Options());  // 30 terminal rows
  ASSERT_TRUE(s.WaitFor("line 60 "));
  EXPECT_EQ(s.Row(1).substr(0, 8), "line 31 ");
  for (int i = 0; i < 4; ++i) s.Type("\x1b[<64;10;10M");  // wheel up, 3 rows a notch
  ASSERT_TRUE(s.WaitFor("line 19 "));
  EXPECT_EQ(s.Row(1).substr(0, 8), "line 19 ");
  s.Click(4, 2);  // on "line 20"
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ReadFile("probe.out"), "click=4,20\n");
}

TEST_F(ProbeTest, WaitingForInputLeavesTheProcessorIdle) {
  TerminalSession s({PLATFORM_PROBE}, Options());
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));  // now polling every 10 ms
  const double before = s.ProgramCpuSeconds();
  ASSERT_GE(before, 0);
  usleep(1500000);
  const double used = s.ProgramCpuSeconds() - before;
  EXPECT_LT(used, 0.3) << "a menu that waits for a key should not keep a core busy";
  s.Click(1, 1);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));  // now blocked in a key wait
  const double before_wait = s.ProgramCpuSeconds();
  usleep(1000000);
  EXPECT_LT(s.ProgramCpuSeconds() - before_wait, 0.2);
  s.Press("Down");
  ASSERT_TRUE(s.WaitForExit());
}

TEST_F(ProbeTest, TerminalIsRestoredAfterAFatalSignal) {
  SessionOptions o = Options();
  o.after = std::string("stty -a > stty.txt; ") + kModes;
  TerminalSession s({PLATFORM_PROBE, "--crash"}, o);
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Type("z");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_NE(s.ExitStatus(), 0);
  const std::string stty = s.ReadFile("stty.txt");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(s.ReadFile("modes.txt"), "000\n");  // mouse reports off, normal screen
}

TEST_F(ProbeTest, TerminalIsRestoredAtExit) {
  SessionOptions o = Options();
  o.after = std::string("stty -a > stty.txt; ") + kModes;
  TerminalSession s({PLATFORM_PROBE}, o);
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));
  s.Click(3, 3);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));
  s.Press("F10");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ExitStatus(), 0);
  EXPECT_NE(s.ReadFile("probe.out").find("key=68"), std::string::npos);
  EXPECT_EQ(s.ReadFile("stty.txt").find("-icanon"), std::string::npos);
  EXPECT_EQ(s.ReadFile("modes.txt"), "000\n");
}

TEST_F(ProbeTest, StartedProgramGetsAUsableTerminalAndTheScreenComesBack) {
  TerminalSession s({PLATFORM_PROBE, "--shell"}, Options());
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Type("s");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("inner program"));
  ASSERT_TRUE(s.WaitFor(" Program ended with 4 "));
  // The whole screen is drawn again, frame included, and input still works.
  EXPECT_EQ(s.Row(1).substr(0, 6), "╔═");
  EXPECT_EQ(s.Screen().find("inner program"), std::string::npos);
  const std::string inner = s.ReadFile("inner.txt");
  EXPECT_NE(inner.find(" icanon"), std::string::npos) << inner;
  EXPECT_EQ(inner.find("-echo "), std::string::npos) << inner;
  s.Click(10, 12);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));
  s.Press("Up");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ReadFile("probe.out"), "name=s\nclick=4,1,10,12\nkey=72\nwindow=none\n");
}

TEST_F(ProbeTest, ResizedTerminalShowsTheLogicalScreenFromItsTopLeft) {
  TerminalSession s({PLATFORM_PROBE}, Options());
  ASSERT_TRUE(s.WaitFor(" Name ? "));
  s.Resize(40, 12);
  std::string part = "╔";
  for (int i = 0; i < 39; ++i) part += "═";
  ASSERT_TRUE(s.WaitFor(part));
  EXPECT_EQ(s.Row(5).substr(0, 14), "║    Name ? ");
  s.Resize(90, 30);
  ASSERT_TRUE(s.WaitFor("═╗"));
  ASSERT_TRUE(s.WaitFor("═╝"));
  EXPECT_NE(s.Row(27).find("═╝"), std::string::npos);
  s.Type("r");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Click a cell "));
  s.Click(81, 1);
  ASSERT_TRUE(s.WaitFor(" Press PgDn "));
  s.Press("End");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.ReadFile("probe.out"), "name=r\nclick=4,1,81,1\nkey=79\nwindow=none\n");
}

}  // namespace
