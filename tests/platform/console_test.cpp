#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/console_kit.h"
#include "platform/headless_console.h"

namespace platform {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console = MakeHeadlessConsole(input, 81, 27);
    SetCurrentConsole(console.get());
  }
  void TearDown() override { SetCurrentConsole(nullptr); }
  std::unique_ptr<Console> console;
  HeadlessBackend* input = nullptr;
};

// The event code of a mouse key, -1 for anything else.
int EventOf(const std::string& key) { return IsMouseKey(key) ? key[2] : -1; }

// A double-line frame as the menu screens draw it: 201, 205..., 187 on top,
// 186 at both sides, 200, 205..., 188 on the last row.
void DrawFrame(Console& c, int fg, int bg) {
  const int cols = c.Columns(), rows = c.Rows();
  c.Color(14, 1);
  c.Cls();
  c.Color(fg, bg);
  c.PrintAt(1, 1, "\xC9" + std::string(cols - 2, '\xCD') + "\xBB");
  for (int r = 2; r < rows; ++r) {
    c.PrintAt(r, 1, "\xBA");
    c.PrintAt(r, cols, "\xBA");
  }
  c.PrintAt(rows, 1, "\xC8" + std::string(cols - 2, '\xCD') + "\xBC");
}

TEST_F(ConsoleTest, FrameComposedOnSecondBufferIsCopiedExactly) {
  console->Color(7, 0);
  console->Cls();
  console->PrintAt(5, 5, "old screen");
  console->SelectBuffers(2, 1);
  DrawFrame(*console, 15, 4);
  console->PrintAt(3, 10, "Menu \xF8");
  // While composing, the visible buffer 1 still shows the old screen.
  EXPECT_EQ(console->RowText(5).substr(4, 10), "old screen");
  console->CopyBuffer(2, 1);
  console->SelectBuffers(1, 1);

  const std::string top = "╔" + [] { std::string s; for (int i = 0; i < 79; ++i) s += "═"; return s; }() + "╗";
  const std::string bottom = "╚" + top.substr(3, top.size() - 6) + "╝";
  EXPECT_EQ(console->RowText(1), top);
  EXPECT_EQ(console->RowText(27), bottom);
  EXPECT_EQ(console->RowText(3), "║        Menu °" + std::string(65, ' ') + "║");
  for (int r = 2; r <= 26; ++r) {
    EXPECT_EQ(console->CellAt(r, 1), (Cell{0xBA, 15, 4})) << r;
    EXPECT_EQ(console->CellAt(r, 81), (Cell{0xBA, 15, 4})) << r;
  }
  // The inside is blank in colour 14 on 1, and the corner did not scroll.
  EXPECT_EQ(console->CellAt(10, 40), (Cell{' ', 14, 1}));
  EXPECT_EQ(console->CellAt(27, 81), (Cell{0xBC, 15, 4}));
  EXPECT_EQ(console->CellAt(1, 1).ch, 0xC9);
}

TEST_F(ConsoleTest, PrintWrapsAndScrollsOnlyPastTheLastRow) {
  console->SetSize(10, 3);
  console->Cls();
  console->PrintAt(3, 1, "0123456789");  // ends in the corner: no scroll yet
  EXPECT_EQ(console->RowText(3), "0123456789");
  console->Print("X");                   // the next character scrolls
  EXPECT_EQ(console->RowText(2), "0123456789");
  EXPECT_EQ(console->RowText(3), "X         ");
  console->PrintAt(1, 8, "abcde");       // wraps onto the next row
  EXPECT_EQ(console->RowText(1).substr(7), "abc");
  EXPECT_EQ(console->RowText(2).substr(0, 2), "de");
}

TEST_F(ConsoleTest, ColourOutsideRangeKeepsThatColour) {
  console->Color(14, 1);
  console->Color(30, 4);
  EXPECT_EQ(console->Foreground(), 14);
  EXPECT_EQ(console->Background(), 4);
  console->Color(-1, 16);
  EXPECT_EQ(console->Foreground(), 14);
  EXPECT_EQ(console->Background(), 4);
}

TEST_F(ConsoleTest, SizeIsKeptLogicallyWithContent) {
  console->PrintAt(2, 3, "kept");
  console->SetSize(108, 40);
  EXPECT_EQ(console->Columns(), 108);
  EXPECT_EQ(console->Rows(), 40);
  EXPECT_EQ(console->RowText(2).substr(2, 4), "kept");
  console->PrintAt(40, 100, "end");
  EXPECT_EQ(console->RowText(40).substr(99, 3), "end");
}

