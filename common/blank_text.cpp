/*
 * Makes changed copies of a text, trimmed or in upper case; a text of blanks alone trims to an
 * empty string.
 */
#include "common/blank_text.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

}  // namespace

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For " ab " first is 1 and the last non-blank 2, giving the length 2 - 1 + 1 = 2.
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
