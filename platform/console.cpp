/*
 * Keeps a text screen in several equally sized cell buffers and a queue of input events, and
 * exchanges both with a ConsoleBackend. Printing changes the drawing buffer at a cursor shared by
 * all buffers; Present later sends the visible buffer, and only if something was marked dirty.
 * Input travels from the pump and the backend through Collect or Idle into the queue, where
 * PopEvent filters mouse events and InKey turns the rest into key strings. The waiting calls also
 * present, so output appears while the program waits for input. Rows and columns count from 1.
 */
#include "platform/console.h"

#include <algorithm>
#include <iterator>
#include <thread>

#include "platform/code_page.h"

namespace platform {
namespace {

Console* g_console = nullptr;

constexpr int kMaxSize = 4096;
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
// Unforced presents closer together than this are put off, so a burst of small prints does not
// repaint the terminal each time.
constexpr auto kPresentInterval = std::chrono::milliseconds(30);

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

void ConsoleBackend::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Keeps the top-left part that fits both sizes. The old cells are read through At, so columns and
// rows may change only after the copy.
void ScreenBuffer::Resize(int new_columns, int new_rows) {
  std::vector<Cell> fresh(static_cast<size_t>(new_columns) * new_rows);
  for (int r = 1; r <= std::min(rows, new_rows); ++r)
    for (int c = 1; c <= std::min(columns, new_columns); ++c)
      fresh[(r - 1) * new_columns + (c - 1)] = At(r, c);
  cells.swap(fresh);
  columns = new_columns;
  rows = new_rows;
}

Console::Console(std::unique_ptr<ConsoleBackend> backend, int columns, int rows)
    : backend_(std::move(backend)) {
  SetSize(columns, rows);
}

Console::~Console() {
  // Another console may have been made current since; that one must stay.
  if (g_console == this) g_console = nullptr;
}

Console* CurrentConsole() { return g_console; }
void SetCurrentConsole(Console* console) { g_console = console; }

// The lower limit of 1 keeps every later Clamp to rows_ or columns_ meaningful. Giving all buffers
// the same size lets CopyBuffer assign them whole and Scroll use columns_ as the row stride.
void Console::SetSize(int columns, int rows) {
  columns_ = Clamp(columns, 1, kMaxSize);
  rows_ = Clamp(rows, 1, kMaxSize);
  for (auto& b : buffers_) b.Resize(columns_, rows_);
  cursor_row_ = Clamp(cursor_row_, 1, rows_);
  cursor_column_ = Clamp(cursor_column_, 1, columns_);
  dirty_ = true;
}

int Console::ViewColumns() const {
  int columns = 0, rows = 0;
  if (backend_->TerminalSize(columns, rows) && columns > 0) return std::min(columns_, columns);
  return columns_;
}

void Console::Locate(int row, int column) {
  cursor_row_ = Clamp(row, 1, rows_);
  cursor_column_ = Clamp(column, 1, columns_);
  dirty_ = true;
}

// A value outside 0-15 leaves that colour as it was, so one of the two can be changed alone.
void Console::Color(int foreground, int background) {
  if (foreground >= 0 && foreground <= 15) fg_ = foreground;
  if (background >= 0 && background <= 15) bg_ = background;
}

void Console::NewLine() {
  cursor_column_ = 1;
  if (cursor_row_ < rows_) {
    ++cursor_row_;
  } else {
    Scroll(1, rows_, 1);
  }
}

void Console::PutChar(uint8_t c) {
  if (c == '\n') { NewLine(); return; }
  if (c == '\r') { cursor_column_ = 1; return; }
  // Writing in the last column leaves the cursor one past it, and the row changes only when
  // another character follows. On 80 columns, 80 characters and then a newline thus move down one
  // row, not two.
  if (cursor_column_ > columns_) NewLine();  // the wrap left pending
  Draw().At(cursor_row_, cursor_column_) = Cell{c, static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
  ++cursor_column_;
}

void Console::Print(std::string_view text) {
  for (char c : text) PutChar(static_cast<uint8_t>(c));
  Touch(drawing_);
  dirty_ = true;
}

void Console::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
  Touch(drawing_);
}

void Console::PrintAt(int row, int column, std::string_view text) {
  Locate(row, column);
  Print(text);
}

void Console::Cls() {
  std::fill(Draw().cells.begin(), Draw().cells.end(),
            Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)});
  cursor_row_ = cursor_column_ = 1;
  Touch(drawing_);
}