TEST_F(ConsoleTest, RightClickArrivesAsFourCharacterCodeWithItsCell) {
  console->EnableMouse();
  input->Click(17, 9, mouse::kRight);
  EXPECT_EQ(console->InKey(), std::string("\xFF\xFF\x04\x02", 4));
  EXPECT_EQ(console->MouseColumn(), 17);
  EXPECT_EQ(console->MouseRow(), 9);
  // The release is not reported unless asked for.
  EXPECT_EQ(console->InKey(), "");
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsTwoCharacterCodes) {
  input->ExtendedKey(key::kPageUp);
  input->ExtendedKey(key::kF10);
  input->Type("a");
  EXPECT_EQ(console->InKey(), std::string("\0I", 2));
  EXPECT_EQ(console->InKey(), std::string("\0D", 2));
  EXPECT_EQ(console->InKey(), "a");
  EXPECT_EQ(console->InKey(), "");
}

TEST_F(ConsoleTest, MouseEventsFollowTheReportingMask) {
  input->Click(5, 5);          // mouse off: dropped
  input->Type("k");
  EXPECT_EQ(console->InKey(), "");
  EXPECT_EQ(console->InKey(), "");
  EXPECT_EQ(console->InKey(), "k");
  console->EnableMouse(mouse::kPress | mouse::kRelease);
  input->Click(6, 7);
  EXPECT_EQ(EventOf(console->InKey()), mouse::kPress);
  EXPECT_EQ(EventOf(console->InKey()), mouse::kRelease);
}

TEST_F(ConsoleTest, SecondRawPressOnTheSameCellIsADoubleClick) {
  console->EnableMouse();
  input->Push(InputEvent::Mouse(mouse::kPress, mouse::kLeft, 3, 4, true));
  input->Push(InputEvent::Mouse(mouse::kPress, mouse::kLeft, 3, 4, true));
  input->Push(InputEvent::Mouse(mouse::kPress, mouse::kLeft, 3, 4, true));
  input->Push(InputEvent::Mouse(mouse::kPress, mouse::kLeft, 9, 4, true));
  EXPECT_EQ(EventOf(console->InKey()), mouse::kPress);
  EXPECT_EQ(EventOf(console->InKey()), mouse::kDoubleClick);
  EXPECT_EQ(EventOf(console->InKey()), mouse::kPress);  // a third press starts anew
  EXPECT_EQ(EventOf(console->InKey()), mouse::kPress);  // another cell
  // Without double clicks asked for, a second press stays a press.
  console->EnableMouse(mouse::kPress);
  input->Push(InputEvent::Mouse(mouse::kPress, mouse::kLeft, 9, 4, true));
  EXPECT_EQ(EventOf(console->InKey()), mouse::kPress);
}

TEST_F(ConsoleTest, LineInputEditsAndEchoes) {
  console->Color(15, 1);
  console->PrintAt(10, 5, " Name ? ");
  input->Type("Cerez");
  input->Type("\b\bes");
  input->ExtendedKey(key::kLeft);  // ignored
  input->Type("\r");
  EXPECT_EQ(console->LineInput(), "Ceres");
  EXPECT_EQ(console->RowText(10).substr(4, 13), " Name ? Ceres");
  EXPECT_EQ(console->CellAt(10, 13), (Cell{'C', 15, 1}));
  EXPECT_EQ(console->CursorRow(), 11);
}

// In a field, a text longer than the field scrolls: its end is shown and
// nothing is drawn past the field.
TEST_F(ConsoleTest, LineInputInAFieldScrolls) {
  console->PrintAt(3, 1, std::string(80, '#'));
  console->Locate(3, 5);
  input->Type("abcdefghijklmnop\b\r");
  EXPECT_EQ(console->LineInput(255, 10, "X"), "Xabcdefghijklmno");
  EXPECT_EQ(console->RowText(3).substr(0, 20), "####fghijklmno######");
  // A short text is shown whole, what was there after it blanked.
  console->Locate(3, 5);
  input->Type("\b\b\r");
  EXPECT_EQ(console->LineInput(255, 10, "abc"), "a");
  EXPECT_EQ(console->RowText(3).substr(0, 20), "####a         ######");
}

TEST_F(ConsoleTest, EscClearsTheTypedLine) {
  input->Type("abc\x1bxy\r");
  EXPECT_EQ(console->LineInput(), "xy");
}

TEST_F(ConsoleTest, WaitingBeyondTheScriptFailsInsteadOfHanging) {
  input->Type("q");
  EXPECT_EQ(console->WaitKey(), "q");
  EXPECT_THROW(console->WaitKey(), InputScriptExhausted);
}

TEST_F(ConsoleTest, PausesTakeNoTimeHeadlessAndKeepInput) {
  input->Type("z");
  console->Idle(250);
  EXPECT_EQ(input->SleptMs(), 250);
  EXPECT_EQ(console->InKey(), "z");
}

TEST_F(ConsoleTest, FlushDropsWhatWasReadButNotTheScriptStillToCome) {
  input->Type("ab");
  EXPECT_EQ(console->InKey(), "a");
  console->FlushInput();
  EXPECT_EQ(console->InKey(), "b");
}

TEST_F(ConsoleTest, ScrollMovesARegion) {
  console->SetSize(4, 4);
  for (int r = 1; r <= 4; ++r) console->PrintAt(r, 1, std::string(4, static_cast<char>('0' + r)));
  console->Scroll(2, 3, 1);
  EXPECT_EQ(console->ScreenText(), "1111\n3333\n    \n4444");
  console->Scroll(1, 4, -1);
  EXPECT_EQ(console->ScreenText(), "    \n1111\n3333\n    ");
}

