/*
 * Lists one output epoch, either on the text console or as queued lines for the body files and the
 * common log. WriteStateVectors picks masks, units and date texts, then writes the status rows and
 * jump line, or the log's date line. With Orthogonal off it hands the epoch to WriteSkyEphemeris
 * and returns; otherwise it turns each body's position and velocity differences into a row or
 * record. newFiles must stay set until that loop has run, because the headings of each body file
 * are queued there just before its first record. Queued lines are flushed at the end of the epoch.
 */
#include "output/state_vectors.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"
#include "output/graphic_status_line.h"
#include "output/sky_ephemeris.h"
#include "output/sky_records.h"

namespace {

constexpr int32_t kRowLimit = 2048 - 9;
constexpr int kTextWidth = 108;
constexpr char kGmMask[] = " ####.#########";

// Fills a console row up to column TextWidth and one blank more.
void EndStatusRow(TextConsole& con) {
  con.PadTo(kTextWidth);
  con.Print(" ");
}

// The span of a jump in the unit shown, followed by a blank: whole units as
// they are, a fraction with up to five decimals (a quarter of a day is
// "0.25 ", never "0 ").
std::string JumpSpanText(double span) {
  std::string text = FormatPicture(span, "* * 0.#####");
  // A whole span can leave the picture's point bare at the end; dropping it turns "3." into "3 ".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + " ";
}

}  // namespace

