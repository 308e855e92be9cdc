/*
 * Feeds terminal byte streams to KeyDecoder and compares the events it appends with the expected
 * console keys and mouse or wheel events. Decode() turns a whole stream into short strings for the
 * table of cases, while the split and random tests call Feed() piece by piece, with Pending()
 * telling whether an unfinished sequence is held back. The code page tests check the character
 * conversions in both directions. The order is Feed() as often as needed, then Flush() at the end
 * of input.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace platform {
namespace {

// The braces build the string from two characters, so the leading zero byte is kept; a plain
// literal would end at it. Ext(72) is the bytes 0 and 72.
std::string Ext(int code) { return std::string{'\0', static_cast<char>(code)}; }

// Keys (mouse events as "M<event>,<button>@<column>,<row>", the wheel as
// "W<notch>" and across as "A<notch>") of a byte stream.
std::vector<std::string> Decode(const std::string& bytes) {
  KeyDecoder d;
  std::vector<InputEvent> ev;
  d.Feed(bytes, ev);
  // Ends the stream, so that a case finishing in the middle of a sequence, such as the lone Esc,
  // still has a definite result.
  d.Flush(ev);
  std::vector<std::string> out;
  for (auto& e : ev) {
    if (e.kind == InputEvent::Kind::kWheel)
      out.push_back((e.button == 1 ? "A" : "W") + std::to_string(e.event));
    else if (e.kind == InputEvent::Kind::kMouse)
      out.push_back("M" + std::to_string(e.event) + "," + std::to_string(e.button) + "@" +
                    std::to_string(e.column) + "," + std::to_string(e.row));
    else
      out.push_back(e.key);
  }
  return out;
}

TEST(KeyDecoder, TerminalSequencesBecomeConsoleKeys) {
  struct Case {
    std::string bytes;
    std::vector<std::string> keys;
  };
  // Mouse reports come in two forms. After "[<" the numbers are decimal and the last letter tells
  // press (M, event 4) from release (m, event 8). After "[M" there are three bytes, each with 32
  // added, so byte 39 is column 7; there a release is code 3 and names no button, hence "M8,0".
  const std::vector<Case> cases = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"\x1bOA\x1bOH\x1bOF", {Ext(72), Ext(71), Ext(79)}},
      {"\x1b[5~\x1b[6~\x1b[3~\x1b[2~", {Ext(73), Ext(81), Ext(83), Ext(82)}},
      {"\x1b[1~\x1b[4~\x1b[H\x1b[F", {Ext(71), Ext(79), Ext(71), Ext(79)}},
      {"\x1bOP\x1b[15~\x1b[21~\x1b[24~", {Ext(59), Ext(63), Ext(68), Ext(134)}},
      {"\x1b[1;5A", {Ext(72)}},                       // with a modifier
      {"\x1b[[E", {Ext(63)}},                         // Linux console F5
      {"a\r\x7f\t", {"a", "\r", "\x08", "\t"}},
      {"\xC2\xB0\xC3\xA9", {"\xF8", "\x82"}},         // degree sign, e-acute
      {"\xE2\x82\xAC", {}},                           // not in the code page
      {"\x1b[99X\x1b[<x", {}},                        // unknown, broken
      {"\x1b", {"\x1b"}},                             // a lone Esc
      {"\x1bq", {"\x1b", "q"}},
      {"\x1b[<2;10;5M\x1b[<2;10;5m", {"M4,2@10,5", "M8,2@10,5"}},
      {"\x1b[<0;81;27M", {"M4,1@81,27"}},
      {"\x1b[<35;4;4M", {"M1,0@4,4"}},                // motion without a button
      {"\x1b[<64;4;4M\x1b[<65;4;4M", {"W-1", "W1"}},     // wheel up, down
      {"\x1b[<66;4;4M\x1b[<67;4;4M", {"A-1", "A1"}},     // tilted left, right
      {"\x1b[<68;4;4M\x1b[<69;4;4M", {"A-1", "A1"}},     // up, down with Shift
      {std::string("\x1b[M") + char(32 + 0) + char(32 + 7) + char(32 + 3), {"M4,1@7,3"}},
      {std::string("\x1b[M") + char(32 + 3) + char(32 + 7) + char(32 + 3), {"M8,0@7,3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
  KeyDecoder d;
  std::vector<InputEvent> ev;
  d.Feed("\x1b[", ev);
  EXPECT_TRUE(d.Pending());
  d.Feed("<0;3", ev);
  EXPECT_TRUE(ev.empty());
  // This piece ends the mouse report and also starts a two-byte UTF-8 character, whose first byte
  // must wait for the next Feed().
  d.Feed(";4M\xC2", ev);
  d.Feed("\xB0", ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].column, 3);
  EXPECT_EQ(ev[0].row, 4);
  EXPECT_EQ(ev[1].key, "\xF8");
  EXPECT_FALSE(d.Pending());
}

TEST(CodePage, FrameCharactersAndDegreeSignMapToUnicode) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC\xF8\xB0\xDB"), "╔═╗║╚╝°░█");
  EXPECT_EQ(Utf8ToCp437("╔═°x"), "\xC9\xCD\xF8x");
  // Every byte but 0 and the blank has a glyph of its own and comes back.
  for (int b = 1; b < 256; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b)), back)) << b;
    EXPECT_EQ(back, b);
  }
}

TEST(CodePage, WindowTextIsWindows1252UnlessUtf8) {
  // A lone B0 is not valid UTF-8 and is read as Windows-1252; C2 B0 is valid, so both spellings
  // give the same degree sign.
  EXPECT_EQ(DecodeWindowText("15\xB0"), U"15°");
  EXPECT_EQ(DecodeWindowText("15\xC2\xB0"), U"15°");
  EXPECT_EQ(DecodeWindowText("\x80"), U"€");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(KeyDecoder, ArbitraryBytesNeverBreakIt) {
  // Random bytes, rich in escape-sequence material, fed in random pieces.
  uint32_t seed = 12345;
  // The fixed seed makes a failing round repeatable. The shift drops the low bits, which repeat
  // after short periods in such a generator.
  auto next = [&] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
  const std::string alphabet = "\x1b[O<;M~m0123456789ABCDHFPQRS\xC2\xB0\xE2\x82\xFF\x7f\r\n";
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d;
    std::vector<InputEvent> ev;
    std::string bytes;
    const int n = 1 + next() % 40;
    for (int i = 0; i < n; ++i)
      bytes += (next() % 4 == 0) ? static_cast<char>(next() % 256) : alphabet[next() % alphabet.size()];
    // Pieces are 1 to 5 bytes long; substr() clips the last one, so i may step past the end.
    for (size_t i = 0; i < bytes.size();) {
      const size_t len = 1 + next() % 5;
      d.Feed(bytes.substr(i, len), ev);
      i += len;
    }
    d.Flush(ev);
    EXPECT_FALSE(d.Pending());
    for (const auto& e : ev) {
      if (e.kind == InputEvent::Kind::kKey) {
        EXPECT_TRUE(e.key.size() == 1 || IsExtendedKey(e.key));
      } else if (e.kind == InputEvent::Kind::kMouse) {
        EXPECT_GE(e.column, 1);
        EXPECT_GE(e.row, 1);
      }
    }
  }
}

}  // namespace
}  // namespace platform
