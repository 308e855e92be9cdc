// The graphic menu: its lines for each view, the keys of this version, the
// mouse on the menu, and the numbered pictures it saves.
#include "output/graphic_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "common/blank_text.h"
#include "engine/time_scales.h"
#include "output/graphic_window_setup.h"
#include "platform/console_kit.h"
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
  const int needed = MenuRowsNeeded(static_cast<int32_t>(lines.size()), true, true, 73);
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

// The view kinds of the menu tests: the sky map (with the stars, whose
// menu is the longest, or without), the polar view and the orthogonal view.
enum class View { kSkyWithStars, kSky, kPolar, kOrthogonal };

// The window set up, as the program sets it up, in a terminal of columns x
// rows for the view, the picture shown in the terminal's cells or (apart)
// in a window of its own.
void SetUpIn(MenuFixture& f, int columns, int rows, View view, bool apart = false) {
  f.input->SetTerminalSize(columns, rows);
  platform::InitConsoleTools();
  f.opt.StarsShown = view == View::kSkyWithStars ? -1 : 0;
  f.opt.PolarView = view == View::kPolar ? -1 : 0;
  f.opt.Orthogonal = view == View::kOrthogonal ? -1 : 0;
  SetupGraphicWindow(*f.console, f.g, f.opt, 0, f.g.ToolBarHidden, f.g.AreaWidth, f.g.AreaHeight,
                     f.g.MenuColumn, f.textRows);
  f.console->SetColumnShift(apart ? f.g.GfxCols : 0);
}

// The text of the rows between two columns, each row's text without
// its blanks at either end, joined by one blank.
std::string TextOf(MenuFixture& f, const std::vector<int32_t>& rows, int fromColumn, int toColumn) {
  std::string out;
  for (int32_t r : rows) {
    const std::string row = f.Row(r);
    const std::string part = TrimBlanks(row.substr(static_cast<size_t>(fromColumn - 1),
                                                   static_cast<size_t>(toColumn - fromColumn + 1)));
    if (part.empty()) continue;
    out += (out.empty() ? "" : " ") + part;
  }
  return out;
}

// At the sizes users have (80 x 24 and 130 x 24 are the smallest the run
// screens are tried at; a terminal left at 60 x 16), in every view, with
// the picture in the terminal or apart: the menu's heading on the first
// row, the status line's row clear, and under the picture the whole key
// line, or, where not every line of the menu fits, the whole message with
// the rows it needs; a click on the key line is the next step.
TEST(GraphicMenu, TheTextUnderThePictureIsWholeAtEverySize) {
  const std::pair<int, int> sizes[] = {{80, 24}, {130, 24}, {80, 26}, {100, 30}, {60, 16}, {160, 50}};
  for (auto [columns, rows] : sizes)
    for (View view : {View::kSkyWithStars, View::kSky, View::kPolar, View::kOrthogonal})
      for (bool apart : {false, true}) {
        MenuFixture f;
        SetUpIn(f, columns, rows, view, apart);
        const std::string where = std::to_string(columns) + "x" + std::to_string(rows) + " view " +
                                  std::to_string(static_cast<int>(view)) + (apart ? " apart" : "");
        ASSERT_EQ(f.textRows, rows) << where << ": the console takes the terminal's rows";
        f.input->Type(" ");
        f.Run();
        EXPECT_EQ(f.Row(1).substr(static_cast<size_t>(f.g.MenuColumn - 1), 22), "Key    Action   Status")
            << where;
        EXPECT_EQ(f.Row(rows - 1).substr(static_cast<size_t>(f.g.MenuColumn - 2), 24),
                  " Prec. Nut. Aber. LTime ")
            << where << ": the switches on the terminal's last rows";
        const std::vector<int32_t> foot = f.g.FootRows;
        ASSERT_FALSE(foot.empty()) << where;
        EXPECT_EQ(std::count(foot.begin(), foot.end(), f.g.GfxRows + 1), 0) << where;
        const std::string text = TextOf(f, foot, 1, f.g.GfxCols);
        std::smatch m;
        if (std::regex_search(text, m, std::regex(R"(it needs a terminal of (\d+) rows)"))) {
          const int needed = std::stoi(m[1]);
          EXPECT_EQ(text, TrimBlanks(MenuNeedsRowsText(needed))) << where;
          // That many rows show the whole menu with its key line; one
          // fewer do not.
          for (int t : {needed - 1, needed}) {
            MenuFixture taller;
            SetUpIn(taller, columns, t, view, apart);
            taller.input->Type(" ");
            taller.Run();
            EXPECT_EQ(TextOf(taller, taller.g.FootRows, 1, taller.g.GfxCols) == kKeyLine, t == needed)
                << where << " at " << t << " rows";
          }
        } else {
          EXPECT_EQ(text, kKeyLine) << where;
          const std::string screen = f.Screen();
          for (const GraphicMenuLine& line : GraphicMenuLines(f.g, f.opt, f.a, 1, 0))
            EXPECT_NE(screen.find(line.text), std::string::npos) << where << ": " << line.text;
        }
        // A click on the key line's last row, where its text stands, under
        // the status line (above it the picture's rows take the clicks).
        if (text == kKeyLine && foot.back() > f.g.GfxRows + 1) {
          const std::string last = f.Row(foot.back());
          const int column = static_cast<int>(last.find_first_not_of(' ')) + 3;
          f.input->Click(column, foot.back());
          f.Run();
          EXPECT_EQ(f.run.RedrawOnly, -1) << where << ": the next step";
        }
      }
}

