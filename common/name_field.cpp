/*
 * Cuts or pads names to a fixed width and compares them by prefix.
 */
#include "common/name_field.h"

#include "common/blank_text.h"

std::string Name9(const std::string& name) {
  std::string s = name.substr(0, 9);
  s.resize(9, ' ');
  return s;
}

bool SameBodyName(std::string_view a, std::string_view b) {
  std::string x = UpperCase(TrimBlanks(a)), y = UpperCase(TrimBlanks(b));
  // A blank name matches nothing, not even another blank one.
  if (x.empty() || y.empty()) return false;
  if (x.size() > y.size()) std::swap(x, y);
  if (x.size() < y.size() && x.size() < 8) return false;
  return y.compare(0, x.size(), x) == 0;
}
