/*
 * Converts text between console bytes, Unicode code points and UTF-8, with code points as the
 * meeting place of all the conversions. Going out, Cp437ToUnicode looks a byte up in the tables
 * and AppendUtf8 encodes the result. Coming in, DecodeUtf8At reads one sequence at a time and
 * UnicodeToCp437 searches the same tables backwards. DecodeWindowText shares that decoder but
 * stops at code points, and first has to decide which encoding it was given. No state is kept
 * between calls.
 */
#include "platform/code_page.h"

namespace platform {
namespace {

// Code points of console bytes 0x00-0x1F.
constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Code points of console bytes 0x80-0xFF.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Code points of Windows-1252 bytes 0x80-0x9F (0 where the byte is unused).
constexpr char16_t kWin1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Reads one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
size_t DecodeUtf8At(std::string_view text, size_t i, char32_t& u) {
  const auto c = static_cast<unsigned char>(text[i]);
  size_t len = 0;
  if (c < 0x80) { u = c; return 1; }
  if ((c & 0xE0) == 0xC0) { u = c & 0x1F; len = 2; }
  else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; len = 3; }
  else if ((c & 0xF8) == 0xF0) { u = c & 0x07; len = 4; }
  else return 0;
  // A sequence cut off by the end of the text is refused here, so the loop below never reads past
  // it.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    u = (u << 6) | (d & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, where a value is spelt with more bytes than it needs: C0 80 decodes to
  // 0 with length 2, below the minimum 0x80. On any refusal u may already have been changed, so
  // callers must test the length first.
  if (u < kMin[len] || u > 0x10FFFF) return 0;
  return len;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b == 0x7F) return 0x2302;
  if (b < 0x80) return b;
  return kHigh[b - 0x80];
}

bool UnicodeToCp437(char32_t u, uint8_t& b) {
  if (u >= 0x20 && u < 0x7F) { b = static_cast<uint8_t>(u); return true; }
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == u) { b = static_cast<uint8_t>(0x80 + i); return true; }
  // Starts at 1 because entry 0 is the blank, which the first test has already mapped to byte
  // 0x20. Byte 0 therefore does not survive a round trip.
  for (int i = 1; i < 32; ++i)
    if (kLow[i] == u) { b = static_cast<uint8_t>(i); return true; }
  if (u == 0x2302) { b = 0x7F; return true; }
  return false;
}

// The lead byte carries the top bits and each following byte six more: U+2550 becomes E2 95 90.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    size_t len = DecodeUtf8At(utf8, i, u);
    // Skipping a single byte lets decoding pick up again at the next valid sequence. A three-byte
    // character that lost its last byte gives two question marks, one for each byte left.
    if (len == 0) { out += '?'; ++i; continue; }
    uint8_t b = 0;
    out += UnicodeToCp437(u, b) ? static_cast<char>(b) : '?';
    i += len;
  }
  return out;
}

// The first pass checks the whole text, so the second can add each returned length without meeting
// a 0, which would loop forever. Plain ASCII takes the bytewise path, with the same result. A lone
// B0 is invalid UTF-8 and is read as the degree sign, as is the pair C2 B0.
std::u32string DecodeWindowText(std::string_view text) {
  bool utf8 = true, multi = false;
  for (size_t i = 0; i < text.size();) {
    char32_t u = 0;
    size_t len = DecodeUtf8At(text, i, u);
    if (len == 0) { utf8 = false; break; }
    multi |= len > 1;
    i += len;
  }
  std::u32string out;
  if (utf8 && multi) {
    for (size_t i = 0; i < text.size();) {
      char32_t u = 0;
      i += DecodeUtf8At(text, i, u);
      out += u;
    }
    return out;
  }
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Only 0x80-0x9F need the table; the other bytes equal their code points.
    if (b >= 0x80 && b < 0xA0)
      out += kWin1252[b - 0x80] ? static_cast<char32_t>(kWin1252[b - 0x80]) : U'?';
    else
      out += static_cast<char32_t>(b);
  }
  return out;
}

}  // namespace platform
