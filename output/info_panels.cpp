/*
 * Prints the coordinates of a direction, or the data of a body, in a 22-cell column of the
 * console, holds them until a key is pressed and blanks the rows again. In sky views the body
 * panel prints its own values first and passes the body's direction to the coordinate readout,
 * which does the waiting; in orthogonal views it prints centre-relative positions and waits
 * itself. A topocentric view without ecliptic coordinates needs two readout calls in order,
 * equatorial then horizontal, since only the second waits and clears.
 */
#include "output/info_panels.h"

#include <cmath>
#include <string>

#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "output/graphic_coord.h"
#include "output/sexagesimal.h"
#include "platform/console.h"

namespace {

constexpr char kDegree = '\xF8';  // the degree sign of the console code page
// The degree sign is one byte and one cell, so string lengths here equal printed widths.
const std::string kPanelBlanks(22, ' ');

// Blanks are printed in the colour now set, so callers choose the background first; with from
// above to, nothing is printed.
void BlankRows(platform::Console& c, int32_t from, int32_t to, int32_t column) {
  for (int32_t r = from; r <= to; ++r) c.PrintAt(r, column, kPanelBlanks);
}

// Keys still queued after the awaited one are dropped, so they do not act on whatever reads input
// next.
void WaitAndFlush(platform::Console& c) {
  c.WaitKey();
  c.FlushInput();
}

// A label in light red and its value in yellow, on the background as it is.
void LabelAndValue(platform::Console& c, int32_t row, int32_t column, const std::string& label,
                   const std::string& value) {
  c.Locate(row, column);
  c.Color(12, -1);
  c.Print(label);
  c.Color(14, -1);
  c.Print(value);
}

std::string Sexagesimal(double angle, int32_t steps, int32_t unsignedRange) {
  std::string sign, text;
  int32_t d = 0, m = 0;
  double s = 0;
  FormatSexagesimal(angle, sign, d, m, s, steps, text, unsignedRange);
  return text;
}

std::string SexagesimalHours(double angle, int32_t steps) {
  std::string text;
  int32_t h = 0, m = 0;
  double s = 0;
  FormatSexagesimalShort(angle, h, m, s, steps, text);
  return text;
}

// Degrees of a turn from radians, brought into 0..360 when negative.
double DegreesOfTurn(double radians) {
  // One turn at most is added, so the angle must lie above -360 degrees; -90 becomes 270.
  double d = radians * static_cast<double>(DegPerRad);
  if (d < 0) d += 360;
  return d;
}

}  // namespace

