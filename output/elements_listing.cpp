/*
 * Turns the state vectors of one time step into a table of orbital elements, or of positions and
 * velocities, for the console or for files. WriteElements prepares the titles and the reference
 * orbit, then formats each body twice, once for the console and once with its file text, and
 * finally takes one of two ways by fileMode. The console way paints the table and may replace the
 * elements file; the other queues one record per selected body. On the way it changes shared state
 * in the body table, the options and the run state.
 */
#include "output/elements_listing.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "common/replace_file.h"
#include "engine/elementary.h"
#include "engine/elements.h"
#include "engine/math_constants.h"
#include "engine/orbit_distance.h"
#include "engine/rotations.h"
#include "engine/time_scales.h"
#include "output/output_files.h"

namespace {

// Index 0 is the central body, so a MoonIndex of 0 means that there is no separate Moon.
bool IsMoon(const BodyTable& b, int32_t i) {
  return b.NoMoonModel == 0 && b.MoonIndex > 0 && i == b.MoonIndex;
}

// Rows listed in thousands of km and days: the Moon, and the minor bodies of
// a satellite set.
bool IsGmRow(const OptionFlags& opt, const BodyTable& b, int32_t i) {
  return IsMoon(b, i) || (i > b.LastMajorBody && opt.MinorUnitsGm != 0);
}

// Mass of body i in units of its central body's mass.
double MassRatio(const BodyTable& b, int32_t i) {
  // Minor bodies count as massless. The Moon is measured against the Earth, the other major bodies
  // against body 0, and a central body without mass gives 0 instead of a division by zero.
  if (i > b.LastMajorBody) return 0;
  if (IsMoon(b, i))
    return static_cast<double>(b.BodyMass[i] / b.BodyMass[b.EarthIndex]);
  return b.BodyMass[0] != 0 ? static_cast<double>(b.BodyMass[i] / b.BodyMass[0]) : 0;
}

// Angles are in degrees and n is in degrees per day, so that 360 / n is a period in days. Lengths
// are in AU until a listing multiplies them by its own factor.
struct Elements {
  double M = 0, w = 0, Node = 0, i = 0, e = 0, n = 0, a = 0, q = 0;
};

// Elements of body k from its listing state; the geocentric rows are taken
// about the Earth.
Elements ElementsOf(OutputContext& ctx, const ElementSwitches& sw, int32_t k, double x, double y,
                    double z, double vx, double vy, double vz) {
  OptionFlags& opt = ctx.opt;
  // StateToElements gets its centre through the shared options, so the flag is set for this one
  // call and put back afterwards. Without the restoring, the last row's choice would leak into
  // other code that reads the options.
  const int32_t keep = opt.ElementsAboutEarth;
  opt.ElementsAboutEarth = IsGmRow(opt, ctx.bodies, k) ? -1 : 0;
  Elements el;
  StateToElements(opt, ctx.bodies, ctx.model, ctx.frame, sw.EquinoxOfDate, MassRatio(ctx.bodies, k),
                  x, y, z, vx, vy, vz, el.M, el.w, el.Node, el.i, el.e, el.n, el.a, el.q);
  opt.ElementsAboutEarth = keep;
  return el;
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The semi-major axis field of column sets 0 and 2: thresholds on a in AU,
// the value written is a x F.
std::string AxisText(int32_t set, bool file, double a, double aF) {
  // The size is judged without the sign, because a hyperbolic orbit has a negative semi-major
  // axis. In the pictures below, larger ranges give up decimals for leading digits, so a printed
  // number takes 15 columns on the console and 16 in the file.
  const double m = std::fabs(a);
  if (set == 0) {
    if (m < 1000) return FormatUsing(file ? "####.#########  " : "####.########  ", aF);
    if (m < 10000) return FormatUsing(file ? "#####.########  " : "#####.#######  ", aF);
    if (m < 1e7) return FormatUsing(file ? "########.#####  " : "########.####  ", aF);
    return Blanks(file ? 17 : 15);
  }
  if (m < 10000) return FormatUsing(file ? "####.#########  " : "####.########  ", aF);
  if (m < 1e7) return FormatUsing(file ? "#######.######  " : "#######.#####  ", aF);
  return Blanks(file ? 16 : 20);
}

// The mean anomaly in its picture, right-aligned in a field of the given
// width so that the period column stays in line.
std::string AnomalyText(double M, std::string_view picture, size_t width) {
  std::string t = FormatPicture(M, picture);
  // A text already longer than the width is kept whole and not cut.
  if (t.size() < width) t.insert(0, width - t.size(), ' ');
  return t;
}

// A reference orbit for the minimum orbit distance.
struct ReferenceOrbit {
  // No inclination is kept, since the distance routine is given none for the reference orbit.
  double e = 0, w = 0, Node = 0, a = 0;
};

// Time title of the ".OUT" files and the time column of their records.
std::string TimeTitle(int32_t format) {
  switch (format) {
    case 1: return "        JD  ";
    case 2: return "        Jy  ";
    case 3: return "       JCy  ";
    case 4: return "       JMy  ";
    default: return "      Date       ";
  }
}

std::string TimeColumn(int32_t format, double JD, const std::string& dateText,
                       const std::string& timeText) {
  // The scaled formats count from JD 2451545 in Julian years of 365.25 days, or in hundreds or
  // thousands of them. JD 2488070 is 36525 days later and gives 100, 1 or 0.1.
  switch (format) {
    case 0: return dateText + " " + timeText + " ";
    case 2: return FormatUsing("#######.######  ", (JD - 2451545) / 365.25) + " ";
    case 3: return FormatUsing("#####.########  ", (JD - 2451545) / 36525) + " ";
    case 4: return FormatUsing("####.#########  ", (JD - 2451545) / 365250) + " ";
    default: return FormatUsing("########.#####  ", JD) + " ";
  }
}

// The title row of the console table, 63 columns: the title and the JD,
// with a blank before the date at column 64. A JD of more digits than its
// mask has ("100000009.5") is given fewer decimals, so that it keeps that
// blank.
std::string TitleRow(const std::string& title, double JD) {
  std::string row;
  // The longest usual title, a barycentric one on the ecliptic, has 41 columns; 7 for the words
  // before the number and 14 for seven digits with six decimals make 62, which just fits. One more
  // digit costs one decimal.
  for (int decimals = 6; decimals >= 0; --decimals) {
    row = title + " at JD " +
          FormatUsing("#######" + (decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '#')
                                                : std::string()),
                      JD);
    if (row.size() <= 62) break;
  }
  // The row is only ever lengthened here; a title too long even without decimals stays as it is.
  row.resize(std::max<size_t>(row.size(), 63), ' ');
  return row;
}

}  // namespace