void Console::Scroll(int top, int bottom, int lines) {
  top = Clamp(top, 1, rows_);
  bottom = Clamp(bottom, 1, rows_);
  if (top > bottom || lines == 0) return;
  ScreenBuffer& b = Draw();
  const int height = bottom - top + 1;
  const Cell blank{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
  // Source and target rows overlap, so the region is read from a copy.
  std::vector<Cell> copy(b.cells.begin() + (top - 1) * columns_, b.cells.begin() + bottom * columns_);
  for (int r = 0; r < height; ++r) {
    const int src = r + lines;
    for (int c = 0; c < columns_; ++c)
      b.cells[(top - 1 + r) * columns_ + c] =
          (src >= 0 && src < height) ? copy[src * columns_ + c] : blank;
  }
  Touch(drawing_);
}

void Console::ShowCursor(bool visible) {
  cursor_visible_ = visible;
  dirty_ = true;
}

void Console::SetTitle(std::string_view cp437_title) {
  title_ = std::string(cp437_title);
  backend_->SetTitle(Cp437ToUtf8(title_));
}

void Console::Beep() { backend_->Beep(); }

void Console::SelectBuffers(int drawing, int visible) {
  drawing_ = Clamp(drawing, 1, 3);
  const int v = Clamp(visible, 1, 3);
  if (v != visible_) dirty_ = true;
  visible_ = v;
}

void Console::CopyBuffer(int from, int to) {
  from = Clamp(from, 1, 3);
  to = Clamp(to, 1, 3);
  if (from == to) return;
  buffers_[to - 1] = buffers_[from - 1];
  Touch(to);
}

// Buffer 0 stands for the visible one; other numbers are clamped to 1-3.
const ScreenBuffer& Console::Buffer(int buffer) const {
  return buffers_[(buffer == 0 ? visible_ : Clamp(buffer, 1, 3)) - 1];
}

const Cell& Console::CellAt(int row, int column, int buffer) const {
  return Buffer(buffer).At(Clamp(row, 1, rows_), Clamp(column, 1, columns_));
}

std::string Console::RowText(int row, int buffer) const {
  std::string out;
  if (row < 1 || row > rows_) return out;
  const ScreenBuffer& b = Buffer(buffer);
  for (int c = 1; c <= columns_; ++c) AppendUtf8(out, Cp437ToUnicode(b.At(row, c).ch));
  return out;
}

std::string Console::ScreenText(int buffer) const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    if (r > 1) out += '\n';
    out += RowText(r, buffer);
  }
  return out;
}

void Console::Present(bool force) {
  const auto now = std::chrono::steady_clock::now();
  // Force overrides the interval but not the dirty test. A put-off present leaves dirty_ set, so a
  // later call still shows the change.
  if (!dirty_ || (!force && now - last_present_ < kPresentInterval)) return;
  backend_->Present(Buffer(0), cursor_row_, CursorColumn(), cursor_visible_);
  dirty_ = false;
  last_present_ = now;
}

void Console::SetColumnShift(int shift) {
  if (shift == column_shift_) return;
  column_shift_ = shift;
  backend_->SetColumnShift(shift);
  dirty_ = true;
}

void Console::Refresh() {
  dirty_ = true;
  Present(true);
}

void Console::Collect(int timeout_ms) {
  std::vector<InputEvent> events;
  if (pump_) pump_(events);
  // Waits only if the pump brought nothing, so events already in hand are not delayed.
  backend_->Poll(events.empty() ? timeout_ms : 0, events);
  // Asks the pump again after an empty wait, to pass on in this same call what reached it
  // meanwhile.
  if (pump_ && events.empty() && timeout_ms > 0) pump_(events);
  for (auto& e : events) {
    if (e.kind == InputEvent::Kind::kResize || e.kind == InputEvent::Kind::kWheel) {
      dirty_ = true;
      continue;
    }
    queue_.push_back(std::move(e));
  }
}

bool Console::PopEvent(InputEvent& e) {
  while (!queue_.empty()) {
    e = std::move(queue_.front());
    queue_.pop_front();
    if (e.kind != InputEvent::Kind::kMouse) return true;
    // A second press of the same button on the same cell within the time limit is turned into a
    // double click if the mask asks for it. Presses are remembered before the mask test below, so
    // this works even when plain presses are masked out.
    if (e.raw && e.event == mouse::kPress) {
      const auto now = std::chrono::steady_clock::now();
      const bool twice = e.button == last_press_button_ && e.column == last_press_column_ &&
                         e.row == last_press_row_ && now - last_press_time_ <= kDoubleClickTime;
      if (twice && (mouse_mask_ & mouse::kDoubleClick)) {
        e.event = mouse::kDoubleClick;
        // Forgets the pair, so a third quick press starts a new one instead of making another
        // double click.
        last_press_button_ = 0;
      } else {
        last_press_button_ = e.button;
        last_press_column_ = e.column;
        last_press_row_ = e.row;
        last_press_time_ = now;
      }
    }
    if (mouse_mask_ & e.event) return true;
  }
  return false;
}

// Never waits: an empty string means no key or wanted mouse event was there. The backend is polled
// only when the queue is empty, so older input is delivered first.
std::string Console::InKey() {
  Present(false);
  InputEvent e;
  if (queue_.empty()) Collect(0);
  if (!PopEvent(e)) return {};
  if (e.kind == InputEvent::Kind::kMouse) {
    mouse_column_ = e.column;
    mouse_row_ = e.row;
    return MouseKey(e.event, e.button);
  }
  return e.key;
}

