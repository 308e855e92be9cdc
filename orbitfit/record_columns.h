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
