// Free-format reader and numeric value of a text (see free_format.h).
#include "common/free_format.h"

#include "common/file_contents.h"
#include "common/rounding.h"

#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies the numeric prefix of text into buf (D exponent turned into E);
// returns false when there is no number. buf holds at least 64 bytes; a
// longer prefix goes into big.
bool NumericPrefix(std::string_view s, std::string& big, char* buf, size_t bufsize,
                   const char*& out) {
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  size_t start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  // A lone sign or point has no digits and counts as no number, which the caller turns into 0.
  if (digits == 0) return false;
  size_t mant_end = i;
  size_t exp_at = std::string_view::npos;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // The exponent is tried with a separate index, so that a letter without digits after it is
    // left out: "3E+" gives 3, while "3D+2" is taken whole and gives 300.
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) ++j;
      exp_at = i;
      i = j;
    }
  }
  size_t end = exp_at == std::string_view::npos ? mant_end : i;
  size_t len = end - start;
  char* dst = buf;
  // The extra byte is for the terminating zero that the C conversion functions need.
  if (len + 1 > bufsize) {
    big.assign(len + 1, '\0');
    dst = big.data();
  }
  for (size_t k = 0; k < len; ++k) dst[k] = s[start + k];
  // The C functions do not know D as an exponent letter, so it is overwritten in the copy; exp_at
  // counts from the start of the text, hence the subtraction.
  if (exp_at != std::string_view::npos) dst[exp_at - start] = 'E';
  dst[len] = '\0';
  out = dst;
  return true;
}

// Both buffers live here because p points into one of them and must stay valid until convert
// returns. Only the checked prefix reaches convert, so forms that the C functions would also
// accept are shut out: "0x10" gives 0, and so do "inf" and "nan".
template <class T, class F>
T ParseWith(std::string_view s, F convert) {
  char buf[96];
  std::string big;
  const char* p = nullptr;
  if (!NumericPrefix(s, big, buf, sizeof buf, p)) return T(0);
  return convert(p, nullptr);
}

// Numbers are read with a point as decimal separator whatever locale the
// program has set.
locale_t CLocale() {
  // Created once on first use and kept for the rest of the run.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

}  // namespace

long double NumericValue(std::string_view text) {
  return ParseWith<long double>(text, [](const char* p, char** e) { return strtold_l(p, e, CLocale()); });
}

double NumericValueDouble(std::string_view text) {
  return ParseWith<double>(text, [](const char* p, char** e) { return strtod_l(p, e, CLocale()); });
}

float NumericValueSingle(std::string_view text) {
  return ParseWith<float>(text, [](const char* p, char** e) { return strtof_l(p, e, CLocale()); });
}

FreeFormatReader FreeFormatReader::FromText(std::string text) {
  FreeFormatReader r;
  r.data_ = std::move(text);
  r.open_ = true;
  return r;
}

FreeFormatReader FreeFormatReader::FromFile(const std::string& path) {
  FreeFormatReader r;
  // No refusal text is asked for, so a missing file and a refused one look alike to the caller:
  // not open, with empty data that is at its end at once.
  r.open_ = ReadFileContents(path, r.data_);
  return r;
}

void FreeFormatReader::SkipLineEnd() {
  // Testing CR before LF takes a CRLF pair as one line end, while of two LFs the second stays.
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

// Takes one separator at most, so in ",," the second comma is left to end an empty field of its
// own.
void FreeFormatReader::SkipFieldEnd() {
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',')
      ++pos_;
    else if (IsLineEnd(data_[pos_]))
      SkipLineEnd();
  }
}

// Line ends before the token are skipped like blanks, so numbers may run over several lines. With
// "12 , 7" the first call returns "12" and stops at offset 4, just after the comma. The view
// points into data_ and is valid only as long as that text is.
std::string_view FreeFormatReader::NextToken() {
  const size_t n = data_.size();
  while (pos_ < n && (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
  size_t start = pos_;
  while (pos_ < n && !IsBlank(data_[pos_]) && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  std::string_view tok(data_.data() + start, pos_ - start);
  while (pos_ < n && IsBlank(data_[pos_])) ++pos_;
  SkipFieldEnd();
  return tok;
}

long double FreeFormatReader::ReadNumber() { return NumericValue(NextToken()); }
double FreeFormatReader::ReadDouble() { return NumericValueDouble(NextToken()); }
float FreeFormatReader::ReadSingle() { return NumericValueSingle(NextToken()); }
int32_t FreeFormatReader::ReadInt32() { return ToInt32(ReadNumber()); }

// Unlike a number, a text does not skip line ends before it: on an empty line it reads empty and
// consumes that line's end. Without quotes, blanks before the comma stay part of the text.
std::string FreeFormatReader::ReadText() {
  const size_t n = data_.size();
  while (pos_ < n && IsBlank(data_[pos_])) ++pos_;
  std::string text;
  if (pos_ < n && data_[pos_] == '"') {
    // A missing closing quote ends the text at the line end, so it cannot swallow the following
    // lines.
    size_t start = ++pos_;
    while (pos_ < n && data_[pos_] != '"' && !IsLineEnd(data_[pos_])) ++pos_;
    text.assign(data_, start, pos_ - start);
    if (pos_ < n && data_[pos_] == '"') ++pos_;
    while (pos_ < n && IsBlank(data_[pos_])) ++pos_;
  } else {
    size_t start = pos_;
    while (pos_ < n && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
    text.assign(data_, start, pos_ - start);
  }
  SkipFieldEnd();
  return text;
}

// After a field that was the last on its line this returns the next line, because reading the
// field has already consumed the line end.
std::string FreeFormatReader::ReadLine() {
  const size_t n = data_.size();
  size_t start = pos_;
  while (pos_ < n && !IsLineEnd(data_[pos_])) ++pos_;
  std::string line(data_, start, pos_ - start);
  SkipLineEnd();
  return line;
}
