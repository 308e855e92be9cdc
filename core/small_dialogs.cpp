/*
 * Asks the user for run settings in small boxes on the text console and hands the answers back
 * through reference parameters. A dialog draws its box, reads a number or a line, and converts
 * degrees and AU to the radians and Gm used inside. Arithmetic that needs no console sits in
 * functions of its own, such as RefYearFromAnswer and SkyPositionFromAnswers, which the dialogs
 * call with what was typed. Dialogs that end in CloseDialog clear the whole screen, so the caller
 * has to draw it again; the others leave the rest of the picture standing.
 */
#include "core/small_dialogs.h"

#include <cctype>
#include <algorithm>
#include <cmath>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "services/file_text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180 / kPi;
constexpr char kDegreeSign = '\xF8';

double Number(const std::string& s) { return NumericValueDouble(s); }

void Box(platform::Console& c, int first, int last, int column, int width) {
  DialogBox(c, first, last, column, width);
}

// Colour 14 on 1, screen cleared, cursor hidden: the end of most dialogs.
void CloseDialog(platform::Console& c) {
  c.Color(14, 1);
  c.Cls();
  c.ShowCursor(false);
}

// A typed line at (row, column), a click taking the default.
std::string AnswerAt(platform::Console& c, int row, int column, bool clickTakesDefault) {
  c.Locate(row, column);
  return TrimBlanks(ReadTypedAnswer(c, 40, clickTakesDefault));
}

}  // namespace

// Polls until a key from keys or an accepted click arrives; there is no time limit. Letters in
// keys must be upper case, because the typed key is raised to upper case before it is looked up.
// The click function returns '\0' for a place that is no choice, and the wait goes on.
char WaitChoice(platform::Console& c, const std::string& keys,
                const std::function<char(int row, int column, int buttons)>& click) {
  for (;;) {
    const std::string k = c.InKey();
    if (k.empty()) {
      c.Idle(10);
      continue;
    }
    if (platform::IsMouseKey(k)) {
      // The third character of a mouse key tells the kind of event and the fourth the buttons.
      // Only presses count, so letting go of the button does not choose a second time.
      if (static_cast<unsigned char>(k[2]) != platform::mouse::kPress) continue;
      const char ch = click(c.MouseRow(), c.MouseColumn(), static_cast<unsigned char>(k[3]));
      if (ch != '\0') return ch;
      continue;
    }
    // Keys reported as more than one character are passed over.
    if (k.size() != 1) continue;
    // The cast through unsigned char is needed because toupper is undefined for negative char
    // values.
    const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (keys.find(ch) != std::string::npos) return ch;
  }
}

void InputCenterBody(platform::Console& c, BodyTable& b, OptionFlags& o, const ModelTables& model,
                     int32_t N, const std::string& shortName) {
  const int W = c.Columns();
  o.CentreIsBarycentre = 0;
  Box(c, 20, 25, W - 20, 20);
  c.PrintAt(21, W - 19, "Enter Center Body");
  c.PrintAt(22, W - 19, "0=Sun,...," + FormatUsing("##", N) + "=" + shortName);
  c.PrintAt(23, W - 19, "-1 = Fixed Point");
  c.ShowCursor(true);
  const double answer = Number(AnswerAt(c, 24, W - 19, false));
  // Rounding comes before the range test, so 2.6 picks body 3 and -0.4 picks body 0. The tests are
  // made on the double, which keeps huge answers away from the integer conversion.
  const double chosen = std::nearbyint(answer);
  // Only -1 or a body of the set may become the centre: anything else would
  // index past the body tables, and keeps the centre as it was.
  if (chosen >= 0 && chosen <= N) {
    b.CentreBody = static_cast<int32_t>(chosen);
  } else if (chosen == -1) {
    // The fixed point takes the slot just after the last body, so the name and position arrays
    // must reach index N + 1.
    const int32_t f = N + 1;
    b.CentreBody = f;
    Box(c, 20, 25, W - 20, 20);
    c.PrintAt(21, W - 19, "Enter Coordin. (AU)");
    const char* prompts[3] = {"X ? ", "Y ? ", "Z ? "};
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
      NumberQuestion q(22 + i, W - 19, kMostFixedPointAu, 25, W - 19, "-1e6 to 1e6 AU only", 14);
      q.Prompt = prompts[i];
      xyz[i] = AskNumberWithin(c, q).Value * static_cast<double>(model.AuInGm);
    }
    double X = xyz[0], Y = xyz[1], Z = xyz[2];
    if (X == 0 && Y == 0 && Z == 0) {
      b.BodyName[f] = "Baryc";
      o.CentreIsBarycentre = -1;
      // The barycentre is put 1e-8 Gm (10 m) off in X and Y, so the point is not exactly the
      // origin; Z stays 0.
      X = Y = 1e-8;
    } else {
      b.BodyName[f] = "Fixed";
    }
    b.PosX[f] = X;
    if (o.Ecliptic != 0) {
      // Turns the typed equatorial coordinates about the X axis into the ecliptic frame. A point
      // with Y = 0 and Z = 1 gets the sine of the obliquity as its Y and the cosine as its Z.
      b.PosY[f] = model.ObliquityCos * Y + model.ObliquitySin * Z;
      b.PosZ[f] = model.ObliquityCos * Z - model.ObliquitySin * Y;
    } else {
      b.PosY[f] = Y;
      b.PosZ[f] = Z;
    }
  }
  CloseDialog(c);
}

