// Reading and writing the text of the main program's data and body-set files:
// free-format numbers (a blank, comma, tab or line end ends a number; E or D
// exponents; a trailing "#" type mark is ignored), name fields, whole lines;
// numbers written in the plain form or through the fixed masks of the files.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "common/file_contents.h"

// A text file held in memory and read item by item. Past the end of the text
// a number reads 0 and a text reads empty; LF and CRLF line ends are accepted.
class FileTextReader {
 public:
  FileTextReader() = default;
  explicit FileTextReader(std::string text) : text_(std::move(text)) {}

  // Loads a whole file through ReadFileContents, within the limit of its
  // kind; false (and an empty text) when it does not exist or is not read
  // (*refusal then says why, as ReadFileContents does).
  bool Open(const std::string& path, const FileLimit& limit = kDataFile,
            std::string* refusal = nullptr);

  // True when every character has been consumed.
  bool AtEnd() const { return pos_ >= text_.size(); }

  // Reads one free-format number. Blanks, tabs and line ends before it are
  // skipped; the delimiter after it (a comma or a line end, with the blanks
  // before it) is consumed. A field that is not a number gives 0 and marks
  // the reader (Malformed()); past the end it gives 0 and marks PastEnd().
  Ext ReadNumber();

  // Reads a text item: the rest of the current line from the first non-blank
  // character up to a comma or the line end, trailing blanks kept off; a
  // field that starts with a double quote runs to the next double quote.
  // When the number before it ended its line, the item is empty.
  std::string ReadText();

  // Reads the rest of the current line whole and consumes its line end.
  std::string ReadLine();

  // Reads what is left of the line of the last item (a label after a number)
  // and consumes its line end; empty when that item already ended its line.
  std::string ReadRestOfLine();

  // 1-based line number of the next unread character.
  int32_t Line() const;
  // 1-based line number on which the last number read began (0 before any).
  int32_t LastNumberLine() const;

  bool Malformed() const { return malformed_; }
  int32_t MalformedLine() const { return malformed_line_; }
  bool PastEnd() const { return past_end_; }

 private:
  void SkipLineEnd();
  std::string text_;
  size_t pos_ = 0;
  bool at_line_start_ = true;  // the last item ended its line
  bool malformed_ = false;
  int32_t malformed_line_ = 0;
  bool past_end_ = false;
  size_t number_start_ = std::string::npos;  // where the last number began
  mutable size_t line_pos_ = 0;  // position up to which lines were counted
  mutable int32_t line_no_ = 1;
};

// Value of the leading number of a text: leading blanks skipped, the value
// ends at the first character that cannot continue a number (so "12AB" is 12
// and "AB" is 0). Exponents may be written with E or D. Sets ok (when given)
// to false when the text holds no number or has other characters after it
// (a trailing "#" or "!" type mark is allowed).
Ext NumberValue(const std::string& text, bool* ok = nullptr);

// The state mask "##.#################^^^^ " of the body-set files: 25
// characters, 18 significant digits.
std::string MaskState(Ext x);

// Rounds halves to even and limits to the 32-bit range (NaN gives 0).
int32_t RoundToInt32(Ext x);
