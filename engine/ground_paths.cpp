/*
 * Traces where the line through two bodies, or through a body and a star, meets the flattened
 * Earth, and writes that track as text. WriteGroundPath picks an even time step from the event's
 * duration, interpolates the bodies for each moment and hands their positions to FindSpot, which
 * returns place, direction, altitude and widths. Points whose axis misses the Earth are dropped,
 * and with Topocentric on so are those outside the site's window or in too much daylight.
 * Positions are in Gm; the widths come out in km.
 */
#include "engine/ground_paths.h"

#include <cmath>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"

namespace {

constexpr double kEccSq = 0.006694378;

double Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Error term that grows linearly with the years y from the library epoch; a body index outside the
// table gives 0.
double Sigma(const BodyTable& b, int32_t i, double y) {
  if (i < 0 || static_cast<size_t>(i) >= b.NonGravA2.size()) return 0;
  return b.NonGravA2[i] + y * b.NonGravA3[i];
}

}  // namespace

GroundSpot FindSpot(const FindSpotInputs& in, double ut, int32_t A, int32_t B,
                    const std::array<double, 3>& N, const std::array<double, 3>& F, double RN,
                    double RF) {
  const BodyTable& bt = in.Bodies;
  // Taken from the options, not from the event, so the two must agree: with star set, F is only a
  // direction and is normalised as it stands.
  const bool star = in.Options.SearchConjunction == 0 && in.Options.SearchSkyEvents != 0;
  const double degPerRad = static_cast<double>(DegPerRad);
  const double R = bt.BodyRadius[bt.CentreBody];
  GroundSpot g;
  g.AxisOnEarth = true;
  const double years = std::fabs(ut - in.LibraryEpoch) / 365.25;

  std::array<double, 3> u;
  double D = 0;
  if (star) {
    const double f = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
    u = {F[0] / f, F[1] / f, F[2] / f};
  } else {
    const std::array<double, 3> d{F[0] - N[0], F[1] - N[1], F[2] - N[2]};
    D = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    u = {d[0] / D, d[1] / D, d[2] / D};
  }
  const double dN = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  const double dF = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);

  // The line N + s u on the flattened Earth x^2 + y^2 + k z^2 = R^2 with
  // k = 1 / (1 - e^2), on the side facing the bodies.
  const double k1 = kEccSq / (1 - kEccSq);  // k - 1
  const double alpha = 1 + k1 * u[2] * u[2];
  const double beta = N[0] * u[0] + N[1] * u[1] + N[2] * u[2] * (1 + k1);
  const double gamma = dN * dN - R * R + k1 * N[2] * N[2];
  const double delta = beta * beta - gamma * alpha;
  if (delta < 0) {
    g.AxisOnEarth = false;
    return g;
  }
  // u points away from the Earth, so beta is normally positive and the entry point has the s of
  // smaller size: beta = 10, delta = 4, alpha = 1 gives -8, where the far side would give -12.
  const double s = (-beta + Sgn(beta) * std::sqrt(delta)) / alpha;
  const std::array<double, 3> P{N[0] + s * u[0], N[1] + s * u[1], N[2] + s * u[2]};
  auto dist = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };
  const double DN = dist(N, P), DF = star ? 0 : dist(F, P);

  const double rho = std::sqrt(P[0] * P[0] + P[1] * P[1]);
  const double pLen = std::sqrt(rho * rho + P[2] * P[2]);
  const double phiC = ArcSin(P[2] / pLen);
  // Flattening moves the latitude poleward: a geocentric 45 degrees becomes about 45.19.
  const double phi = std::atan((1 + k1) * std::tan(phiC));  // geodetic
  // At a pole the right ascension has no meaning: 0 is taken.
  const double alphaP = rho > 0 ? ArcCos(P[0] / rho) * (P[1] < 0 ? -1 : 1) : 0;
  const double G = SiderealTime(ut - 0.5, 0) + in.EquationOfEquinoxes;
  double lon = degPerRad * (alphaP - G) + 360;
  ReduceAngle(lon);
  if (lon > 180) lon -= 360;
  g.Longitude = lon;
  g.Latitude = degPerRad * phi;

  // Radius of the shadow cone at P, extended linearly from F through N: RN = 1, RF = 2, DN = 10,
  // DF = 30 gives 0.5. It turns negative when the far body looks larger than the near one, and the
  // widths below keep that sign.
  const double r = star ? RN : (RN * DF - RF * DN) / (DF - DN);
  const double rs = R * ArcSin(r / R);

  const double deltaU = ArcSin(u[2]), alphaU = ArcTan2(u[1], u[0]);
  const double H = lon / degPerRad + G - alphaU;
  // sinH, cosH and h belong to the altitude, not to the hour angle H. Rounding can push the sine
  // just past 1, which would make the root below NaN.
  double sinH = std::sin(deltaU) * std::sin(phi) + std::cos(deltaU) * std::cos(phi) * std::cos(H);
  if (std::fabs(sinH) > 1) sinH = Sgn(sinH);
  const double cosH = std::sqrt(1 - sinH * sinH);
  if (cosH != 0) {
    g.Azimuth = -degPerRad * ArcTan2(-std::cos(deltaU) * std::sin(H) / cosH,
                                     -(std::cos(phi) * std::sin(deltaU) -
                                       std::sin(phi) * std::cos(deltaU) * std::cos(H)) /
                                         cosH);
    if (g.Azimuth < 0) g.Azimuth += 360;
  }
  const double h = cosH != 0 ? std::atan(sinH / cosH) : Sgn(sinH) * M_PI / 2;
  // The half-widths follow the slanted surface by shifting the cosine of the altitude by rs / R.
  // At 30 degrees with rs / R = 0.01 they are about 0.0197 R towards higher altitude and 0.0203 R
  // towards lower. Near the horizon c2 is cut at 1, which limits HWmax to R h.
  double c1 = cosH - rs / R, c2 = cosH + rs / R;
  if (std::fabs(c1) > 1) c1 = Sgn(c1);
  if (std::fabs(c2) > 1) c2 = Sgn(c2);
  g.HWmin = R * (ArcCos(c1) - h) * 1e6;
  g.HWmax = R * (h - ArcCos(c2)) * 1e6;
  g.Wmin = 2 * rs * 1e6;

  if (star) {
    g.HWerr = std::pow(2.0, in.StarScaleCode / 10.0) * 0.005 * dN + Sigma(bt, A, years);
  } else {
    const double sA = Sigma(bt, A, years), sB = Sigma(bt, B, years);
    const bool aNearer = !(dF < dN);
    const double d1 = aNearer ? dN : dF;
    const double s1 = aNearer ? sA : sB, s2 = aNearer ? sB : sA;
    // The direction error of the pair is carried from their separation D to the ground, then the
    // near body's own shift is added: s1 = 3, s2 = 4, d1 / D = 0.5 gives 2.5 + 3 = 5.5.
    g.HWerr = std::sqrt(s1 * s1 + s2 * s2) * d1 / D + s1;
  }
  g.Altitude = degPerRad * h;
  return g;
}

