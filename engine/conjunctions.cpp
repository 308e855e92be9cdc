/*
 * Finds, within one integration step, the moments when two bodies, or a body and a star, reach a
 * smallest separation, equal longitude or another wanted angle as seen from the centre body. For
 * each pair a function that vanishes at the event is compared at the two ends of the step, and a
 * sign change is refined to a root tau, a fraction of the step. Candidates that pass the angle and
 * altitude filters get magnitudes, rate and duration and are written as records. The record step
 * comes before the searches for multiple conjunctions and ground paths, because the latter uses
 * what it fills in.
 */
#include "engine/conjunctions.h"

#include <algorithm>
#include <cmath>

#include "engine/close_approach.h"
#include "engine/elementary.h"
#include "engine/ground_paths.h"
#include "engine/math_constants.h"
#include "engine/multiple_conjunctions.h"
#include "engine/observer.h"
#include "engine/step_root.h"
#include "engine/time_scales.h"

namespace {

// Longitude function of the longitude variant: sin or cos of the difference
// of the longitudes (right ascensions) of a and b.
double LongitudeFunction(const OptionFlags& o, double c, double s, const Vec3& a, const Vec3& b) {
  // Gives sine and cosine of the longitude without calling an arctangent. For the ecliptic, y is
  // first turned by the obliquity about the x axis, which leaves x as it is.
  auto lon = [&](const Vec3& v, double& sl, double& cl) {
    const double y = o.Ecliptic != 0 ? c * v[1] + s * v[2] : v[1];
    const double q = std::sqrt(v[0] * v[0] + y * y);
    sl = y / q;
    cl = v[0] / q;
  };
  double sa, ca, sb, cb;
  lon(a, sa, ca);
  lon(b, sb, cb);
  // The cosine of the difference vanishes at 90 degrees, the sine at 0 and at 180. The sine cannot
  // tell conjunction from opposition; that is left to the sign of the dot product after the
  // refinement.
  return o.QuadratureSearch != 0 ? ca * cb + sa * sb : sa * cb - ca * sb;
}

// Longitude function of a body and a star: tangent of the difference.
double StarLongitudeFunction(const OptionFlags& o, double c, double s, const Vec3& a,
                             const Vec3& S) {
  auto tangent = [&](const Vec3& v) {
    const double y = o.Ecliptic != 0 ? c * v[1] + s * v[2] : v[1];
    // Keeps the quotient finite for a direction with x = 0.
    const double x = v[0] == 0 ? 1e-10 : v[0];
    return y / x;
  };
  const double ta = tangent(a), ts = tangent(S);
  // The tangent of a difference from the two tangents: 45 and 0 degrees give (1 - 0) / (1 + 0) =
  // 1. It repeats every 180 degrees.
  return (ta - ts) / (1 + ta * ts);
}

// The rate of the cosine of the angle between a and the fixed S, times positive factors, so only
// its sign and its zero have meaning. With a = (1,0,0), da = (0,1,0) and S = (0.6,0.8,0) it is
// 0.8: the body is approaching the star.
double StarFunction(const Vec3& a, const Vec3& da, const Vec3& S) {
  return Dot(da, S) * Dot(a, a) - Dot(da, a) * Dot(a, S);
}

}  // namespace

// The time derivative of a.b / (|a| |b|), multiplied by the cubes of both lengths. That removes
// the roots and divisions without moving the zero or changing the sign; positive means the bodies
// are drawing together.
double SeparationRate(const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db) {
  const double a2 = Dot(a, a), b2 = Dot(b, b);
  return b2 * a2 * (Dot(da, b) + Dot(db, a)) - (Dot(db, b) * a2 + Dot(da, a) * b2) * Dot(a, b);
}

