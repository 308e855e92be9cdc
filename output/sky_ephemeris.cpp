/*
 * Turns the positions and velocities of one epoch into sky directions, distances and motions, one
 * row per body other than the observing one. A row starts from the vector to its reference point,
 * which gives the two angles and their rates; with Horizon on it is then turned to azimuth and
 * altitude and gets rise, transit and set. The row goes to the console table or, through
 * WriteSkyRecords, into queued file lines that are flushed after the loop. Body 0 has to come
 * first, because its altitude affects the colours of later rows. The run state is shared with the
 * called routines, so its sidereal angle is restored at the end.
 */
#include "output/sky_ephemeris.h"

#include <algorithm>
#include <cmath>

#include "common/name_field.h"
#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/observer.h"
#include "engine/time_scales.h"
#include "output/sexagesimal.h"
#include "output/sky_records.h"

namespace {

constexpr char kConsoleDegree[] = "\xF8";  // code page 437
// The highest body index listed, 2039, and not a count: the loop includes it.
constexpr int32_t kRowLimit = 2048 - 9;

}  // namespace

SkyTitles MakeSkyTitles(const OptionFlags& opt, const std::string& degree) {
  SkyTitles t;
  const std::string sec = "\"";
  std::string u1 = "(h m s)", u2 = "(" + degree + " ' " + sec + ")";
  if (opt.DecimalUnits != 0) u1 = u2 = " ( " + degree + " ) ";
  std::string du = "(AU)";
  t.gmTag = "Gm";
  t.baseMask = "###.#######";
  // Gm distances take effect only together with decimal units. The title then names Gm, so the tag
  // of single rows becomes two blanks of the same width. Both masks are 11 characters wide; this
  // one trades two decimals for two more whole digits, since 30 AU is already about 4488 Gm.
  if (opt.DecimalUnits != 0 && opt.DistanceInGm != 0) {
    du = "(Gm)";
    t.gmTag = "  ";
    t.baseMask = "#####.#####";
  }
  t.degreeRate = degree + "/h";
  t.equatorial = "   RA " + u1 + "     Decl " + u2 + "    True D " + du + "  Vra (" + sec +
                 "/h) Vdec   Ang (" + degree + ")";
  t.ecliptic = "  long " + u2 + "     lat " + u2 + "    True D " + du + "  Vlon (" + sec +
               "/h) Vlat  Ang (" + degree + ")";
  t.horizontal = "   Azim  (" + degree + ")  alt    Elong.  LunEl.   Phase  Magn   Rise  Trans.  Set ";
  return t;
}