// The vector (x, y, z) need not have unit length, since only ratios of its components are used.
// The angle comes in as radians and is left in degrees in the caller's variable.
void ShowCoordinateReadout(const PanelView& v, double x, double y, double z, int32_t row,
                           int32_t column, int32_t resolution, int32_t horizontal,
                           double& angle, int32_t titleClear) {
  const OptionFlags& o = v.opt;
  platform::Console& c = v.con;
  if (o.Orthogonal != 0) return;
  c.Color(11, 0);
  // The horizontal readout skips this clearing because the equatorial lines above it must stay
  // visible.
  if (horizontal == 0) {
    if (v.g.FullScreen == 0 && titleClear != 0) {
      c.Color(14, 1);
      c.PrintAt(row + 1, column, kPanelBlanks);
      c.Color(11, 0);
    }
    BlankRows(c, row + 2, v.textRows - 3, column);
  }
  const double perDeg = static_cast<double>(DegPerRad);
  angle *= perDeg;
  const bool decimal = o.DecimalUnits != 0;
  const std::string suffix =
      decimal ? std::string("(") + kDegree + ")=" : std::string("(") + kDegree + "'\")=";
  // Tested after the conversion, so distances under one degree get six decimals.
  const char* angleMask = angle < 1 ? "##.######" : "####.####";

  const double s = std::sqrt(x * x + y * y);
  double lon = 0, lat = 0;
  if (s > 0) {
    lon = ArcTan2(y, x);
    lat = std::atan(z / s);
  } else {
    // On the polar axis z / s would divide by zero; longitude stays 0 and the latitude is a right
    // angle with the sign of z.
    lat = z < 0 ? -static_cast<double>(HalfPi) : static_cast<double>(HalfPi);
  }

  std::string firstLabel, firstValue, hourLabel, hourValue;
  bool hourLine = false;
  if (horizontal != 0 || o.Ecliptic != 0) {
    // Azimuth runs opposite to the longitude angle: a longitude of 90 degrees is shown as azimuth
    // 270. Ecliptic longitude keeps its sense.
    double sign = -1;
    firstLabel = "Az " + suffix;
    if (o.Ecliptic != 0 && horizontal == 0) {
      firstLabel = "Lon" + suffix;
      sign = 1;
    }
    firstValue = decimal ? FormatUsing("  ####.######", DegreesOfTurn(sign * lon))
                         : Sexagesimal(sign * lon, resolution, 1);
  } else {
    hourLine = true;
    if (!decimal) {
      firstLabel = "RA (hms)=";
      firstValue = " " + SexagesimalHours(lon, resolution * 10);
      hourLabel = "HourAng =";
      // Without a topocentric observer the label stands with an empty value.
      if (o.Topocentric != 0)
        hourValue = " " + SexagesimalHours(v.g.LocalSiderealTime - lon, resolution * 10);
    } else {
      firstLabel = std::string("RA (") + kDegree + ")=";
      firstValue = FormatUsing("  ####.######", DegreesOfTurn(lon));
      double ha = (v.g.LocalSiderealTime - lon) * perDeg;
      ReduceAngle(ha);
      hourValue = FormatUsing("  ####.######", ha);
    }
  }
  const std::string secondLabel =
      (horizontal != 0 ? "Alt" : o.Ecliptic != 0 ? "Lat" : "Dec") + suffix;
  const std::string secondValue =
      decimal ? FormatUsing("  ####.######", lat * perDeg) : Sexagesimal(lat, resolution, 0);

  if (horizontal == 0)
    LabelAndValue(c, row + 2, column, std::string("Cdist(") + kDegree + ")=",
                  FormatUsing(angleMask, angle));
  LabelAndValue(c, row + 3, column, firstLabel, firstValue);
  LabelAndValue(c, row + 4, column, secondLabel, secondValue);
  if (hourLine) LabelAndValue(c, row + 5, column, hourLabel, hourValue);
  c.Color(14, 1);

  // One key ends a sequence of readouts: the equatorial readout of a
  // topocentric view stays up until the horizontal one under it is read.
  if (o.Topocentric == 0 || o.Ecliptic != 0) {
    WaitAndFlush(c);
    BlankRows(c, row + 1, v.textRows - 3, column);
  } else if (horizontal != 0) {
    WaitAndFlush(c);
    // Reaches back over the equatorial readout: called three rows lower than it, row - 2 is that
    // readout's row + 1.
    BlankRows(c, row - 2, v.textRows - 3, column);
  }
}

