#include "common/blank_text.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

}  // namespace

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::string TrimTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(kBlanks);
  if (last == std::string_view::npos) return {};
  return std::string(text.substr(0, last + 1));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::vector<std::string> WrapAtBlanks(std::string_view text, size_t width) {
  if (width == 0) width = 1;
  // The blanks a text starts with are its indent, kept on every line.
  size_t indent = 0;
  while (indent < text.size() && text[indent] == ' ') ++indent;
  if (indent >= width / 2) indent = 0;
  const std::string lead(indent, ' ');
  std::vector<std::string> lines;
  std::string line = lead;
  size_t k = indent;
  while (k < text.size()) {
    if (text[k] == ' ') {
      ++k;
      continue;
    }
    size_t end = text.find(' ', k);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(k, end - k);
    k = end;
    if (line.size() == indent) {
      line += word;
    } else if (line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
    } else {
      lines.push_back(line);
      line = lead + std::string(word);
    }
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line = lead + line.substr(width);
    }
  }
  if (line.size() > indent || lines.empty()) lines.push_back(line);
  return lines;
}
