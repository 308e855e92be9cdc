// Fixed-column fields of the observation records, columns counted from 1.
// A field beyond the record's end reads empty (a number 0, a blank).
#pragma once

#include <string_view>

#include "common/extended.h"
#include "common/free_format.h"

inline std::string_view RecordColumns(std::string_view rec, size_t first, size_t last) {
  if (rec.size() < first) return {};
  return rec.substr(first - 1, last - first + 1);
}

inline Ext RecordNumber(std::string_view rec, size_t first, size_t last) {
  return NumericValue(RecordColumns(rec, first, last));
}

inline char RecordChar(std::string_view rec, size_t column) {
  return rec.size() >= column ? rec[column - 1] : ' ';
}

// True when columns first..last all lie in the record and hold digits only;
// value is then their number.
inline bool RecordDigits(std::string_view rec, size_t first, size_t last, Ext& value) {
  if (rec.size() < last) return false;
  for (size_t c = first; c <= last; ++c)
    if (rec[c - 1] < '0' || rec[c - 1] > '9') return false;
  value = RecordNumber(rec, first, last);
  return true;
}

// True when columns first..last hold one number written with digits, at
// most one point and an optional leading sign (when `sign` is set), with
// blanks only before and after it; value is then the number. A field that
// runs past the record's end is read as far as the record goes.
inline bool RecordDecimal(std::string_view rec, size_t first, size_t last, Ext& value,
                          bool sign = false) {
  std::string_view f = RecordColumns(rec, first, last);
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  size_t k = 0, digits = 0, points = 0;
  if (sign && !f.empty() && (f[0] == '+' || f[0] == '-')) k = 1;
  for (; k < f.size(); ++k) {
    if (f[k] >= '0' && f[k] <= '9') ++digits;
    else if (f[k] == '.') ++points;
    else return false;
  }
  if (digits == 0 || points > 1) return false;
  value = NumericValue(f);
  return true;
}

// Calls f(line, lineNumber) for every line of text (line ends removed,
// LF or CRLF); stops when f returns false.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line, lineNumber)) return;
  }
}
