// The logical console: a screen of character cells (console code page 437
// character, foreground and background colour 0-15) of the size the program
// sets, whatever the size of the real terminal, with three screen buffers,
// a cursor, a title, and keyboard and mouse input read without waiting.
//
// Rows and columns count from 1. Colours are the 16 console colours by
// number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 grey, 8 dark grey, 9-15 their bright forms, 14 yellow, 15 white).
//
// The console draws into its drawing buffer and shows its visible buffer
// through a back end (the real terminal, or a headless one for tests).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_input.h"

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// One screen buffer: rows x columns cells, row-major.
struct ScreenBuffer {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;

  void Resize(int new_columns, int new_rows);  // keeps the top-left content
  Cell& At(int row, int column) { return cells[(row - 1) * columns + (column - 1)]; }
  const Cell& At(int row, int column) const { return cells[(row - 1) * columns + (column - 1)]; }
};

// Thrown by the headless back end when a program waits for input that its
// script does not hold (so a test fails instead of hanging).
struct InputScriptExhausted : std::runtime_error {
  InputScriptExhausted() : std::runtime_error("console input script exhausted") {}
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows a screen buffer with the cursor at (row, column).
  virtual void Present(const ScreenBuffer& screen, int cursor_row, int cursor_column,
                       bool cursor_visible) = 0;
  // Collects waiting input into out; waits up to timeout_ms for the first
  // event (0: no wait).
  virtual void Poll(int timeout_ms, std::vector<InputEvent>& out) = 0;
  // Drops input that has arrived but not been read.
  virtual void Discard() {}
  // The real terminal's size in cells; false when there is none.
  virtual bool TerminalSize(int& columns, int& rows) const { return false; }
  // Asks the terminal to grow to at least columns x rows where it can be
  // resized by the program; a terminal that cannot keeps its size.
  virtual void AskForSize(int columns, int rows) {}
  virtual void SetTitle(const std::string& utf8_title) {}
  // Shows the console's columns turned left by shift: the terminal's first
  // column shows console column shift + 1, and the columns before it follow
  // at the right end (mouse columns are turned back). The graphic window
  // uses it to hide the console cells it covers while it is shown apart.
  virtual void SetColumnShift(int shift) {}
  virtual void SetMouseReporting(int mask) {}
  virtual void Beep() {}
  // Give the terminal back for a started program, and take it again.
  virtual void Suspend() {}
  virtual void Resume() {}
  // False for a back end whose time is not the clock's (headless): the
  // console then hands pauses to Sleep instead of waiting.
  virtual bool RealTime() const { return true; }
  virtual void Sleep(int ms);
};

class Console {
 public:
  explicit Console(std::unique_ptr<ConsoleBackend> backend, int columns = 80, int rows = 25);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Size of every buffer; content is kept from the top left.
  void SetSize(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The columns a user sees at once: the console's, or fewer when the
  // terminal is narrower (layouts centred on the screen centre on these).
  int ViewColumns() const;

  // Cursor position (clamped into the screen).
  void Locate(int row, int column);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_ > columns_ ? columns_ : cursor_column_; }

  // Foreground and background; a value outside 0-15 (-1, 16, ...) keeps
  // that colour.
  void Color(int foreground, int background = -1);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  // Writes console bytes at the cursor in the current colours; "\n" starts
  // a new line, "\r" goes to column 1. A line wraps after the last column
  // and the buffer scrolls up past the last row; a text that ends in the
  // last column does not scroll until the next character comes.
  void Print(std::string_view text);
  void PrintLine(std::string_view text = {});
  void PrintAt(int row, int column, std::string_view text);
  // Clears the drawing buffer in the current colours; cursor to (1, 1).
  void Cls();
  // Moves rows top..bottom of the drawing buffer up by lines (down when
  // negative), clearing what comes in.
  void Scroll(int top, int bottom, int lines);

  void ShowCursor(bool visible);
  bool CursorVisible() const { return cursor_visible_; }
  void SetTitle(std::string_view cp437_title);
  // The terminal's view of the columns (see ConsoleBackend::SetColumnShift).
  void SetColumnShift(int shift);
  int ColumnShift() const { return column_shift_; }
  const std::string& Title() const { return title_; }
  void Beep();