void InputOrientedBody(platform::Console& c, int32_t N, int32_t column, int32_t& chosen,
                       const std::string& shortName, int32_t planeMode) {
  // planeMode changes only the wording; what 0 stands for is left to the caller, which gets the
  // bare number either way.
  Box(c, 10, 14, column, 21);
  c.PrintAt(11, column + 1, planeMode != 0 ? "Plan.Orbit XY Plane?" : "Enter Oriented Body");
  c.PrintAt(12, column + 1,
            std::string(planeMode != 0 ? "0=Off,...," : "0=Sun,...,") + FormatUsing("##", N) +
                "=" + shortName);
  c.ShowCursor(true);
  // Rounded to the nearest body number, a huge answer to the nearest end of
  // the 32-bit range (the callers refuse what is no body).
  chosen = ToInt32(Number(AnswerAt(c, 13, column + 1, false)));
  CloseDialog(c);
}

void InputField(platform::Console& c, const OptionFlags& o, const ModelTables& model,
                double fieldSpan, int32_t column, double& field) {
  const double au = static_cast<double>(model.AuInGm);
  Box(c, 17, 22, column, 21);
  double shown;
  if (o.Orthogonal != 0) {
    c.PrintAt(18, column + 2, "Enter Field (AU)");
    // fieldSpan and field hold half the width of the view, while the user sees and types the full
    // width. The value is therefore doubled here and halved again on the way out: 10 degrees typed
    // is stored as 5 degrees, about 0.0873 radians.
    shown = 2 * fieldSpan / au;
  } else {
    c.PrintAt(18, column + 2, std::string("Enter Field (") + kDegreeSign + ")");
    shown = 2 * fieldSpan * kDegPerRad;
  }
  c.PrintAt(20, column + 2, "Default = " + FormatPicture(shown, "00.0"));
  c.ShowCursor(true);
  c.EnableMouse(platform::mouse::kPress);
  const bool inAu = o.Orthogonal != 0;
  NumberQuestion q(21, column + 9, inAu ? kMostFieldAu : 360, 22, column + 2,
                   inAu ? "up to 1e6 AU only" : "up to 360\xF8 only", 10);
  q.ClickTakesDefault = true;
  const double v = AskNumberWithin(c, q).Value;
  // The field divides the view's scale: an empty, zero or negative answer
  // keeps the default rather than handing on 0.
  if (v > 0)
    field = o.Orthogonal != 0 ? v * 0.5 * au : v * 0.5 / kDegPerRad;
  else
    field = fieldSpan;
  c.ShowCursor(false);
  c.DisableMouse();
}

