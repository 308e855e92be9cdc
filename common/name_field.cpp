#include "common/name_field.h"

std::string Name9(const std::string& name) {
  std::string s = name.substr(0, 9);
  s.resize(9, ' ');
  return s;
}
