#include "platform/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "platform/code_page.h"
#include "platform/key_decoder.h"

namespace platform {
namespace {

// Curses colour of console colours 0-7 (the console counts blue as 1, curses
// red as 1).
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int kEscapeDelayMs = 30;
// The most a program asks a terminal to grow to (a console of many bodies
// is taller than any screen; the rest is seen by scrolling).
constexpr int kMostAskedColumns = 250, kMostAskedRows = 100;

volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_active = 0;   // a terminal back end holds the terminal
volatile sig_atomic_t g_mouse_on = 0;

void WriteAll(const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

// Gives the terminal back in a usable state; safe to call more than once.
void RestoreTerminal() {
  if (!g_active) return;
  g_active = 0;
  if (g_mouse_on) WriteAll("\x1b[?1003l\x1b[?1006l\x1b[?1000l");
  g_mouse_on = 0;
  endwin();
  WriteAll("\x1b[?25h");
}

void OnFatalSignal(int sig) {
  RestoreTerminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnResize(int) { g_resized = 1; }

void InstallHandlers() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(RestoreTerminal);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

class TerminalBackend : public ConsoleBackend {
 public:
  bool Start() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) return false;
    g_active = 1;
    InstallHandlers();
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // escape sequences are decoded here
    leaveok(stdscr, FALSE);
    if (has_colors()) {
      start_color();
      colors16_ = COLORS >= 16;
    }
    struct sigaction sa {};
    sa.sa_handler = OnResize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    return true;
  }

  ~TerminalBackend() override { RestoreTerminal(); }

  void Present(const ScreenBuffer& s, int cursor_row, int cursor_column, bool visible) override {
    if (!g_active) return;
    CheckResize(nullptr);
    // A console larger than the terminal is seen through a view that follows
    // the cursor when the program moves it (across only to show a visible
    // cursor, where the user types), and the mouse wheel otherwise.
    // A cursor that goes up out of view comes to the middle, so that the
    // lines above it (a prompt's heading) show too; one that goes down comes
    // to the last row.
    if (cursor_row != last_cursor_row_) {
      if (cursor_row - 1 < view_top_) view_top_ = cursor_row - 1 - LINES / 2;
      else if (cursor_row > view_top_ + LINES) view_top_ = cursor_row - LINES;
      last_cursor_row_ = cursor_row;
    }
    // Across, a cursor out of view is brought to the middle (a prompt in the
    // right-hand column then shows with its box); when the cursor is hidden
    // again the view goes back to the left edge.
    if (visible && cursor_column != last_cursor_column_) {
      if (cursor_column - 1 < view_left_ || cursor_column > view_left_ + COLS)
        view_left_ = cursor_column - 1 - COLS / 2;
      last_cursor_column_ = cursor_column;
    } else if (!visible && last_visible_) {
      view_left_ = 0;
      last_cursor_column_ = 0;
    }
    last_visible_ = visible;
    view_top_ = std::max(0, std::min(view_top_, s.rows - LINES));
    // The graphic window's column shift has the columns to itself.
    view_left_ = shift_ != 0 ? 0 : std::max(0, std::min(view_left_, s.columns - COLS));
    const int rows = std::min(s.rows - view_top_, LINES);
    const int cols = std::min(s.columns - view_left_, COLS);
    columns_ = s.columns;
    rows_ = s.rows;
    const int shift =
        s.columns > 0 ? (((shift_ + view_left_) % s.columns) + s.columns) % s.columns : 0;
    for (int r = 0; r < LINES; ++r) {
      for (int c = 0; c < COLS; ++c) {
        cchar_t cc;
        wchar_t wc[2] = {L' ', 0};
        short pair = PairOf(7, 0);
        attr_t attr = A_NORMAL;
        if (r < rows && c < cols) {
          const Cell& cell = s.At(view_top_ + r + 1, (c + shift) % s.columns + 1);
          wc[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
          pair = PairOf(cell.fg, cell.bg);
          if (!colors16_ && cell.fg >= 8) attr |= A_BOLD;
        }
        setcchar(&cc, wc, attr, pair, nullptr);
        mvadd_wch(r, c, &cc);
      }
    }
    const int screen_row = cursor_row - view_top_;
    const int screen_column =
        s.columns > 0 ? ((cursor_column - 1 - shift) % s.columns + s.columns) % s.columns + 1 : cursor_column;
    const bool show = visible && screen_row >= 1 && screen_row <= LINES && screen_column <= COLS;
    curs_set(show ? 1 : 0);
    if (show) move(screen_row - 1, screen_column - 1);
    refresh();
  }

  void Poll(int timeout_ms, std::vector<InputEvent>& out) override {
    if (!g_active) return;
    const size_t before = out.size();
    CheckResize(&out);
    ReadAvailable(out.size() > before ? 0 : timeout_ms, out);
    // An Esc or a split sequence: give the rest a moment to arrive.
    while (decoder_.Pending()) {
      if (!ReadAvailable(kEscapeDelayMs, out)) decoder_.Flush(out);
    }
    for (size_t i = before; i < out.size(); ++i) {
      InputEvent& e = out[i];
      if (e.kind == InputEvent::Kind::kWheel) {
        // Kept in range at once: a click read in the same batch maps through it.
        if (e.button == 1)
          view_left_ = shift_ != 0 ? 0 : std::max(0, std::min(view_left_ + 8 * e.event, columns_ - COLS));
        else
          view_top_ = std::max(0, std::min(view_top_ + 3 * e.event, rows_ - LINES));
        e.kind = InputEvent::Kind::kResize;
      } else if (e.kind == InputEvent::Kind::kMouse) {
        e.row += view_top_;  // terminal row to console row
        const int turn = shift_ + view_left_;
        if (turn != 0 && columns_ > 0)
          e.column = ((e.column - 1 + turn) % columns_ + columns_) % columns_ + 1;
      }
    }
  }

  void Discard() override {
    std::vector<InputEvent> drop;
    Poll(0, drop);
  }

  void SetTitle(const std::string& t) override {
    if (!g_active) return;
    std::string seq = "\x1b]0;";
    for (char c : t)
      if (static_cast<unsigned char>(c) >= 32) seq += c;  // no control bytes in the title
    seq += "\x07";
    refresh();
    WriteAll(seq.c_str());
  }

  void SetColumnShift(int shift) override {
    shift_ = shift;
    if (g_active) clearok(curscr, TRUE);
  }

  void SetMouseReporting(int mask) override {
    mask_ = mask;
    if (!g_active) return;
    refresh();
    if (mask == 0) {
      if (g_mouse_on) WriteAll("\x1b[?1003l\x1b[?1006l\x1b[?1000l");
      g_mouse_on = 0;
      return;
    }
    WriteAll((mask & mouse::kMove) ? "\x1b[?1000h\x1b[?1003h\x1b[?1006h"
                                   : "\x1b[?1003l\x1b[?1000h\x1b[?1006h");
    g_mouse_on = 1;
  }

  // The xterm window operation "resize to rows x columns" (CSI 8 ; rows ;
  // columns t); terminals without it ignore the sequence. Only a larger size
  // than the terminal has and than was asked before is asked for, so a
  // terminal that refused is not asked again and a user's larger window is
  // never made smaller.
  void AskForSize(int columns, int rows) override {
    if (!g_active) return;
    const int want_columns = std::max(COLS, std::min(columns, kMostAskedColumns));
    const int want_rows = std::max(LINES, std::min(rows, kMostAskedRows));
    if (want_columns <= std::max(COLS, asked_columns_) && want_rows <= std::max(LINES, asked_rows_))
      return;
    asked_columns_ = std::max(asked_columns_, want_columns);
    asked_rows_ = std::max(asked_rows_, want_rows);
    refresh();
    const std::string seq =
        "\x1b[8;" + std::to_string(want_rows) + ";" + std::to_string(want_columns) + "t";
    WriteAll(seq.c_str());
  }

  bool TerminalSize(int& columns, int& rows) const override {
    if (!g_active) return false;
    columns = COLS;
    rows = LINES;
    return true;
  }

  void Beep() override {
    if (g_active) beep();
  }

  void Suspend() override {
    if (!g_active) return;
    if (g_mouse_on) WriteAll("\x1b[?1003l\x1b[?1006l\x1b[?1000l");
    g_mouse_on = 0;
    def_prog_mode();
    endwin();
    WriteAll("\x1b[?25h");
    g_active = 0;
  }

  void Resume() override {
    if (g_active) return;
    g_active = 1;
    reset_prog_mode();
    clearok(curscr, TRUE);
    g_resized = 1;
    SetMouseReporting(mask_);
  }

 private:
  short PairOf(int fg, int bg) {
    if (!has_colors()) return 0;
    if (!colors16_) { fg &= 7; bg &= 7; }
    const int key = fg * 16 + bg;
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    if (next_pair_ >= COLOR_PAIRS) return 0;
    const short f = kCursesColor[fg & 7] + ((fg & 8) ? 8 : 0);
    const short b = kCursesColor[bg & 7] + ((bg & 8) ? 8 : 0);
    init_pair(static_cast<short>(next_pair_), f, b);
    pairs_[key] = static_cast<short>(next_pair_);
    return static_cast<short>(next_pair_++);
  }

  void CheckResize(std::vector<InputEvent>* out) {
    if (!g_resized) return;
    g_resized = 0;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      resizeterm(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    // The view of a console larger than the terminal is placed afresh about
    // the cursor: the rows it showed may no longer hold it (the full-screen
    // graphic menu's lines at the console's foot).
    last_cursor_row_ = -1;
    InputEvent e;
    e.kind = InputEvent::Kind::kResize;
    if (out) out->push_back(e);
  }

  // Reads what the terminal has, waiting up to timeout_ms for the first byte;
  // returns false when nothing came.
  bool ReadAvailable(int timeout_ms, std::vector<InputEvent>& out) {
    struct pollfd p {STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&p, 1, timeout_ms);
    if (ready <= 0 || !(p.revents & POLLIN)) return false;
    char buf[512];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) return false;
    decoder_.Feed(std::string(buf, static_cast<size_t>(n)), out);
    return true;
  }

  SCREEN* screen_ = nullptr;
  bool colors16_ = false;
  std::map<int, short> pairs_;
  int next_pair_ = 1;
  int mask_ = 0;
  KeyDecoder decoder_;
  int view_top_ = 0;         // console rows above the terminal's first row
  int rows_ = 0;             // console rows at the last showing
  int shift_ = 0;            // console columns turned to the right end of the view
  int columns_ = 0;          // console columns at the last showing
  int last_cursor_row_ = 0;
  int view_left_ = 0;        // console columns left of the terminal's first column
  int last_cursor_column_ = 0;
  bool last_visible_ = false;
  int asked_columns_ = 0, asked_rows_ = 0;  // the largest size asked of the terminal
};

}  // namespace

std::unique_ptr<Console> MakeTerminalConsole(int columns, int rows) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->Start()) return nullptr;
  return std::make_unique<Console>(std::move(backend), columns, rows);
}

}  // namespace platform
