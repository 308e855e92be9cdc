/*
 * Reads and writes the text form of the fitted corrections. ReadFittedTables and FittedTablesText
 * are counterparts: finite values written with Exact read back as the same doubles, and all-zero
 * rows, left out on writing, come back as zeros where a later row of the same table follows.
 */
#include "data/planetsets/fitted_tables.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Seventeen significant digits let a finite double read back unchanged: 0.1 becomes
// 0.10000000000000001. The longest result, 24 characters, fits buf.
std::string Exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

// A missing entry counts as 0, so an empty FittedTables leaves the reference terms as they are.
double FittedTables::Correction(int32_t set, const std::string& body) const {
  const auto it = TermCorrection.find({set, body});
  return it == TermCorrection.end() ? 0 : it->second;
}

FittedTables ReadFittedTables(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  FittedTables t;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    auto bad = [&] { return std::runtime_error(path + ", line " + std::to_string(number) + ": not a table entry"); };
    std::string extra;
    if (kind == "term") {
      int32_t set;
      std::string body;
      double value;
      if (!(words >> set >> body >> value) || (words >> extra)) throw bad();
      t.TermCorrection[{set, body}] = value;
    } else if (kind == "row") {
      std::string file;
      int32_t row;
      std::array<double, 8> c;
      // The row number sets the table's size below, so the upper bound limits how far one line can
      // grow it.
      if (!(words >> file >> row) || row < 0 || row > 1000) throw bad();
      for (double& v : c)
        if (!(words >> v)) throw bad();
      if (words >> extra) throw bad();
      auto& rows = t.Rows[file];
      // Rows may come in any order: if row 5 comes first, rows 0 to 5 are created as zeros and row
      // 5 is then filled. A repeated row replaces the earlier one.
      if (static_cast<int32_t>(rows.size()) <= row) rows.resize(row + 1, std::array<double, 8>{});
      rows[row] = c;
    } else {
      throw bad();
    }
  }
  return t;
}

std::string FittedTablesText(const FittedTables& t, const std::string& header) {
  std::ostringstream out;
  std::istringstream lines(header);
  for (std::string l; std::getline(lines, l);) out << "# " << l << '\n';
  for (const auto& [key, value] : t.TermCorrection)
    out << "term " << key.first << ' ' << key.second << ' ' << Exact(value) << '\n';
  for (const auto& [file, rows] : t.Rows)
    for (size_t r = 0; r < rows.size(); ++r) {
      bool any = false;
      for (double v : rows[r]) any = any || v != 0;
      if (!any) continue;
      out << "row " << file << ' ' << r;
      for (double v : rows[r]) out << ' ' << Exact(v);
      out << '\n';
    }
  return out.str();
}
