// Free-format reading of the suite's text files, and the numeric value of a
// text.
//
// Numbers: leading blanks, tabs and line ends are skipped; a number ends at
// a blank, a tab, a comma or a line end; blanks after it and one comma or
// one line end that follow are consumed, so "a , b" is two values and ",,"
// gives 0. A number takes the numeric value of its token: E or D exponent,
// a trailing "#" or "!" type mark ignored, "12abc" gives 12, "abc" 0.
// Texts: leading blanks skipped, then up to a comma or the line end (a text
// in double quotes may hold commas); the comma or line end is consumed.
// Lines: the rest of the current line, its end consumed.
// Past the end a number reads 0 and a text or line reads empty; AtEnd() is
// then true. LF, CRLF and lone CR all end a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Given a text; returns the numeric value of its leading part: leading blanks
// and tabs skipped, an optional sign, digits with an optional point, an
// optional exponent (E, e, D or d, optional sign, digits); conversion stops at
// the first character that cannot continue the number; no number gives 0.
// Parsed at full 80-bit precision (correctly rounded).
long double NumericValue(std::string_view text);

// The same, correctly rounded to a 64-bit or a 32-bit value (no double
// rounding through 80 bits).
double NumericValueDouble(std::string_view text);
float NumericValueSingle(std::string_view text);

class FreeFormatReader {
 public:
  FreeFormatReader() = default;

  // Given a whole file's contents (or any text); returns a reader over it.
  static FreeFormatReader FromText(std::string text);
  // Given a path; returns a reader over the file's contents, or an empty
  // reader with IsOpen() false when it cannot be read.
  static FreeFormatReader FromFile(const std::string& path);

  bool IsOpen() const { return open_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  long double ReadNumber();  // 80-bit value
  double ReadDouble();       // correctly rounded 64-bit value
  float ReadSingle();        // correctly rounded 32-bit value
  int32_t ReadInt32();       // the number rounded, halves to even (ToInt32)
  // The text of the next number field, as ReadNumber takes it (separators
  // consumed); it points into Text().
  std::string_view ReadNumberText() { return NextToken(); }
  std::string ReadText();
  std::string ReadLine();

  // Byte offset of the next character; the whole text.
  size_t Position() const { return pos_; }
  const std::string& Text() const { return data_; }

 private:
  std::string_view NextToken();  // the next number's token, separators consumed
  void SkipLineEnd();            // one LF, CRLF or CR if there
  void SkipFieldEnd();           // the comma or line end after a field, if there
  std::string data_;
  size_t pos_ = 0;
  bool open_ = false;
};
