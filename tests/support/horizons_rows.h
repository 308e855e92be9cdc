// Reads the Horizons answers that Debian's python3-astroquery ships as its
// own test data: an outside truth for element and state conversions.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline const std::string kHorizonsData =
    "/usr/lib/python3/dist-packages/astroquery/jplhorizons/tests/data/";

// The numbers of the one data row between $$SOE and $$EOE of a Horizons file
// (empty when the file is missing).
inline std::vector<double> HorizonsRow(const std::string& file) {
  std::ifstream in(kHorizonsData + file);
  std::string line;
  std::vector<double> out;
  bool inData = false;
  while (std::getline(in, line)) {
    if (line.rfind("$$SOE", 0) == 0) {
      inData = true;
      continue;
    }
    if (line.rfind("$$EOE", 0) == 0) break;
    if (!inData) continue;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ',')) {
      if (field.find("A.D.") != std::string::npos) continue;
      const size_t b = field.find_first_not_of(' ');
      if (b != std::string::npos) out.push_back(std::stod(field.substr(b)));
    }
  }
  return out;
}

}  // namespace test_support
