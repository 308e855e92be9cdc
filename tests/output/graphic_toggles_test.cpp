// The graphic menu: its lines for each view, the keys of this version, the
// mouse on the menu, and the numbered pictures it saves.
#include "output/graphic_toggles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/time_scales.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/headless_console.h"
#include "platform/picture_files.h"
#include "tests/output/menu_fixture.h"
#include "tests/support/disk_full.h"

namespace {

std::string Keys(const std::vector<GraphicMenuLine>& lines) {
  std::string k;
  for (const auto& l : lines) k += l.key == '\x1B' ? '~' : l.key;
  return k;
}

TEST(GraphicMenu, LinesFollowTheViewKind) {
  GraphicState g;
  OptionFlags opt;
  GraphicMenuArgs a;
  const std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  a.timeUnitLabels = labels;
  // Sky views: view, frame and star switches; orthogonal views: the plane
  // switches and the overlap statistics.
  EXPECT_EQ(Keys(GraphicMenuLines(g, opt, a, 1, 0)), "WOPBC./ETZ(*:#FR!N0G+-VUSJK=IAH~");
  opt.Orthogonal = -1;
  EXPECT_EQ(Keys(GraphicMenuLines(g, opt, a, 1, 0)), "WOBC./EM\\DY#FR!N0+-VUSJK=IAQH~");
  opt.Orthogonal = 0;
  opt.StarsShown = -1;
  opt.GridMode = 2;
  g.Trace = -2;
  EXPECT_EQ(Keys(GraphicMenuLines(g, opt, a, 1, 0)),
            "PBC.X/ETZ(*:M&$\"]@#LFR!N0G><+-VUSJK=IAH~");
  const auto lines = GraphicMenuLines(g, opt, a, 0.25, 3);
  auto line = [&](char key) {
    for (const auto& l : lines)
      if (l.key == key) return l;
    return GraphicMenuLine{0, "", 0};
  };
  EXPECT_EQ(line('.').text, " .   Trace        Lin");
  EXPECT_EQ(line('#').text, " #   Grid         Ecl ");
  EXPECT_EQ(line('#').colour, 15);
  EXPECT_EQ(line('*').text, " *   Stars m 0.0  On  ");
  EXPECT_EQ(line('*').colour, 10);
  EXPECT_EQ(line('M').text, " M   Proper Mot.  On  ") << "on while the stars move";
  EXPECT_EQ(line('B').colour, 12);
  EXPECT_EQ(line('U').text, " U   Time Unit    sec ");
  EXPECT_EQ(line('S').text, " S   Step Scal.  .250 ");
}

TEST(GraphicMenu, StatusWordsAndColours) {
  EXPECT_EQ(OnOffWord(0), "Off ");
  EXPECT_EQ(OnOffWord(-1), "On  ");
  EXPECT_EQ(OnOffWord(1), "Aut ");
  EXPECT_EQ(OnOffWord(2), "Man ");
  EXPECT_EQ(GridWord(-1), "Hor ");
  EXPECT_EQ(GridWord(3), "HAn ");
  EXPECT_EQ(TraceWord(-1), "L&M ");
  EXPECT_EQ(SizeWord(1), " L  ");
  const std::pair<int32_t, int32_t> colours[] = {{0, 12}, {-1, 10}, {1, 10}, {-2, 10}, {2, 15}, {3, 11}};
  for (auto [v, c] : colours) EXPECT_EQ(MenuLineColour(v), c) << v;
  EXPECT_EQ(PictureName(0), "ARVEN000.BMP");
  EXPECT_EQ(PictureName(42), "ARVEN042.BMP");
}

TEST(GraphicMenu, SpacebarAndEnterAskForTheNextStep) {
  for (const char* key : {" ", "\r"}) {
    MenuFixture f;
    f.input->Type(key);
    f.Run();
    EXPECT_EQ(f.run.RedrawOnly, -1) << int(key[0]);
    EXPECT_EQ(f.opt.GraphicWindow, -1);
  }
}

TEST(GraphicMenu, MenuIsDrawnBesideTheAreaWithTheCorrectionSwitchesUnderIt) {
  MenuFixture f;
  f.opt.Precession = -1;
  f.opt.Nutation = 0;
  f.input->Type(" ");
  f.Run();
  EXPECT_EQ(f.Row(1).substr(91, 22), "Key    Action   Status");
  EXPECT_EQ(f.Row(2).substr(91, 22), " W   Gr. Window   On  ");
  EXPECT_EQ(f.Row(43).substr(90, 24), " Prec. Nut. Aber. LTime ");
  EXPECT_EQ(f.Row(44).substr(90, 24), " Date  Off   Off   Off  ");
  EXPECT_NE(f.Row(44).find("Press a Key to select Option, Spacebar for Next Step"), std::string::npos);
  EXPECT_EQ(f.Row(42).substr(91, 22), "  HelioCentric View   ");
}

// The console of a windowed sky map in a terminal of `rows` rows: the
// area 73 columns wide and 26 / 41 of the rows beside the menu high, the
// menu right of it; `shift` columns of it hidden left of the terminal's
// view (the picture shown in a window of its own).
void SkyMapTerminal(MenuFixture& f, int rows, int shift) {
  f.console->SetSize(97, rows);
  f.console->SetColumnShift(shift);
  f.textRows = rows;
  f.g.GfxCols = 73;
  f.g.GfxRows = static_cast<int32_t>(std::lround((rows - 2) * 26.0 / 41));
  f.g.MenuColumn = 75;
}

// The row of a menu line's text at a column; 0 when it is not shown there.
int RowOfLine(MenuFixture& f, const GraphicMenuLine& line, int column, int lastRow) {
  for (int r = 2; r <= lastRow; ++r)
    if (f.Row(r).substr(static_cast<size_t>(column - 1), line.text.size()) == line.text) return r;
  return 0;
}

// At 108 x 36, the run screen's size, a sky map with the stars has more
// menu lines than rows beside the picture: they take a second column
// beside the first as the terminal shows them, above the status line, and
// read from left to right: left of the menu, with the first lines; or,
// when the terminal shows the console from the menu on, in the console's
// first columns (which it shows next, after a blank), with the last ones.
// Every line is there and a click on a line of either column is its key.
TEST(GraphicMenu, ALongMenuGoesOnInASecondColumnBesideTheFirst) {
  for (int shift : {0, 73}) {
    MenuFixture f;
    SkyMapTerminal(f, 36, shift);
    ASSERT_EQ(f.g.GfxRows, 22);
    f.opt.StarsShown = -1;
    f.input->Type(" ");
    f.Run();
    const std::vector<GraphicMenuLine> lines = GraphicMenuLines(f.g, f.opt, f.a, 1, 0);
    ASSERT_GT(lines.size(), 32u) << "more lines than the rows 2 to 33 beside the picture";
    const int second = shift == 0 ? 50 : 2;
    for (const GraphicMenuLine& line : lines)
      EXPECT_TRUE(RowOfLine(f, line, 75, 33) > 0 || RowOfLine(f, line, second, 22) > 0)
          << "shift " << shift << ": " << line.text;
    const int left = shift == 0 ? second : 75, right = shift == 0 ? 75 : second;
    EXPECT_EQ(RowOfLine(f, lines.front(), left, 33), 2) << "the first line, top left";
    const int esc = RowOfLine(f, lines.back(), right, 33);
    EXPECT_GT(esc, 2) << "Esc last, in the right-hand column";
    EXPECT_EQ(f.Row(23).substr(0, 73), std::string(73, ' ')) << "the status line's row";
    EXPECT_NE(f.Row(36).find("Press a Key to select Option"), std::string::npos);
    f.input->Click(right + 3, esc);
    f.Run();
    EXPECT_EQ(f.opt.GraphicWindow, 0) << "shift " << shift;
  }
}

// A terminal too short even for two columns: the bottom row says how many
// rows the whole menu needs, and with that many rows every line is shown.
TEST(GraphicMenu, AMenuThatDoesNotFitSaysHowManyRowsItNeeds) {
  GraphicState g;
  OptionFlags opt;
  opt.StarsShown = -1;
  GraphicMenuArgs a;
  const std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  a.timeUnitLabels = labels;
  const auto lines = GraphicMenuLines(g, opt, a, 1, 0);
  const int needed = MenuRowsNeeded(static_cast<int32_t>(lines.size()), true, true);
  ASSERT_GT(needed, 20);
  for (int rows : {needed - 1, needed}) {
    MenuFixture f;
    SkyMapTerminal(f, rows, 0);
    f.opt.StarsShown = -1;
    f.input->Type(" ");
    f.Run();
    const std::string bottom = f.Row(rows).substr(0, 73);
    // The lines fill the left column, then the menu's: the last line shown
    // is the menu's last (Esc) when all are there.
    const bool all = RowOfLine(f, lines.back(), 75, rows) > 0;
    if (rows == needed) {
      EXPECT_TRUE(all) << f.Screen();
      EXPECT_NE(bottom.find("Press a Key"), std::string::npos);
    } else {
      EXPECT_FALSE(all);
      EXPECT_NE(bottom.find(" Not every line of the menu fits: it needs a terminal of " +
                            std::to_string(needed) + " rows "),
                std::string::npos)
          << bottom;
    }
  }
}

TEST(GraphicMenu, WAndEscGoBackToTheTextOutput) {
  for (const char* key : {"w", "\x1B"}) {
    MenuFixture f;
    platform::GfxWindow(5);
    f.g.Trace = -1;
    f.opt.ContinuousMotion = -1;
    f.opt.MeanPlane = -1;
    f.input->Type(key);
    f.Run();
    EXPECT_EQ(f.opt.GraphicWindow, 0);
    EXPECT_FALSE(platform::Graphics().Shown());
    EXPECT_EQ(f.g.Trace, 0);
    EXPECT_EQ(f.opt.ContinuousMotion, 0);
    EXPECT_EQ(f.opt.MeanPlane, 0);
    EXPECT_EQ(f.g.CleanStart, -1) << "the next entry starts on a cleared window";
  }
}

TEST(GraphicMenu, FirstEntryClearsTheWindowWithoutWaitingForAKey) {
  MenuFixture f;
  f.g.CleanStart = -1;
  platform::Graphics().canvas().Clear(platform::MakeRgb(9, 9, 9));
  platform::BrushColor(0);
  f.Run();  // no key in the script: it must not wait
  EXPECT_EQ(platform::Graphics().canvas().Pixel(5, 5), 0);
  EXPECT_EQ(f.run.RedrawOnly, 0);
  EXPECT_EQ(f.g.CleanStart, 0);
}

TEST(GraphicMenu, KeyIAndAClickOnItsLineSaveNumberedPictures) {
  MenuFixture f;
  platform::Canvas& canvas = platform::Graphics().canvas();
  canvas.Clear(platform::MakeRgb(10, 20, 30));
  canvas.SetPixel(3, 4, platform::MakeRgb(250, 0, 0));
  f.input->Type("i");
  f.Run();
  EXPECT_EQ(f.run.RedrawOnly, 0);
  EXPECT_EQ(f.g.PictureCount, 1);
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture("ARVEN000.BMP", w, h, px));
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 432);
  EXPECT_EQ(px, canvas.Pixels());
  // The menu line of key I, clicked.
  f.input->Type(" ");
  f.Run();
  int row = 0;
  for (int r = 1; r <= 44 && row == 0; ++r)
    if (f.Row(r).find(" I   Save Image     1") != std::string::npos) row = r;
  ASSERT_GT(row, 0);
  f.input->Click(95, row);
  f.Run();
  EXPECT_TRUE(std::filesystem::exists("ARVEN001.BMP"));
  EXPECT_EQ(f.g.PictureCount, 2);
  // At 999 pictures the key saves nothing more, and says so.
  f.g.PictureCount = 999;
  f.input->Type("i ");
  f.Run();
  EXPECT_EQ(f.g.PictureCount, 999);
  EXPECT_FALSE(std::filesystem::exists("ARVEN999.BMP"));
  EXPECT_NE(f.Row(44).find("ARVEN998.BMP is the last picture name"), std::string::npos);
}

