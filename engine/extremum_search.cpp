/*
 * Finds the moments within a step just taken when a body's direction from the centre body crosses
 * zero latitude, turns in latitude or stands still in longitude, and writes each as a line of
 * text. One scalar function of position and rate changes sign at the event. Its geometric values
 * at the two ends of the step decide whether to search, and false position on the interpolated
 * motion then refines the moment, with light time, aberration and the observer's place as the
 * options ask. Times in that loop are fractions of the step, 0 at its start and 1 at its end.
 */
#include "engine/extremum_search.h"

#include <cmath>

#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/close_approach.h"
#include "engine/observer.h"
#include "engine/rotations.h"
#include "engine/run_start_files.h"
#include "engine/step_root.h"
#include "engine/time_scales.h"

namespace {

// The output frame: the ecliptic turn about the x axis (c, s the cosine and
// sine of the obliquity), followed with MeanPlane by the turn into the
// reference plane (plane = cos node, sin node, cos incl, sin incl).
void Turn(const OptionFlags& o, double c, double s, const std::array<double, 4>& plane, Vec3& x,
          Vec3& v) {
  // MeanPlane alone still needs the ecliptic turn first, because the plane's turn is applied on
  // top of it.
  if (o.Ecliptic == 0 && o.MeanPlane == 0) return;
  for (Vec3* u : {&x, &v}) {
    const double y = (*u)[1], z = (*u)[2];
    (*u)[1] = c * y + s * z;
    (*u)[2] = c * z - s * y;
  }
  if (o.MeanPlane != 0)
    RotateVectorAndRate(x[0], x[1], x[2], v[0], v[1], v[2], plane[0], plane[1], plane[2], plane[3]);
}

}  // namespace

// Both rate forms avoid a division: the latitude one is |x|^3 times the rate of sin(latitude), the
// longitude one (x^2 + y^2) times the longitude's rate, so their signs are those of the rates.
// SearchZero wins if both flags are set.
double ExtremumFunction(const OptionFlags& o, const Vec3& x, const Vec3& v) {
  if (o.SearchZero != 0) return x[2];
  if (o.SearchLongitude != 0) return x[0] * v[1] - x[1] * v[0];
  return v[2] * Dot(x, x) - Dot(v, x) * x[2];
}

std::string ExtremumRecord(const OptionFlags& o, const ObserverSite& site, int32_t i,
                           const std::string& name, double T, int s, const Vec3& x) {
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText, timeText, shortText;
  JulianToCalendar(o, site, T, year, month, day, hour, minute, second, dateText, timeText,
                   thousandths, shortText);
  const double degPerRad = static_cast<double>(DegPerRad);
  const double lat = degPerRad * ArcSin(x[2] / Norm(x));
  double lon = degPerRad * ArcTan2(x[1], x[0]);
  ReduceAngle(lon);
  std::string kind = o.SearchZero != 0 ? "     " : (s == 1 ? " Max " : " Mi  ");
  std::string padded = name;
  // Cuts longer names to 9 characters as well as padding shorter ones.
  padded.resize(9, ' ');
  return FormatUsing("###### ", i) + FormatUsing("#########.##### ", T - 0.5) + dateText + " " +
         timeText + " " + kind + FormatUsing("###.##### ", lat) + FormatUsing("####.##### ", lon) +
         " " + padded;
}

