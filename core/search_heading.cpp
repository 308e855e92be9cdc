/*
 * Builds the fixed texts shown above a running search as a list of row, column and string, and
 * prints nothing itself. The option switches decide which kind of search is described, and its
 * limit, unit and the wording of the bodies are worked out step by step before the lines are
 * added. Later steps overwrite earlier ones, so the order of the tests matters. The two helpers
 * keep names and numbers at a steady width so that the texts line up.
 */
#include "core/search_heading.h"

#include <cmath>
#include <cstdlib>

#include "common/number_text.h"

namespace {

std::string NameOf(const BodyTable& b, int32_t i) {
  // An index outside the name table, negative ones included, gives nine blanks, the same width as
  // a real name.
  if (i < 0 || static_cast<size_t>(i) >= b.BodyName.size()) return std::string(9, ' ');
  std::string s = b.BodyName[static_cast<size_t>(i)];
  // Longer names are cut to nine characters and shorter ones padded.
  s.resize(9, ' ');
  return s;
}

std::string RightAligned(double value, size_t width) {
  // One '#' per column; a result shorter than width is padded on the left, a longer one is left
  // uncut.
  std::string s = FormatUsing(std::string(width, '#'), value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

std::vector<HeadingText> SearchHeading(const OptionFlags& o, const BodyTable& b, int32_t n,
                                       int32_t margin) {
  std::vector<HeadingText> lines;
  const int32_t M = margin;
  const bool skyEvents = o.SearchSkyEvents != 0;
  if (o.SearchCloseApproach != 0 || o.SearchConjunction != 0 || skyEvents) {
    // The limit in km for approaches, in arcseconds for angles (the switches
    // hold thousands of km and thousandths of a degree).
    constexpr double kArcsecPerMilliDeg = 3.6f;
    constexpr double kMoonAllowance = 371;  // arcseconds the Moon searches add
    // Both branches below set this. With only a sky-event search on, the angle branch works from a
    // zero SearchConjunction, and the real limit replaces that value further down.
    double limit;
    std::string kind, unit;
    if (o.SearchCloseApproach != 0) {
      // The sign of the switch plays no part in the limit: -5 and 5 both give 5000 km.
      limit = std::fabs(1000.0 * o.SearchCloseApproach);
      kind = "Approaches";
      unit = " km";
    } else {
      limit = kArcsecPerMilliDeg * o.SearchConjunction;
      unit = "\"";
      kind = o.LongitudeConjunction == 0 ? "Angul. Conj."
                                         : (o.Ecliptic != 0 ? "Longit.Conj." : "R.A. Conjun.");
      if (o.MoonEvents != 0) limit += kMoonAllowance;
    }
    lines.push_back({17, M + 25, "Looking for Close " + kind});

    std::string first, second = " bodies";
    int32_t count = 0;
    if (o.SearchConjunction != 0 && o.MoonEvents != 0) {
      first = std::string(" Moon ") + " &";
      count = n - 2;
    } else {
      if (o.SearchConjunction != 0 || o.SearchCloseApproach != 0) {
        first = "all the ";
      } else if (skyEvents) {
        first = "Stars & ";
        // Replaces the limit computed above, with any Moon allowance already in it, so the
        // allowance is added afresh below and counts once.
        limit = kArcsecPerMilliDeg * o.SearchSkyEvents;
        if (o.MoonEvents != 0) {
          second = "  Moon ";
          limit += kMoonAllowance;
        }
      }
      count = o.SearchConjunction != 0 ? n - 1 : n;
    }
    // A chosen first body replaces the general wording. In a sky-event search "Stars & " stays in
    // front and the body becomes the partner; otherwise the body comes first, and a chosen second
    // body is the partner in either case.
    if (o.SearchFirstBody >= 0) {
      if (!skyEvents)
        first = NameOf(b, o.SearchFirstBody) + " & ";
      else
        second = NameOf(b, o.SearchFirstBody);
      if (o.SearchSecondBody >= 0) second = NameOf(b, o.SearchSecondBody);
    }
    // The tests run from the most special case to the general one. An approach search with n = 9
    // and no chosen body gives "between all the     9 bodies".
    std::string between = "between " + first;
    if (skyEvents && o.MoonEvents != 0)
      between += second;
    else if (o.MoonSunEvents != 0)
      between += "  Sun";
    else if (o.MoonEvents != 0)
      between += " Planets";
    else if ((!skyEvents && o.SearchSecondBody < 0) || o.SearchFirstBody < 0)
      between += RightAligned(count, 5) + second;
    else
      between += second;  // a chosen pair: the partner's name
    lines.push_back({18, M + 25, between});
    // 3.6f is slightly less than 3.6 as a double, so a switch of 500 gives just under 1800, which
    // is rounded to 1800 here; with the Moon allowance it is 2171.
    lines.push_back({19, M + 25, "within distance <" + RightAligned(std::nearbyint(limit), 8) + unit});
    lines.push_back({20, M + 25, "checks:"});
    // Starts 16 columns after "checks:", whose seven characters leave nine columns for the count.
    lines.push_back({20, M + 41, "found:"});
  }
  if (o.SearchExtremum != 0) {
    const std::string what = o.SearchZero != 0 ? "Zero " : "Max. and Min. ";
    std::string coordinate;
    if (o.Ecliptic != 0)
      coordinate = o.SearchLongitude != 0 ? "Longitudes " : "Latitudes ";
    else
      coordinate = o.SearchLongitude != 0 ? "Right Ascens. " : "Declinations ";
    // "Max. and Min. " is longer than "Zero ", so its line starts five columns further left.
    lines.push_back({18, M + (o.SearchZero != 0 ? 25 : 20), "Looking for " + what + coordinate});
  }
  return lines;
}
