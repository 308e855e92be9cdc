/*
 * Reads lists of date and value pairs into a table and looks up the correction in force at a
 * Julian date. Parsing adds the caller's offset to each value and records whether the dates fall
 * strictly, which decides between the binary and the linear search later on. UtcCorrectionSeconds
 * tries the table first and falls back to 0 or to the Delta T model.
 */
#include "orbitfit/time_scale_table.h"

#include <algorithm>

#include "common/file_contents.h"
#include "common/free_format.h"
#include "engine/time_scales.h"

void ParseTimeScaleTable(const std::string& text, Ext offsetSeconds, TimeScaleTable& t) {
  t = TimeScaleTable{};
  FreeFormatReader r = FreeFormatReader::FromText(text);
  while (!r.AtEnd()) {
    const Ext date = r.ReadNumber();
    const Ext value = r.ReadNumber();
    if (date == 0 && r.AtEnd()) break;  // blank lines at the end
    if (static_cast<int32_t>(t.Date.size()) >= kTimeScaleCapacity) {
      ++t.Dropped;
      continue;
    }
    // An equal date clears the flag too, as only a strictly falling list may be searched by
    // halving.
    if (!t.Date.empty() && !(date < t.Date.back())) t.Descending = false;
    t.Date.push_back(date);
    t.Value.push_back(value + offsetSeconds);
  }
}

bool ReadTimeScaleTable(const std::string& path, Ext offsetSeconds, TimeScaleTable& t) {
  std::string text;
  if (!ReadFileContents(path, text)) {
    t = TimeScaleTable{};
    return false;
  }
  ParseTimeScaleTable(text, offsetSeconds, t);
  return true;
}

bool TimeScaleCorrection(const TimeScaleTable& t, Ext jd, Ext& seconds) {
  size_t k;
  // With dates 30, 20, 10 and jd 20, both searches pass over the equal date and stop at 10.
  if (t.Descending) {
    // The first date below jd in a falling list.
    const auto it =
        std::upper_bound(t.Date.begin(), t.Date.end(), jd, [](Ext v, Ext d) { return v > d; });
    k = static_cast<size_t>(it - t.Date.begin());
  } else {
    k = 0;
    while (k < t.Date.size() && !(t.Date[k] < jd)) ++k;
  }
  if (k >= t.Date.size()) return false;
  seconds = t.Value[k];
  return true;
}

Ext UtcCorrectionSeconds(const TimeScaleTable& t, bool universalTime, Ext jd) {
  Ext seconds = 0;
  if (TimeScaleCorrection(t, jd, seconds)) return seconds;
  if (universalTime) return 0;
  // The factor 86400 turns days into seconds.
  return static_cast<Ext>(DeltaTOrbitFit(jd - 2451545)) * 86400;
}
