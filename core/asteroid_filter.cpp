/*
 * Applies the limits a user keeps in FILTER.AST. CheckAsteroidFilter tests the layout of the file
 * and puts the default text back when the test fails, ReadAsteroidFilter turns the lines into
 * Minimum and Maximum, and Passes holds a body's values against them. The default text, the layout
 * test and the reader have to agree on four heading lines followed by nine bounds in
 * FilterQuantity order.
 */
#include "core/asteroid_filter.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "common/replace_file.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

bool AsteroidFilter::Passes(const std::array<double, kFilterCount>& values) const {
  for (size_t k = 0; k < values.size(); ++k) {
    if (Maximum[k] < 0) continue;
    if (values[k] < Minimum[k]) return false;
    if (Maximum[k] != 0 && values[k] > Maximum[k]) return false;
  }
  return true;
}

std::string DefaultAsteroidFilterText() {
  return "Set Maximum as Negative to skip filter\n"
         "Set Boundary to Zero to neglect boundary\n"
         "Minimum     Maximum    Parameter\n"
         "  \n"
         "0         -1      Abs Magnitude\n"
         "0         -1      Diameter (Km)\n"
         "0         -1       a (AU)\n"
         "0         -1       e\n"
         "0         -1       q\n"
         "0         -1      afel\n"
         "0         -1       i\n"
         "0         -1       w\n"
         "0         -1       Node\n";
}

bool WriteDefaultAsteroidFilter(const std::string& cfgFolder) {
  return ReplaceFileAtomically(ResolvePath(cfgFolder + "FILTER.AST"), DefaultAsteroidFilterText());
}

bool AsteroidFilterIsCurrent(const std::string& path) {
  FileTextReader in;
  if (!in.Open(ResolvePath(path))) return false;
  std::string line;
  // The last of the 4 + 9 lines is left in line, the one for Node.
  for (int k = 0; k < 13; ++k) line = in.ReadLine();
  std::string tail = line.size() > 15 ? line.substr(15) : "";
  // On an all-blank tail the first erase removes everything, and in the second npos + 1 wraps to
  // 0, which is harmless on an empty string.
  tail.erase(0, tail.find_first_not_of(" \t"));
  tail.erase(tail.find_last_not_of(" \t") + 1);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return tail == "NODE";
}

void CheckAsteroidFilter(const std::string& cfgFolder) {
  if (!AsteroidFilterIsCurrent(cfgFolder + "FILTER.AST")) WriteDefaultAsteroidFilter(cfgFolder);
}

AsteroidFilter ReadAsteroidFilter(const std::string& path) {
  AsteroidFilter f;
  // The members start at 0, and a maximum of 0 would still apply the minimum; -1 makes lines that
  // are never reached count as skipped.
  f.Maximum.fill(-1);
  FileTextReader in;
  if (!in.Open(ResolvePath(path))) return f;
  for (int k = 0; k < 4; ++k) in.ReadLine();
  for (size_t k = 0; k < kFilterCount; ++k) {
    const std::string line = in.ReadLine();
    if (in.PastEnd() && line.empty()) break;
    FileTextReader fields(line);
    f.Minimum[k] = static_cast<double>(fields.ReadNumber());
    f.Maximum[k] = fields.PastEnd() ? -1 : static_cast<double>(fields.ReadNumber());
    // A line with a minimum alone, such as "5", gets -1 here and so bounds nothing.
    if (fields.PastEnd()) f.Maximum[k] = -1;
  }
  return f;
}
