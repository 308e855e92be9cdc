#include "output/graphic_status_line.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"

namespace {

const char* const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char kDegree[] = "\xF8";

// The width of a line in console cells (a byte each).
size_t Width(const std::vector<StatusSegment>& line) {
  size_t w = 0;
  for (const StatusSegment& segment : line) w += segment.text.size();
  return w;
}

std::string TrimLeft(const std::string& text) {
  const size_t i = text.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : text.substr(i);
}

}  // namespace

std::vector<StatusSegment> FitStatusLine(const StatusPieces& p, int32_t columns) {
  const bool stars = !p.stars.empty();
  // A date and its time are joined by a dash; the words of no date and the
  // dashes of no time ("--:--:--") by a blank.
  const std::string join = p.time.rfind("--", 0) == 0 ? " " : "-";
  // The full form, with its fields in their masks.
  std::vector<StatusSegment> line = {{p.clock, 15},
                                     {p.date, 14},
                                     {join, 15},
                                     {p.time + p.hundredths, 14},
                                     {p.weekday, 11},
                                     {" Step:", 15},
                                     {p.step + p.stepUnit + "  ", 14},
                                     {"V:", 15},
                                     {p.view + p.viewUnit, 14}};
  if (stars) {
    line.push_back({" *m" + p.magnitude + ":", 15});
    line.push_back({p.stars, 14});
  }
  const size_t room = static_cast<size_t>(std::max(columns, 0));
  if (Width(line) <= room) return line;
  // Too wide for the area: the numbers without the blanks of their masks,
  // then without the weekday, the hundredths of the second and the step,
  // in that order, and what is still too wide cut at the area's edge.
  line = {{p.clock, 15},
          {TrimLeft(p.date), 14},
          {join, 15},
          {p.time + p.hundredths, 14},
          {p.weekday, 11},
          {" Step:", 15},
          {TrimLeft(p.step) + p.stepUnit, 14},
          {" V:", 15},
          {TrimLeft(p.view + p.viewUnit), 14}};
  if (stars) {
    line.push_back({" *m" + TrimLeft(p.magnitude) + ":", 15});
    line.push_back({TrimLeft(p.stars), 14});
  }
  if (Width(line) > room) line[4].text.clear();
  if (Width(line) > room) line[3].text = p.time;
  if (Width(line) > room) {
    line[5].text.clear();
    line[6].text.clear();
  }
  size_t used = 0;
  for (StatusSegment& segment : line) {
    segment.text = segment.text.substr(0, room - std::min(used, room));
    used += segment.text.size();
  }
  return line;
}

int32_t WeekdayIndex(double julianDate) {
  if (!JulianDateShown(julianDate)) return -1;
  // The day number of the civil date (days begin at midnight, half a day
  // after a Julian Date's whole number), with the calendar texts' carry of
  // the last 5 ms of a day into the next; day number 0 was a Monday. The
  // sum keeps a few milliseconds for every date shown.
  const double carry = (0.005 + 1.0 / 65536) / 86400;
  const int64_t day = ToInt64(std::floor(julianDate + 0.5 + carry));
  return static_cast<int32_t>(ModKeep64(day + 1, 7) + 7) % 7;
}

std::string WeekdayName(double julianDate) {
  const int32_t w = WeekdayIndex(julianDate);
  return w < 0 ? "   " : kWeekdayNames[w];
}

void GraphicStatusLine(TextConsole& c, const GraphicState& g, const OptionFlags& opt,
                       const RunState& run, const ObserverSite& site, Ext time,
                       const std::string& clockLabel, const std::string& dateText,
                       const std::string& timeText, int32_t thousandths,
                       std::span<const std::string> timeUnitLabels, int32_t textRows, Ext auInGm) {
  // The run's time (TDB) as labelled: TT, or UT.
  const double jd = static_cast<double>(2451545 + TdbToShown(run, time));

  const double s = run.StepScaling * run.TabStep;
  const char* stepMask = s < 1 ? "#.##### " : "####.## ";
  double v = 0;
  std::string unit;
  if (opt.Orthogonal == 0) {
    v = 2 * g.FieldHalfHeight * static_cast<double>(DegPerRad);
    unit = kDegree;
  } else if (g.FieldHalfHeight <= 30) {
    v = 2 * g.FieldHalfHeight;
    unit = " Gm";
  } else {
    v = 2 * g.FieldHalfHeight / static_cast<double>(auInGm);
    unit = " AU";
  }
  const char* viewMask = v <= 1 ? "##.#####" : "#####.##";

  // The pieces of the line in their colours; the star part with stars shown.
  const size_t u = static_cast<size_t>(opt.TimeUnit);
  const std::string label = u < timeUnitLabels.size() ? timeUnitLabels[u] : std::string(" ");
  StatusPieces p;
  p.clock = clockLabel + ":";
  p.date = dateText;
  p.time = timeText;
  p.hundredths = "." + FormatPicture(thousandths / 10.0, "00");
  p.weekday = " " + WeekdayName(jd);
  p.step = FormatUsing(stepMask, s);
  p.stepUnit = label.substr(0, 1);
  p.view = FormatUsing(viewMask, v);
  p.viewUnit = unit;
  if (opt.StarsShown != 0) {
    const size_t first = static_cast<size_t>(g.FirstStarIndex);
    const int32_t code = first < g.Sky.StarMagCode.size() ? g.Sky.StarMagCode[first] : 0;
    p.magnitude = FormatUsing("##.#", (code + 8) / 4.0);
    p.stars = FormatUsing("#######", g.ShownStarCount);
  }
  const std::vector<StatusSegment> line = FitStatusLine(p, g.GfxCols);

  c.Locate(g.GfxRows + 1, 1);
  c.Color(15, 4);
  for (const StatusSegment& segment : line) {
    c.Color(segment.colour);
    c.Print(segment.text);
  }
  c.PadTo(g.GfxCols + 1);

  c.Locate(textRows - 2, g.GfxCols + 1);
  if (opt.Topocentric != 0) {
    const double deg = static_cast<double>(DegPerRad);
    c.Color(15);
    c.Print(" Loc:  ");
    c.Color(14);
    c.Print(FormatUsing("##.##", std::fabs(site.SiteLatitude) * deg) + kDegree +
            (site.SiteLatitude >= 0 ? "N " : "S ") +
            FormatUsing("###.##", std::fabs(site.SiteLongitude) * deg) + kDegree +
            (site.SiteLongitude >= 0 ? "E" : "W") + " ");
  } else {
    c.Locate(textRows - 3, g.GfxCols + 1);
    c.Color(14, 1);
    c.Print(std::string(23, ' '));
  }
  c.Color(14, 1);
}