// Every result is 13 columns wide, whatever the size of p. The negated test turns zero, negative
// values and values that are not numbers into blanks, which is how an orbit without a period is
// shown. The unit is the caller's: 365.25 is printed with seven decimals, 11.86 with eight.
std::string PeriodText(double p) {
  if (!(p > 0) || p > 9999999999.0) return Blanks(13);
  if (p < 100) return FormatUsing(" ###.########", p);
  if (p < 1000) return FormatUsing(" ####.#######", p);
  if (p < 10000) return FormatUsing(" #####.######", p);
  return FormatUsing(" ##########.#", p);
}

double TisserandJupiter(double a, double e, double incl) {
  // Jupiter's semi-major axis is held in single precision.
  const double aJ = static_cast<double>(5.202f);
  // The inclination comes in degrees. For a hyperbolic orbit both 1 - e * e and a are negative, so
  // the root stays real. A circular orbit in the plane at Jupiter's own distance gives 1 + 2 = 3.
  return aJ / a + 2 * std::cos(incl / static_cast<double>(DegPerRad)) *
                      std::sqrt((1 - e * e) * a / aJ);
}

// The state spans are indexed by body and must reach index n. A fileMode of 0 selects the console
// table, any other value the record files. The console pointer may be null, in which case the
// texts, the elements file and legendRow are still produced.
void WriteElements(OutputContext& ctx, const ElementSwitches& sw, int32_t n, int32_t fileMode,
                   int32_t& newFiles, int32_t backStep, Ext time, std::span<const double> X,
                   std::span<const double> Y, std::span<const double> Z,
                   std::span<const double> VX, std::span<const double> VY,
                   std::span<const double> VZ, std::span<const std::string> unitLabels,
                   int32_t& legendRow, int32_t elementsFile, double equinoxYear,
                   std::string* elementsFileFailure) {
  BodyTable& b = ctx.bodies;
  OptionFlags& opt = ctx.opt;
  RunState& run = ctx.run;
  OutputFiles& files = ctx.out.Files;
  TextConsole* con = ctx.console;
  const double au = static_cast<double>(ctx.model.AuInGm);
  const int32_t set = sw.ElementPairs;

  // Preparation: date texts, title, reference body and orbit.
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText, timeText, shortText;
  JulianToCalendar(opt, ctx.site, time + 0.5L, year, month, day, hour, minute, second, dateText,
                   timeText, thousandths, shortText);
  // The time counts days from JD 2451545, so 366 gives 2451911.
  const double JD = static_cast<double>(2451545.0L + time);

  std::string E;
  double obSin, obCos;
  // Each form of E is nine columns wide for a year that fits its picture, which keeps the title
  // length steady. The sine and cosine chosen here serve only the listing of positions and
  // velocities, further down.
  if (sw.EquinoxOfDate != 0) {
    E = equinoxYear == 0 ? "  (Date) " : "(" + FormatUsing("#####.#", equinoxYear) + ")";
    obSin = static_cast<double>(ctx.frame.SinObliq);
    obCos = static_cast<double>(ctx.frame.CosObliq);
  } else {
    E = "(J2000.0)";
    obSin = static_cast<double>(ctx.model.Obliquity1976Sin);
    obCos = static_cast<double>(ctx.model.Obliquity1976Cos);
  }
  const std::string kind = sw.BarycentricElements != 0 ? " Barycentric" : " Osculating";
  std::string plane;
  switch (opt.ElementPlane) {
    case -1: plane = " Equator. "; break;
    case 0: plane = " Ecliptic "; break;
    case 2: plane = " MeanPlane"; break;
    default: {
      const int32_t c = b.CentreBody != 0 ? b.CentreBody : b.EarthIndex;
      plane = " " + b.BodyName[c].substr(0, 6) + "Orb";
    }
  }
  const std::string title = plane + kind + " Elements " + E;
  if (con != nullptr) {
    con->Locate(1, 1);
    con->Color(15, 4);
    con->Print(TitleRow(title, JD));
  }

  // The centre body serves as reference only when the elements refer to its orbit plane and its
  // index is not n + 1, which lies just past the listed bodies. Otherwise the Earth is taken.
  const int32_t ref = (b.CentreBody != 0 && b.CentreBody != n + 1 && opt.ElementPlane == 1)
                          ? b.CentreBody
                          : b.EarthIndex;
  // The table has four rows above the bodies and three legend rows below, so a long list is cut on
  // the console. The files still get all n bodies.
  const int32_t L = std::min(n, sw.ListRowLimit - 9);
  const bool console = fileMode == 0;
  const bool oscel = elementsFile != 0;

  ReferenceOrbit refOrbit;
  const bool moidWanted = set == 2 && sw.BarycentricElements == 0;
  if (moidWanted && ref >= 0 && ref <= n) {
    // The reference orbit is worked out once, ahead of the loop, as all rows are compared with the
    // same one.
    const Elements r = ElementsOf(ctx, sw, ref, X[ref], Y[ref], Z[ref], VX[ref], VY[ref], VZ[ref]);
    refOrbit = {r.e, r.w, r.Node, r.a};
  }

  // Only the name of the Earth's row changes here; its state is used as it was passed in.
  const bool embary = opt.EmbaryElements != 0 && b.NoMoonModel == 0;
  auto nameOf = [&](int32_t i) {
    // Nine columns whatever the name's length, so that the elements line up.
    std::string name =
        (embary && i == b.EarthIndex) ? std::string("EMbaryc  ") : b.BodyName[i].substr(0, 9);
    name.resize(9, ' ');
    return name;
  };

  // The console and file texts of every body.
  std::vector<std::string> C(static_cast<size_t>(n) + 1), D(static_cast<size_t>(n) + 1);
  for (int32_t i = 1; i <= n; ++i) {
    const bool gm = IsGmRow(opt, b, i);
    // After the loop this shared flag holds the value for body n.
    run.GmRow = gm ? -1 : 0;
    // F turns AU into thousands of km: with 149.6 Gm to the AU it is 149600, and 0.00257 AU
    // becomes about 384. G turns a period in days into years, or leaves it in days for the
    // geocentric rows.
    const double F = gm ? 1000 * au : 1;
    const double G = gm ? 1 : 1 / 365.25;
    std::string& c = C[i];
    std::string& d = D[i];
    if (set <= 2) {
      const Elements el = ElementsOf(ctx, sw, i, X[i], Y[i], Z[i], VX[i], VY[i], VZ[i]);
      // On an ellipse an anomaly above 180 is counted back from the coming passage. With M = 350
      // and n = 1 degree per day, Mp is -10 and the passage lies 10 days ahead, not 350 days back.
      // A hyperbolic orbit has no next passage, so its M is left alone.
      const double Mp = (el.e < 1 && el.M > 180) ? el.M - 360 : el.M;
      const double Tp = JD - Mp / el.n;
      double Plon = el.Node + el.w;
      ReduceAngle(Plon);
      // A period of 0 stands for none and is printed as blanks by PeriodText.
      const double P = (el.a > 0 && el.a < 1e7) ? 360 / el.n : 0;
      const std::string period = PeriodText(P * G);
      const double sinceTp = JD - Tp;
      const std::string K =
          (sinceTp > -1000000 && sinceTp < 100000) ? "######.######" : "########.####";

      c = FormatUsing("###.######## ", el.e) + FormatUsing("###.###### ", el.i, el.w, el.Node);
      d = FormatUsing("###.######### ", el.e) + FormatUsing("###.####### ", el.i, el.w, el.Node);
      if (set == 0) {
        c += AxisText(0, false, el.a, el.a * F) + FormatUsing("###.######  ", Plon) +
             AnomalyText(el.M, "* 0.000000", 11);
        d += AxisText(0, true, el.a, el.a * F) + FormatUsing("###.#######  ", Plon) +
             AnomalyText(el.M, "* 0.0000000", 12);
      } else if (set == 1) {
        const double T = TisserandJupiter(el.a, el.e, el.i);
        // The 11 blanks are as wide as the picture they replace, so the columns after them stay in
        // line for the Moon.
        c += FormatUsing("###.######## ", el.q * F) +
             (IsMoon(b, i) ? Blanks(11) : FormatUsing(" ###.####  ", T)) + FormatUsing(K, sinceTp);
        d += FormatUsing("###.######### ", el.q * F) + FormatUsing(" ###.#####  ", T) +
             FormatUsing(K + "#", sinceTp);
      } else {
        c += AxisText(2, false, el.a, el.a * F);
        d += AxisText(2, true, el.a, el.a * F);
        // The reference body's own row has no distance to itself to show,
        // nor the Moon and the satellites of a satellite set, which circle
        // the Earth, a distance from its orbit about the Sun.
        if (!IsGmRow(opt, b, i) && i != ref && (opt.ElementPlane == 0 || opt.ElementPlane == 1) &&
            b.Shown(i) && moidWanted) {
          // Copies go into the call, so el and above all refOrbit, which later rows need, stay
          // unchanged whatever it does with its arguments.
          double incl = el.i, w = el.w, node = el.Node, w2 = refOrbit.w, n2 = refOrbit.Node;
          double lambda = 0;
          int32_t flag = 0;
          const double dist = OrbitMinimumDistance(el.e, incl, w, node, el.a, refOrbit.e, w2,
                                                   n2, refOrbit.a, lambda, flag);
          // Close approaches, up to 0.01, are given more decimals.
          std::string m = FormatUsing(dist > 0.01 ? " ###.######" : " #.########", dist);
          if (flag == -1) m += "*";
          c += m + FormatUsing("  ###.#####", lambda);
          d += m + FormatUsing(" ###.#####", lambda);
        } else {
          c += Blanks(22);
          d += Blanks(22);
        }
      }
      c += period;
      d += period + " ";
    } else {
      double x = X[i], y = Y[i], z = Z[i], vx = VX[i], vy = VY[i], vz = VZ[i];
      if (opt.ElementPlane > -1) {
        // The old y and vy are saved because the first line of each pair overwrites them before
        // the second needs them. The turn is about the x axis by the obliquity, from equator to
        // ecliptic: the ecliptic pole (0, -obSin, obCos) becomes (0, 0, 1). Plane -1 skips it and
        // stays equatorial.
        const double y0 = y, vy0 = vy;
        y = obCos * y0 + obSin * z;
        z = obCos * z - obSin * y0;
        vy = obCos * vy0 + obSin * vz;
        vz = obCos * vz - obSin * vy0;
        // This second turn starts from ecliptic axes, so it has to follow the first.
        if (opt.ElementPlane == 1 && sw.BarycentricElements == 0) {
          const auto& p = ctx.frame.PlaneOrientation;
          RotateVectorAndRate(x, y, z, vx, vy, vz, p[0], p[1], p[2], p[3]);
        } else if (opt.ElementPlane == 2) {
          const auto& p = ctx.frame.MeanPlaneOrientation;
          RotateVectorAndRate(x, y, z, vx, vy, vz, p[0], p[1], p[2], p[3]);
        }
      }
      c = FormatUsing(" #####.######## ", x, y, z) + FormatUsing("#####.#########", vx, vy, vz);
      // The table written along with the console has fewer decimals than the record files, which
      // keep twelve.
      if (console)
        d = FormatUsing(" #####.########", x, y, z) + FormatUsing(" ####.#########", vx, vy, vz);
      else
        d = FormatUsing(" ######.############", x, y, z) +
            FormatUsing(" #####.############", vx, vy, vz);
    }
  }

  if (console) {
    // Console table.
    for (int32_t i = 1; i <= std::min(b.LastMajorBody, 32); ++i)
      if (static_cast<size_t>(i) < b.ConsolePalette.size())
        b.ConsolePalette[i] = b.ConsolePalette[i] & opt.PlanetPerturbMode;
    if (con != nullptr) {
      con->Locate(2, 1);
      con->Color(15, 2);
      // The green rows (the Moon, satellites) count in 1000 km and days, the
      // others in AU and years.
      con->Print(" Green: geocentric, a/q in 1000 km, T0 in d; others AU, years ");
      con->PadTo(63);
      con->Locate(3, 1);
      con->Color(14, 1);
      con->Print(Blanks(80));
      con->Color(14, 2);
      con->Locate(1, 64);
      con->Print("Date:" + dateText + ":" + timeText + "." +
                 FormatPicture(thousandths / 10.0, "00"));
      con->PadTo(sw.TextWidth);
      con->Locate(2, 64);
      con->Print(" JD :" + FormatUsing("##########.######", JD));
      con->PadTo(sw.TextWidth);
      // A time unit outside the label list shows a blank instead of reading past its end.
      if (n < 19) {
        const std::string label = static_cast<size_t>(opt.TimeUnit) < unitLabels.size()
                                      ? unitLabels[static_cast<size_t>(opt.TimeUnit)]
                                      : " ";
        con->Locate(3, 64);
        con->Print("Step :" + FormatUsing("#####.### ", run.StepScaling * run.TabStep) +
                   label.substr(0, 1) + " ");
        con->PadTo(sw.TextWidth);
      }

      con->Locate(4, 1);
      con->Color(15, 4);
      std::string head = "Body           ";
      if (set == 3) {
        head += " X               Y               Z              Vx             Vy             Vz";
      } else {
        head += "e           i          w          Node        ";
        if (set == 0)
          head += "    a           " + std::string(1, '\xE8') + "          M0           T0";
        else if (set == 1)
          head += "  q          Tiss        JD-Tp          T0";
        else
          head += "   a         " + b.BodyName[ref].substr(0, 5) + " Moid    Long.        T0";
      }
      con->Print(head);
      con->PadTo(sw.TextWidth - 2);
      con->Print("  ");

      for (int32_t i = 1; i <= L; ++i) {
        // Geocentric rows get background 2 and others 1, but a palette entry that is still nonzero
        // after the masking overrides both with 0.
        int bg = IsGmRow(opt, b, i) ? 2 : 1;
        if (i < 32 && static_cast<size_t>(i) < b.ConsolePalette.size() &&
            b.ConsolePalette[i] != 0)
          bg = 0;
        con->Locate(i + 4, 1);
        con->Color(11, bg);
        con->Print(nameOf(i));
        // Bodies that are not shown keep their row, in colour 6 instead of 14.
        con->Color(b.Shown(i) ? 14 : 6, bg);
        con->Print(C[i]);
      }
    }
    if (oscel) {
      // Written whole or not at all: a file cut short would pass for the
      // table of fewer bodies.
      std::string text;
      // Hidden bodies and those beyond the console's last row are included.
      for (int32_t i = 1; i <= n; ++i)
        text += FormatUsing("#######  ", b.BodyNumber[i]) + nameOf(i) + D[i] + "\n";
      std::string why;
      // The replacement must stay the first operand: with the null test in front, a caller that
      // passes no failure string would get no file at all.
      if (!ReplaceFileAtomically(OutputPath(files, kElementsFileName), text, &why) &&
          elementsFileFailure != nullptr)
        *elementsFileFailure = why;
    }

    // Bodies fill rows 5 to L + 4, so the legend starts right below them; 12 listed bodies put it
    // in row 17.
    const int32_t R = std::min(n, L) + 5;
    legendRow = R;
    if (con != nullptr) {
      // Lit entries, in colour 15, are switches that are on at present.
      auto item = [&](int row, int column, const std::string& text, bool lit) {
        con->Locate(row, column);
        con->Color(lit ? 15 : 10, 0);
        con->Print(text);
      };
      auto endRow = [&]() {
        con->Color(10, 0);
        con->PadTo(sw.TextWidth - 2);
        con->Print("  ");
      };
      item(R, 3, "&   Toggle (a,M0), (q,Tp), (Moid, L) or (R, V) ", false);
      item(R, 58, "B   Back-step ", backStep != 0);
      if (b.NoMoonModel == 0) item(R, 83, "E   Toggle EM Baryc", opt.EmbaryElements != 0);
      endRow();
      item(R + 1, 3, "Q   Toggle Eclip. Equat. or MeanPlane Elements ", false);
      item(R + 1, 58, "F   File Output ", false);
      endRow();
      item(R + 2, 3, "M   Dump screen to file ", false);
      item(R + 2, 58, "D   Equin. of Date ", sw.EquinoxOfDate != 0);
      endRow();
      con->Locate(sw.TextRows, 4);
      con->Color(12, 0);
      con->Print(" Press Spacebar for Next Step, Any Other Key for Normal Ephemeris Output ");
      // The cursor and colour are left at a fixed place, so that later printing does not go on
      // from the prompt.
      con->Locate(1, 1);
      con->Color(14, 1);
    }
  } else {
    // File-output records.
    int32_t first = 0, last = n;
    if (opt.FileOutputBodies == -1) first = b.LastMajorBody + 1;
    if (opt.FileOutputBodies == 1) last = b.LastMajorBody;
    if (newFiles != 0) {
      run.RedrawOnly = -1;
      // Lines still queued belong to the earlier files and must be written before CreateBodyFiles
      // sets up new ones.
      FlushOutputFiles(files);
      // The Earth's file is named after the barycentre when its row is one.
      const bool rename = embary && b.EarthIndex >= first && b.EarthIndex <= last;
      std::string earthName;
      if (rename) {
        earthName = b.BodyName[b.EarthIndex];
        b.BodyName[b.EarthIndex] = "EMbaryc  ";
      }
      CreateBodyFiles(files, b, first, last);
      // The name is put back at once, since the body table is shared and the heading below takes
      // its name from nameOf anyway.
      if (rename) b.BodyName[b.EarthIndex] = earthName;
      std::string columns;
      if (set == 0)
        columns = "            e            i           w          Node          "
                  "   a           Plon          M0          T0";
      else if (set == 1)
        columns = "            e            i           w          Node          "
                  " q           Tiss           JD-Tp       T0";
      else if (set == 2)
        columns = "            e            i           w          Node          "
                  "  a           " + b.BodyName[ref].substr(0, 5) + "_Moid  Long          T0";
      else
        columns = "               X                   Y                   Z                "
                  "   Vx                 Vy                  Vz";
      for (int32_t i = first; i <= last; ++i) {
        // Despite its name, a nonzero HiddenFlag is what lets a body be written, here and in the
        // record loop below.
        if (b.HiddenFlag[i] == 0) continue;
        const int32_t k = b.OutputSelect[i];
        QueueBodyLine(files, k, title + " of " + nameOf(i));
        QueueBodyLine(files, k, "");
        // The headings are written only when files are new. A change of the column set or the time
        // format therefore needs newFiles set again, or later records would stand under headings
        // that do not match them.
        QueueBodyLine(files, k, TimeTitle(opt.TimeRecordFormat) + columns);
      }
      newFiles = 0;
    }
    const std::string timeColumn = TimeColumn(opt.TimeRecordFormat, JD, dateText, timeText);
    // Body 0 has no text in D, so records start at 1 even when the range begins at 0.
    for (int32_t i = std::max(first, 1); i <= last; ++i)
      if (b.HiddenFlag[i] != 0) QueueBodyLine(files, b.OutputSelect[i], timeColumn + D[i]);
    // Flushing at each call hands the records on step by step instead of letting them pile up in
    // the queue.
    FlushOutputFiles(files);
  }
}