bool InsideGeoWindow(double siteLat, double siteLon, double latDeg, double lonDeg,
                     double window) {
  const double degPerRad = static_cast<double>(DegPerRad);
  // The site is in radians, the spot in degrees. remainder takes the short way round: 179.5
  // against -179.5 differs by 1, not 359. The cosine below shrinks longitude differences, so at
  // latitude 60 a window of 1.5 admits 3 degrees.
  const double dLon = std::fabs(std::remainder(degPerRad * siteLon - lonDeg, 360.0));
  return std::fabs(degPerRad * siteLat - latDeg) <= window &&
         std::cos(siteLat) * dLon <= window;
}

std::string SolarPathFileName(int32_t counter) {
  return "SuMo" + FormatPicture(counter, "00090") + ".OCC";
}

#include "common/file_names.h"
#include "common/free_format.h"
#include "common/rounding.h"
#include "engine/close_approach.h"
#include "engine/event_search_state.h"

namespace {

std::string Chars(const std::string& s, size_t first, size_t count) {
  std::string padded = s;
  padded.resize(9, ' ');
  return padded.substr(first - 1, count);
}

}  // namespace

std::string PathFileName(const BodyTable& b, int32_t A, int32_t B, bool star, int32_t starRecord) {
  const std::string nameA = b.BodyName[A];
  const std::string part1 =
      TrimBlanks(NumericValue(nameA) == 0 ? Chars(nameA, 1, 7) : Chars(nameA, 5, 5));
  std::string part2;
  if (star) {
    std::string text = GeneralNumber(static_cast<double>(starRecord));
    if (text.size() > 7) text = text.substr(text.size() - 7);
    part2 = TrimBlanks(text);
  } else {
    const std::string nameB = b.BodyName[B];
    part2 = TrimBlanks(NumericValue(nameB) == 0 ? Chars(nameB, 1, 4) : Chars(nameB, 5, 5));
  }
  // The names come from data: each part is made safe, so that the file is
  // always written in the working folder.
  const std::string stem = SafeNamePart(part1 + part2);
  return (stem.empty() ? "_" : stem) + ".OCC";
}

