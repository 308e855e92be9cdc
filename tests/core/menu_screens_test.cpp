// The full-screen pages of the main program on a headless console: the
// frame, the banner, the title screen, the start menu and its help pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/console_frame.h"
#include "core/start_menu_screen.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"
#include "services/message_box.h"
#include "tests/support/shown_boxes.h"

namespace {

using platform::HeadlessBackend;

// The console starts at 80 by 25 in colour 3 on 4, so the size of 81 by 27 and the colours checked
// below can only come from the DrawConsoleFrame call.
TEST(ConsoleFrame, FrameOf81By27LeavesTheInnerAreaBlankInYellowOnBlue) {
  HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 80, 25);
  c->Color(3, 4);
  DrawConsoleFrame(*c, 12, 0, 27, 81);
  ASSERT_EQ(c->Columns(), 81);
  ASSERT_EQ(c->Rows(), 27);
  for (int r = 1; r <= 27; ++r)
    for (int col = 1; col <= 81; ++col) {
      const auto& cell = c->CellAt(r, col);
      const bool edge = r == 1 || r == 27 || col == 1 || col == 81;
      if (!edge) {
        // A fatal check ends the test at the first wrong cell, so a bad fill does not report all
        // 25 * 79 = 1975 inner cells.
        ASSERT_EQ(cell, (platform::Cell{' ', 14, 1})) << r << "," << col;
        continue;
      }
      EXPECT_EQ(cell.fg, 12);
      EXPECT_EQ(cell.bg, 0);
      // The codes are the double-line box characters of code page 437. A corner first gets the
      // horizontal bar because it lies on row 1 or 27, and the four lines below then replace it,
      // so they must come after this one.
      uint8_t want = (r == 1 || r == 27) ? 0xCD : 0xBA;
      if (r == 1 && col == 1) want = 0xC9;
      if (r == 1 && col == 81) want = 0xBB;
      if (r == 27 && col == 1) want = 0xC8;
      if (r == 27 && col == 81) want = 0xBC;
      ASSERT_EQ(cell.ch, want) << r << "," << col;
    }
}

TEST(ConsoleFrame, BannerTagsStayOnRowFourWhateverTheBannerRow) {
  HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 101, 30);
  std::array<std::string, 6> lines{"", "Line one", "Line two", "Line three", "Line four", ""};
  c->Color(7, 1);
  ShowBanner(*c, lines, 11, 10, 14, 101);
  // Text offsets count from 0 and columns from 1, so offset 13 is column 14, the column passed to
  // ShowBanner. Element 1 of lines lands on the banner row 10 and element 4 on row 13.
  EXPECT_EQ(c->RowText(10).substr(13, 8), "Line one");
  EXPECT_EQ(c->RowText(13).substr(13, 9), "Line four");
  // a = (101 - 81) / 2 = 10: the tags at columns 59 and 79 of row 4.
  EXPECT_EQ(c->RowText(4).substr(58, 3), "ext");
  EXPECT_EQ(c->RowText(4).substr(78, 2), "01");
  EXPECT_EQ(c->CellAt(10, 14).fg, 11);
  // The foreground 11 is the argument of ShowBanner, while the background 1 is the one left by
  // Color(7, 1).
  EXPECT_EQ(c->CellAt(10, 14).bg, 1);
}

TEST(TitleScreen, AMouseClickEndsItLikeAKey) {
  HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 81, 27);
  platform::SetCurrentConsole(c.get());
  // The click is queued before the screen is started, since nothing can add input while
  // TitleScreen waits.
  be->Click(40, 20);
  std::array<std::string, 6> lines{};
  TitleScreenSetup s;
  s.TitleLines = &lines;
  TitleScreen(*c, s);
  EXPECT_NE(c->ScreenText().find("Press a key to continue ... "), std::string::npos);
  EXPECT_NE(c->ScreenText().find("Welcome to Arven 12.30  (Oct. 2024), a free astronomy suite"),
            std::string::npos);
  EXPECT_EQ(be->Pending(), 1u);  // the release after the press is left unread
  // The current console is cleared while c still exists, so no pointer to a destroyed console is
  // left for the next test.
  platform::SetCurrentConsole(nullptr);
}

TEST(HelpPages, FileNamesFollowTheLanguage) {
  EXPECT_EQ(HelpFileName(0, 2), "HELP2.HLP");
  EXPECT_EQ(HelpFileName(1, 5), "IHELP5.HLP");
  EXPECT_EQ(HelpFileName(2, 1), "DHELP1.HLP");
  EXPECT_EQ(HelpFileName(4, 3), "HELP3.HLP");  // languages without pages use English
  EXPECT_EQ(HelpPageNumber(kStartMenuHelpKeys, "X"), 15);
  EXPECT_EQ(HelpPageNumber(kStartMenuHelpKeys, "\x1B"), 17);
  // Pages count from 1, so 0 means that the key has no help page.
  EXPECT_EQ(HelpPageNumber(kStartMenuHelpKeys, "Q"), 0);
}