void WriteSkyEphemeris(OutputContext& ctx, int32_t newFiles, int32_t fileMode, int32_t n,
                       Ext time, std::span<const double> X, std::span<const double> Y,
                       std::span<const double> Z, std::span<const double> trueDistance,
                       std::span<const double> VX, std::span<const double> VY,
                       std::span<const double> VZ, const std::string& dateText,
                       const std::string& timeText, std::vector<SkyRow>* rows) {
  BodyTable& bodies = ctx.bodies;
  const OptionFlags& opt = ctx.opt;
  RunState& run = ctx.run;
  const ObserverSite& site = ctx.site;
  const double deg = static_cast<double>(DegPerRad);
  const double pi = static_cast<double>(Pi), twoPi = static_cast<double>(TwoPi);
  const double au = static_cast<double>(ctx.model.AuInGm);
  if (rows != nullptr) rows->clear();

  // Preparation.
  Ext JD = 2451545.0L + time;
  // The velocity arrays hold velocity times the signed step, so dividing by h gives back velocity
  // per day with the right sign for backward runs too. The step must not be 0.
  const double h = static_cast<double>(run.Step) * run.StepDirection;
  // The run's time (TDB) as labelled: TT, or UT.
  const double T = static_cast<double>(time - TdbToShown(run, time));
  // T is the gap in days between the run's time and the shown scale, not a time itself. From here
  // on JD is the Julian date in the shown scale, which the records print.
  JD -= T;
  double savedLst = run.LocalSiderealAngle;

  const SkyTitles con = MakeSkyTitles(opt, kConsoleDegree);
  // The console needs the one-byte degree sign, the files the two-byte UTF-8 one, hence two sets
  // of titles.
  const SkyTitles file = MakeSkyTitles(opt, "\xC2\xB0");

  // Planetocentric overrides the choice between the Earth and body 0, so it has to be tested last.
  int32_t o = opt.Geocentric != 0 ? bodies.EarthIndex : 0;
  if (opt.Planetocentric != 0) o = bodies.CentreBody;
  const bool showAngles = !(opt.Planetocentric != 0 && opt.Horizon != 0);
  double sLat = 0, cLat = 0;
  if (opt.Horizon != 0) {
    sLat = std::sin(site.SiteLatitude);
    cLat = std::cos(site.SiteLatitude);
  }

  TextConsole* out = fileMode == 0 ? ctx.console : nullptr;
  if (out != nullptr) {
    out->Locate(5, 1);
    out->Color(15, 4);
    out->Print("Body");
    out->PadTo(10);
    out->PrintLine(opt.Ecliptic != 0 ? con.ecliptic
                                     : (opt.Horizon == 0 ? con.equatorial : con.horizontal));
  }

  SkyFileContext files{ctx, newFiles, JD, dateText, timeText, file};
  const int32_t last = std::min(n, kRowLimit);
  int32_t row = 5;
  double phase = 0, mag = 0, elong = 0, lunEl = 0, sunAlt = 0;
  auto pos = [&](int32_t k) { return std::array<double, 3>{X[k], Y[k], Z[k]}; };

  for (int32_t i = 0; i <= last; ++i) {
    SkyRow r;
    r.index = i;
    r.gmRow = (i > bodies.LastMajorBody && opt.MinorUnitsGm != 0) || i == bodies.MoonIndex;
    // Set before the calls below that are given run, so that they find the flag of the current
    // row.
    run.GmRow = r.gmRow ? -1 : 0;

    if (opt.Horizon != 0 && i != bodies.CentreBody) {
      ComputeMagnitude(opt, run, bodies, ctx.model, bodies.RadiusFlag, i, pos(i),
                       pos(bodies.CentreBody), pos(0), pos(bodies.MoonIndex),
                       bodies.MagnitudeParam[i], phase, mag, elong, lunEl, bodies.BodyMassRead[i]);
    }
    // The observing body has no direction from itself. The row counter moves on after this test,
    // so the table shows no gap.
    if (i == o) continue;
    ++row;

    int32_t ref = o;
    if (r.gmRow) {
      // With light time and aberration both off, or with the Earth as centre body, a Gm row is
      // measured from the Earth's own entry. Otherwise it uses the observer entry: for n = 20 that
      // is entry 22, so the arrays need n + 3 entries.
      ref = ((opt.LightTime == 0 && opt.Aberration == 0) || bodies.EarthIndex == bodies.CentreBody)
                ? bodies.EarthIndex
                : n + 2;
    }
    r.dx = X[i] - X[ref];
    r.dy = Y[i] - Y[ref];
    r.dz = Z[i] - Z[ref];
    r.dvx = (VX[i] - VX[ref]) / h;
    r.dvy = (VY[i] - VY[ref]) / h;
    r.dvz = (VZ[i] - VZ[ref]) / h;

    // Direction and rates.
    const double rho2 = r.dx * r.dx + r.dy * r.dy, rho = std::sqrt(rho2);
    const double dist = std::sqrt(rho2 + r.dz * r.dz);
    const double rdot = (r.dvx * r.dx + r.dvy * r.dy + r.dvz * r.dz) / dist;
    r.a = ArcTan2(r.dy, r.dx);
    r.b = std::atan(r.dz / rho);
    // The rate of atan2(dy, dx) in radians per day, brought to arc seconds per hour: deg times
    // 3600 / 24 = 150.
    r.Va = 150 * deg * (r.dvy * r.dx - r.dvx * r.dy) / rho2;
    // Follows from sin b = dz / dist: its derivative divided by cos b = rho / dist leaves rho *
    // dist below the line.
    r.Vb = 150 * deg * (r.dvz * dist - rdot * r.dz) / (rho * dist);
    // The cosine turns the rate of the first angle into true motion on the sky. Motion toward
    // growing b gives 0 degrees, toward growing a 90, toward falling a 270.
    r.PA = 90 - deg * ArcTan2(r.Vb, std::cos(r.b) * r.Va);
    if (r.PA < 0) r.PA += 360;
    // Both rates change unit together because one label serves the pair: 7200 arc seconds per hour
    // is shown as 2.00 degrees per hour.
    if (std::fabs(r.Va) > 1000 || std::fabs(r.Vb) > 1000) {
      r.Va /= 3600;
      r.Vb /= 3600;
      r.degreeRates = true;
    }

    r.D = trueDistance[i] / au;
    if (r.gmRow) r.D = trueDistance[i];
    if (opt.DecimalUnits != 0 && opt.DistanceInGm != 0) r.D = trueDistance[i];

    // Kept because a and b are overwritten by azimuth and altitude below, while the hour angle and
    // the rise and set formulas still need the original pair.
    r.a0 = r.a;
    r.b0 = r.b;
    if (opt.Horizon != 0) {
      // The hour angle is brought to within half a turn of the meridian: 350 - 10 = 340 degrees
      // becomes -20, a body 20 degrees before transit.
      double H = run.LocalSiderealAngle - r.a;
      if (H > pi) H -= twoPi;
      if (H < -pi) H += twoPi;
      r.hourAngle = H;
      double sinh = std::sin(r.b0) * sLat + std::cos(r.b0) * cLat * std::cos(H);
      sinh = std::clamp(sinh, -1.0, 1.0);
      const double cosh = std::sqrt(1 - sinh * sinh);
      const double S = -std::cos(r.b0) * std::sin(H) / cosh;
      const double C = -(cLat * std::sin(r.b0) - sLat * std::cos(r.b0) * std::cos(H)) / cosh;
      // The signs of S and C put azimuth 0 in the south and count it westward: a body on the
      // equator at hour angle 90 degrees gives S = -1, C = 0 and an azimuth of 90.
      r.a = -ArcTan2(S, C);
      if (cosh == 0)
        r.b = sinh > 0 ? pi / 2 : -pi / 2;
      else
        r.b = std::atan(sinh / cosh);
      if (i == 0) sunAlt = r.b;

      // Rise, transit and set: the nearest pair around the epoch.
      savedLst = run.LocalSiderealAngle;
      // Equals the local sidereal angle up to a full turn, but matches the wrapped H.
      const double L = r.a0 + H;
      // Adding the observer's offset back gives the body's place and velocity free of the
      // observer's position at this epoch. ObserverVel also carries the step factor, hence the
      // division by h.
      const std::array<double, 3> g{run.ObserverPos[0] + r.dx, run.ObserverPos[1] + r.dy,
                                    run.ObserverPos[2] + r.dz};
      const std::array<double, 3> w{run.ObserverVel[0] / h + r.dvx,
                                    run.ObserverVel[1] / h + r.dvy,
                                    run.ObserverVel[2] / h + r.dvz};
      const double tanLat = sLat / cLat;
      const double x = -std::tan(r.b0) * tanLat;
      std::string unusedAlt;
      // x is the cosine of the hour angle at which the altitude is 0. At 1 or beyond in size the
      // body does not cross the horizon, and the rise and set texts are left untouched.
      if (std::fabs(x) < 1) {
        // Dip of the horizon in radians. The site height is in Gm, so the factor 1000000 makes it
        // km; a height of 1 km lowers the horizon by about 1 degree.
        const double dip = ArcCos(6378 / (6378 + 1000000.0 * site.SiteHeight));
        double lower = dip;
        if (opt.LimbRiseSet != 0) lower += bodies.BodyRadius[i] / dist;
        // Refraction at the horizon, in radians: about 34 arc minutes.
        if (opt.RefractRiseSet != 0) lower += 0.00989;
        const double q = lower / (std::cos(r.b0) * cLat * kEarthRotation);
        const double H0 = ArcCos(x);
        double dRise, dSet;
        // Offsets in hour angle to the rise before and the set after the epoch. With H0 = 90 and H
        // = 30 degrees they are -120 and +60.
        if ((H > 0 && H < H0) || (H > -H0 && H < 0)) {
          r.up = -1;
          dRise = -H0 - H;
          dSet = H0 - H;
        } else {
          r.up = 0;
          // Below the horizon the pair is the last set and the next rise. With H0 = 90, H = -120
          // gives rise +30 and set -150; H = 120 gives rise +150 and set -30.
          if (H <= 0) {
            dRise = -H0 - H;
            dSet = H0 - H - twoPi;
          } else {
            dRise = -H0 + twoPi - H;
            dSet = H0 - H;
          }
        }
        RiseTransitSet(opt, run, site, ctx.frame, 1, time, T, tanLat, g, w, L, H, dRise,
                       unusedAlt, r.riseTimeText, r.riseText, q, sLat, cLat, r.riseAzText, r.up);
        RiseTransitSet(opt, run, site, ctx.frame, -1, time, T, tanLat, g, w, L, H, dSet,
                       unusedAlt, r.setTimeText, r.setText, q, sLat, cLat, r.setAzText, r.up);
      }
      double dTransit = -H;
      std::string unusedAz;
      RiseTransitSet(opt, run, site, ctx.frame, 0, time, T, tanLat, g, w, L, H, dTransit,
                     r.transitAltText, r.transitTimeText, r.transitShortText, 0, sLat, cLat,
                     unusedAz, 0);
      double ux, uy, uz;
      // Brings the observer's position and velocity in run back to the epoch, since the next row
      // builds g and w from them.
      ObserverPosition(opt, run, site, ctx.frame, time - T, site.SiteHeight, run.ObserverPos[0],
                       run.ObserverPos[1], run.ObserverPos[2], run.ObserverVel[0],
                       run.ObserverVel[1], run.ObserverVel[2], ux, uy, uz);
    }
    r.phase = phase;
    r.magnitude = mag;
    r.elongation = elong;
    r.lunarElongation = lunEl;

    // Angle texts.
    double A = deg * r.a;
    if (A < 0) A += 360;
    int32_t degSteps = 1000, hourSteps = 10000;
    if (opt.MinorUnitsGm != 0 || opt.Horizon != 0) {
      degSteps = 1;
      hourSteps = 10;
    }
    {
      int32_t p1, p2;
      double p3;
      std::string sign;
      if (opt.Ecliptic == 0)
        FormatSexagesimalShort(r.a, p1, p2, p3, hourSteps, r.firstText);
      else
        FormatSexagesimal(r.a, sign, p1, p2, p3, degSteps, r.firstText, 1);
      FormatSexagesimal(r.b, sign, p1, p2, p3, degSteps, r.secondText, 0);
    }

    // Distance mask and row colours.
    std::string M;
    int bg, nameFg;
    // The masks chosen here are all 12 characters wide, which keeps the columns aligned. M also
    // serves the file records, as baseMask does not depend on the degree sign.
    if (i <= bodies.LastMajorBody && i <= bodies.MoonIndex) {
      bg = 1;
      nameFg = 10;
      if (opt.MinorUnitsGm != 0)
        M = con.baseMask + " ";
      else
        M = i == bodies.MoonIndex ? "###.########" : con.baseMask + "#";
    } else {
      bg = 2;
      nameFg = 11;
      M = opt.MinorUnitsGm != 0 ? "###.########" : con.baseMask + "#";
    }
    int valueFg = 14;
    if (!bodies.Shown(i)) nameFg = valueFg = 6;

    if (out != nullptr) {
      const int nameBg =
          (i < 32 && static_cast<size_t>(i) < bodies.ConsolePalette.size() &&
           bodies.ConsolePalette[i] != 0)
              ? 0
              : bg;
      out->Locate(row, 1);
      out->Color(nameFg, nameBg);
      out->Print(Name9(bodies.BodyName[i]) + "  ");
      out->Color(valueFg, bg);
      if (opt.DecimalUnits == 0 && opt.Horizon == 0) {
        out->Print(r.firstText);
        out->PadTo(27);
        out->Print(r.secondText);
      } else if (showAngles) {
        const char* mask = opt.Horizon != 0 ? "###.###  " : "####.####### ";
        out->Print(FormatUsing(mask, A) + FormatUsing(mask, deg * r.b));
      }
      if (opt.Horizon != 0)
        out->Print(FormatUsing("####.#  ", r.elongation) +
                   FormatUsing("####.#  ", r.lunarElongation));
      if (opt.Horizon == 0) {
        out->PadTo(42);
        out->Print(FormatUsing("#" + M, r.D));
        if (r.gmRow) {
          out->Color(15, bg);
          out->Print(con.gmTag);
        } else {
          out->Print("  ");
        }
        out->Color(valueFg, bg);
        out->Print(FormatUsing("####.##", r.Va) + " " + FormatUsing("####.##", r.Vb));
        if (r.degreeRates) {
          out->Color(15, 1);
          out->Print(con.degreeRate);
          out->Color(14, 1);
        } else {
          out->Print("   ");
        }
        out->PrintLine(FormatUsing(" ###.#", r.PA));
      } else {
        int fg = 14;
        // Rows below the horizon are darkest. Those above it are dimmed while body 0 stands higher
        // than -0.1 radian, about 5.7 degrees below the horizon, except for body 0 and the Moon.
        if (r.b < 0)
          fg = 8;
        else if (sunAlt > -0.1 && i != 0 && i != bodies.MoonIndex)
          fg = 7;
        out->Color(fg, -1);
        out->PrintLine(FormatUsing(" ##.## ", r.phase) + FormatUsing("####.#  ", r.magnitude) +
                       r.riseText + "  " + r.transitShortText + "  " + r.setText);
        out->Color(14, -1);
      }
    } else if (fileMode != 0) {
      WriteSkyRecords(files, r, M, A, n);
    }
    if (rows != nullptr) rows->push_back(r);
  }
  run.LocalSiderealAngle = savedLst;
  if (fileMode != 0) FlushOutputFiles(ctx.out.Files);
}