// In orthogonal views the caller's row is itself moved down by 4. During continuous motion nothing
// is shown, as waiting for a key would stop the motion.
void ShowObjectInfo(const PanelView& v, const BodyTable& bodies, double auInGm, int32_t i,
                    int32_t& row, int32_t column, const Vec3& ref, const BodyPanelTables& t) {
  const OptionFlags& o = v.opt;
  platform::Console& c = v.con;
  const GraphicState& g = v.g;
  if (o.ContinuousMotion != 0) return;
  const size_t k = static_cast<size_t>(i);
  if (o.Orthogonal != 0) row += 4;
  c.Color(14, 1);
  if (g.FullScreen == 0) c.PrintAt(row, column, kPanelBlanks);
  std::string name = bodies.BodyName[k];
  // Pads or cuts the name to 9 cells: with "Obj: " (5) and the magnitude field (8) the line fills
  // the panel's 22 cells.
  name.resize(9, ' ');
  c.Color(11, 0);
  c.PrintAt(row + 1, column, "Obj: " + name);

  if (o.Orthogonal != 0) {
    c.Color(14, 0);
    c.Print(std::string(7, ' '));
    const bool gm = o.DecimalUnits != 0;
    const double divisor = gm ? 1 : auInGm;
    const std::string unit = gm ? " Gm " : " AU ";
    const size_t cb = static_cast<size_t>(bodies.CentreBody);
    // Positions are taken relative to the centre body, so that body itself shows zeros.
    const double dx = t.posX[k] - t.posX[cb], dy = t.posY[k] - t.posY[cb],
                 dz = t.posZ[k] - t.posZ[cb];
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    c.PrintAt(row + 2, column, FormatUsing("X = ##.######^^^^", dx / divisor) + unit);
    c.PrintAt(row + 3, column, FormatUsing("Y = ##.######^^^^", dy / divisor) + "    ");
    c.PrintAt(row + 4, column, FormatUsing("Z = ##.######^^^^", dz / divisor) + "    ");
    c.PrintAt(row + 5, column, FormatUsing("R = ##.######^^^^", r / divisor) + unit);
    WaitAndFlush(c);
    c.Color(14, 1);
  } else {
    c.Print(i != bodies.CentreBody ? FormatUsing(" m=###.#", t.magnitude[k]) : std::string(8, ' '));
    const double dist = t.distance[k];
    // Distances below 1 Gm stay in Gm; in AU they would lose most of their digits.
    const bool gm = dist < 1;
    const double divisor = gm ? 1 : auInGm;
    BlankRows(c, row + 2, v.textRows - 4, column);
    LabelAndValue(c, row + 2, column, gm ? "Rho (Gm)=" : "Rho (AU)=",
                  FormatUsing("####.########", dist / divisor));
    // Apparent diameter in arcseconds: 2 asin(R / dist) radians times 648000 / pi. A radius of
    // 1737.4 km at 384400 km gives about 1865", shown below as 31.08'.
    double a = 1296000 * ArcSin(bodies.BodyRadius[k] / dist) / static_cast<double>(Pi);
    std::string mark = "\"";
    if (a > 3600) {
      a /= 3600;
      mark = std::string(1, kDegree);
    } else if (a > 60) {
      a /= 60;
      mark = "'";
    }
    LabelAndValue(c, row + 3, column, "Phase   =", FormatUsing("###.####", t.phase[k]));
    LabelAndValue(c, row + 4, column, std::string("Elngs(") + kDegree + ")=",
                  FormatUsing("####.#", t.elongationA[k]) + "," +
                      FormatUsing("####.#", t.elongationB[k]));
    LabelAndValue(c, row + 5, column, "AppD.(" + mark + ")=", FormatUsing("####.###", a));
    const double vx = g.ViewX[k], vy = g.ViewY[k], vz = g.ViewZ[k];
    // The dot product is the cosine of the separation only if ref is a unit vector, as the view
    // direction is.
    double angle = ArcCos(vx * ref[0] + vy * ref[1] + vz * ref[2]);
    // The title row is not cleared (last argument 0) because this call's row + 1 holds the
    // apparent diameter just printed.
    ShowCoordinateReadout(v, vx, vy, vz, row + 4, column, 100, 0, angle, 0);
    if (o.Topocentric != 0 && o.Ecliptic == 0) {
      double hx = 0, hy = 0, hz = 0;
      RotateToView(g, vx, vy, vz, hx, hy, hz);
      // Row + 7 puts azimuth and altitude directly under the hour angle line. The angle, already
      // in degrees, is not printed by this call.
      ShowCoordinateReadout(v, hx, hy, hz, row + 7, column, 100, -1, angle, 0);
    }
  }
  c.Color(14, 1);
  // The readout's own clearing starts below the name and distance lines, so the whole panel is
  // blanked here.
  BlankRows(c, row + 1, v.textRows - 3, column);
}