// A picture not saved is said with its cause (a folder gone, a full disk)
// and keeps its number.
TEST(GraphicMenu, PictureThatCannotBeWrittenIsReportedAndKeepsItsNumber) {
  {
    MenuFixture f;
    f.input->Type("i ");
    {
      DiskFull full(4096);
      f.Run();
    }
    EXPECT_EQ(f.g.PictureCount, 0);
    EXPECT_NE(f.Row(44).find("Picture not saved: ARVEN000.BMP (File too large)"), std::string::npos)
        << f.Row(44);
    EXPECT_FALSE(std::filesystem::exists("ARVEN000.BMP"));
  }
  MenuFixture f;
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(f.folder / "gone");
  f.input->Type("i ");
  f.Run();
  EXPECT_EQ(f.g.PictureCount, 0);
  EXPECT_NE(f.Row(44).find("Picture not saved: ARVEN000.BMP (No such file or directory)"),
            std::string::npos)
      << f.Row(44);
  EXPECT_EQ(f.run.RedrawOnly, -1) << "the menu went on to the Spacebar";
}

TEST(GraphicMenu, ARightClickOnAMenuLineShowsItsHelpPage) {
  MenuFixture f;
  std::vector<int32_t> pages;
  f.g.Hooks.ShowHelp = [&](int32_t record) { pages.push_back(record); };
  f.input->Type(" ");
  f.Run();  // draws the menu
  std::vector<int32_t> want;
  for (int r = 2; r <= 41; ++r) {
    const std::string line = f.Row(r).substr(91, 5);
    if (line.size() < 2 || line[1] == ' ') continue;
    const char key = line[1];
    if (line.substr(0, 3) == "Esc") continue;  // Esc has no page
    f.input->Click(93, r, platform::mouse::kRight);
    f.Run();
    want.push_back(static_cast<int32_t>(kGraphicKeyList.find(key)) + 1);
    EXPECT_EQ(f.run.RedrawOnly, 0) << "the option itself is left as it was";
  }
  EXPECT_EQ(pages, want);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), 45) << "the Help line's page is the last";
  // A typed "?" is no key.
  f.input->Type("? ");
  f.Run();
  EXPECT_EQ(pages.size(), want.size());
}