void SearchExtrema(IntegrationRun& r) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& bt = ctx.Bodies;
  RunState& run = ctx.Run;
  const StepStates st = StepStatesOf(r);
  const int32_t O = bt.CentreBody;
  const int32_t dir = run.StepDirection;
  const double h = static_cast<double>(r.LastStep);
  // The states are in the frame of the search's equinox; the observer's
  // place is computed in the held frame of date and turned into it.
  const FrameAngles& held = r.Held.Set ? r.Held.Angles : ctx.Frame;
  const FrameAngles& fa = StepFrame(r);
  const double c = static_cast<double>(fa.CosObliq), sn = static_cast<double>(fa.SinObliq);
  const double lightPerStep = ctx.Model.LightSpeed * h * dir;
  const std::array<double, 4> plane = ctx.Frame.MeanPlaneOrientation;
  static const ObserverSite kNoSite{};
  const ObserverSite& site = r.Site ? *r.Site : kNoSite;

  const int32_t from = o.SearchFirstBody >= 0 ? o.SearchFirstBody : 0;
  const int32_t to = o.SearchFirstBody >= 0 ? o.SearchFirstBody : r.N;
  for (int32_t i = from; i <= to; ++i) {
    if (i == O) continue;
    if (static_cast<size_t>(i) < bt.ShownFlag.size() && bt.ShownFlag[i] == 0) continue;
    Vec3 x0, v0, x1, v1;
    EndPoint(st, i, O, false, x0, v0);
    EndPoint(st, i, O, true, x1, v1);
    const double dist0 = Norm(x0);
    Turn(o, c, sn, plane, x0, v0);
    Turn(o, c, sn, plane, x1, v1);
    const double f0 = ExtremumFunction(o, x0, v0), f1 = ExtremumFunction(o, x1, v1);
    // Below, f * s > 0 means tau is still on the start side of the event, f * s < 0 that it is
    // past it.
    const int s = StepRootSign(f0, f1, 0, r.SearchSteps == 1);
    if (s == 0) continue;

    double ta = 0, fa0 = f0, tb = 1, fb = f1, tau = 0, prev = 8;
    double lt = o.LightTime != 0 ? dist0 / lightPerStep : 0;
    Vec3 x{}, v{};
    for (int count = 1;; ++count) {
      r.InterpolationErrorSum = 0;
      r.InterpolationWarning = 0;
      // With fa0 = 3 and fb = -1 on 0..1, tau is 0.75.
      tau = ta + (tb - ta) * fa0 / (fa0 - fb);
      Vec3 pb, vb, po, vo;
      InterpolateRelative(st, i, -1, tau - lt, pb, vb, r.InterpolationErrorSum);
      // With Aberration the centre body is taken at the same earlier moment as the target,
      // otherwise at tau itself.
      InterpolateRelative(st, O, -1, o.Aberration != 0 ? tau - lt : tau, po, vo,
                          r.InterpolationErrorSum);
      if (o.Topocentric != 0) {
        const double ut = static_cast<double>(TdbToUt(run, r.StepStart)) + h * dir * tau;
        double px, py, pz, ovx, ovy, ovz, ux, uy, uz;
        ObserverPosition(o, run, site, held, ut, site.SiteHeight, px, py, pz, ovx, ovy, ovz, ux,
                         uy, uz);
        Vec3 g{px, py, pz}, gv{ovx, ovy, 0};
        HeldToStepFrame(r, g);
        HeldToStepFrame(r, gv);
        for (int k = 0; k < 3; ++k) {
          // Taking the observer's offset from the body equals adding it to the centre body, since
          // only the difference is used.
          pb[k] -= g[k];
          vb[k] -= gv[k];
        }
      }
      x = Minus(pb, po);
      v = Minus(vb, vo);
      // Corrects the light time for the next pass, so it settles together with tau.
      if (o.LightTime != 0) lt = Norm(x) / lightPerStep;
      Turn(o, c, sn, plane, x, v);
      const double f = ExtremumFunction(o, x, v);
      if (count > 2 && std::fabs(tau - prev) < 1e-7) break;
      prev = tau;
      if (f * s < -1e-24) {
        tb = tau;
        fb = f;
        // The first pass used the light time of the step's start, so the bracket is left wider by
        // one light time; dir cancels the sign lt has in a backward step.
        if (count == 1) tb = tau + dir * lt;
      } else if (f * s > 1e-24) {
        ta = tau;
        fa0 = f;
        if (count == 1) ta = tau - dir * lt;
      } else {
        break;
      }
      // The bracket came from geometric positions, so the apparent event may lie just outside the
      // step; an estimate pressed against either end lets the bracket reach half a step beyond.
      if (0.999995 < tau && tau <= 1) tb = 1.5;
      if (0 <= tau && tau < 5e-6) ta = -0.5;
      if (count >= 1024) {
        r.InterpolationWarning = -1;
        break;
      }
    }
    if (!std::isfinite(tau)) continue;
    // The time as it is labelled: TT, or UT.
    const double T =
        static_cast<double>(TdbToEventTime(run, o, r.StepStart + r.LastStep * dir * tau)) + 0.5;
    WriteEventText(&r.EventFiles, ExtremumFileName(o),
                   ExtremumRecord(o, site, i, bt.BodyName[i], T, s, x) + '\n');
    r.EventCount += 1;
  }
}
