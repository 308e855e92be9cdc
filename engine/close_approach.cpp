/*
 * Finds the closest (or farthest) moment of candidate pairs inside the step just taken and records
 * it. A pair qualifies when the dot product of its relative position and velocity changes sign
 * between the step's ends; regula falsi then refines the moment, and bodies closer than their
 * summed radii are bisected back to first contact. Velocities are in Gm per step, hence the
 * divisions by the step length. Both refinements reset the run's shared interpolation warning,
 * which the record inputs copy, so the order of refining and writing matters.
 */
#include "engine/close_approach.h"

#include <algorithm>
#include <cmath>

#include "engine/close_encounters.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"

namespace {

constexpr int kMaxIterations = 1024;  // the regula falsi has no natural end on a flat rate

double Mass(const BodyTable& b, int32_t i) {
  return static_cast<size_t>(i) < b.BodyMass.size() ? static_cast<double>(b.BodyMass[i]) : 0;
}

// Bisection for the first contact of a and b at distance R, between step
// fraction 0 and tb. Returns tau; p, v the relative state there.
double FirstContact(IntegrationRun& r, const StepStates& st, int32_t a, int32_t b, double R,
                    double tb, Vec3& p, Vec3& v) {
  // prev starts outside 0..1, so the first pass cannot end the loop. With tb = 1 the halving stops
  // by pass 27, where tau changes by 2^-27. A pair outside R all along closes in on tb.
  double ta = 0, prev = 20, tau = tb;
  for (int k = 0; k < 200; ++k) {
    r.InterpolationErrorSum = 0;
    r.InterpolationWarning = 0;
    tau = (ta + tb) / 2;
    InterpolateRelative(st, a, b, tau, p, v, r.InterpolationErrorSum);
    const double g = R - Norm(p);
    if (std::fabs(tau - prev) < 1e-8) break;
    prev = tau;
    if (g > 1e-13)
      tb = tau;
    else if (g < -1e-13)
      ta = tau;
    else
      break;
  }
  return tau;
}

void RecordImpact(IntegrationRun& r, const StepStates& st, int32_t a, int32_t b, double R,
                  double tb) {
  IntegratorContext& ctx = r.Ctx;
  const BodyTable& bt = ctx.Bodies;
  RunState& run = ctx.Run;
  const double degPerRad = static_cast<double>(DegPerRad);
  const double h = static_cast<double>(r.LastStep);
  const int32_t dir = run.StepDirection;
  Vec3 p, w;
  double tau = FirstContact(r, st, a, b, R, tb, p, w);
  double d = Norm(p);
  double lat = 0, lon = 0, azimuth = 0;
  // The Earth is recognised only as the first of the pair; otherwise latitude, longitude and
  // azimuth stay 0.
  const bool earth = a == bt.EarthIndex;
  double phi = 0;
  if (earth) {
    // Second pass with the Earth's radius at the latitude of the first contact.
    const double phiC = ArcSin(-p[2] / d);
    phi = std::atan(1.006739495 * std::tan(phiC));
    // The bracket is 1 at the equator and 0.9966472 at the poles, where the contact radius is
    // 0.00635676 Gm plus the other body's.
    const double Rlat = 0.00637814 * (0.9983271 + 0.0016764 * std::cos(2 * phi) -
                                      0.0000035 * std::cos(4 * phi)) +
                        bt.BodyRadius[b];
    tau = FirstContact(r, st, a, b, Rlat, tb, p, w);
    d = Norm(p);
    phi = std::atan(1.006739495 * std::tan(ArcSin(-p[2] / d)));
  }
  const double T = static_cast<double>(r.StepStart + r.LastStep * dir * tau) + 0.5;
  const double ut = static_cast<double>(TdbToUtAutomatic(static_cast<Ext>(T) - 0.5L)) + 0.5;
  if (earth) {
    const double G = SiderealTime(ut - 0.5, 0) + r.Held.Angles.EquationOfEquinoxes;
    double lambda = std::atan2(-p[1], -p[0]) - G;
    // fmod keeps the sign: -0.5 rad becomes 5.783 rad, or 331.35 degrees, which the test against
    // 180 turns into -28.65.
    lambda = std::fmod(lambda, 2 * M_PI);
    if (lambda < 0) lambda += 2 * M_PI;
    lon = degPerRad * lambda;
    if (lon > 180) lon -= 360;
    lat = degPerRad * phi;
    // Velocity relative to the rotating ground: the ground at the impact
    // point (-p from the Earth's centre) moves with omega x (-p).
    const double omega = dir * 6.3003881 * h;
    w[0] += omega * p[1];
    w[1] -= omega * p[0];
  }
  const double wl = Norm(w);
  // p and w are a's position and velocity relative to b, so a vertical fall has them opposed, 180
  // - 90 = 90 degrees, and a grazing one gives 0.
  const double elevation = degPerRad * ArcCos(Dot(w, p) / (wl * d)) - 90;
  if (earth) {
    const double cosE = std::cos(elevation / degPerRad);
    const double H = (lon / degPerRad + SiderealTime(ut - 0.5, 0) +
                      r.Held.Angles.EquationOfEquinoxes) -
                     std::atan2(w[1], w[0]);
    const double sinDw = w[2] / wl, cosDw = std::sqrt(1 - sinDw * sinDw);
    const double X = -(std::cos(phi) * sinDw - std::sin(phi) * cosDw * std::cos(H)) / cosE;
    const double Y = -cosDw * std::sin(H) / cosE;
    // w points to where the body came from. X is minus its north part and Y its east part, so the
    // azimuth runs from south through west: south 0, west 90, north 180, east 270.
    azimuth = -degPerRad * std::atan2(Y, X);
    if (azimuth < 0) azimuth += 360;
  }
  ContactEvent ev;
  ev.T = ut;
  ev.H = r.LastStep;
  ev.D = d;
  ev.V = wl / (h * 0.0864);
  ev.PairKey = PairKeyOf(a, b);
  ev.ImpactFlag = -1;
  ev.M1 = lat;
  ev.M2 = lon;
  ev.E = elevation;
  ev.Flag16 = static_cast<int32_t>(std::nearbyint(1000 * azimuth));
  WriteContact(RecordInputsOf(r, nullptr), ev);
  r.Search.EventBodyFlag[a] = r.Search.EventBodyFlag[b] = -1;
}

}  // namespace