TEST(GraphicMenu, ContinuousMotionReturnsAtOnceForTheNextStep) {
  MenuFixture f;
  f.opt.ContinuousMotion = -1;
  for (int k = 0; k < 3; ++k) {
    f.run.RedrawOnly = 0;
    f.Run();  // no key: not one wait
    EXPECT_EQ(f.run.RedrawOnly, -1);
  }
}

TEST(GraphicMenu, RecordingWritesTheWantedFramesInOrderThenStops) {
  MenuFixture f;
  platform::Canvas& canvas = platform::Graphics().canvas();
  f.input->Type("A3\r1\r");
  f.Run();
  ASSERT_EQ(f.g.Recording, -1);
  // One pass per step: the run loop draws the next epoch in between.
  for (int step = 0; step < 5 && f.opt.ContinuousMotion != 0; ++step) {
    canvas.Clear(platform::MakeRgb(10 * step + 10, 0, 0));
    EXPECT_TRUE(f.RunOrWait()) << "the frame and the menu are drawn again when the recording ends";
  }
  EXPECT_EQ(f.opt.ContinuousMotion, 0);
  EXPECT_EQ(f.g.Recording, 0);
  EXPECT_EQ(f.run.RedrawOnly, 0);
  EXPECT_FALSE(std::filesystem::exists("ARVEN003.BMP"));
  for (int k = 0; k < 3; ++k) {
    int w = 0, h = 0;
    std::vector<platform::Rgb> px;
    ASSERT_TRUE(platform::ReadPicture(PictureName(k), w, h, px)) << k;
    EXPECT_EQ(px[0], platform::MakeRgb(10 * k + 10, 0, 0)) << "frame " << k << " is step " << k;
  }
  EXPECT_NE(f.Screen().find(" A   AutoFrames  002"), std::string::npos) << f.Screen();

  // Every second step, two frames: steps 0 and 2.
  MenuFixture g;
  g.input->Type("A2\r2\r");
  g.Run();
  std::vector<int> saved;
  for (int step = 0; step < 6 && g.opt.ContinuousMotion != 0; ++step) {
    platform::Graphics().canvas().Clear(platform::MakeRgb(step + 1, 0, 0));
    g.RunOrWait();
    saved.push_back(g.g.PictureCount);
  }
  EXPECT_EQ(saved, (std::vector<int>{1, 1, 2}));
  // No frames asked: nothing is recorded.
  MenuFixture z;
  z.input->Type("A0\r");
  z.Run();
  EXPECT_EQ(z.g.Recording, 0);
  EXPECT_EQ(z.opt.ContinuousMotion, 0);
}