void WriteStateVectors(OutputContext& ctx, int32_t fileMode, double jumpSpan,
                       std::span<const std::string> unitLabels, int32_t& newFiles, int32_t n,
                       Ext time, double jumpSeconds, std::span<const double> X,
                       std::span<const double> Y, std::span<const double> Z,
                       std::span<const double> trueDistance, std::span<const double> VX,
                       std::span<const double> VY, std::span<const double> VZ) {
  BodyTable& bodies = ctx.bodies;
  const OptionFlags& opt = ctx.opt;
  RunState& run = ctx.run;
  OutputFiles& files = ctx.out.Files;
  const int32_t rows = std::min(n, kRowLimit);
  const double au = static_cast<double>(ctx.model.AuInGm);

  // Masks, unit tag and column header.
  std::string P, V, U, H;
  // U tags only the rows given in Gm. With DecimalUnits set the whole table is in Gm and km/s
  // already, so the tag is blank, yet its length still counts: it decides the column where the tag
  // is printed.
  if (opt.DecimalUnits == 0) {
    P = " ####.#########";
    H = "     X (AU)         Y (AU)         Z (AU)         R (AU)    L-time (s)";
    U = "Gm";
    if (opt.ShowVelocity != 0) {
      H = "  Vx (Gm/d)     Vy (Gm/d)     Vz (Gm/d)     |V| (Gm/d)     Vr (Gm/d) ";
      V = " ####.########";
      U = "km/s";
    }
  } else {
    P = " ######.#######";
    H = "     X (Gm)         Y (Gm)         Z (Gm)         R (Gm)    L-time (s)";
    U = "  ";
    if (opt.ShowVelocity != 0) {
      H = "  Vx (km/s)     Vy (km/s)     Vz (km/s)     |V| (km/s)     Vr (km/s) ";
      V = " #####.#######";
      U = "    ";
    }
  }
  std::string clock = run.DeltaTMode == 0 ? "TT:" : "UT:";
  if (opt.Horizon != 0) clock = opt.MeanLocalTime != 0 ? "MLT:" : "LT:";

  // The run's time (TDB) as labelled: TT, or UT.
  const double d = static_cast<double>(time - TdbToShown(run, time));
  // Subtracting d takes the time from the integration's scale to the labelled one; d is in days,
  // so 69 s is about 0.0007986.
  const Ext JD = 2451545.0L + time - d;
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText, timeText, shortText;
  // J2000.0 falls at noon; the added half day makes the day count change at midnight, as the
  // calendar date does.
  JulianToCalendar(opt, ctx.site, 0.5L + time - d, year, month, day, hour, minute, second,
                   dateText, timeText, thousandths, shortText);

  int32_t centre = opt.Geocentric != 0 ? bodies.EarthIndex : 0;
  if (opt.Planetocentric != 0) centre = bodies.CentreBody;

  int32_t first = 0, last = rows;
  const bool logOn = opt.FileOutputBodies == 0 && opt.LogAllowed == -1;
  if (fileMode != 0) {
    OutputBodyRange(opt, bodies, rows, first, last);
    // The header texts must be rebuilt before the log is created, because its first lines and,
    // later, the headings of the body files are taken from ctx.out.Header.
    if (newFiles != 0) {
      run.RedrawOnly = -1;
      // The status header is not drawn during a file-output run: the texts
      // of the files come from the options of this run.
      ctx.out.Header = CurrentHeaderTexts(opt, bodies);
      CreateBodyFiles(files, bodies, first, last, centre);
      if (logOn) {
        CreateLogFile(files);
        const HeaderTexts& t = ctx.out.Header;
        QueueLogLine(files, t.CentreText + t.ProjectionText + t.PlaneText + t.CoordinatesText +
                                std::string(10, ' '));
        QueueLogLine(files, t.NutationText + t.EquinoxText + t.EquinoxDateText + t.CorrectionText);
      }
    }
    if (logOn) {
      QueueLogLine(files, "");
      QueueLogLine(files, "Date:" + dateText + "   " + clock + "   " + timeText);
      QueueLogLine(files, "");
    }
  } else if (ctx.console != nullptr) {
    TextConsole& con = *ctx.console;
    const double s = run.StepScaling * run.TabStep;
    const std::string label =
        static_cast<size_t>(opt.TimeUnit) < unitLabels.size() ? unitLabels[opt.TimeUnit] : " ";
    con.Locate(1, 55);
    con.Color(14, 2);
    con.Print(clock + dateText + ": " + timeText + "." +
              FormatPicture(thousandths / 10.0, "00") + "  Step=" +
              FormatUsing(s < 1 ? "##.#####" : "####.###", s) + label.substr(0, 1));
    EndStatusRow(con);

    con.Locate(2, 55);
    // A date the calendar texts do not show keeps the field's width.
    const bool shown = JulianDateShown(static_cast<double>(JD));
    con.Print("JD:" + (shown ? FormatUsing("#########.#######  ", JD) : "     out of range  ") +
              WeekdayName(static_cast<double>(JD)));
    if (run.DeltaTMode != 0) {
      const double lon = opt.Topocentric != 0 ? ctx.site.SiteLongitude : 0.0;
      double angle = SiderealTime(static_cast<double>(time - d), lon);
      if (opt.Nutation != 0) angle += ctx.frame.EquationOfEquinoxes;
      // Radians to hours, then split: an angle of 1 is 3.8197 h, so hh is 3, mm is 49 and the
      // remainder prints as 11.0 s.
      const double hrs = angle * 12 / static_cast<double>(Pi);
      const double hh = IntFloor(hrs);
      const double mm = IntFloor(60 * (hrs - hh));
      const double ss = (60 * (hrs - hh) - mm) * 60;
      con.Print(std::string("    ") + (opt.Topocentric != 0 ? "LST:" : "GST:") + " " +
                FormatPicture(hh, "00") + ":" + FormatPicture(mm, "00") + ":" +
                FormatPicture(ss, "00.0"));
    }
    EndStatusRow(con);

    con.Locate(3, 55);
    if (run.DeltaTMode != 0) con.Print("DeltaT =" + FormatUsing("########.# s", d * 86400));
    EndStatusRow(con);

    // The jump line, below the body rows: the span and the time its
    // integration took (the same on every drawing of the epoch).
    const double e = IntFloor(jumpSeconds * 10 + 0.5) / 10;
    // Body rows start at row 6. Normally the centre is left out, so n = 10 fills rows 6 to 15 and
    // this line goes to row 16. With entry n + 1 as centre the loop never meets it, all 11 bodies
    // are listed and the line moves to row 17.
    con.Locate(bodies.CentreBody == n + 1 ? rows + 7 : rows + 6, 1);
    con.Color(15, 4);
    con.PadTo(25);
    // e is rounded to tenths, 3.27 s to 3.3, so 120.0 s is the last value shown in seconds; longer
    // runs switch to minutes, with the span in years of 365.25 days.
    if (e < 120.1) {
      const double factor = static_cast<size_t>(opt.TimeUnit) < ctx.out.TimeUnits.size()
                                ? ctx.out.TimeUnits[opt.TimeUnit]
                                : 1.0;
      con.Print(JumpSpanText(jumpSpan * factor) + label.substr(0, 1) + " jumped in" +
                GeneralNumber(e) + "s");
    } else {
      con.Print(FormatPicture(jumpSpan / 365.25, "* * .0") + " y jumped in " +
                FormatPicture(e / 60, "* 0.00") + " min");
    }
    con.PadTo(kTextWidth - 26);
    con.Color(14, 1);
  }

  if (opt.Orthogonal == 0) {
    WriteSkyEphemeris(ctx, newFiles, fileMode, n, time, X, Y, Z, trueDistance, VX, VY, VZ,
                      dateText, timeText);
    newFiles = 0;
    if (fileMode != 0) FlushOutputFiles(files);
    return;
  }

  TextConsole* con = fileMode == 0 ? ctx.console : nullptr;
  if (con != nullptr) {
    con->Locate(5, 1);
    con->Color(15, 4);
    con->Print("Body");
    con->PadTo(12);
    con->Print(H);
    con->Color(14, 1);
  }

  // The velocities come multiplied by the signed step, so dividing by h restores both size and
  // sign: a step of 0.5 run backwards gives h = -0.5, and a difference of -0.2 becomes 0.4 Gm per
  // day.
  const double h = static_cast<double>(run.Step) * run.StepDirection;
  int k = 0;
  for (int32_t i = 0; i <= rows; ++i) {
    // The centre gets no row of its own. When it is the last body, the increment passes n and the
    // next test ends the loop.
    if (i == centre) ++i;
    if (i > n) break;
    const bool gm = (i > bodies.LastMajorBody && opt.MinorUnitsGm != 0) || i == bodies.MoonIndex;
    run.GmRow = gm ? -1 : 0;
    int nameFg = 11, bg = 2;
    if (i <= bodies.MoonIndex && i <= bodies.LastMajorBody) {
      nameFg = 10;
      bg = 1;
    }
    const int valueFg = bodies.Shown(i) ? 14 : 6;
    int32_t ref = centre;
    std::string M = P;
    if (gm) {
      // Gm rows are measured from the Earth whatever the centre of the listing is; with light-time
      // or aberration on they are measured from the observer entry n + 2 instead.
      ref = (opt.Aberration != 0 || opt.LightTime != 0) ? n + 2 : bodies.EarthIndex;
      M = kGmMask;
    }
    const double dx = X[i] - X[ref], dy = Y[i] - Y[ref], dz = Z[i] - Z[ref];
    const double dvx = VX[i] - VX[ref], dvy = VY[i] - VY[ref], dvz = VZ[i] - VZ[ref];
    double x, y, z, vx, vy, vz, LT;
    if (opt.DecimalUnits == 0 && !gm) {
      x = dx / au;
      y = dy / au;
      z = dz / au;
      vx = dvx / h;
      vy = dvy / h;
      vz = dvz / h;
    } else {
      const double kms = static_cast<double>(kKmsPerGmDay) * run.StepDirection *
                         static_cast<double>(run.Step);
      x = dx;
      y = dy;
      z = dz;
      vx = dvx / kms;
      vy = dvy / kms;
      vz = dvz / kms;
    }
    const double R = std::sqrt(x * x + y * y + z * z);
    // Light-time in seconds with the light speed in Gm per day, so a distance in AU goes back to
    // Gm first: 1 AU gives about 499 s.
    if (opt.DecimalUnits == 0 && !gm)
      LT = au * R * 86400 / kLightSpeed;
    else
      LT = 86400 * R / kLightSpeed;
    const double speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    // The velocity projected on the direction from the reference point, positive when the distance
    // grows. Dividing by R cancels the position's unit, so AU and Gm rows work alike.
    const double Vr = (x * vx + y * vy + z * vz) / R;
    std::string name9 = bodies.BodyName[i];
    name9.resize(9, ' ');

    if (con != nullptr) {
      ++k;
      const int nameBg = (i < 32 && static_cast<size_t>(i) < bodies.ConsolePalette.size() &&
                          bodies.ConsolePalette[i] != 0)
                             ? 0
                             : bg;
      con->Locate(5 + k, 1);
      con->Color(nameFg, nameBg);
      con->Print(name9);
      if (gm) {
        // Both tags end in column 9, "Gm" from 8 and "km/s" from 6, over the padding or tail of
        // the name and just before the numbers.
        con->Locate(5 + k, U.size() == 2 ? 8 : 6);
        con->Color(15, 1);
        con->Print(U);
        con->Color(valueFg, 1);
      } else {
        con->Color(valueFg, bg);
      }
      if (con->CursorColumn() < 10)
        con->PadTo(10);
      if (opt.ShowVelocity != 0) {
        con->PrintLine(FormatUsing(V, vx, vy, vz, speed, Vr));
      } else {
        std::string line = " ";
        // Cutting at the mask's 15 characters keeps the later columns in place when a number
        // outgrows its field.
        for (double v : {x, y, z, R}) line += FormatUsing(M, v).substr(0, 15);
        con->PrintLine(line + FormatUsing("########.##", LT));
      }
    } else if (fileMode != 0) {
      if (logOn) {
        std::string line = FormatUsing("#### ", i) + name9 + " " + FormatUsing(M, x, y, z, R) +
                           FormatUsing("#######.##", LT);
        if (gm) line += " (Gm)";
        QueueLogLine(files, line);
      }
      // A non-zero HiddenFlag is what lets a body be written to its file; the log above has no
      // such test.
      if (i >= first && i <= last && bodies.HiddenFlag[i] != 0) {
        const int32_t file = bodies.OutputSelect[i];
        if (newFiles != 0) {
          const HeaderTexts& t = ctx.out.Header;
          QueueBodyLine(files, file,
                        (i == bodies.MoonIndex ? std::string("Geocentric ") : t.CentreText) +
                            t.ProjectionText + t.PlaneText + t.CoordinatesText + " of " + name9);
          QueueBodyLine(files, file,
                        t.NutationText + t.EquinoxText + t.EquinoxDateText + t.CorrectionText);
          QueueBodyLine(files, file,
                        std::string("Time is ") + (run.DeltaTMode != 0 ? "UT" : "TT"));
          QueueBodyLine(files, file,
                        "       T##                   X                 Y                 Z      "
                        "           R                 Vx                Vy                Vz      "
                        "         |V|               Vr");
        }
        std::string rec;
        const Ext days = JD - 2451545;
        switch (opt.TimeRecordFormat) {
          // Calendar text, Julian date, or Julian years, centuries or millennia from J2000.0: JD
          // 2455197.5 is 3652.5 days, so 10, 0.1 or 0.01.
          case 0: rec = dateText + " " + timeText + " "; break;
          case 2: rec = FormatUsing("#######.######  ", days / 365.25L) + " "; break;
          case 3: rec = FormatUsing("#####.########  ", days / 36525) + " "; break;
          case 4: rec = FormatUsing("####.#########  ", days / 365250) + " "; break;
          default: rec = FormatUsing("########.#####  ", JD) + " "; break;
        }
        std::string mask = M + "###";
        if (i > bodies.MoonIndex && opt.MinorUnitsGm != 0) mask = M + "#####";
        rec += FormatUsing(mask, x, y, z, R, vx, vy, vz, speed, Vr);
        QueueBodyLine(files, file, rec);
      }
    }
  }
  newFiles = 0;
  if (fileMode != 0) FlushOutputFiles(files);
}
