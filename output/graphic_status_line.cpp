#include "output/graphic_status_line.h"

#include <cmath>

#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"

namespace {

const char* const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char kDegree[] = "\xF8";

}  // namespace

int32_t WeekdayIndex(double julianDate) {
  if (!JulianDateShown(julianDate)) return -1;
  // The large addend keeps the argument positive before the division.
  const int64_t day = ToInt64(std::floor(julianDate + 70000000000001.5));
  return static_cast<int32_t>(ModKeep64(day, 7));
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
  const double d = static_cast<double>(TdbMinusTt(time)) + (run.DeltaTMode != 0 ? DeltaT(run, time) : 0);
  const double jd = 2451545.0 + static_cast<double>(time) - d;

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

  c.Locate(g.GfxRows + 1, 1);
  c.Color(15, 4);
  c.Print(clockLabel + ":");
  c.Color(14);
  c.Print(dateText);
  c.Color(15);
  c.Print("-");
  c.Color(14);
  c.Print(timeText + "." + FormatPicture(thousandths / 10.0, "00"));
  c.Color(11);
  c.Print(" " + WeekdayName(jd));
  c.Color(15);
  c.Print(" Step:");
  c.Color(14);
  const size_t u = static_cast<size_t>(opt.TimeUnit);
  const std::string label = u < timeUnitLabels.size() ? timeUnitLabels[u] : std::string(" ");
  c.Print(FormatUsing(stepMask, s) + label.substr(0, 1) + "  ");
  c.Color(15);
  c.Print("V:");
  c.Color(14);
  c.Print(FormatUsing(viewMask, v) + unit);
  if (opt.StarsShown != 0) {
    const size_t first = static_cast<size_t>(g.FirstStarIndex);
    const int32_t code = first < g.Sky.StarMagCode.size() ? g.Sky.StarMagCode[first] : 0;
    c.Color(15);
    c.Print(" *m" + FormatUsing("##.#", (code + 8) / 4.0) + ":");
    c.Color(14);
    c.Print(FormatUsing("#######", g.ShownStarCount));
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
