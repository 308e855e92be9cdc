/*
 * Reads comma-, blank- and line-separated numbers and text from a file held whole in memory, and
 * formats numbers back into fixed layouts. The read methods share one position and a flag telling
 * whether the last item consumed its line's end, so the order of calls must follow the order of
 * items in the file. Bad numbers and reads past the end do not stop the reading: they yield 0 or
 * an empty string and set flags. The free functions below the reader keep no state, and ReadNumber
 * relies on one of them to judge each field.
 */
#include "core/file_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

bool FileTextReader::Open(const std::string& path) {
  // Binary mode keeps "\r" in the text, so SkipLineEnd sees the same line ends on any platform.
  // State is reset before the failure test, so a failed open leaves an empty reader, not the
  // previous file's text.
  std::ifstream in(path, std::ios::binary);
  text_.clear();
  pos_ = 0;
  at_line_start_ = true;
  malformed_ = past_end_ = false;
  malformed_line_ = 0;
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text_ = ss.str();
  return true;
}

// Counted afresh from the start of the text at each call, by "\n" only; the cost grows with the
// position.
int32_t FileTextReader::Line() const {
  int32_t n = 1;
  for (size_t k = 0; k < pos_ && k < text_.size(); ++k)
    if (text_[k] == '\n') ++n;
  return n;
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
  while (pos_ < text_.size() && !IsBlank(text_[pos_]) && !IsLineEnd(text_[pos_]) &&
         text_[pos_] != ',')
    ++pos_;
  const std::string field = text_.substr(start, pos_ - start);
  bool ok = true;
  Ext v = NumberValue(field, &ok);
  // An empty field, as between the commas of "1,,3", counts as 0 and is not malformed. Only the
  // first bad field's line is kept, and it is taken before the line end is consumed, so it names
  // the field's own line.
  if (!ok && !field.empty()) {
    if (!malformed_) malformed_line_ = Line();
    malformed_ = true;
    v = 0;
  }
  // Delimiter: blanks, then one comma or one line end.
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  at_line_start_ = false;
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ++pos_;
  } else if (pos_ >= text_.size() || IsLineEnd(text_[pos_])) {
    // The flag set here stops a following ReadText or ReadRestOfLine from taking the next line's
    // content as part of this one.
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
    // The position stays put while the flag is cleared, so one missing text gives one empty string
    // and a second call reads on from the next line.
    at_line_start_ = false;
    return {};
  }
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  std::string out;
  // Inside quotes commas and trailing blanks belong to the text; a missing closing quote ends the
  // item at the line end.
  if (pos_ < text_.size() && text_[pos_] == '"') {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEnd(text_[pos_]))
      out += text_[pos_++];
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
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

// Accepts blanks, sign, digits, point, an exponent marked E or D, and one trailing "#" or "!".
// With other text behind it, "12abc" returns 12 but sets ok to false; ok may be null.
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
    // D exponents are rewritten with E because strtold does not know them: "1.5D3" becomes
    // "1.5E3", or 1500.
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
  Ext v = std::strtold(num.c_str(), nullptr);
  // A number too large for the type comes back from strtold as infinity; it is refused and given
  // as 0.
  if (!std::isfinite(v)) {
    if (ok) *ok = false;
    return 0;
  }
  return v;
}

std::string PlainNumber(double x, bool single) {
  const int digits = single ? 7 : 15;
  if (x == 0 || !std::isfinite(x)) return " 0";
  char buf[64];
  // Rounding comes first, so the exponent already includes any carry: 9.99999999 in single gives
  // 1.000000e+01 and prints as " 10".
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(x));
  // Mantissa digits and decimal exponent of the rounded value.
  std::string s(buf);
  const size_t epos = s.find('e');
  std::string mant = s.substr(0, epos);
  const int ex = std::atoi(s.c_str() + epos + 1);
  std::string dig;
  for (char c : mant)
    if (c != '.') dig += c;
  while (dig.size() > 1 && dig.back() == '0') dig.pop_back();
  std::string out;
  // Plain notation serves exponents from -digits to digits - 1. In single, 0.5 gives " .5", 1234.5
  // gives " 1234.5" and 10000000 (exponent 7) gives " 1E+07".
  if (ex >= -digits && ex < digits) {
    if (ex < 0) {
      out = "." + std::string(static_cast<size_t>(-ex - 1), '0') + dig;
    } else if (static_cast<int>(dig.size()) <= ex + 1) {
      out = dig + std::string(static_cast<size_t>(ex + 1 - static_cast<int>(dig.size())), '0');
    } else {
      out = dig.substr(0, static_cast<size_t>(ex + 1)) + "." + dig.substr(static_cast<size_t>(ex + 1));
    }
  } else {
    out = dig.substr(0, 1);
    if (dig.size() > 1) out += "." + dig.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    out += eb;
  }
  return (x < 0 ? "-" : " ") + out;
}

std::string MaskExponent(Ext x, int int_places, int decimals) {
  if (!std::isfinite(x)) x = 0;
  // One digit before the point; the remaining integer places are blanks or
  // the sign.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*Le", decimals, std::fabs(x));
  std::string s(buf);
  const size_t epos = s.find('e');
  std::string mant = s.substr(0, epos);
  const int ex = std::atoi(s.c_str() + epos + 1);
  if (x == 0) mant = "0." + std::string(static_cast<size_t>(decimals), '0');
  char eb[16];
  std::snprintf(eb, sizeof eb, "E%c%02d", (ex < 0 && x != 0) ? '-' : '+', x == 0 ? 0 : std::abs(ex));
  std::string body = (std::signbit(x) && x != 0 ? "-" : "") + mant;
  if (decimals == 0) body = body.substr(0, body.size() - 1);  // no point
  // The width is a minimum: with int_places 2 and decimals 2, -1250 gives "-1.25E+03" and 1250
  // gives " 1.25E+03". A three-digit exponent makes the result longer.
  const size_t width = static_cast<size_t>(int_places + 1 + decimals) - (decimals == 0 ? 1 : 0);
  if (body.size() < width) body = std::string(width - body.size(), ' ') + body;
  return body + eb;
}

std::string MaskFixed(Ext x, int int_places, int decimals) {
  if (!std::isfinite(x)) x = 0;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimals, x);
  std::string s(buf);
  // "-0.00" for a tiny negative value is written without its sign.
  bool all_zero = true;
  for (char c : s)
    if (c >= '1' && c <= '9') all_zero = false;
  if (all_zero && s[0] == '-') s.erase(0, 1);
  // Pads on the left to the mask's width but never cuts: 3.14159 with 3 places and 2 decimals
  // gives "  3.14", while a larger number runs over the width.
  const size_t width = static_cast<size_t>(int_places + (decimals > 0 ? 1 + decimals : 0));
  if (s.size() < width) s = std::string(width - s.size(), ' ') + s;
  return s;
}

int32_t RoundToInt32(Ext x) {
  if (std::isnan(x)) return 0;
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The
  // limits are tested before the cast, since converting an out-of-range value is undefined.
  const Ext r = std::nearbyint(x);
  if (r >= 2147483647.0L) return INT32_MAX;
  if (r <= -2147483648.0L) return INT32_MIN;
  return static_cast<int32_t>(r);
}