  // Screen buffers 1-3: the program draws into one and shows one.
  void SelectBuffers(int drawing, int visible);
  int DrawingBuffer() const { return drawing_; }
  int VisibleBuffer() const { return visible_; }
  void CopyBuffer(int from, int to);

  // Reading the screen back (buffer 0 = the visible one).
  const Cell& CellAt(int row, int column, int buffer = 0) const;
  std::string RowText(int row, int buffer = 0) const;  // UTF-8
  std::string ScreenText(int buffer = 0) const;        // rows joined by '\n'
  const ScreenBuffer& Buffer(int buffer) const;

  // Input. InKey returns "" when nothing waits; WaitKey waits for a key or
  // an enabled mouse event.
  std::string InKey();
  std::string WaitKey();
  // Reads a typed line at the cursor, echoed in the current colours:
  // Backspace deletes, Esc clears, Enter ends (the cursor then goes to the
  // next line). Mouse events and extended keys are ignored.
  std::string LineInput(int max_length = 255);
  // The same in a field of field_width columns at the cursor, starting from
  // text (already typed, shown at once): a longer text scrolls, its end
  // shown, so that nothing is drawn past the field.
  std::string LineInput(int max_length, int field_width, std::string text);
  void FlushInput();
  // Takes the first waiting key that equals key (Esc to stop long work)
  // and leaves every other key waiting, in its order: keys typed ahead stay
  // the user's next keys. True when one was taken.
  bool TakeKey(const std::string& key);
  // Waits for a key typed after the one TakeKey took last (the answer to
  // the question that key raised) and returns it; the keys typed before
  // the taken one stay waiting, first, in their order.
  std::string WaitKeyAfterTaken();
  // Mouse events reported as keys: a mask of mouse::kPress,
  // mouse::kDoubleClick, mouse::kRelease, mouse::kMove.
  void EnableMouse(int mask = mouse::kPress | mouse::kDoubleClick);
  void DisableMouse() { EnableMouse(0); }
  int MouseMask() const { return mouse_mask_; }
  int MouseColumn() const { return mouse_column_; }
  int MouseRow() const { return mouse_row_; }

  // Waits ms milliseconds, showing the screen and collecting input.
  void Idle(int ms);
  // Shows the visible buffer now.
  void Refresh();

  // A second source of input (the graphic window): called at every poll.
  using InputPump = std::function<void(std::vector<InputEvent>&)>;
  void SetInputPump(InputPump pump) { pump_ = std::move(pump); }

  // Around a started program: the terminal is given back and restored.
  void Suspend();
  void Resume();

  ConsoleBackend& Backend() { return *backend_; }

 private:
  ScreenBuffer& Draw() { return buffers_[drawing_ - 1]; }
  void Touch(int buffer) { if (buffer == visible_) dirty_ = true; }
  void PutChar(uint8_t c);
  void NewLine();
  void Collect(int timeout_ms);
  bool PopEvent(InputEvent& e);
  void Present(bool force);

  std::unique_ptr<ConsoleBackend> backend_;
  ScreenBuffer buffers_[3];
  int columns_ = 80, rows_ = 25;
  int drawing_ = 1, visible_ = 1;
  int cursor_row_ = 1, cursor_column_ = 1;
  int fg_ = 7, bg_ = 0;
  bool cursor_visible_ = true;
  std::string title_;
  bool dirty_ = true;
  std::chrono::steady_clock::time_point last_present_{};
  std::deque<InputEvent> queue_;
  size_t taken_ahead_ = 0;  // events that waited before the key TakeKey took
  InputPump pump_;
  int mouse_mask_ = 0;
  int column_shift_ = 0;
  int mouse_column_ = 0, mouse_row_ = 0;
  // Last raw press, to tell a double click.
  int last_press_button_ = 0, last_press_column_ = 0, last_press_row_ = 0;
  std::chrono::steady_clock::time_point last_press_time_{};
};

// The console the program's procedures use (set by the program's start-up
// or by a test).
Console* CurrentConsole();
void SetCurrentConsole(Console* console);

}  // namespace platform
