// Character sets of the console and of the graphic window's text.
//
// The console keeps characters as bytes of the console code page 437 (frame
// characters 201, 205, 187, the degree sign 248, ...). The terminal shows them
// as their Unicode equivalents; typed characters come back the other way.
// Text drawn in the graphic window is in the Windows character set 1252
// (degree sign 176) or UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of console byte b (byte 0 is shown as a blank).
char32_t Cp437ToUnicode(uint8_t b);

// Console byte for code point u; returns false when the code page lacks it.
bool UnicodeToCp437(char32_t u, uint8_t& b);

// UTF-8 text of a string of console bytes.
std::string Cp437ToUtf8(std::string_view cp437);

// Console bytes of UTF-8 text; characters the code page lacks become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Appends code point u to out as UTF-8.
void AppendUtf8(std::string& out, char32_t u);

// Decodes graphic-window text: valid UTF-8 that holds a multi-byte sequence is
// read as UTF-8, anything else byte by byte as Windows-1252.
std::u32string DecodeWindowText(std::string_view text);

}  // namespace platform