void ExamineConjunctions(IntegrationRun& r, EventSearchState& state) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& bt = ctx.Bodies;
  RunState& run = ctx.Run;
  SearchArrays& sa = r.Search;
  const StepStates st = StepStatesOf(r);
  const bool twoBodies = o.SearchConjunction != 0;
  if (!twoBodies && (o.SearchSkyEvents == 0 || !r.Stars || !r.Stars->DirX)) return;
  const int32_t O = bt.CentreBody;
  const int32_t dir = run.StepDirection;
  const double h = static_cast<double>(r.LastStep);
  const double degPerRad = static_cast<double>(DegPerRad);
  // The custom point's states are in the frame of the search's equinox
  // (StepFrame); the observer's place is computed in the held frame of date
  // and turned into it.
  const FrameAngles& held = r.Held.Set ? r.Held.Angles : ctx.Frame;
  const FrameAngles& fa = StepFrame(r);
  const double ce = static_cast<double>(fa.CosObliq), se = static_cast<double>(fa.SinObliq);
  // The way light goes in one step, signed by the direction of the run, so that a distance divided
  // by it is light time in units of tau. A light time of 0.006 days in a 3-day step is 0.002
  // forward and -0.002 backward, and tau minus it is the earlier moment in both cases.
  const double lightPerStep = ctx.Model.LightSpeed * h * dir;
  const bool longitude = o.LongitudeConjunction != 0;
  const bool angleModes = o.OppositionSearch != 0 || o.QuadratureSearch != 0 || o.ElongationSearch != 0;
  // No sine reaches 1.01, so the limit on the sine drops nothing in the angle modes.
  const double threshold = angleModes ? 1.01 : r.SearchSine;
  // The angular limit L' itself (not through its sine, which folds the 90
  // to 180 degrees of the opposition and elongation modes back below 90).
  const double limitDeg = (r.FilterLimit + (o.MoonEvents != 0 ? 0.0018 : 0.0)) * degPerRad;
  static const ObserverSite kNoSite{};
  const ObserverSite& site = r.Site ? *r.Site : kNoSite;

  auto starDir = [&](int32_t s) {
    const RunStars& rs = *r.Stars;
    // Only the z component is looked up through the rank; x and y are read at the star's own
    // index.
    const int32_t zi = (rs.SortRank && static_cast<size_t>(s) < rs.SortRank->size())
                           ? (*rs.SortRank)[s]
                           : s;
    Vec3 d{(*rs.DirX)[s], (*rs.DirY)[s], (*rs.DirZ)[zi]};
    if (o.CustomPoint != 0 && o.Ecliptic != 0 && s == 0) {
      // The custom point was typed in ecliptic coordinates: to the
      // equatorial axes the bodies are in.
      const double y = d[1], z = d[2];
      d[1] = ce * y - se * z;
      d[2] = se * y + ce * z;
    }
    return d;
  };
  // Observer on the Earth at the UT of step fraction tau (topocentric runs).
  auto observer = [&](double tau, Vec3& p, Vec3& v) {
    // The offset between TDB and UT is taken at the start of the step and held over it.
    const double ut = static_cast<double>(TdbToUt(run, r.StepStart)) + h * dir * tau;
    double ux, uy, uz;
    ObserverPosition(o, run, site, held, ut, site.SiteHeight, p[0], p[1], p[2], v[0], v[1], v[2],
                     ux, uy, uz);
    // The Earth's rotation carries the site parallel to the equator, so there is no z velocity in
    // the frame of date. It must be cleared before the turn into the step's frame, where z may be
    // another direction.
    v[2] = 0;
    HeldToStepFrame(r, p);
    HeldToStepFrame(r, v);
  };

  for (int64_t k = 0; k < sa.PairCount; ++k) {
    const int32_t A = sa.PairFirst[k], B = sa.PairSecond[k];
    // In a star search B is an index of stars, so it must not be compared with a body's index.
    if (A == O || (twoBodies && B == O)) continue;
    if (!bt.Shown(A) || (twoBodies && !bt.Shown(B))) continue;
    const Vec3 S = twoBodies ? Vec3{} : starDir(B);

    // Values at the two ends.
    Vec3 a0, da0, a1, da1, b0{}, db0{}, b1{}, db1{};
    EndPoint(st, A, O, false, a0, da0);
    EndPoint(st, A, O, true, a1, da1);
    if (twoBodies) {
      EndPoint(st, B, O, false, b0, db0);
      EndPoint(st, B, O, true, b1, db1);
      if (Coincide(a0, b0) && Coincide(a1, b1)) continue;  // at one place (AtOnePlace), ends at hand
    }
    auto f = [&](const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db) {
      if (twoBodies)
        return longitude ? LongitudeFunction(o, ce, se, a, b) : SeparationRate(a, da, b, db);
      return longitude ? StarLongitudeFunction(o, ce, se, a, S) : StarFunction(a, da, S);
    };
    const double f0 = f(a0, da0, b0, db0), f1 = f(a1, da1, b1, db1);
    // Longitudes meet in either direction; a separation reaches its minimum
    // where the rate of its cosine falls through zero (its maximum, in an
    // elongation search, where it rises).
    const int wanted = longitude ? 0 : (twoBodies && o.ElongationSearch != 0 ? -1 : 1);
    const int s = StepRootSign(f0, f1, wanted, r.SearchSteps == 1);
    // Zero means no wanted crossing. Otherwise s is the sign of f before the root, so fv * s > 0
    // below says that tau is still too early.
    if (s == 0) continue;

    // Refinement.
    const double conv = twoBodies ? 4e-7 : 1e-7;
    // How far the bracket may open beyond the step when the light time or the observer's place
    // pushes the root past an end.
    const double endB = twoBodies ? 2 : 1.5, endA = twoBodies ? -1 : -0.5;
    double ltA = o.LightTime != 0 ? Norm(a0) / lightPerStep : 0;
    double ltB = (o.LightTime != 0 && twoBodies) ? Norm(b0) / lightPerStep : 0;
    // Never negative: ltA carries the sign of dir, which the product with dir takes off again.
    const double shift = twoBodies ? std::max(std::fabs(ltA), std::fabs(ltB)) : dir * ltA;
    double ta = 0, fa0 = f0, tb = 1, fb = f1, prev = 8, tau = 0;
    Vec3 a{}, da{}, b = S, db{};
    Vec3 gObs{};
    for (int count = 1;; ++count) {
      // Cleared in every round, so that what remains after the loop belongs to the last tau alone.
      r.InterpolationErrorSum = 0;
      r.InterpolationWarning = 0;
      // False position: the zero of the straight line through the two ends of the bracket. Values
      // 3 at 0 and -1 at 1 give tau = 0.75.
      tau = ta + (tb - ta) * fa0 / (fa0 - fb);
      if (twoBodies) {
        InterpolateRelative(st, A, O, tau - ltA, a, da, r.InterpolationErrorSum);
        InterpolateRelative(st, B, O, tau - ltB, b, db, r.InterpolationErrorSum);
      } else {
        Vec3 pa, va, po, vo;
        InterpolateRelative(st, A, -1, tau - ltA, pa, va, r.InterpolationErrorSum);
        // The observing body is normally taken at tau, and only the observed one earlier by its
        // light time; for a custom point with aberration both are taken at the earlier time.
        const bool retardO = o.CustomPoint != 0 && o.Aberration != 0;
        InterpolateRelative(st, O, -1, retardO ? tau - ltA : tau, po, vo, r.InterpolationErrorSum);
        a = Minus(pa, po);
        da = Minus(va, vo);
      }
      if (o.Topocentric != 0) {
        Vec3 gv;
        observer(tau, gObs, gv);
        for (int i = 0; i < 3; ++i) {
          a[i] -= gObs[i];
          da[i] -= gv[i];
        }
        if (twoBodies) {
          for (int i = 0; i < 3; ++i) {
            b[i] -= gObs[i];
            db[i] -= gv[i];
          }
        }
      }
      if (o.LightTime != 0) {
        ltA = Norm(a) / lightPerStep;
        if (twoBodies) ltB = Norm(b) / lightPerStep;
      }
      const double fv = f(a, da, b, db);
      // At least three rounds are made because each one uses the light time found in the round
      // before, which must settle together with tau.
      if (count > 2 && std::fabs(tau - prev) < conv) break;
      prev = tau;
      if (fv * s < -1e-24) {
        tb = tau;
        fb = fv;
        // The first round used the light time of the step's start, so the end it sets is moved
        // outward to leave room for the root to shift.
        if (count == 1) tb += shift;
      } else if (fv * s > 1e-24) {
        ta = tau;
        fa0 = fv;
        if (count == 1) ta -= shift;
      } else {
        break;
      }
      // A tau this close to an end suggests that the root lies beyond it: 0.999997 opens the
      // bracket to 2 for two bodies and to 1.5 for a star.
      if (0.999995 < tau && tau <= 1) tb = endB;
      if (0 <= tau && tau < 5e-6) ta = endA;
      if (count >= 1024) {
        r.InterpolationWarning = -1;
        break;
      }
    }

    if (!std::isfinite(tau)) continue;

    // Evaluation (the custom point is already on equatorial axes).
    const double la = Norm(a), lb = Norm(b);
    // The cross product keeps its precision at small angles, where the arc cosine of a dot product
    // loses digits.
    const double sinTheta = Norm(Cross(b, a)) / (la * lb);
    const double ab = Dot(a, b);
    if (sinTheta >= threshold) continue;
    // The sine alone is the same at 0.5 and 179.5 degrees; the sign of the dot product separates
    // them.
    if (!longitude && !angleModes && ab <= 0) continue;
    if (o.OppositionSearch != 0 && ab > 0) continue;
    const double T = static_cast<double>(r.StepStart + r.LastStep * dir * tau) + 0.5;
    double altitude = 0;
    if (o.Topocentric != 0) {
      // Cosine of A's zenith distance, which is the sine of its altitude. The limit of -0.5 drops
      // events with A more than 30 degrees below the horizon.
      const double cosz = Dot(a, gObs) / (Norm(gObs) * la);
      if (cosz < -0.5) continue;
      altitude = degPerRad * std::asin(cosz);
    }
    sa.EventBodyFlag[A] = -1;
    if (twoBodies) sa.EventBodyFlag[B] = -1;
    double theta = degPerRad * std::asin(sinTheta);
    // The arc sine ends at 90 degrees, so wider angles are unfolded: a sine of 0.1 with ab < 0 is
    // 174.26 degrees, not 5.74.
    if (o.OppositionSearch != 0 || ab < 0) theta = 180 - theta;
    r.EventCount += 1;

    // The Sun and the observing body at tau; the Sun's direction from O.
    Vec3 sun, vsun, obs, vobs, moon{}, vmoon;
    // Takes the error sums of the interpolations below, which must not be added to that of the
    // root.
    double scratch = 0;
    InterpolateRelative(st, 0, -1, tau, sun, vsun, scratch);
    InterpolateRelative(st, O, -1, tau, obs, vobs, scratch);
    if (bt.NoMoonModel == 0 && bt.MoonIndex <= r.N)
      InterpolateRelative(st, bt.MoonIndex, -1, tau, moon, vmoon, scratch);
    const Vec3 sunDir = Minus(sun, obs);
    const double sunDec = ArcSin(sunDir[2] / Norm(sunDir));
    const double sunRA = std::atan2(sunDir[1], sunDir[0]);

    // Magnitudes and elongation.
    auto magnitude = [&](int32_t body, const Vec3& rel, double& mag, double& elong) {
      const std::array<double, 3> pos{obs[0] + rel[0], obs[1] + rel[1], obs[2] + rel[2]};
      double illum, moonElong = 0;
      ComputeMagnitude(o, run, bt, ctx.Model, bt.RadiusFlag, body, pos, obs, sun, moon,
                       bt.MagnitudeParam[body], illum, mag, elong, moonElong,
                       bt.BodyMassRead[body]);
    };
    double m1 = 0, m2 = 0, e = 0, eA = 0;
    magnitude(A, a, m1, eA);
    if (twoBodies) {
      double eB = 0;
      magnitude(B, b, m2, eB);
      // When B is the Sun its own elongation says nothing, so that of A is recorded.
      e = B == 0 ? eA : eB;
    } else {
      e = eA;
      if (o.CustomPoint != 0 && B == 0) {
        m2 = -1000;
      } else if (static_cast<size_t>(B) < state.Stars.MagCode.size()) {
        const RunStars& rs = *r.Stars;
        // Only the remainder by 1024 counts for the magnitude: 271 gives (271 - 31) * 0.025 = 6.
        m2 = ((state.Stars.MagCode[B] % 1024) - 31) * 0.025;
        if (static_cast<size_t>(B) < rs.Codes.DistCode.size()) {
          const double d = std::fabs(static_cast<double>(rs.Codes.DistCode[B]));
          double Dd = d / 1000;
          if (o.ProperMotionOff == 0 && static_cast<size_t>(B) < rs.Codes.IntX.size()) {
            const double tEnd = static_cast<double>(r.StepStart + r.LastStep * dir);
            const Vec3 q{rs.Codes.IntX[B] * 5e-13 + 2.5e-17 * tEnd * rs.Codes.RateX[B],
                         rs.Codes.IntY[B] * 5e-13 + 2.5e-17 * tEnd * rs.Codes.RateY[B],
                         rs.Codes.IntZ[B] * 5e-13 + 2.5e-17 * tEnd * rs.Codes.RateZ[B]};
            Dd = d * Norm(q);
          }
          // Corrects the brightness for the changed distance. Without proper motion Dd is d / 1000
          // and the term is zero; a norm of q of 0.0011 gives 5 log10(1.1), about 0.21 magnitudes
          // fainter.
          if (d > 0) m2 += 5 * std::log10(1000 * Dd / d);
          if (rs.Codes.DistCode[B] < 0) m2 += 2;
        }
      }
    }

    // Apparent angular rate and half duration within the limit.
    Vec3 rel{};
    for (int i = 0; i < 3; ++i) rel[i] = da[i] / la - (twoBodies ? db[i] / lb : 0);
    const Vec3 unitA{a[0] / la, a[1] / la, a[2] / la};
    // Only the part of the relative motion across the line of sight to A counts; motion along it
    // does not change the angle.
    const double omega = Norm(Cross(rel, unitA));
    const double omegaS = degPerRad * omega / (86400 * h);
    const double radicand = limitDeg * limitDeg - theta * theta;
    // Half the chord of a straight path at constant rate through a circle of radius limitDeg, in
    // hours: limit 1, theta 0.6 and 0.0001 degrees per second give 0.8 / 0.36 = 2.2 hours. An
    // event outside the circle gets 0.
    const double tw = radicand > 0 ? std::sqrt(radicand) / (3600 * omegaS) : 0;

    ContactEvent ev;
    ev.T = LabelledEventTime(r, T);
    ev.H = r.LastStep;
    ev.D = theta;
    ev.V = omegaS;
    ev.PairKey = PairKeyOf(A, B);
    ev.PosA = a;
    ev.PosB = b;
    ev.M1 = m1;
    ev.M2 = m2;
    ev.E = e;
    ev.Altitude = altitude;
    ev.Tw = tw;
    // Has to precede the uses of Record, Flag16 and Title below, which are not set here.
    WriteContact(RecordInputsOf(r, &state.Stars), ev);
    if (r.InterpolationWarning != 0) {
      r.InterpolationWarning = 0;
      WriteEventText(&r.EventFiles, "WARNING.DAT", ev.Record + '\n');
    }
    if (o.MultipleConjunction != 0)
      SearchMultipleConjunction(r, state, tau, A, B, a, b, twoBodies);
    if (ev.Flag16 != 0 && O == bt.EarthIndex && o.CustomPoint == 0 && !longitude) {
      PathEvent pe;
      pe.Tau = tau;
      // The path gets the time before LabelledEventTime is applied, unlike the record.
      pe.T = T;
      pe.LtA = ltA;
      pe.LtB = ltB;
      pe.DistA = la;
      pe.DistB = lb;
      pe.Theta = theta;
      pe.Rate = omegaS;
      pe.SunDec = sunDec;
      pe.SunRA = sunRA;
      pe.A = A;
      pe.B = B;
      pe.Star = !twoBodies;
      pe.StarDir = S;
      pe.Title = ev.Title;
      pe.Record = ev.Record;
      WriteGroundPath(r, state, pe);
    }
  }
}