void WriteGroundPath(IntegrationRun& r, EventSearchState& state, const PathEvent& ev) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& bt = ctx.Bodies;
  RunState& run = ctx.Run;
  static const ObserverSite kNoSite{};
  const ObserverSite& site = r.Site ? *r.Site : kNoSite;
  const double degPerRad = static_cast<double>(DegPerRad);
  const double h = static_cast<double>(r.LastStep);
  const int32_t dir = run.StepDirection;
  const int32_t O = bt.CentreBody;
  const double R = bt.BodyRadius[O];
  const int32_t budget = o.Topocentric != 0 ? 400 : 100;

  // How far, in degrees, the line of sight can shift between the Earth's centre and its limb. If
  // the separation Theta is not smaller, the axis misses the Earth and there is no path.
  const double P = ev.Star ? R * degPerRad / ev.DistA
                           : std::fabs(ev.DistA - ev.DistB) * degPerRad * R /
                                 (ev.DistA * ev.DistB);
  if (P * P - ev.Theta * ev.Theta <= 0) return;
  const double D = std::sqrt(P * P - ev.Theta * ev.Theta) / (86400 * ev.Rate * h);
  const double L = 2880 * h * D;
  int64_t m = 1, k = 0;
  static const int64_t kFirst[] = {1, 2, 3, 4, 6, 12, 15, 30, 60};
  // Finds a step of k/m minutes that gives at least `budget` points over L, the duration in
  // minutes. For L = 30 and budget 100, m = 1, 2 and 3 give k = 0, then m = 4 gives k = 1: a point
  // every 15 seconds.
  for (int idx = 0;; ++idx) {
    m = idx < 9 ? kFirst[idx] : m * 2;
    k = static_cast<int64_t>(std::floor(L * m / budget));
    if (k >= 1) break;
    if (m > (int64_t{1} << 40)) return;  // a vanishing duration gives no path
  }
  // The loop runs from -n to n, so it covers L on each side of the event, twice the estimated
  // duration.
  const int64_t n = static_cast<int64_t>(std::nearbyint(L * m / k + 1));
  const double s = k / (1440.0 * m * h);
  // The event's UT rounded to the path's step, and the TT of that UT by
  // the event's Delta T.
  const double U = TtToUt(run, ev.T - 0.5) + 0.5;
  const double fixU = std::trunc(U);
  const double Uc = fixU + std::nearbyint(1440.0 * m * (U - fixU)) / (1440.0 * m);
  const double Tc = Uc + (ev.T - U);

  const StepStates st = StepStatesOf(r);
  FindSpotInputs in{o, bt, r.Held.Set ? r.Held.Angles.EquationOfEquinoxes
                                      : ctx.Frame.EquationOfEquinoxes,
                    run.LibraryEpoch};
  if (ev.Star && static_cast<size_t>(ev.B) < state.Stars.ScaleCode.size())
    in.StarScaleCode = state.Stars.ScaleCode[ev.B];
  const std::string header =
      "     Date       UT       long     lat    azim   alt    Wmin   HWmin   HWmax   HWerr";
  bool first = true, selected = false;
  std::string fileName;
  // After a file of the run could not be written no path file is begun.
  const bool pathsAllowed = !EventFilesFailed(r.EventFiles);
  for (int64_t j = -n; j <= n; ++j) {
    // tauJ counts in integration steps and Tj in days; dir keeps both on one moment, so in a
    // backward run a rising j goes back in time.
    const double tauJ = ev.Tau + (Tc - ev.T) / (h * dir) + j * s;
    const double Tj = Tc + j * dir * static_cast<double>(k) / (1440.0 * m);
    const double UTj = TtToUt(run, Tj - 0.5) + 0.5;
    Vec3 a, b, va, vb;
    double scratch = 0;
    int32_t first1 = ev.A, second1 = ev.B;
    if (ev.Star) {
      Vec3 pa, po, vo;
      InterpolateRelative(st, ev.A, -1, tauJ - ev.LtA, pa, va, scratch);
      InterpolateRelative(st, O, -1, tauJ, po, vo, scratch);
      a = Minus(pa, po);
      b = ev.StarDir;
    } else {
      InterpolateRelative(st, ev.A, O, tauJ - ev.LtA, a, va, scratch);
      InterpolateRelative(st, ev.B, O, tauJ - ev.LtB, b, vb, scratch);
    }
    double rFirst = bt.BodyRadius[ev.A], rSecond = ev.Star ? 0 : bt.BodyRadius[ev.B];
    // FindSpot's cone needs the nearer body as N; radius and index must be swapped along with the
    // position.
    if (!ev.Star && Norm(b) < Norm(a)) {
      std::swap(a, b);
      std::swap(rFirst, rSecond);
      std::swap(first1, second1);
    }
    const GroundSpot g = FindSpot(in, UTj, first1, second1, a, b, rFirst, rSecond);
    if (!g.AxisOnEarth) continue;
    if (o.Topocentric != 0) {
      if (!InsideGeoWindow(site.SiteLatitude, site.SiteLongitude, g.Latitude, g.Longitude,
                           o.GeoWindow))
        continue;
      const double G = SiderealTime(UTj - 0.5, 0) + in.EquationOfEquinoxes;
      const double hSun = g.Longitude / degPerRad + G - ev.SunRA;
      const double phi = g.Latitude / degPerRad;
      const double sinAlt = std::sin(ev.SunDec) * std::sin(phi) +
                            std::cos(ev.SunDec) * std::cos(phi) * std::cos(hSun);
      const bool daylightAllowed =
          o.MinorBodiesGeocentric != 0 || (o.MoonEvents != 0 && o.SearchSkyEvents == 0);
      // -0.1 is the sine of about -5.7 degrees: spots where the Sun stands higher are skipped
      // unless daylight is allowed.
      if (sinAlt > -0.1 && !daylightAllowed) continue;
      selected = true;
    }
    int32_t year, month, day, hour, minute, second, thousandths;
    std::string dateText, timeText, shortText;
    // Path files hold UT, whatever zone the listing shows.
    CalendarOfZoneTime(UTj, 0, year, month, day, hour, minute, second, dateText, timeText,
                       thousandths, shortText);
    if (!pathsAllowed) continue;
    if (fileName.empty()) {  // named once, at the event's first kept point
      if (o.MoonSunEvents != 0) {
        state.SolarPathCounter += 1;
        // 10000 goes back to 9000, so after 9999 the numbers from 9000 come round again.
        if (state.SolarPathCounter > 9999) state.SolarPathCounter -= 1000;
        fileName = SolarPathFileName(state.SolarPathCounter);
      } else {
        const int32_t rec = (ev.Star && static_cast<size_t>(ev.B) < state.Stars.RecordNumber.size())
                                ? state.Stars.RecordNumber[ev.B]
                                : 0;
        fileName = PathFileName(bt, ev.A, ev.B, ev.Star, rec);
      }
    }
    std::string text;
    // first is cleared only by a write that succeeded, so the header goes out with the first line
    // that reaches the file.
    if (first) {
      std::string line = header + " " + ev.Title;
      if (ev.Title.size() < 55 && line.size() < 145) line.resize(145, ' ');
      text = line + FormatUsing(" ######.#", DeltaT(run, static_cast<Ext>(Tj) - 0.5L) * 86400) + '\n';
    }
    text += dateText.substr(1) + " " + timeText + FormatUsing(" ####.####", g.Longitude) +
            FormatUsing(" ###.####", g.Latitude) + FormatUsing(" ###.#", g.Azimuth) +
            FormatUsing(" ##.#", g.Altitude) + FormatUsing(" #####.#", g.Wmin) +
            FormatUsing(" #####.#", g.HWmin) + FormatUsing(" #####.#", g.HWmax) +
            FormatUsing(" #####.#", g.HWerr) + '\n';
    if (WriteEventText(&r.EventFiles, fileName, text)) {
      first = false;
      // Only a point that reached its file makes the path map worth offering.
      r.PathWritten = -1;
    }
  }
  if (o.Topocentric != 0 && selected) WriteEventText(&r.EventFiles, "SELOCC.DAT", ev.Record + '\n');
}
