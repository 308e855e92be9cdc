/*
 * Looks for the fitted body among the perturbing set by comparing names. The options and the
 * heading line give the set's names and the fitted names; each fitted name is expanded into
 * variants, and the first variant that matches a set name decides. Index 0 doubles as "not found",
 * so the search from the options starts at 1.
 */
#include "orbitfit/fitted_body_in_set.h"

#include <algorithm>
#include <cctype>

#include "common/asteroid_records.h"
#include "common/blank_text.h"
#include "common/file_names.h"
#include "common/name_field.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/planetary_start.h"
#include "orbitfit/starting_conditions.h"

namespace {

// At most nine digits, so that std::stoi cannot overflow: 999999999 still fits a 32-bit int.
bool AllDigits(const std::string& t) {
  return !t.empty() && t.size() <= 9 &&
         std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The names a fitted name stands for: the name itself, each of its words
// ("(3) Juno" gives "3" and "Juno") and, for a word that is a number, the
// library's name of that asteroid.
std::vector<std::string> NamesOf(const std::string& name, const std::string& libraryPath) {
  std::vector<std::string> out = {TrimBlanks(name)};
  std::string word;
  // Does nothing on an empty word, so adjacent separators, as in ") " of "(3) Juno", add no empty
  // name.
  auto take = [&] {
    if (word.empty()) return;
    out.push_back(word);
    if (AllDigits(word)) out.push_back(LibraryAsteroidName(libraryPath, std::stoi(word)));
    word.clear();
  };
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '(' || c == ')') take();
    else word += c;
  }
  // The last word has no separator after it to end it.
  take();
  return out;
}

}  // namespace

int32_t FindFittedBodyCopy(const std::vector<std::string>& fittedNames,
                           const std::vector<std::string>& setNames, int32_t first, int32_t last,
                           const std::string& libraryPath) {
  // For an empty set this gives -1, and the loop below never runs.
  last = std::min(last, static_cast<int32_t>(setNames.size()) - 1);
  for (const std::string& fitted : fittedNames) {
    if (TrimBlanks(fitted).empty()) continue;
    for (const std::string& name : NamesOf(fitted, libraryPath))
      for (int32_t i = std::max(first, 0); i <= last; ++i)
        if (SameBodyName(name, setNames[static_cast<size_t>(i)])) return i;
  }
  return 0;
}

std::string FittedBodyCopyNote(const std::string& copyName) {
  return "The set's " + TrimBlanks(copyName) + " is the fitted body: it is left out of the perturbers";
}

std::string FittedBodyCopyName(const FitState& s, const std::string& headingLine) {
  FitPlanetaryFiles files;
  // With a custom file there is no chosen set to search.
  if (s.CustomFile != 0 || !ChoosePlanetaryFiles(s.MinorPlanetSet, s.EarthSatellite, files)) return "";
  const std::vector<std::string> names = PlanetarySetBodyNames(files, s.AscFolder);
  std::vector<std::string> fitted = {HeadingBodyName(headingLine)};
  if (s.AutoStartingCond == 0) fitted.push_back(StartingFileBodyName());
  const int32_t copy = FindFittedBodyCopy(fitted, names, 1, static_cast<int32_t>(names.size()) - 1,
                                          FindFileNoCase(s.BinFolder, "ASTEREL2.BIN"));
  return copy > 0 ? TrimBlanks(names[static_cast<size_t>(copy)]) : "";
}
