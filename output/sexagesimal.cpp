#include "output/sexagesimal.h"

#include <cmath>

#include "common/number_text.h"
#include "engine/math_constants.h"

namespace {

// Splits a non-negative value u (degrees or hours) into whole units,
// minutes, whole seconds and steps of 1/N second, and carries upwards.
void SplitAndCarry(double u, int32_t n, double whole, int32_t& units, int32_t& minutes,
                   double& seconds) {
  const double m = 60 * (u - whole);
  double mins = std::floor(m);
  const double s = 60 * (m - mins);
  double secs = std::floor(s);
  double st = std::floor(n * (s - secs) + 0.5);
  double un = whole;
  if (st == n) {
    st = 0;
    secs += 1;
  }
  if (secs == 60) {
    secs = 0;
    mins += 1;
  }
  if (mins == 60) {
    mins = 0;
    un += 1;
  }
  units = static_cast<int32_t>(un);
  minutes = static_cast<int32_t>(mins);
  seconds = st / n + secs;
}

// Brings v into lower..upper by whole periods, as repeated additions or
// subtractions of one period would (both ends belong to the range); a value
// more than a period outside is first reduced by the remainder. Returns
// false, leaving v, when v is not finite.
bool IntoRange(double& v, double lower, double upper, double period) {
  if (!std::isfinite(v)) return false;
  if (v < lower - period || v > upper + period) v = std::fmod(v, period);
  while (v < lower) v += period;
  while (v > upper) v -= period;
  return true;
}

// The text of an angle that has no parts (NaN or infinite): blank units and
// minutes fields, "NaN" in the seconds field, as wide as a number's text.
std::string NoAngleText(const char* unitsMask, const char* secMask) {
  const std::string blank(FormatUsing(unitsMask, 0).size() + FormatUsing("## ", 0).size(), ' ');
  return blank + FormatUsing(secMask, std::nan(""));
}

}  // namespace

void FormatSexagesimal(double angle, std::string& sign, int32_t& degrees, int32_t& minutes,
                       double& seconds, int32_t steps, std::string& text, int32_t unsignedRange) {
  double d = angle * static_cast<double>(DegPerRad);
  double lower = -90, upper = 90, period = 180;
  if (unsignedRange != 0) {
    sign.clear();
    lower = 0;
    upper = 360;
    period = 360;
  }
  const char* unitsMask = unsignedRange != 0 ? "### " : "## ";
  const char* secMask = steps >= 1000 ? "##.###" : steps >= 5 ? "##.# " : "##   ";
  if (!IntoRange(d, lower, upper, period)) {
    if (unsignedRange == 0) sign = " ";
    degrees = minutes = 0;
    seconds = std::nan("");
    text = sign + NoAngleText(unitsMask, secMask);
    return;
  }
  if (unsignedRange == 0) sign = d >= 0 ? "+" : "-";

  const double ad = std::fabs(d);
  SplitAndCarry(ad, steps, std::trunc(ad), degrees, minutes, seconds);

  text = sign + FormatUsing(unitsMask, degrees) + FormatUsing("## ", minutes) +
         FormatUsing(secMask, seconds);
}

void FormatSexagesimalShort(double angle, int32_t& hours, int32_t& minutes, double& seconds,
                            int32_t steps, std::string& text) {
  double h = 12 * angle / static_cast<double>(Pi);
  const char* secMask = steps >= 10000 ? "##.####" : steps >= 50 ? "##.## " : "##.#  ";
  if (!IntoRange(h, 0, 24, 24)) {
    hours = minutes = 0;
    seconds = std::nan("");
    text = NoAngleText("## ", secMask);
    return;
  }
  SplitAndCarry(h, steps, std::floor(h), hours, minutes, seconds);

  text = FormatUsing("## ", hours) + FormatUsing("## ", minutes) + FormatUsing(secMask, seconds);
}
