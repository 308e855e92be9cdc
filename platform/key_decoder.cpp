/*
 * Splits a terminal's byte stream into key and mouse events. Feed appends to a buffer and has
 * DecodeOne take one item after another from its front until the buffer is empty or the item there
 * is incomplete; that rest waits for the next Feed. Flush settles what remains when no more bytes
 * come. The helpers turn sequence numbers and letters into extended codes, with 0 for unknown
 * ones, which give no event.
 */
#include "platform/key_decoder.h"

#include <cstdlib>

#include "platform/code_page.h"

namespace platform {
namespace {

constexpr char kEsc = '\x1b';

// Extended code of a "CSI n ~" key.
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return key::kHome;
    case 2: return key::kInsert;
    case 3: return key::kDelete;
    case 4: case 8: return key::kEnd;
    case 5: return key::kPageUp;
    case 6: return key::kPageDown;
    case 11: case 12: case 13: case 14: case 15: return key::kF1 + (n - 11);
    // The numbering skips 16, so F6 starts afresh at 17: 18 gives kF1 + 5 + 1, which is F7.
    case 17: case 18: case 19: case 20: case 21: return key::kF1 + 5 + (n - 17);
    case 23: return key::kF11;
    case 24: return key::kF12;
    default: return 0;
  }
}

// Extended code of a final letter after CSI or SS3.
int LetterKey(char c) {
  switch (c) {
    case 'A': return key::kUp;
    case 'B': return key::kDown;
    case 'C': return key::kRight;
    case 'D': return key::kLeft;
    case 'H': return key::kHome;
    case 'F': return key::kEnd;
    case 'P': return key::kF1;
    case 'Q': return key::kF1 + 1;
    case 'R': return key::kF1 + 2;
    case 'S': return key::kF1 + 3;
    default: return 0;
  }
}

// Mouse event of an xterm button code cb (without the 32 offset).
bool MouseFromCode(int cb, bool release, int x, int y, std::vector<InputEvent>& out) {
  // Code 64 gives event -1 and 65 gives 1; 66, 67 or a set Shift bit (4) puts 1 in button for
  // sideways.
  if (cb & 64) {  // wheel: up and down, or left and right (tilted, or with Shift)
    if (release) return true;
    InputEvent e;
    e.kind = InputEvent::Kind::kWheel;
    e.event = (cb & 1) ? 1 : -1;
    e.button = ((cb & 3) > 1 || (cb & 4)) ? 1 : 0;
    e.column = x;
    e.row = y;
    out.push_back(e);
    return true;
  }
  int low = cb & 3;
  bool motion = (cb & 32) != 0;
  int button = low == 0 ? mouse::kLeft : low == 1 ? mouse::kMiddle : low == 2 ? mouse::kRight : 0;
  // Motion is tested first: 35 (32 + 3) is a move with no button held, while a plain 3 is a
  // release that does not tell which button went up.
  int ev = motion ? mouse::kMove : release || low == 3 ? mouse::kRelease : mouse::kPress;
  // Positions count from 1; a report below that is used up without an event.
  if (x < 1 || y < 1) return true;
  out.push_back(InputEvent::Mouse(ev, button, x, y, ev == mouse::kPress));
  return true;
}

}  // namespace

void KeyDecoder::Feed(const std::string& bytes, std::vector<InputEvent>& out) {
  buffer_ += bytes;
  while (!buffer_.empty()) {
    size_t used = DecodeOne(out);
    if (used == 0) break;
    buffer_.erase(0, used);
  }
}

void KeyDecoder::Flush(std::vector<InputEvent>& out) {
  if (buffer_.empty()) return;
  if (buffer_ == std::string(1, kEsc)) out.push_back(InputEvent::Key("\x1b"));
  buffer_.clear();
}