TEST_F(ConsoleTest, MessageBoxReturnsTheAnswerAndRestoresTheScreen) {
  DrawFrame(*console, 14, 1);
  const std::string before = console->ScreenText();
  input->Type("x");  // not an answer of a yes/no box
  input->Type("n");
  EXPECT_EQ(ConsoleMessageBox("Overwrite the file?", 4, "Question"), 7);
  EXPECT_EQ(console->ScreenText(), before);
  EXPECT_EQ(console->CellAt(1, 1), (Cell{0xC9, 14, 1}));

  input->Type(" ");
  EXPECT_EQ(ConsoleMessageBox(std::string(400, 'w'), 0, "Help message"), 1);
  EXPECT_EQ(console->ScreenText(), before);
}

TEST_F(ConsoleTest, MessageBoxShowsTextAndTitleWhileWaiting) {
  // The box is on screen while the key is awaited: read it from inside.
  struct Peek : HeadlessBackend {
    std::string seen;
    void Poll(int t, std::vector<InputEvent>& out) override {
      if (seen.empty()) seen = last;
      HeadlessBackend::Poll(t, out);
    }
    void Present(const ScreenBuffer& s, int r, int c, bool v) override {
      last.clear();
      for (int row = 1; row <= s.rows; ++row)
        for (int col = 1; col <= s.columns; ++col) last += static_cast<char>(s.At(row, col).ch);
    }
    std::string last;
  };
  auto peek = std::make_unique<Peek>();
  Peek* p = peek.get();
  Console c(std::move(peek), 81, 27);
  SetCurrentConsole(&c);
  p->Type("y");
  EXPECT_EQ(ConsoleMessageBox("Stars reloaded.", 4, "Help message"), 6);
  EXPECT_NE(p->seen.find("Stars reloaded."), std::string::npos);
  EXPECT_NE(p->seen.find("Help message"), std::string::npos);
  SetCurrentConsole(console.get());
}

// With the graphic window shown apart, the terminal shows the menu's
// columns first and the cells behind the window after them: a box lies
// within one of the two runs (the wide one, for a help page), never across
// the turn where its right part would show at the menu's left edge.
TEST_F(ConsoleTest, MessageBoxStaysWithinTheColumnsTheTerminalShowsSideBySide) {
  struct Keep : HeadlessBackend {
    ScreenBuffer shown;
    bool taken = false;
    void Poll(int t, std::vector<InputEvent>& out) override {
      if (!taken) shown = last, taken = true;
      HeadlessBackend::Poll(t, out);
    }
    void Present(const ScreenBuffer& s, int, int, bool) override { last = s; }
    ScreenBuffer last;
  };
  const std::string page =
      "Help. Shows this help. A right click on a line of the menu shows the page of that line's key.";
  for (int terminalColumns : {100, 120, 150}) {
    auto keep = std::make_unique<Keep>();
    Keep* k = keep.get();
    k->SetTerminalSize(terminalColumns, 49);
    Console c(std::move(keep), 114, 44);  // a graphic area of 90 columns, the menu's 24
    SetCurrentConsole(&c);
    c.SetColumnShift(90);
    c.Color(15, 1);
    for (int r = 1; r <= 44; ++r) c.PrintAt(r, 91, std::string(24, 'M'));
    k->Type(" ");
    EXPECT_EQ(ConsoleMessageBox(page, 0, "Help message"), 1);
    ASSERT_TRUE(k->taken);
    int corners = 0;
    std::string text;
    for (int r = 1; r <= 44; ++r) {
      for (int col = 91; col <= 114; ++col)
        ASSERT_EQ(k->shown.At(r, col).ch, 'M') << terminalColumns << ": the box over the menu at row " << r;
      // Within the 90 cells it is shown in one piece: both corners.
      for (int col = 1; col <= 90; ++col) {
        corners += k->shown.At(r, col).ch == 0xDA || k->shown.At(r, col).ch == 0xBF;
        text += static_cast<char>(k->shown.At(r, col).ch);
      }
      text += '\n';
    }
    EXPECT_EQ(corners, 2) << terminalColumns;
    EXPECT_NE(text.find("Help. Shows this help."), std::string::npos) << text;
    // The terminal shows 114 columns at most: the cells behind the window
    // from its 25th column on, so the box takes at most the rest.
    int left = 0, right = 0;
    for (int r = 1; r <= 44; ++r)
      for (int col = 1; col <= 90; ++col) {
        if (k->shown.At(r, col).ch == 0xDA) left = col;
        if (k->shown.At(r, col).ch == 0xBF) right = col;
      }
    EXPECT_LE(right, std::min(terminalColumns, 114) - 24) << terminalColumns;
    EXPECT_GE(left, 1);
  }
  SetCurrentConsole(console.get());
}

}  // namespace
}  // namespace platform