std::string Console::WaitKey() {
  for (;;) {
    Present(true);
    std::string k = InKey();
    if (!k.empty()) return k;
    Collect(50);
  }
}

std::string Console::LineInput(int max_length) { return LineInput(max_length, 0, ""); }

// Edits at the cursor position where it was called. Enter ends the input, Escape empties the text,
// and other control characters are ignored. max_length limits typing only; a longer starting text
// is kept. With field_width 5, "abcdefg" is shown as "cdefg".
std::string Console::LineInput(int max_length, int field_width, std::string text) {
  const int row = cursor_row_, column = cursor_column_;
  // The part of the text shown: all of it, or in a field its last columns.
  auto shown = [&]() -> std::string {
    if (field_width <= 0 || static_cast<int>(text.size()) <= field_width) return text;
    return text.substr(text.size() - static_cast<size_t>(field_width));
  };
  // Blanks after the text: over what it left, or the rest of the field.
  auto redraw = [&](size_t old_size) {
    Locate(row, column);
    std::string s = shown();
    const size_t end = field_width > 0 ? static_cast<size_t>(field_width) : old_size;
    s.append(end > s.size() ? end - s.size() : 0, ' ');
    Print(s);
    // The text is printed a second time so that the cursor ends up right after it, not after the
    // blanks.
    Locate(row, column);
    Print(shown());
  };
  if (field_width > 0 || !text.empty()) redraw(0);
  for (;;) {
    std::string k = WaitKey();
    if (IsMouseKey(k) || IsExtendedKey(k) || k.empty()) continue;
    const char c = k[0];
    if (c == '\r') break;
    // The length shown before the change tells redraw how much to cover: going from "abc" to "ab"
    // prints one blank.
    const size_t before = shown().size();
    if (c == '\b') {
      if (!text.empty()) text.pop_back();
    } else if (c == '\x1b') {
      text.clear();
    } else if (static_cast<unsigned char>(c) >= 32 && static_cast<int>(text.size()) < max_length) {
      text += c;
    }
    redraw(before);
  }
  NewLine();
  dirty_ = true;
  return text;
}

bool Console::TakeKey(const std::string& key) {
  Present(false);
  Collect(0);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->kind == InputEvent::Kind::kKey && it->key == key) {
      // Remembers how many events were queued before the key, for WaitKeyAfterTaken.
      taken_ahead_ = static_cast<size_t>(it - queue_.begin());
      queue_.erase(it);
      return true;
    }
  }
  return false;
}

// Returns the next key that came after the one TakeKey removed, leaving earlier input in place. If
// the queue was A, K, B and K was taken, A is set aside, B is returned and A goes back to the
// front.
std::string Console::WaitKeyAfterTaken() {
  // The queue may have been read or flushed since TakeKey, hence the limit to its present size.
  const auto ahead = static_cast<std::ptrdiff_t>(std::min(taken_ahead_, queue_.size()));
  taken_ahead_ = 0;
  std::deque<InputEvent> before(std::make_move_iterator(queue_.begin()),
                                std::make_move_iterator(queue_.begin() + ahead));
  queue_.erase(queue_.begin(), queue_.begin() + ahead);
  std::string key = WaitKey();
  queue_.insert(queue_.begin(), std::make_move_iterator(before.begin()),
                std::make_move_iterator(before.end()));
  return key;
}

void Console::FlushInput() {
  backend_->Discard();
  queue_.clear();
}

void Console::EnableMouse(int mask) {
  if (mask == mouse_mask_) return;
  mouse_mask_ = mask;
  backend_->SetMouseReporting(mask);
}

// Input arriving during the wait is queued for later reads and does not end it. When no time is
// left, one more poll with a zero wait still runs, so even Idle(0) collects input.
void Console::Idle(int ms) {
  Present(true);
  if (!backend_->RealTime()) {
    backend_->Sleep(ms);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now()).count();
    // With a graphic window the wait is cut into slices to keep it answering.
    const int slice = left <= 0 ? 0 : pump_ ? static_cast<int>(std::min<long long>(left, 10))
                                            : static_cast<int>(left);
    std::vector<InputEvent> events;
    if (pump_) pump_(events);
    backend_->Poll(slice, events);
    for (auto& e : events) {
      if (e.kind == InputEvent::Kind::kResize || e.kind == InputEvent::Kind::kWheel) dirty_ = true;
      else queue_.push_back(std::move(e));
    }
    Present(dirty_);
    if (left <= 0) break;
  }
}

void Console::Suspend() { backend_->Suspend(); }

void Console::Resume() {
  backend_->Resume();
  // The picture itself has not changed, so it must be marked dirty to be sent again.
  Refresh();
}

}  // namespace platform
