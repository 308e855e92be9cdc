/*
 * Turns the text fields of a body-set file into names, colours, keys and number lists, and tests
 * masses and states against physical bounds. The colour functions are inverse to each other within
 * rounding. The functions keep no state, so they can be called in any order.
 */
#include "core/body_set_format.h"

#include <cmath>
#include <cstring>

#include "common/blank_text.h"
#include "common/little_endian.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "services/file_text.h"

NameField ParseNameField(const std::string& field) {
  std::string text = field;
  for (char& ch : text)
    if (ch == '/') ch = '_';
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  NameField out;
  out.Name = text.substr(0, 9);
  // The name is a fixed field of 9 characters: blanks that pad it carry nothing.
  while (!out.Name.empty() && out.Name.back() == ' ') out.Name.pop_back();
  // Trailing blanks are already gone, so padding is not taken for a code. "Ceres     009900" gives
  // the name Ceres and the code 9900.
  if (text.size() > 10) {
    const int32_t code = ToInt32(NumberValue(text.substr(text.size() - 6)));
    if (code > 5) out.ColorCode = code;
  }
  return out;
}

int32_t ColorFromCode(int32_t code) {
  // 255 / 99, so that the digit pair 99 becomes full intensity: code 4999 gives red 255 and green
  // 126.
  const double f = 2.575758;
  const int32_t r = ToInt32(f * (code % 100));
  const int32_t g = ToInt32(f * ((code / 100) % 100));
  const int32_t b = ToInt32(f * ((code / 10000) % 100));
  return r + 256 * g + 65536 * b;
}

std::string ColorCodeText(int32_t rgb) {
  const double f = 2.575758;
  const int r = rgb & 0xff, g = (rgb >> 8) & 0xff, b = (rgb >> 16) & 0xff;
  return FormatPicture(b / f, "00") + FormatPicture(g / f, "00") + FormatPicture(r / f, "00");
}

int32_t NameKeyOf(const std::string& name) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  for (size_t k = 0; k < 4 && k < name.size(); ++k) bytes[k] = static_cast<unsigned char>(name[k]);
  return LoadInt32(bytes);
}

int ParseNumberList(std::string text, std::array<double, 9>& list) {
  text = TrimBlanks(text);
  list[1] = list[2] = list[3] = 0;
  for (size_t j = 0;; ++j) {
    // Tested before the write, so a tenth number returns -1 with nine entries filled. Entries from
    // 4 on that are not given keep the caller's values.
    if (j >= list.size()) return -1;
    list[j] = static_cast<double>(NumberValue(text.substr(0, text.find(' '))));
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return static_cast<int>(j + 1);
    text = TrimBlanks(text.substr(blank));
  }
}

bool IsBodyState(const Ext state[6]) {
  for (int c = 0; c < 6; ++c)
    if (!(std::fabs(state[c]) <= (c < 3 ? kFarthestGm : kFastestKms))) return false;
  return true;
}

// A mass that is not a number fails both comparisons and is refused.
bool IsBodyMass(Ext mass) { return mass >= 0 && mass <= kHeaviestMass; }