StepStates StepStatesOf(const IntegrationRun& r) {
  const StepDriverState& d = r.Driver;
  const SearchArrays& s = r.Search;
  StepStates st;
  st.X0 = d.SaveX.data(); st.Y0 = d.SaveY.data(); st.Z0 = d.SaveZ.data();
  st.VX0 = d.SaveVX.data(); st.VY0 = d.SaveVY.data(); st.VZ0 = d.SaveVZ.data();
  st.AX0 = d.StartAccX.data(); st.AY0 = d.StartAccY.data(); st.AZ0 = d.StartAccZ.data();
  st.X1 = s.EndX.data(); st.Y1 = s.EndY.data(); st.Z1 = s.EndZ.data();
  st.VX1 = s.EndVX.data(); st.VY1 = s.EndVY.data(); st.VZ1 = s.EndVZ.data();
  st.AX1 = d.EndAccX.data(); st.AY1 = d.EndAccY.data(); st.AZ1 = d.EndAccZ.data();
  return st;
}

// The result points into r, so it must not outlive the run, and the warning is taken as it stands
// at the call.
EventRecordInputs RecordInputsOf(IntegrationRun& r, const EventStars* stars) {
  static const ObserverSite kNoSite{};
  IntegratorContext& ctx = r.Ctx;
  EventRecordInputs in{ctx.Options, ctx.Bodies, ctx.Run, ctx.Model,
                       StepFrame(r), r.Site ? *r.Site : kNoSite};
  in.Stars = stars;
  in.InterpolationWarning = r.InterpolationWarning;
  in.PathWritten = &r.PathWritten;
  in.Files = &r.EventFiles;
  in.AfterPasses = &r.AfterPasses;
  return in;
}