TEST(HelpPages, ShippedStartMenuPagesHaveOneRecordPerKey) {
  const std::string path = std::string(SUITE_HOME) + "/HLP/HELP2.HLP";
  ASSERT_TRUE(std::filesystem::exists(path));
  // The file is 17 fixed-length records with nothing between or after them, matching the highest
  // page number, 17 for Esc.
  EXPECT_EQ(std::filesystem::file_size(path), 17u * kHelpRecordLength);
  const std::pair<int, const char*> firstLines[] = {
      {1, "Planetary model 1: DE431L."}, {3, "Planetary model 3: DE431S."},
      {10, "Minor Bodies File."},        {15, "Extra Options."},
      {16, "HELP Language."},            {17, "Quit."}};
  for (const auto& [page, first] : firstLines) {
    std::string text;
    ASSERT_TRUE(ReadHelpPage(path, page, text)) << page;
    EXPECT_EQ(text.substr(0, text.find('\n')), first) << page;
  }
}

// A start menu on a headless console with the shipped help folder.
struct MenuFixture : ::testing::Test {
  // This must stay declared before c: MakeHeadlessConsole sets it while c is initialised, and a
  // later declaration would reset it to null afterwards.
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 81, 27);
  OptionFlags options;
  BodyTable bodies;
  std::array<std::string, 6> lines{};
  // The state works on the fixture's own console, options and bodies, so tests set them before Run
  // and read the results from them. It must follow those members, as members are initialised in
  // the order of declaration.
  StartMenuState state{*c, options, bodies, lines, 27, 81, std::string(SUITE_HOME) + "/HLP/"};
  // No menu line returns -5, so a Run that leaves choice unset is noticed. In the same way moon
  // starts at 1 to show that the menu clears it.
  int32_t choice = -5, library = 0;
  double moon = 1;

  int32_t Run() {
    StartupMenu(state, choice, library, moon);
    return choice;
  }
};

TEST_F(MenuFixture, KeysAndLeftClicksReturnTheirChoice) {
  const std::pair<std::string, int32_t> cases[] = {
      {"1", 1}, {"3", 3}, {"9", 9}, {"0", 0}, {"m", 10}, {"F", 11}, {"*", 12}, {"@", 13},
      {"\x1B", 99}};
  for (const auto& [key, want] : cases) {
    // If K or q were taken as a choice, Run would return before reading the key under test and the
    // comparison would fail.
    be->Type("Kq");  // keys of no line are ignored
    be->Type(key);
    EXPECT_EQ(Run(), want) << key;
  }
  // The lines for 1 to 10 stand on rows 9 to 18, so the choice is the row less 8: row 17 gives 9.
  const std::pair<int, int32_t> clicks[] = {{9, 1}, {17, 9}, {18, 10}, {22, 0}, {25, 99}};
  for (const auto& [row, want] : clicks) {
    be->Click(40, 8);  // the blank row above the lines does nothing
    be->Click(40, row);
    EXPECT_EQ(Run(), want) << row;
  }
  EXPECT_NE(c->ScreenText().find("Select Option"), std::string::npos);
  EXPECT_NE(c->ScreenText().find("6.     DE431MB, Big16 aster."), std::string::npos);
}

TEST_F(MenuFixture, EntryClearsTheRunSwitches) {
  options.PointMassOnly = options.SolarMassLoss = options.SkipRotations = -1;
  options.MoonTidalAccel = 3;
  // Every flag is set beforehand, so the zero found after Run must have been written by the menu.
  bodies.PerturberOff.fill(-1);
  be->Type("2");
  Run();
  EXPECT_EQ(options.PointMassOnly, 0);
  EXPECT_EQ(options.SolarMassLoss, 0);
  EXPECT_EQ(options.SkipRotations, 0);
  EXPECT_EQ(options.MoonTidalAccel, 0);
  EXPECT_EQ(moon, 0);
  EXPECT_EQ(bodies.PerturberOff[32], 0);
}

TEST_F(MenuFixture, RightClickShowsTheLinesHelpPageInsteadOfActing) {
  ShownBoxes shown;
  be->Click(40, 23, platform::mouse::kRight);  // "X.     Extra Options"
  be->Click(40, 25, platform::mouse::kRight);  // Esc line: help, not quit
  // Neither right click may end the menu: had the Esc line acted, Run would return 99 and this key
  // would stay unread.
  be->Type("5");
  EXPECT_EQ(Run(), 5);
  // This check is fatal because the lines below index both boxes. Each box is a pair of title and
  // text.
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[0].first, "Help message");
  EXPECT_EQ(shown.boxes[0].second.substr(0, 14), "Extra Options.");
  EXPECT_EQ(shown.boxes[1].second.substr(0, 5), "Quit.");
}

TEST_F(MenuFixture, LanguageAndLibraryLabelsCycle) {
  // Three presses, in either case of the letter, go once round the three languages and end at
  // English again, so the single click on row 24 leaves language 1.
  be->Type("HHh");
  be->Click(60, 20);
  be->Click(60, 20);
  be->Click(60, 20);
  be->Click(60, 20);  // 0 -> 1 -> 2 -> 3 -> -1
  be->Click(60, 24);  // English -> Italiano
  // Changing a label does not leave the menu, so a key that returns a choice has to end the
  // script.
  be->Type("\x1B");
  EXPECT_EQ(Run(), 99);
  EXPECT_EQ(options.HelpLanguage, 1);
  EXPECT_EQ(library, -1);
  EXPECT_NE(c->RowText(24).find("Italiano"), std::string::npos);
  EXPECT_NE(c->RowText(20).find(" TwinLib "), std::string::npos);
}

}  // namespace
