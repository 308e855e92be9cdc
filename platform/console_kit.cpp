#include "platform/console_kit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "platform/graphic_window.h"

namespace platform {
namespace {

// Screen size in cells when there is no terminal.
constexpr int kDefaultScreenColumns = 160;
constexpr int kDefaultScreenRows = 64;

struct KitState {
  bool toolbar = true;
  bool top_most = false;
  bool stretched = false;
  int window_x = 0, window_y = 0;
};

KitState& State() {
  static KitState s;
  return s;
}

void ScreenCells(int& columns, int& rows) {
  Console* c = CurrentConsole();
  if (!c || !c->Backend().TerminalSize(columns, rows)) {
    columns = kDefaultScreenColumns;
    rows = kDefaultScreenRows;
  }
}

// Splits text into lines of at most width characters, at blanks when it can.
std::vector<std::string> WrapText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string para;
  auto flush = [&](std::string p) {
    while (p.size() > width) {
      size_t cut = p.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      lines.push_back(p.substr(0, cut));
      p.erase(0, cut);
      if (!p.empty() && p[0] == ' ') p.erase(0, 1);
    }
    lines.push_back(p);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;
    if (c == '\n') { flush(para); para.clear(); continue; }
    para += (static_cast<unsigned char>(c) < 32) ? ' ' : c;
  }
  flush(para);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The columns the user sees side by side, as runs of console columns: the
// terminal shows the console from the column right of the shift (the cells
// behind a graphic window shown apart), then, after the console's last
// column, its first columns again, as far as the terminal reaches.
struct ColumnRun {
  int firstConsole = 1;   // console column of the run's first cell
  int firstTerminal = 1;  // terminal column it is shown in
  int width = 0;
};

std::vector<ColumnRun> VisibleRuns(const Console& c) {
  const int cols = c.Columns(), seen = c.ViewColumns();
  const int shift = cols > 0 ? ((c.ColumnShift() % cols) + cols) % cols : 0;
  if (shift == 0) return {{1, 1, seen}};
  const int first = std::min(cols - shift, seen);
  std::vector<ColumnRun> runs{{shift + 1, 1, first}};
  if (seen > first) runs.push_back({1, first + 1, seen - first});
  return runs;
}

// The console column of the left edge of a box w columns wide: inside one
// run of visible columns, as near the middle of the terminal as it fits.
int BoxLeft(const Console& c, int w) {
  const int seen = c.ViewColumns();
  const int middle = (seen - w) / 2 + 1;  // terminal column of a centred box
  int best = 1, distance = -1;
  for (const ColumnRun& r : VisibleRuns(c)) {
    if (r.width < w) continue;
    const int t = std::clamp(middle, r.firstTerminal, r.firstTerminal + r.width - w);
    const int d = std::abs(t - middle);
    if (distance < 0 || d < distance) {
      distance = d;
      best = r.firstConsole + (t - r.firstTerminal);
    }
  }
  return best;
}

// The widest run of visible columns: the most a box can take.
int WidestRun(const Console& c) {
  int w = 0;
  for (const ColumnRun& r : VisibleRuns(c)) w = std::max(w, r.width);
  return w;
}

}  // namespace

int ScreenWidth() {
  int columns = 0, rows = 0;
  ScreenCells(columns, rows);
  return columns * kCellWidth;
}

int ScreenHeight() {
  int columns = 0, rows = 0;
  ScreenCells(columns, rows);
  return rows * kCellHeight;
}

int InitConsoleTools(long, int, int, int, int* status, int, int) {
  State() = KitState{};
  if (status) *status = 0;
  return 0;
}

int ConsoleWindow(int) { return 0; }

int ConsoleMetrics(int code) {
  if (code == 1) return kCellWidth;
  if (code == 2) return kCellHeight;
  return 0;
}

int ConsoleInfo(int code) {
  Console* c = CurrentConsole();
  switch (code) {
    case 4: return c ? c->Columns() : 80;
    case 5: return c ? c->Rows() : 25;
    case 20: case 34: return ScreenWidth();
    case 21: case 35: return ScreenHeight();
    case 44: case 45: {
      // Full screen is the graphic window over the whole screen, where
      // there is one; else the terminal, as windowed.
      int w = 0, h = 0;
      if (Graphics().ScreenSize(w, h)) return code == 44 ? w : h;
      return code == 44 ? ScreenWidth() : ScreenHeight();
    }
    case 15: return 0;
    case 25: return kCellHeight;
    default: return 0;
  }
}

int ConsoleGfx(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  Graphics().SetArea(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  return 0;
}

int ConsoleToolBar(int show, int) {
  State().toolbar = show != 0;
  return 0;
}

int ConsoleHasToolbar() { return State().toolbar ? -1 : 0; }

int ConsoleTitle(const std::string& title) {
  if (Console* c = CurrentConsole()) c->SetTitle(title);
  Graphics().SetTitle(title);
  return 0;
}

int ConsoleTopMost(int on) {
  State().top_most = on != 0;
  return 0;
}

int ConsoleStretch() {
  State().stretched = true;
  Graphics().SetFullScreen(true);
  return 0;
}

int ConsoleRestore() {
  State().stretched = false;
  Graphics().SetFullScreen(false);
  return 0;
}

int ConsoleIsStretched() { return State().stretched ? -1 : 0; }
int ConsoleToForeGround(int) { return 0; }
int ConsoleFocus() { return 0; }

int ConsoleMove(int x, int y) {
  State().window_x = x;
  State().window_y = y;
  ConsoleRestore();
  return 0;
}

int WindowsVersion(int code) { return code == 1 ? 6 : code == 2 ? 1 : 0; }

int ConsoleMessageBox(const std::string& text, int style, const std::string& title, int, int) {
  const int kind = style & 15;
  Console* c = CurrentConsole();
  if (!c) return kind == 0 ? 1 : 2;
  static const char* kPrompts[] = {"Press a key", "OK (Enter)   Cancel (Esc)",
                                   "Abort (A)   Retry (R)   Ignore (I)",
                                   "Yes (Y)   No (N)   Cancel (Esc)", "Yes (Y)   No (N)",
                                   "Retry (R)   Cancel (Esc)"};
  const std::string prompt = kPrompts[kind <= 5 ? kind : 0];
  const int cols = c->Columns(), rows = c->Rows();
  // The box goes where the user sees it: within the columns the terminal
  // shows side by side (not across the cells behind the graphic window).
  const size_t inner = static_cast<size_t>(std::max(10, std::min(WidestRun(*c) - 4, 76)));
  std::vector<std::string> lines = WrapText(text, inner);
  const size_t max_lines = static_cast<size_t>(std::max(1, rows - 5));
  if (lines.size() > max_lines) lines.resize(max_lines);
  size_t width = std::max(prompt.size(), title.size() + 2);
  for (const auto& l : lines) width = std::max(width, l.size());
  width = std::min(width, inner);
  const int box_w = static_cast<int>(width) + 4, box_h = static_cast<int>(lines.size()) + 4;
  const int left = std::max(1, std::min(BoxLeft(*c, box_w), cols - box_w + 1));
  const int top = std::max(1, (rows - box_h) / 2 + 1);

  // Save what the box covers, draw it on the visible buffer, restore after.
  const ScreenBuffer saved = c->Buffer(0);
  const int drawing = c->DrawingBuffer(), visible = c->VisibleBuffer();
  const int row = c->CursorRow(), col = c->CursorColumn(), fg = c->Foreground(), bg = c->Background();
  const bool cursor = c->CursorVisible();
  c->SelectBuffers(visible, visible);
  c->ShowCursor(false);
  c->Color(0, 7);
  std::string edge(static_cast<size_t>(box_w - 2), '\xC4');
  std::string head = title.substr(0, width - 2);
  if (!head.empty()) edge.replace(1, head.size() + 2, " " + head + " ");
  c->PrintAt(top, left, "\xDA" + edge + "\xBF");
  for (int r = 1; r < box_h - 1; ++r) {
    std::string body(static_cast<size_t>(box_w - 2), ' ');
    const int k = r - 1;
    if (k < static_cast<int>(lines.size())) body.replace(1, lines[k].size(), lines[k]);
    if (r == box_h - 2) body.replace((body.size() - prompt.size()) / 2, prompt.size(), prompt);
    c->PrintAt(top + r, left, "\xB3" + body + "\xB3");
  }
  c->PrintAt(top + box_h - 1, left, "\xC0" + std::string(static_cast<size_t>(box_w - 2), '\xC4') + "\xD9");

  int answer = 0;
  while (answer == 0) {
    const std::string k = c->WaitKey();
    if (IsMouseKey(k) || k.empty()) continue;
    const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(k.size() == 1 ? k[0] : 0)));
    const bool enter = ch == '\r', esc = ch == '\x1b';
    switch (kind) {
      case 1: answer = (enter || ch == 'O') ? 1 : (esc || ch == 'C') ? 2 : 0; break;
      case 2: answer = ch == 'A' ? 3 : ch == 'R' ? 4 : ch == 'I' ? 5 : 0; break;
      case 3: answer = ch == 'Y' ? 6 : ch == 'N' ? 7 : (esc || ch == 'C') ? 2 : 0; break;
      case 4: answer = ch == 'Y' ? 6 : ch == 'N' ? 7 : 0; break;
      case 5: answer = ch == 'R' ? 4 : (esc || ch == 'C') ? 2 : 0; break;
      default: answer = 1; break;
    }
  }
  // Put back the covered cells.
  for (int r = 0; r < box_h && top + r <= rows; ++r) {
    for (int k = 0; k < box_w && left + k <= cols; ++k) {
      const Cell& cell = saved.At(top + r, left + k);
      c->Color(cell.fg, cell.bg);
      c->PrintAt(top + r, left + k, std::string(1, static_cast<char>(cell.ch)));
    }
  }
  c->SelectBuffers(drawing, visible);
  c->Color(fg, bg);
  c->Locate(row, col);
  c->ShowCursor(cursor);
  return answer;
}

}  // namespace platform
