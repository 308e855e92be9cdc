// Shared pieces of the observation tests: the real observations of (12893)
// 1998 QS55 that Debian's python3-astroquery ships as test data, the
// project's own tables, and helpers to read the positions files back.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/free_format.h"

namespace obs_test {

inline const std::string kMpcObsJson =
    "/usr/lib/python3/dist-packages/astroquery/mpc/tests/data/mpc_obs.dat";
inline const std::string kSourceSites = std::string(SUITE_SOURCE_DIR) + "/data/sites/";
inline const std::string kHomeCfg = std::string(SUITE_HOME) + "/CFG/";

// The "original_record" fields of the JSON list, in file order (empty when
// the file is missing). Two-line records are stored joined.
inline std::vector<std::string> MpcRecords() {
  std::ifstream in(kMpcObsJson);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> out;
  const std::string key = "\"original_record\":\"";
  for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p)) {
    p += key.size();
    const size_t e = text.find('"', p);
    out.push_back(text.substr(p, e - p));
  }
  return out;
}

// The observation lines of a positions file (between the 3 heading lines
// and the end line "0").
inline std::vector<std::string> ObservationLines(const std::string& pos) {
  std::vector<std::string> lines;
  std::istringstream in(pos);
  std::string l;
  int n = 0;
  while (std::getline(in, l)) {
    if (++n <= 3) continue;
    if (l == "0") break;
    lines.push_back(l);
  }
  return lines;
}

// The numbers of a line.
inline std::vector<long double> Numbers(const std::string& line) {
  FreeFormatReader r = FreeFormatReader::FromText(line);
  std::vector<long double> v;
  while (!r.AtEnd()) v.push_back(r.ReadNumber());
  return v;
}

}  // namespace obs_test