void SetConsoleRows(int32_t n, int32_t maxTextRows, int32_t& textRows) {
  // Never below 36 before the cap: n = 28 gives 36 and n = 40 gives 48. The cap comes last, so it
  // also wins over the 36.
  textRows = n < 28 ? 36 : n + 8;
  if (textRows > maxTextRows) textRows = maxTextRows;
}

void InputBodyParameter(platform::Console& c, const BodyTable& b, int32_t k, int32_t r,
                        std::string& key, const std::string& cometLabel,
                        const std::string& cometBody) {
  key.clear();
  // For a major body or an index past the names nothing is drawn or waited for, and key stays
  // empty, which is how the caller can tell.
  if (k <= b.LastMajorBody || k >= static_cast<int32_t>(b.BodyName.size())) return;
  c.Color(11, 0);
  if (b.ExcludeFlag[k] != 0) {
    // The label names one comet: another excluded body shows its own name.
    const bool labelled = !cometBody.empty() && TrimBlanks(b.BodyName[k]) == TrimBlanks(cometBody);
    std::string name = labelled ? cometLabel : b.BodyName[k];
    name.resize(11, ' ');
    c.PrintAt(r, 1, name);
  } else {
    c.PrintAt(r, 1, FormatUsing("######", b.BodyNumber[k]) + "   ");
  }
  c.Color(14, 1);
  key = c.WaitKey();
}

void RefYearFromAnswer(double y, double& year, double& refEquinoxJD) {
  // floor, not truncation, keeps the fraction between 0 and 1. For 2000.5 the day is 1 + 182.625 =
  // 183.625, counted on from January; for -0.25 the year is -1, the fraction 0.75 and the day
  // 274.9375.
  year = std::floor(y);
  // The fraction is counted from the year just set, so a negative decimal
  // year falls inside its own year as a positive one does.
  double Y = year, Mo = 1, Da = 1 + 365.25 * (y - year);
  refEquinoxJD = JulianDay(Y, Mo, Da) + 0.5;
}

void InputRefYear(platform::Console& c, double& year, double& refEquinoxJD) {
  const int W = c.Columns();
  c.ShowCursor(true);
  Box(c, 14, 19, W - 20, 20);
  c.PrintAt(15, W - 19, "Enter Ref. Year ");
  const NumberQuestion q(17, W - 17, kMostRefYear, 19, W - 19, "-2e5 to 2e5 only", 16);
  RefYearFromAnswer(AskNumberWithin(c, q).Value, year, refEquinoxJD);
  CloseDialog(c);
}

double ScaleFactorFromAnswer(double v) {
  // Zero stands for the default and must be tested first, or the lower bound would turn it into
  // 0.001. Other answers are moved to the nearest end of the range: -3 gives 0.001 and 12000 gives
  // 9999.
  if (v == 0) return 1;
  if (v < 0.001) return 0.001;
  if (v > 9999) return 9999;
  return v;
}

void InputScaleFactor(platform::Console& c, int32_t column, int32_t graphicWindow,
                      double& scaleFactor) {
  c.ShowCursor(true);
  // graphicWindow affects only the width of the box.
  Box(c, 17, 22, column, graphicWindow != 0 ? 21 : 22);
  c.PrintAt(18, column + 1, "Enter Scale Factor");
  c.PrintAt(19, column + 1, "(Range = .001-9999)");
  c.PrintAt(20, column + 3, "Default = 1");
  c.EnableMouse(platform::mouse::kPress);
  scaleFactor = ScaleFactorFromAnswer(Number(AnswerAt(c, 21, column + 9, true)));
  c.ShowCursor(false);
  c.DisableMouse();
}

void WarnTooManyBodies(platform::Console& c) {
  c.PrintAt(3, 14, "WARNING! : TOO MANY BODIES OVERFLOW MEMORY ALLOCATION!");
  c.WaitKey();
  // The 54 blanks match the length of the warning exactly, so the two have to change together.
  c.PrintAt(3, 14, std::string(54, ' '));
}

