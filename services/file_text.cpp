/*
 * Splits a text held in memory into numbers, name fields and lines. One position moves forward
 * through it, and at_line_start_ carries over from one read to the next whether the line is
 * already used up, so that a missing name reads as empty instead of swallowing the following line.
 * Bad or missing items do not stop the reading: they give 0 or an empty text and leave marks that
 * stay set until Open, so they can be checked after a run of reads.
 */
#include "services/file_text.h"

#include "common/free_format.h"
#include "common/number_text.h"
#include "common/rounding.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Resets the position, the marks and the line count together, so one reader can take several files
// in turn.
bool FileTextReader::Open(const std::string& path, const FileLimit& limit, std::string* refusal) {
  text_.clear();
  pos_ = 0;
  at_line_start_ = true;
  malformed_ = past_end_ = false;
  malformed_line_ = 0;
  number_start_ = std::string::npos;
  line_pos_ = 0;
  line_no_ = 1;
  return ReadFileContents(path, text_, limit, refusal);
}

int32_t FileTextReader::Line() const {
  // Counted on from the last position asked about; the reader only moves on.
  if (pos_ < line_pos_) {
    line_pos_ = 0;
    line_no_ = 1;
  }
  for (; line_pos_ < pos_ && line_pos_ < text_.size(); ++line_pos_)
    if (text_[line_pos_] == '\n') ++line_no_;
  return line_no_;
}

// Counts from the start of the text on each call, because the number may begin before the position
// Line() has reached: reading it may already have consumed its line end.
int32_t FileTextReader::LastNumberLine() const {
  if (number_start_ == std::string::npos) return 0;
  const size_t end = std::min(number_start_, text_.size());
  const auto first = text_.begin();
  return 1 + static_cast<int32_t>(std::count(first, first + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Consumes "\r\n", "\n" or a lone "\r" at the current position.
void FileTextReader::SkipLineEnd() {
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
static bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

Ext FileTextReader::ReadNumber() {
  while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
  if (pos_ >= text_.size()) {
    past_end_ = true;
    at_line_start_ = true;
    return 0;
  }
  const size_t start = pos_;
  number_start_ = start;
  while (pos_ < text_.size() && !IsBlank(text_[pos_]) && !IsLineEnd(text_[pos_]) &&
         text_[pos_] != ',')
    ++pos_;
  const std::string field = text_.substr(start, pos_ - start);
  bool ok = true;
  Ext v = NumberValue(field, &ok);
  // An empty field, as between the commas of "1,,2", is a plain 0 and not malformed.
  if (!ok && !field.empty()) {
    // Only the first bad field's line is kept; it is taken before the line end is consumed, while
    // the position is still on that line.
    if (!malformed_) malformed_line_ = Line();
    malformed_ = true;
    // NumberValue gives 12 for "12AB", but the reader gives 0.
    v = 0;
  }
  // Delimiter: blanks, then one comma or one line end.
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  // With "5 abc" the position stops at "a" and the line stays open, so ReadText can fetch the
  // label.
  at_line_start_ = false;
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
  } else if (pos_ >= text_.size() || IsLineEnd(text_[pos_])) {
    SkipLineEnd();
    at_line_start_ = true;
  }
  return v;
}

std::string FileTextReader::ReadText() {
  if (at_line_start_ || pos_ >= text_.size()) {
    // The item would start on a new line: the name field of the line just
    // read is empty.
    if (pos_ >= text_.size()) past_end_ = true;
    // Clearing the flag without moving lets the next ReadText read the new line.
    at_line_start_ = false;
    return {};
  }
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  std::string out;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEnd(text_[pos_]))
      out += text_[pos_++];
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    // Whatever follows the closing quote up to the delimiter is dropped.
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
  } else {
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]))
      out += text_[pos_++];
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
  }
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
    at_line_start_ = false;
  } else {
    SkipLineEnd();
    at_line_start_ = true;
  }
  return out;
}

std::string FileTextReader::ReadLine() {
  if (pos_ >= text_.size()) {
    past_end_ = true;
    return {};
  }
  std::string out;
  while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) out += text_[pos_++];
  SkipLineEnd();
  at_line_start_ = true;
  return out;
}

std::string FileTextReader::ReadRestOfLine() {
  if (at_line_start_) return {};
  return ReadLine();
}

Ext NumberValue(const std::string& text, bool* ok) {
  size_t k = 0;
  const size_t n = text.size();
  while (k < n && IsBlank(text[k])) ++k;
  std::string num;
  if (k < n && (text[k] == '+' || text[k] == '-')) num += text[k++];
  size_t digits = 0;
  while (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) num += text[k++], ++digits;
  if (k < n && text[k] == '.') {
    num += text[k++];
    while (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) num += text[k++], ++digits;
  }
  if (digits > 0 && k < n && std::strchr("EeDd", text[k]) != nullptr) {
    size_t j = k + 1;
    // A D exponent is rewritten with E: "1.5D3" goes to NumericValue as "1.5E3".
    std::string ex = "E";
    if (j < n && (text[j] == '+' || text[j] == '-')) ex += text[j++];
    size_t ed = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ex += text[j++], ++ed;
    if (ed > 0) {
      num += ex;
      k = j;
    } else if (j == n || IsBlank(text[j])) {
      k = j;  // "1.5E" reads as 1.5
    }
  }
  bool good = digits > 0;
  if (k < n && (text[k] == '#' || text[k] == '!')) ++k;
  while (k < n && IsBlank(text[k])) ++k;
  if (k != n) good = false;
  if (ok) *ok = good;
  if (digits == 0) return 0;
  Ext v = NumericValue(num);
  // Digits that do not give a finite value count as a failure too, even when the text is well
  // formed.
  if (!std::isfinite(v)) {
    if (ok) *ok = false;
    return 0;
  }
  return v;
}

// The mask's closing blank keeps numbers written one after another apart, which ReadNumber needs
// to split them.
std::string MaskState(Ext x) { return FormatUsing("##.#################^^^^ ", x); }

int32_t RoundToInt32(Ext x) { return ToInt32(x); }