double LabelledEventTime(const IntegrationRun& r, double T) {
  return static_cast<double>(TdbToEventTime(r.Ctx.Run, r.Ctx.Options, static_cast<Ext>(T) - 0.5L)) + 0.5;
}

void CountUnresolved(IntegrationRun& r) {
  r.UnresolvedCount += 1;
  r.UnresolvedStep = std::max(r.UnresolvedStep, static_cast<double>(r.LastStep));
}

void ExamineCloseApproaches(IntegrationRun& r) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& bt = ctx.Bodies;
  RunState& run = ctx.Run;
  SearchArrays& s = r.Search;
  const StepStates st = StepStatesOf(r);
  const double h = static_cast<double>(r.LastStep);
  const int32_t dir = run.StepDirection;
  const bool farthest = o.FarthestDistance != 0;
  const double limit = farthest ? 999999.999 : r.CloseApproachLimit;
  const double G = static_cast<double>(ctx.Model.GravConstant);

  for (int64_t k = 0; k < s.PairCount; ++k) {
    const int32_t a = s.PairFirst[k], b = s.PairSecond[k];
    // The Earth-Moon pair, and in a farthest search every pair with the Moon second, is passed
    // over unless the search names Earth and Moon as its two bodies.
    if (b == bt.MoonIndex && (a == bt.EarthIndex || farthest) &&
        !(o.SearchFirstBody == bt.EarthIndex && o.SearchSecondBody == b))
      continue;
    if (!bt.Shown(a) || !bt.Shown(b)) continue;

    Vec3 r0, w0, r1, w1;
    EndPoint(st, a, b, false, r0, w0);
    EndPoint(st, a, b, true, r1, w1);
    const double s0 = Dot(r0, w0), s1 = Dot(r1, w1);
    const double R = bt.BodyRadius[a] + bt.BodyRadius[b];
    const bool haveImpactFlags = static_cast<size_t>(b) < s.ImpactFlag.size();
    // Bodies already overlapping at the step's end may still be closing in, with no minimum in
    // this step, so they are caught here. The flag belongs to b, which gets no second impact
    // record while it stands.
    if (R > Norm(r1) && haveImpactFlags && s.ImpactFlag[b] == 0) {
      s.ImpactFlag[b] = -1;
      RecordImpact(r, st, a, b, R, 1);
    }
    const bool inStep = farthest ? (s0 > 0 && 0 > s1) : (s0 < 0 && 0 < s1);
    if (!inStep) continue;

    // Regula falsi on the radial rate.
    double ta = 0, sa = s0, tb = 1, sb = s1, prev = 2, tau = 0;
    Vec3 p, v;
    int count = 0;
    for (;;) {
      ++count;
      r.InterpolationErrorSum = 0;
      r.InterpolationWarning = 0;
      // In a closest-approach search sa < 0 < sb, so the divisor exceeds 1 and tau stays between
      // ta and tb: sa = -3 and sb = 1 on 0..1 give 0.75.
      tau = ta + (tb - ta) / (1 - sb / sa);
      InterpolateRelative(st, a, b, tau, p, v, r.InterpolationErrorSum);
      const double sv = Dot(p, v);
      if (count > 2 && std::fabs(tau - prev) < 1e-7) break;
      prev = tau;
      if (sv > 1e-18) {
        tb = tau;
        sb = sv;
      } else if (sv < -1e-18) {
        ta = tau;
        sa = sv;
      } else {
        break;
      }
      // Running out of passes keeps the last tau and raises the warning instead of dropping the
      // pair.
      if (count >= kMaxIterations) {
        r.InterpolationWarning = -1;
        break;
      }
    }
    // A minimum the step is too long for (close_encounters.h), judged
    // from the pair's state at the start of the step.
    if (!farthest) {
      const Vec3 perDay{w0[0] / h, w0[1] / h, w0[2] / h};
      const EncounterEstimate e =
          EstimateEncounter(r0, perDay, PairGravity(ctx, r.N, a, b), h, r.Level);
      if (StepCannotResolve(e)) r.InterpolationWarning = -1;
    }
    const double dmin = Norm(p);
    const double speed = Norm(v) / (h * 0.0864);

    if (R >= dmin && haveImpactFlags) {
      s.CollidedFlag[b] = -1;
      if (s.ImpactFlag[b] == 0) {
        s.ImpactFlag[b] = -1;
        RecordImpact(r, st, a, b, R, tau);
      }
    }
    // An impact above is recorded whatever the limit. The negated test also passes over a NaN
    // distance.
    if (!(dmin <= limit)) continue;

    s.EventBodyFlag[a] = s.EventBodyFlag[b] = -1;
    r.EventCount += 1;
    const double T = static_cast<double>(r.StepStart + r.LastStep * dir * tau) + 0.5;
    double scratch = 0;
    Vec3 pa{}, va{}, pb{}, vb{};
    if (a != 0) InterpolateRelative(st, a, 0, tau, pa, va, scratch);
    if (b != 0) InterpolateRelative(st, b, 0, tau, pb, vb, scratch);

    double pDa = 0, pDn = 0, deflection = 0;
    if (a > 0 && b > 0 && !farthest) {
      const double mu = G * (Mass(bt, a) + Mass(bt, b));
      const double vel = speed * 0.0864;
      const double vInf2 = vel * vel - 2 * mu / dmin;
      if (vInf2 > 0) {  // a bound pair has no excess speed: the columns stay 0
        const double vInf = std::sqrt(vInf2);
        // The turn is 2 asin(1 / e) with e = 1 + dmin vInf2 / mu, in arcseconds: when dmin vInf2
        // equals mu, asin(1/2) is 30 degrees and the result 216000.
        deflection = 7200 * static_cast<double>(DegPerRad) *
                     std::asin(mu / (dmin * vInf2 + mu));
        const bool perturbedA = Mass(bt, b) > Mass(bt, a);
        const Vec3& rp = perturbedA ? pa : pb;
        const Vec3& vp = perturbedA ? va : vb;
        const Vec3& vq = perturbedA ? vb : va;
        const double gmSun = G * Mass(bt, 0);
        const double invA = 2 / Norm(rp) - Dot(vp, vp) / (gmSun * h * h);
        const double V = Norm(vq) / h;
        double cosTheta = Dot(vq, p) / (V * dmin * h);
        // p runs from b to a; the sign is turned so that theta is measured towards the perturbed
        // body as seen from the other.
        if (!perturbedA) cosTheta = -cosTheta;
        // This is the relative change of 1/a, not of a: on an elliptic orbit, a perturbed body
        // passing ahead of the other (cosTheta > 0) loses energy, so pDa is positive and the orbit
        // shrinks.
        pDa = 4 * V * vInf * cosTheta / (gmSun * invA * (1 + dmin * vInf2 / mu));
        // A negative invA, an unbound orbit, would make pow return NaN, so pDn stays 0.
        if (invA > 0) pDn = pDa * (perturbedA ? 3556999936.0 : 3556900096.0) * std::pow(invA, 1.5);
      }
    }
    ContactEvent ev;
    ev.T = LabelledEventTime(r, T);
    ev.H = r.LastStep;
    ev.D = dmin;
    ev.V = speed;
    ev.PairKey = PairKeyOf(a, b);
    ev.PosA = pa;
    ev.PosB = pb;
    ev.PDa = pDa;
    ev.PDn = pDn;
    ev.Deflection = deflection;
    WriteContact(RecordInputsOf(r, nullptr), ev);
    if (r.InterpolationWarning != 0) CountUnresolved(r);
  }
}
