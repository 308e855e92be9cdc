/*
 * Turns a direction vector into two angles and prints them as labelled lines in a panel 22 columns
 * wide. The flags first choose labels and values, one local routine then prints them, and the end
 * of the function decides whether this call waits for a key and wipes the panel or leaves it
 * standing for the next one.
 */
#include "output/coordinate_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/number_text.h"
#include "engine/elementary.h"
#include "output/sexagesimal.h"
#include "platform/console.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180 / kPi;
constexpr char kDegree = '\xF8';  // the degree sign of the console's code page
constexpr int32_t kPanelWidth = 22;

// Rows above the first are skipped, and nothing is printed when from exceeds to, as on a very low
// console. The blanks take the colour set by the caller.
void BlankRows(platform::Console& c, int32_t from, int32_t to, int32_t column) {
  for (int32_t r = std::max(from, 1); r <= to; ++r) c.PrintAt(r, column, std::string(kPanelWidth, ' '));
}

std::string Sexagesimal(double angle, int32_t resolution, int32_t unsignedRange) {
  std::string sign, text;
  int32_t d, m;
  double s;
  FormatSexagesimal(angle, sign, d, m, s, resolution, text, unsignedRange);
  return text;
}

std::string HoursText(double angle, int32_t resolution) {
  int32_t h, m;
  double s;
  std::string text;
  FormatSexagesimalShort(angle, h, m, s, resolution, text);
  return text;
}

// Degrees 0..360 of an angle (radians) in the decimal readout.
std::string DecimalDegrees(double radians) {
  double deg = radians * kDegPerRad;
  // A negative angle is brought up by one turn: -28.648 becomes 331.352.
  if (deg < 0) deg += 360;
  return FormatUsing("  ####.######", deg);
}

}  // namespace

void ShowCoordinateReadout(platform::Console& c, const GraphicState& g, const OptionFlags& opt,
                           double x, double y, double z, int32_t row, int32_t column,
                           int32_t resolution, int32_t horizontal, double& angle,
                           int32_t titleClear, int32_t textRows) {
  // This return precedes the conversion of angle, so in orthogonal views the caller's value stays
  // in radians.
  if (opt.Orthogonal != 0) return;
  const bool decimal = opt.DecimalUnits != 0, ecliptic = opt.Ecliptic != 0;
  c.Color(11, 0);
  if (horizontal == 0) {
    if (g.FullScreen == 0 && titleClear != 0) {
      c.Color(14, 1);
      BlankRows(c, row + 1, row + 1, column);
    }
    c.Color(11, 0);
    BlankRows(c, row + 2, textRows - 3, column);
  }

  // The caller's variable is changed at every call that gets here, so it needs a fresh value in
  // radians before a call that shows the distance.
  angle *= kDegPerRad;
  const std::string deg(1, kDegree);
  const std::string suffix = decimal ? "(" + deg + ")=" : "(" + deg + "'\")=";
  const std::string angleText = FormatUsing(angle < 1 ? "##.######" : "####.####", angle);

  const double s = std::sqrt(x * x + y * y);
  // These values serve a direction along the z axis, where s is 0 and z / s cannot be formed. The
  // longitude is then 0 and the latitude plus or minus 90 degrees.
  double lon = 0, lat = z < 0 ? -kPi / 2 : kPi / 2;
  if (s > 0) {
    lon = ArcTan2(y, x);
    lat = std::atan(z / s);
  }

  std::string firstLabel, firstValue, hourLabel, hourValue;
  bool hourLine = false;
  if (horizontal != 0 || ecliptic) {
    const bool longitude = ecliptic && horizontal == 0;
    firstLabel = (longitude ? "Lon" : "Az ") + suffix;
    // Azimuth runs against the sense of ArcTan2, hence the minus sign: 0.5 rad is shown as 331.352
    // degrees in the decimal readout.
    const double a = (longitude ? 1 : -1) * lon;
    firstValue = decimal ? DecimalDegrees(a) : Sexagesimal(a, resolution, -1);
  } else {
    hourLine = true;
    if (!decimal) {
      firstLabel = "RA (hms)=";
      // A second of time spans 15 seconds of arc, so hours get ten times finer steps; a resolution
      // of 100 becomes 1000.
      firstValue = " " + HoursText(lon, resolution * 10);
      hourLabel = "HourAng =";
      // Without a topocentric site the label is printed with an empty value.
      if (opt.Topocentric != 0) hourValue = " " + HoursText(g.LocalSiderealTime - lon, resolution * 10);
    } else {
      firstLabel = "RA (" + deg + ")=";
      firstValue = DecimalDegrees(lon);
      double ha = (g.LocalSiderealTime - lon) * kDegPerRad;
      ReduceAngle(ha);
      hourValue = FormatUsing("  ####.######", ha);
    }
  }
  const std::string secondLabel =
      (horizontal != 0 ? "Alt" : ecliptic ? "Lat" : "Dec") + suffix;
  const std::string secondValue =
      decimal ? FormatUsing("  ####.######", lat * kDegPerRad) : Sexagesimal(lat, resolution, 0);

  auto line = [&](int32_t r, const std::string& label, const std::string& value) {
    c.Locate(r, column);
    c.Color(12, -1);
    c.Print(label);
    c.Color(14, -1);
    c.Print(value);
  };
  if (horizontal == 0) line(row + 2, "Cdist(" + deg + ")=", angleText);
  line(row + 3, firstLabel, firstValue);
  line(row + 4, secondLabel, secondValue);
  if (horizontal == 0 && hourLine) line(row + 5, hourLabel, hourValue);
  c.Color(14, 1);

  // A topocentric equatorial readout meets neither branch below and returns at once, leaving its
  // lines on screen.
  const bool waitHere = opt.Topocentric == 0 || ecliptic;
  if (waitHere) {
    c.WaitKey();
    c.FlushInput();
    BlankRows(c, row + 1, textRows - 3, column);
  } else if (horizontal != 0) {
    c.WaitKey();
    c.FlushInput();
    // This wipe starts three rows higher than the one above, as the equatorial readout still
    // standing over this one must go too.
    BlankRows(c, row - 2, textRows - 3, column);
  }
}
