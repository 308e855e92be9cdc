/*
 * Turns the lines of the source files into structs with angles in radians. Fixed-column lines go
 * through Field and Sexagesimal, which refuse a bad number, and tab-separated ones through
 * ForEachRow, whose cells are read with atof and atoi, so unreadable text becomes 0 there. Lines
 * that do not fit are skipped without a message, and a file that cannot be opened gives an empty
 * list, which the caller has to test.
 */
#include "data/stars/star_sources.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

// The number that fills text[from, from + length) (blanks around it allowed).
bool Field(const std::string& text, size_t from, size_t length, double& v) {
  if (text.size() < from + length) return false;
  const std::string s = text.substr(from, length);
  const char* begin = s.c_str();
  while (*begin == ' ') ++begin;
  // A blank column is refused, not read as 0.
  if (*begin == '\0') return false;
  char* end = nullptr;
  // v is set before the rest is checked, so it counts only when the result is true. " 12 " gives
  // 12, while "1 2" and "12x" are refused.
  v = std::strtod(begin, &end);
  while (*end == ' ') ++end;
  return *end == '\0';
}

// "hhmmss.ss" or "sddmmss.s" as hours or degrees.
bool Sexagesimal(const std::string& text, double& v) {
  std::string t = text;
  double sign = 1;
  // The sign is taken off first because "-00" would lose it as a number: "-001530" gives -(0 +
  // 15/60 + 30/3600) = -0.2583.
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    sign = t[0] == '-' ? -1 : 1;
    t = t.substr(1);
  }
  double a = 0, b = 0, c = 0;
  if (t.size() < 6 || !Field(t, 0, 2, a) || !Field(t, 2, 2, b) || !Field(t, 4, t.size() - 4, c))
    return false;
  v = sign * (a + b / 60 + c / 3600);
  return true;
}

std::vector<std::string> Tabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  // getline yields no cell after a final tab; without this an empty last column would be lost and
  // the row could fall short of the required count.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

// Tabs are kept, since they mark empty columns at the end of a row.
std::string Rtrim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

bool ParseSourceStar(const std::string& raw, SourceStar& s) {
  const std::string line = Rtrim(raw);
  // The last column read is 59, hence at least 60 characters.
  if (line.empty() || line[0] == '#' || line.size() < 60) return false;
  double ra = 0, dec = 0;
  if (!Sexagesimal(line.substr(0, 9), ra) || !Sexagesimal(line.substr(10, 9), dec)) return false;
  // s may be partly filled when this fails.
  if (!Field(line, 20, 9, s.PmRa) || !Field(line, 29, 9, s.PmDec) ||
      !Field(line, 38, 7, s.Parallax) || !Field(line, 45, 6, s.V))
    return false;
  s.Ra = ra * 15 * kDegree;
  s.Dec = dec * kDegree;
  s.SpectralClass = line[56];
  s.SpectralDigit = line[57];
  s.Multiple = line[59] == '1';
  s.Line = line;
  return true;
}

std::vector<SourceStar> ReadSourceStars(const std::string& path) {
  std::vector<SourceStar> stars;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    SourceStar s;
    if (ParseSourceStar(line, s)) stars.push_back(std::move(s));
  }
  return stars;
}

namespace {

// Calls row(cells) for every line of a tab-separated file that has at least
// `columns` cells.
template <class Row>
void ForEachRow(const std::string& path, size_t columns, Row row) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto cells = Tabs(Rtrim(line));
    // The row function may use the cells below `columns` without testing the size.
    if (cells.size() >= columns) row(cells);
  }
}

double Degrees(const std::string& text) { return std::atof(text.c_str()) * kDegree; }

}  // namespace

std::vector<SourceName> ReadSourceNames(const std::string& path) {
  std::vector<SourceName> names;
  ForEachRow(path, 7, [&](const std::vector<std::string>& c) {
    names.push_back({std::atoi(c[0].c_str()), Degrees(c[1]), Degrees(c[2]), std::atof(c[3].c_str()),
                     c[4], c[5], c[6]});
  });
  return names;
}

std::vector<SourceNebula> ReadSourceNebulae(const std::string& path) {
  std::vector<SourceNebula> nebulae;
  ForEachRow(path, 6, [&](const std::vector<std::string>& c) {
    nebulae.push_back({Degrees(c[0]), Degrees(c[1]), std::atof(c[2].c_str()), c[3], c[4],
                       std::atof(c[5].c_str())});
  });
  return nebulae;
}

std::vector<SourceConstellation> ReadConstellationNames(const std::string& path) {
  std::vector<SourceConstellation> list;
  std::ifstream in(path);
  // Lines ahead of the first heading are ignored.
  bool western = false;
  for (std::string line; std::getline(in, line);) {
    line = Rtrim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == 'C' && line.size() > 1 && line[1] == ' ') {
      // A heading: the sky culture of the lines that follow.
      western = line.substr(2) == "Western";
      continue;
    }
    // The name starts at column 17, and substr would throw on a shorter line.
    if (!western || line.size() < 17) continue;
    double ra = 0, dec = 0;
    if (!Sexagesimal(line.substr(0, 6), ra) || !Sexagesimal(line.substr(6, 7), dec)) continue;
    SourceConstellation c;
    c.Ra = ra * 15 * kDegree;
    c.Dec = dec * kDegree;
    c.Abbreviation = line.substr(13, 3);
    c.Name = line.substr(17);
    list.push_back(std::move(c));
  }
  return list;
}

std::vector<SourceBoundary> ReadBoundaries(const std::string& path) {
  std::vector<SourceBoundary> list;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    line = Rtrim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == ':') {
      list.push_back({line.substr(1), {}, {}});
      continue;
    }
    // Points ahead of the first section line have no outline to join.
    if (list.empty()) continue;
    std::istringstream words(line);
    double raHours = 0, dec = 0;
    if (!(words >> raHours >> dec)) continue;
    // RA is in decimal hours here: 6.5 becomes 97.5 degrees. Ra and Dec grow together, as
    // BuildStarLibrary walks both with one index.
    list.back().Ra.push_back(raHours * 15 * kDegree);
    list.back().Dec.push_back(dec * kDegree);
  }
  return list;
}