void InputCustomCoordinates(platform::Console& c, const OptionFlags& o, int32_t row, double& x,
                            double& y, double& z) {
  const int col = 77;
  c.ShowCursor(true);
  c.PrintAt(row, col,
            std::string("Enter ") + (o.Ecliptic != 0 ? "Long. " : " R.A. ") + " (deg.)");
  NumberQuestion first(row + 1, col, 360, row + 5, col, "-360 to 360 only", 16);
  first.Prompt = "? ";
  const double a = AskNumberWithin(c, first).Value;
  c.PrintAt(row + 2, col, std::string("Enter ") + (o.Ecliptic != 0 ? "Lat. " : "Dec. ") + " (deg.)");
  NumberQuestion second(row + 3, col, 90, row + 5, col, "-90 to 90 only", 16);
  second.Prompt = "? ";
  const double bl = AskNumberWithin(c, second).Value;
  // The box's rows, its first prompt's included: a shorter question put
  // there next leaves nothing of it behind.
  for (int r = row; r <= row + 6; ++r) c.PrintAt(r, col, std::string(20, ' '));
  c.ShowCursor(false);
  // B is the angle from the south pole, so sin(B) is the cosine of the latitude and -cos(B) its
  // sine. The result is a unit vector: 90 and 30 degrees give x = 0, y = 0.866 and z = 0.5.
  const double A = a / kDegPerRad, B = (90 + bl) / kDegPerRad;
  x = std::cos(A) * std::sin(B);
  y = std::sin(A) * std::sin(B);
  z = -std::cos(B);
}

void SkyPositionFromAnswers(const std::string& firstText, const std::string& secondText,
                            int32_t ecliptic, double& first, double& second, std::string& label) {
  double D, M, S;
  // The divisors turn each part straight into radians: a half turn is 180 degrees, 10800 minutes
  // or 648000 seconds of arc, and 12, 720 or 43200 in units of time. A right ascension of 6 h 30 m
  // gives 1.7017 radians, and its label shows 6.5 h.
  SplitSexagesimal(firstText, D, M, S);
  if (ecliptic != 0)
    first = kPi * D / 180 + kPi * M / 10800 + kPi * S / 648000;
  else
    first = kPi * D / 12 + kPi * M / 720 + kPi * S / 43200;
  SplitSexagesimal(secondText, D, M, S);
  second = kPi * D / 180 + kPi * M / 10800 + kPi * S / 648000;
  if (ecliptic != 0)
    label = FormatUsing("###", first * kDegPerRad) + kDegreeSign + " ";
  else
    label = FormatUsing("##.#", first * kDegPerRad / 15) + "h";
  label += FormatUsing("###", second * kDegPerRad) + kDegreeSign;
}

void InputSkyPosition(platform::Console& c, const OptionFlags& o, int32_t row, int32_t column,
                      double& first, double& second, std::string& label) {
  c.ShowCursor(true);
  Box(c, row + 1, row + 7, column, 21);
  const std::string dms = std::string(2, kDegreeSign) + ".''\"\"\")";
  // Each answer is read as degrees (or hours) and minutes and must be an
  // angle of the sky.
  const auto degrees = [](const std::string& text) {
    double D, M, S;
    SplitSexagesimal(text, D, M, S);
    return D + M / 60 + S / 3600;
  };
  const bool ecliptic = o.Ecliptic != 0;
  c.PrintAt(row + 2, column, ecliptic ? " Enter Long (" + dms : " Enter RA (hh.mmsss) ");
  NumberQuestion along(row + 3, column + 1, ecliptic ? 360 : 24, row + 7, column + 1,
                       ecliptic ? "-360 to 360 only" : "-24 to 24 h only", 16);
  // Replaces the question's own way of reading a number, so that the limit is checked against the
  // sexagesimal value and not the plain decimal one.
  along.Value = degrees;
  const std::string a = AskNumberWithin(c, along).Text;
  c.PrintAt(row + 4, column, (ecliptic ? " Enter Lat (" : " Enter Dec (") + dms);
  NumberQuestion across(row + 5, column + 1, 90, row + 7, column + 1, "-90 to 90 only", 16);
  across.Value = degrees;
  const std::string d = AskNumberWithin(c, across).Text;
  SkyPositionFromAnswers(a, d, o.Ecliptic, first, second, label);
  c.ShowCursor(false);
}