// Without a display the program says so once, in the cells the picture
// would take: whole, beside the menu's columns and clear of the status
// line and of the text under the picture.
TEST(GraphicMenu, TheNoDisplayNoteIsWholeBesideTheMenu) {
  const std::string note =
      "No display here: the graphic window cannot be shown. Its pictures are drawn all the same: "
      "key I saves them.";
  const std::pair<int, int> sizes[] = {{80, 24}, {130, 24}, {100, 30}, {160, 50}};
  for (const auto& size : sizes)
    for (View view : {View::kSkyWithStars, View::kOrthogonal}) {
      const int columns = size.first, rows = size.second;
      MenuFixture f;
      SetUpIn(f, columns, rows, view);
      const std::string where = std::to_string(columns) + "x" + std::to_string(rows) + " view " +
                                std::to_string(static_cast<int>(view));
      f.g.NoDisplayNoted = 1;
      f.input->Type(" ");
      f.Run();
      EXPECT_EQ(f.g.NoDisplayNoted, -1) << where;
      // The note's rows: from its first, as long as they are not blank.
      int first = 0;
      for (int r = 1; r <= rows && first == 0; ++r)
        if (f.Row(r).find("No display here:") != std::string::npos) first = r;
      ASSERT_GT(first, 0) << where << "\n" << f.Screen();
      // Its text: from column 2 to the area's edge, or, beside the picture,
      // to the menu's second column left of the first.
      auto noteText = [&] {
        std::string text;
        for (int r = first; r <= rows; ++r) {
          const bool besidePicture = r <= f.g.GfxRows && f.g.MenuColumn2 > 0;
          const int last = besidePicture ? f.g.MenuColumn2 - 1 : f.g.GfxCols;
          const std::string part = TextOf(f, {r}, 2, last);
          if (part.empty()) break;
          EXPECT_NE(r, f.g.GfxRows + 1) << where;
          EXPECT_EQ(std::count(f.g.FootRows.begin(), f.g.FootRows.end(), r), 0) << where;
          text += (text.empty() ? "" : " ") + part;
        }
        return text;
      };
      EXPECT_EQ(noteText(), note) << where << "\n" << f.Screen();
      // Said once: the next menu leaves it as it is.
      f.g.NoDisplayNoted = -1;
      f.input->Type(" ");
      f.Run();
      EXPECT_EQ(noteText(), note) << where;
    }
}

// A terminal resized while the menu waits: the window is set up again for
// it, the run loop draws the frame again, and the menu is laid out anew,
// its heading, key line and switches in view. Without a display, after
// each resize the screen is the one a fresh start at that size shows: the
// status line whole (no blanks of the larger menu's second column wrapped
// into it) and the note that the picture cannot be shown said again.
TEST(GraphicMenu, AResizedTerminalIsFollowedAtOnce) {
  // One frame as the run loop draws it: the status line under the picture,
  // then the menu.
  auto frame = [](MenuFixture& f) {
    f.console->PrintAt(f.g.GfxRows + 1, 1, std::string(static_cast<size_t>(f.g.GfxCols), 'S'));
    f.input->Type("K");
    f.Run();
  };
  auto freshStart = [&](int columns, int rows) {
    MenuFixture f;
    SetUpIn(f, columns, rows, View::kSkyWithStars);
    f.g.NoDisplayNoted = 1;
    frame(f);
    return f.Screen();
  };
  const std::string small = freshStart(80, 24), large = freshStart(120, 40);
  ASSERT_NE(small.find("No display here:"), std::string::npos);
  ASSERT_NE(large.find("No display here:"), std::string::npos);

  MenuFixture f;
  SetUpIn(f, 120, 40, View::kSkyWithStars);
  f.g.NoDisplayNoted = 1;
  frame(f);
  EXPECT_EQ(f.Screen(), large);
  f.input->SetTerminalSize(80, 24);
  f.Run();  // no key: the resize alone brings the menu back
  EXPECT_EQ(f.run.RedrawOnly, 0) << "the same epoch drawn again";
  EXPECT_EQ(f.textRows, 24);
  EXPECT_EQ(f.console->Rows(), 24);
  EXPECT_LE(f.console->Columns(), 80);
  frame(f);
  EXPECT_NE(f.Row(1).find("Key    Action   Status"), std::string::npos);
  EXPECT_NE(f.Row(23).find(" Prec. Nut. Aber. LTime "), std::string::npos);
  EXPECT_NE(TextOf(f, f.g.FootRows, 1, f.g.GfxCols).find("it needs a terminal of"), std::string::npos);
  EXPECT_EQ(f.Screen(), small);
  f.input->SetTerminalSize(120, 40);
  f.Run();
  frame(f);
  EXPECT_EQ(f.Screen(), large);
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