TEST(GraphicMenu, RecordingNeverOverwritesEarlierPicturesUnasked) {
  struct Row {
    std::string answer;
    std::vector<std::string> kept;  // pictures that must keep their old content
    int32_t first;                  // number of the recording's first picture
  };
  const Row rows[] = {{"N", {"ARVEN000.BMP", "ARVEN001.BMP"}, 2}, {"Y", {}, 0}};
  for (const Row& r : rows) {
    MenuFixture f;
    for (const char* name : {"ARVEN000.BMP", "ARVEN001.BMP"}) {
      platform::WriteBmp(name, 2, 2, std::vector<platform::Rgb>(4, platform::MakeRgb(1, 2, 3)));
    }
    f.input->Type("A2\r" + r.answer + "1\r");
    f.Run();
    EXPECT_EQ(f.g.PictureCount, r.first) << r.answer;
    while (f.opt.ContinuousMotion != 0) f.RunOrWait();
    for (const std::string& name : r.kept) {
      int w = 0, h = 0;
      std::vector<platform::Rgb> px;
      ASSERT_TRUE(platform::ReadPicture(name, w, h, px));
      EXPECT_EQ(w, 2) << name << " was overwritten";
    }
    EXPECT_TRUE(std::filesystem::exists(PictureName(r.first + 1))) << r.answer;
  }
  // The key I takes the next free name.
  MenuFixture f;
  platform::WriteBmp("ARVEN000.BMP", 2, 2, std::vector<platform::Rgb>(4, 0));
  f.input->Type("I");
  f.Run();
  EXPECT_TRUE(std::filesystem::exists("ARVEN001.BMP"));
  EXPECT_EQ(f.g.PictureCount, 2);
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture("ARVEN000.BMP", w, h, px));
  EXPECT_EQ(w, 2);
}

