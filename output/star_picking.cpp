#include "output/star_picking.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "output/star_info.h"
#include "platform/graphics_kit.h"

namespace {

std::string LastThree(const std::string& s) { return s.size() >= 3 ? s.substr(s.size() - 3) : s; }

// The letters of a designation with the two spellings of alpha and xi in
// use ("ALF" and "ALP", "KSI" and "XI") made one, so either finds the star.
std::string OneSpelling(const std::string& letters) {
  for (const auto& [other, same] : {std::pair{"ALF", "ALP"}, {"KSI", "XI"}}) {
    const size_t n = std::string(other).size();
    if (letters.compare(0, n, other) == 0 &&
        (letters.size() == n || !std::isalpha(static_cast<unsigned char>(letters[n]))))
      return same + letters.substr(n);
  }
  return letters;
}

// Three characters read as a little-endian number, as the designations'
// constellation codes are.
int32_t ConstellationCode(const std::string& abbrev) {
  int32_t code = 0;
  for (size_t k = 0; k < 3 && k < abbrev.size(); ++k)
    code += static_cast<int32_t>(static_cast<unsigned char>(abbrev[k])) << (8 * k);
  return code;
}

template <class T>
T At(std::span<const T> t, int64_t i) {
  return i >= 0 && static_cast<size_t>(i) < t.size() ? t[static_cast<size_t>(i)] : T{};
}

// The drawing positions of the last frame, brightest last.
struct DrawnRange {
  int32_t first, last;
};

DrawnRange Drawn(const GraphicState& g) {
  const SkyObjects& sky = g.Sky;
  return {std::max(g.FirstStarIndex, 1),
          static_cast<int32_t>(std::min<int64_t>(sky.StarCount,
                                                 static_cast<int64_t>(sky.StarOrder.size()) - 1))};
}

// The first drawn star (in drawing order) whose label part, taken by part
// from its label code, is j; 0 when none is drawn.
template <class Part>
int32_t FirstDrawnWith(const GraphicState& g, int32_t j, Part part) {
  const DrawnRange r = Drawn(g);
  for (int32_t s = r.first; s <= r.last; ++s) {
    const int32_t star = g.Sky.StarOrder[static_cast<size_t>(s)];
    if (part(At(g.Sky.StarLabelCode, star)) == j) return star;
  }
  return 0;
}

int32_t ByName(const GraphicState& g, int32_t j) {
  return FirstDrawnWith(g, j, [](int32_t label) { return label / 2097152; });
}

int32_t ByDesignation(const GraphicState& g, int32_t j) {
  return FirstDrawnWith(g, j, [](int32_t label) { return label % 8192; });
}

// The stars of the catalogue searched by their texts: the first text that
// matches and has a drawn star gives that star; 0 when none does.
template <class Match, class Lookup>
int32_t FirstMatching(std::span<const std::string> texts, Match match, Lookup lookup) {
  for (size_t j = 1; j < texts.size(); ++j) {
    if (!match(texts[j])) continue;
    const int32_t star = lookup(static_cast<int32_t>(j));
    if (star != 0) return star;
  }
  return 0;
}

}  // namespace

void PickStarAtPoint(platform::Console& c, const GraphicState& g, const OptionFlags& opt, Ext time,
                     int32_t x, int32_t y, int32_t row, int32_t column, int32_t& found,
                     const Vec3& reference, int32_t& foundStar, int32_t textRows) {
  foundStar = 0;
  const DrawnRange r = Drawn(g);
  for (int32_t t = 1; t <= 3; ++t) {
    for (int32_t s = r.last; s >= r.first; --s) {
      const int32_t star = g.Sky.StarOrder[static_cast<size_t>(s)];
      const size_t k = static_cast<size_t>(star);
      if (star < 0 || k >= g.StarScreenX.size()) continue;
      if (std::abs(static_cast<int64_t>(x) - g.StarScreenX[k]) < t &&
          std::abs(static_cast<int64_t>(y) - g.StarScreenY[k]) < t) {
        ShowStarInfo(c, g, opt, star, row, column, reference, time, textRows);
        found = -1;
        foundStar = star;
        break;
      }
    }
    if (found != 0) break;
  }
}

StarFound LocateStarByName(GraphicState& g, const std::string& text) {
  StarFound out;
  const SkyObjects& sky = g.Sky;
  // A constellation abbreviation highlights the constellation (compared
  // without case; the stars' code is taken from the label itself, as the
  // designations spell it).
  for (size_t k = 1; k <= 88 && k < sky.ConstellationAbbrev.size(); ++k) {
    const std::string& abbrev = sky.ConstellationAbbrev[k];
    if (UpperCase(TrimBlanks(abbrev)) != text || text.empty()) continue;
    g.HighlightConstellation = static_cast<int32_t>(k);
    g.HighlightStarConstellation = ConstellationCode(abbrev);
    out.constellation = true;
    return out;
  }

  const DrawnRange r = Drawn(g);
  const double value = NumericValueDouble(text);
  int32_t star = 0, kind = 2;
  // A library number.
  if (value > 0) {
    for (int32_t s = r.first; s <= r.last && star == 0; ++s) {
      const int32_t e = sky.StarOrder[static_cast<size_t>(s)];
      if (At(sky.StarLibraryNumber, e) == value) star = e;
    }
  }
  // A name: the same, then one that holds the text.
  for (int pass = 0; pass < 2 && star == 0; ++pass) {
    star = FirstMatching(
        sky.StarNameText,
        [&](const std::string& n) {
          const std::string u = UpperCase(TrimBlanks(n));
          return !u.empty() && (pass == 0 ? u == text : u.find(text) != std::string::npos);
        },
        [&](int32_t j) { return ByName(g, j); });
  }
  // A deep-sky object by its catalogue designation.
  if (star == 0 && g.Nebulae != 0 && value == 0) {
    star = FirstMatching(
        sky.StarDesignationText, [&](const std::string& d) { return UpperCase(TrimBlanks(d)) == text; },
        [&](int32_t j) { return ByDesignation(g, j); });
  }
  // A designation: lettered (the letters before the constellation) or
  // numbered (its number), with the constellation's three letters last.
  if (star == 0 && text.size() >= 3) {
    const std::string con = LastThree(text);
    const std::string letters = OneSpelling(TrimBlanks(text.substr(0, text.size() - 3)));
    if (value == 0) {
      star = FirstMatching(
          sky.StarDesignationText,
          [&](const std::string& d) {
            const std::string u = UpperCase(TrimBlanks(d));
            if (u.size() < 3 || LastThree(u) != con) return false;
            return OneSpelling(TrimBlanks(u.substr(0, u.size() - 3))).find(letters) != std::string::npos;
          },
          [&](int32_t j) { return ByDesignation(g, j); });
    } else {
      star = FirstMatching(
          sky.StarDesignationText,
          [&](const std::string& d) {
            const std::string u = UpperCase(TrimBlanks(d));
            return u.size() >= 3 && LastThree(u) == con && NumericValueDouble(u) == value;
          },
          [&](int32_t j) { return ByDesignation(g, j); });
      if (star != 0) kind = 3;
    }
  }
  if (star == 0) return out;
  out.kind = kind;
  out.star = star;
  const size_t k = static_cast<size_t>(star);
  out.targetX = k < g.StarScreenX.size() ? g.StarScreenX[k] + 1 : -1;
  out.targetY = k < g.StarScreenY.size() ? g.StarScreenY[k] + 1 : -1;
  return out;
}