size_t KeyDecoder::DecodeOne(std::vector<InputEvent>& out) {
  const std::string& b = buffer_;
  const auto c = static_cast<unsigned char>(b[0]);
  if (c != static_cast<unsigned char>(kEsc)) {
    if (c == 0x7F || c == 0x08) { out.push_back(InputEvent::Key("\x08")); return 1; }
    if (c == '\n' || c == '\r') { out.push_back(InputEvent::Key("\r")); return 1; }
    if (c < 0x80) { out.push_back(InputEvent::Key(std::string(1, static_cast<char>(c)))); return 1; }
    // A UTF-8 sequence: wait until complete, then map to the code page.
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (len == 1) return 1;  // stray continuation byte
    if (b.size() < len) return 0;
    std::string cp = Utf8ToCp437(b.substr(0, len));
    // A typed question mark is ASCII and was handled above, so a "?" here is not passed on as a
    // key.
    if (cp.size() == 1 && cp != "?") out.push_back(InputEvent::Key(cp));
    return len;
  }
  // A single Esc may be the key or the start of a sequence; the next byte or Flush decides.
  if (b.size() < 2) return 0;
  if (b[1] == 'O') {  // SS3
    if (b.size() < 3) return 0;
    if (b[2] == 'M') { out.push_back(InputEvent::Key("\r")); return 3; }
    if (int k = LetterKey(b[2])) out.push_back(InputEvent::Extended(k));
    return 3;
  }
  if (b[1] != '[') {
    // Esc followed by an ordinary key: the Esc key, then that key.
    out.push_back(InputEvent::Key("\x1b"));
    return 1;
  }
  // CSI: old three-byte mouse report.
  if (b.size() >= 3 && b[2] == 'M') {
    if (b.size() < 6) return 0;
    // Code, column and row are each sent with 32 added: bytes 32, 33, 33 are a left press at
    // column 1, row 1.
    int cb = static_cast<unsigned char>(b[3]) - 32;
    int x = static_cast<unsigned char>(b[4]) - 32;
    int y = static_cast<unsigned char>(b[5]) - 32;
    MouseFromCode(cb, false, x, y, out);
    return 6;
  }
  // Linux console F1-F5: ESC [ [ A..E
  if (b.size() >= 3 && b[2] == '[') {
    if (b.size() < 4) return 0;
    if (b[3] >= 'A' && b[3] <= 'E') out.push_back(InputEvent::Extended(key::kF1 + (b[3] - 'A')));
    return 4;
  }
  // Parameter bytes 0x30-0x3F, intermediate 0x20-0x2F, final 0x40-0x7E.
  size_t i = 2;
  while (i < b.size() && static_cast<unsigned char>(b[i]) >= 0x20 &&
         static_cast<unsigned char>(b[i]) <= 0x3F)
    ++i;
  // No final byte yet: wait for more, but give up beyond 64 bytes so that the buffer cannot grow
  // without end.
  if (i >= b.size()) return b.size() > 64 ? b.size() : 0;  // runaway: drop
  const char fin = b[i];
  const auto uf = static_cast<unsigned char>(fin);
  // The offending byte stays in the buffer, so an Esc there can start a new sequence: in Esc [ 1
  // Esc [ A three bytes go and the Up key is still found.
  if (uf < 0x40 || uf > 0x7E) return i;  // broken sequence: drop its start
  std::string params = b.substr(2, i - 2);
  const size_t used = i + 1;
  // SGR mouse report: "<0;10;5M" is a left press at column 10, row 5, and a final "m" is the
  // release. With fewer than three numbers it is used up without an event.
  if (!params.empty() && params[0] == '<' && (fin == 'M' || fin == 'm')) {
    int v[3] = {0, 0, 0};
    int n = 0;
    const char* p = params.c_str() + 1;
    while (*p && n < 3) {
      char* end = nullptr;
      v[n++] = static_cast<int>(std::strtol(p, &end, 10));
      p = (*end == ';') ? end + 1 : end;
      if (*end != ';') break;
    }
    if (n == 3) MouseFromCode(v[0], fin == 'm', v[1], v[2], out);
    return used;
  }
  // Reading stops at the first semicolon, so modifiers are ignored: Esc [ 3 ; 5 ~ is plain Delete.
  const int first = std::atoi(params.c_str());
  if (fin == '~') {
    if (int k = TildeKey(first)) out.push_back(InputEvent::Extended(k));
  } else if (int k = LetterKey(fin)) {
    out.push_back(InputEvent::Extended(k));
  }
  return used;
}

}  // namespace platform
