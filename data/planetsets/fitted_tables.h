// The corrections fitted to each planetary model's source: per set and body a
// correction added to the body's reference attraction term (the constants
// files carry the sum), and the rows of the per-model polynomial tables. The
// tool data/modelfit/ writes them; the data build reads them from the file
// kept in the source tree, or writes zeros when asked for the zero tables.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct FittedTables {
  // (set number, body name as in the constants file) -> correction.
  std::map<std::pair<int32_t, std::string>, double> TermCorrection;
  // table file name -> rows from row 0, eight coefficients each.
  std::map<std::string, std::vector<std::array<double, 8>>> Rows;

  double Correction(int32_t set, const std::string& body) const;
};

// Text form, one entry a line ("#" starts a comment):
//   term SET BODY CORRECTION
//   row FILE ROW C1 C2 C3 C4 C5 C6 C7 C8
// Reading throws with the line number on a malformed line or a missing file.
FittedTables ReadFittedTables(const std::string& path);
std::string FittedTablesText(const FittedTables& tables, const std::string& header);