TEST(GraphicMenu, RecordingStopsAtTheLastPictureNameWithAMessage) {
  MenuFixture f;
  f.input->Type("A5\r1\r");
  f.Run();
  f.g.PictureCount = 997;
  while (f.opt.ContinuousMotion != 0) f.RunOrWait();
  EXPECT_TRUE(std::filesystem::exists("ARVEN998.BMP"));
  EXPECT_FALSE(std::filesystem::exists("ARVEN999.BMP"));
  EXPECT_EQ(f.g.FramesRecorded, 2);
  EXPECT_NE(f.Row(44).find("ARVEN998.BMP is the last picture name"), std::string::npos) << f.Row(44);
}

// The computer's clock is UT: the run's TT less Delta T (the automatic one,
// also while the output is TT) must have been reached by it, at any date.
TEST(GraphicMenu, TheClockLockReleasesTheStepWhenTheClockReachesTheSimulatedTime) {
  struct Row {
    double ut;     // days from J2000.0, UT
    double clock;  // seconds since midnight
    int32_t released;
  };
  // Simulated noon against the clock, in 2000 and in 1998; just after
  // midnight of the next day while the clock is still in the last seconds
  // of the day (a step of 5 s in seconds: S = 7 s) is not released.
  const Row rows[] = {{0, 43201, -1},   {0, 43199, 0},   {-700, 43201, -1},
                      {-700, 43199, 0}, {-0.5 + 5.0 / 86400, 86399, 0},
                      {-0.5 + 5.0 / 86400, 30, -1}};
  for (const Row& r : rows) {
    MenuFixture f;
    f.run.DeltaTMode = 0;
    f.run.TimeZone = 0;
    f.run.TabStep = 1;
    f.run.StepScaling = 5;
    f.opt.TimeUnit = 3;
    f.g.ClockLock = -1;
    // The run's time (TDB) of that UT.
    Ext tt = r.ut;
    for (int k = 0; k < 3; ++k) tt = r.ut + DeltaT(f.run, tt);
    f.a.time = tt + TdbMinusTt(tt);
    const double clock = r.clock;
    f.g.Timer = [clock] { return clock; };
    f.input->Type("K");
    f.Run();
    EXPECT_EQ(f.run.RedrawOnly, r.released) << r.ut << " " << r.clock;
  }
}

TEST(GraphicMenu, AFrameChangeIsFollowedByTheReAimAlone) {
  MenuFixture f;
  f.a.aimPending = -1;
  f.g.StoredDirection = {0, 0.6, 0.8};
  f.run.RedrawOnly = 0;
  f.Run();  // no key read, no menu
  EXPECT_EQ(f.a.aimPending, 0);
  EXPECT_EQ(f.g.ViewAxis, (Vec3{0, 0.6, 0.8}));
  EXPECT_EQ(f.Row(1).find("Key    Action"), std::string::npos);
}

}  // namespace
