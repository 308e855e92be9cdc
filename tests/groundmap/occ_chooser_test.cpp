// The path-file chooser driven by keys and mouse clicks on a headless
// console, and the window size from the console metrics.

#include <gtest/gtest.h>

#include "groundmap/occ_chooser.h"
#include "platform/console_input.h"
#include "tests/groundmap/ground_test_support.h"

namespace {

using platform::key::kDown;
using platform::key::kUp;

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"b.occ", "A.OCC", "SuMo00091.OCC", "C12.OCC"}) groundtest::WriteText(dir.path() / n, "x\n");
    groundtest::WriteText(dir.path() / "NOTES.TXT", "x\n");
  }
  // One call of the chooser; returns the name, or "<esc>".
  std::string Choose() {
    int32_t row = 10, column = 10, defaults = 5, exit_flag = 5;
    std::string name;
    ChooseOccFile(state, row, column, name, defaults, exit_flag);
    last_defaults = defaults;
    return exit_flag == -1 ? "<esc>" : name;
  }
  groundtest::ScratchFolder dir;
  groundtest::HeadlessScreen screen;
  ChooserState state;
  int32_t last_defaults = 0;
};

TEST_F(ChooserTest, ListsThePathFilesUpperCasedAndSorted) {
  EXPECT_EQ(ListPathFiles(), (std::vector<std::string>{"A.OCC", "B.OCC", "C12.OCC", "SUMO00091.OCC"}));
  screen.input().Key("\x1b");
  EXPECT_EQ(Choose(), "<esc>");
  auto& c = screen.console();
  EXPECT_EQ(c.RowText(5).substr(60, 18), "A.OCC             ");
  EXPECT_EQ(c.CellAt(5, 61).bg, 7);  // the selected entry
  EXPECT_EQ(c.CellAt(6, 61).bg, 4);
  EXPECT_EQ(c.RowText(8).substr(60, 13), "SUMO00091.OCC");
  EXPECT_NE(c.RowText(3).find("Change Defaults"), std::string::npos);
  EXPECT_NE(c.RowText(25).find(" Press 'Esc' to exit "), std::string::npos);
  EXPECT_NE(c.RowText(10).find(" Data File Name ? "), std::string::npos);
}

TEST_F(ChooserTest, ArrowKeysEnterAndTheKeptPosition) {
  auto& in = screen.input();
  in.ExtendedKey(kDown);
  in.ExtendedKey(kDown);
  in.ExtendedKey(kDown);
  in.ExtendedKey(kUp);
  in.Key("\r");
  // The name of an existing file, looked up whatever its case on disk.
  EXPECT_EQ(Choose(), "C12.OCC");
  EXPECT_EQ(last_defaults, -1);
  EXPECT_NE(screen.console().RowText(10).find(" Data File:     C12.OCC"), std::string::npos);
  // The next call starts from the same selection.
  in.ExtendedKey(kDown);
  in.Key("\r");
  EXPECT_EQ(Choose(), "SUMO00091.OCC");
  // Up from the first entry of a list shorter than a page stays on it.
  state = ChooserState{};
  in.ExtendedKey(kUp);
  in.Key("\r");
  EXPECT_EQ(Choose(), "A.OCC");
}

// A typed name of any length is the file chosen (".OCC" added when it has
// no point): the main program writes names of 13 and 14 characters.
TEST_F(ChooserTest, TypedNamesOfAnyLength) {
  const std::string long_name = "PATHS_OF_THE_ECLIPSE_OF_2026_AUGUST_12_FROM_DE431.OCC";
  for (const std::string& n : {std::string("MOON122535.OCC"), long_name}) groundtest::WriteText(dir.path() / n, "x\n");
  struct Case {
    std::string typed, chosen;
  };
  const Case cases[] = {
      {"c12\r", "C12.OCC"},                  // ".OCC" added
      {"sumo00091.occ\r", "SUMO00091.OCC"},  // 13 characters
      {"MOON122535\r", "MOON122535.OCC"},    // 14 characters with ".OCC"
      {"b\r", "B.OCC"},                      // 5 characters with ".OCC"
      {"paths_of_the_eclipse_of_2026_august_12_from_de431\r", long_name},
  };
  for (const Case& c : cases) {
    state = ChooserState{};
    screen.input().Type(c.typed);
    EXPECT_EQ(Choose(), c.chosen) << c.typed;
    // The name chosen is shown in the prompt's place, left of the list.
    const std::string row = screen.console().RowText(10);
    EXPECT_EQ(row.find(" Data File:     "), 9u) << row;
    EXPECT_EQ(row.substr(60).find_first_not_of(' '), std::string::npos) << row;
  }
}

// A name that names no file brings the list back with a note that says so.
TEST_F(ChooserTest, NameNotFoundIsSaid) {
  state = ChooserState{};
  screen.input().Type("qq\r");
  screen.input().Key("\x1b");
  EXPECT_EQ(Choose(), "<esc>");
  auto& c = screen.console();
  EXPECT_EQ(c.RowText(12).substr(9, 19), " QQ.OCC not found: ") << c.ScreenText();
  EXPECT_NE(c.RowText(13).find("choose from the list, or Esc to leave"), std::string::npos);
  EXPECT_EQ(c.RowText(5).substr(60, 18), "A.OCC             ");
  // Found at the next try; the note is gone.
  groundtest::WriteText(dir.path() / "ZZ.OCC", "x\n");
  screen.input().Type("qq\rzz\r");
  EXPECT_EQ(Choose(), "ZZ.OCC");
  EXPECT_EQ(c.RowText(12).find_first_not_of(' '), std::string::npos);
}

TEST_F(ChooserTest, MouseSelectsChoosesAndSwitchesDefaults) {
  auto& in = screen.input();
  in.Click(65, 3);           // "Change Defaults" on
  in.DoubleClick(62, 7);     // third entry: selected and chosen
  EXPECT_EQ(Choose(), "C12.OCC");
  EXPECT_EQ(last_defaults, 0);
  EXPECT_EQ(screen.console().CellAt(3, 61).fg, 10);
  // A single click only selects; twice on the switch turns it off again.
  in.Click(70, 6);
  in.Click(65, 3);
  in.Click(65, 3);
  in.Key("\r");
  EXPECT_EQ(Choose(), "B.OCC");
  EXPECT_EQ(last_defaults, -1);
}

TEST(PathWindowSize, CellsOfTheScreenLessTheTitleRow) {
  groundtest::HeadlessScreen screen;
  screen.input().SetTerminalSize(100, 40);
  int32_t columns, rows, cw, ch;
  PathWindowSize(columns, rows, cw, ch);
  EXPECT_EQ(cw, 8);
  EXPECT_EQ(ch, 16);
  EXPECT_EQ(columns, 100);
  EXPECT_EQ(rows, 39);
}

}  // namespace
