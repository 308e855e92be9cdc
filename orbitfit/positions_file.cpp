/*
 * Builds companion file names, the heading of a positions file and packed calendar dates by plain
 * text and number arithmetic.
 */
#include "orbitfit/positions_file.h"

#include "engine/time_scales.h"

std::string CompanionName(const std::string& fileName, const std::string& ext) {
  const size_t slash = fileName.find_last_of('/');
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  // Searching only after the last slash keeps dots in folder names: "a.b/c.d.txt" with ".POS"
  // gives "a.b/c.POS".
  const size_t dot = fileName.find('.', from);
  return fileName.substr(0, dot) + ext;
}

std::string PositionsHeading(const std::string& fileName, const std::string& source,
                             bool universalTime) {
  const size_t slash = fileName.find_last_of('/');
  const std::string base = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
  return "1 Topocentric Observations of " + base.substr(0, base.find('.')) + "\n" + "-1 " +
         source + " (Time is " + (universalTime ? "UT" : "TT") + ")\n" +
         "2 in the format hh.mmsssss dd.mmssss\n";
}

Ext PackedCalendarDate(Ext jd) {
  int32_t y = 0, m = 0;
  double d = 0;
  JulianToDate(static_cast<double>(jd), y, m, d);
  // 2000 January 1.5 gives 20000101.5.
  return 10000.0L * y + 100.0L * m + static_cast<Ext>(d);
}
