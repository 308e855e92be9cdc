/*
 * Looks for larger groups around one event already refined for a pair. SearchMultipleConjunction
 * collects the bodies near both directions and hands combinations of them to RefineGroup, which
 * moves the time to the minimum of the summed squared sines between members, tests the widest pair
 * and writes a line. Times tau count steps from StepStart, and separations stay sines until
 * output. GroupHours and GroupSpread in the shared state, filled from slot 1, hold what was
 * written and suppress repeats; RefreshGroupMemory decides when slot 1 is used again.
 */
#include "engine/multiple_conjunctions.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "engine/close_approach.h"
#include "engine/math_constants.h"
#include "engine/observer.h"
#include "engine/time_scales.h"

namespace {

// The squared cross product over the squared lengths gives sin^2 of the angle. Opposite directions
// give 0 just as equal ones do, so a caller that needs nearness must also test the sign of the dot
// product.
double SinSq(const Vec3& x, const Vec3& y) {
  const Vec3 c = Cross(y, x);
  return Dot(c, c) / (Dot(x, x) * Dot(y, y));
}

// lightPerStep carries the sign of the step direction, so subtracting a light time from tau
// reaches the earlier instant whichever way the integration runs. R estimates the work and is set
// only once the candidates are counted.
struct GroupContext {
  IntegrationRun& r;
  EventSearchState& state;
  const StepStates st;
  bool twoBodies;
  Vec3 starDir;
  double lightPerStep;
  double sL, s2;
  int64_t R;
};

// Position of body i relative to O at tau (two light-time passes).
Vec3 MemberAt(GroupContext& g, int32_t i, double tau) {
  const int32_t O = g.r.Ctx.Bodies.CentreBody;
  Vec3 p0, v0, p, v;
  EndPoint(g.st, i, O, false, p0, v0);
  // The first light time comes from the distance at a step end point, the second from the distance
  // at the instant so delayed.
  double lt = Norm(p0) / g.lightPerStep, scratch = 0;
  InterpolateRelative(g.st, i, O, tau - lt, p, v, scratch);
  lt = Norm(p) / g.lightPerStep;
  InterpolateRelative(g.st, i, O, tau - lt, p, v, scratch);
  return p;
}

// Refines one group and writes it when accepted.
void RefineGroup(GroupContext& g, std::vector<int32_t> G, double& tau) {
  IntegrationRun& r = g.r;
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& bt = ctx.Bodies;
  RunState& run = ctx.Run;
  const double h = static_cast<double>(r.LastStep);
  const int32_t dir = run.StepDirection;
  const double degPerRad = static_cast<double>(DegPerRad);
  static const ObserverSite kNoSite{};
  const ObserverSite& site = r.Site ? *r.Site : kNoSite;
  const FrameAngles& fa = r.Held.Set ? r.Held.Angles : ctx.Frame;

  // With a star, slot 0 is the body and slot 1 the star, which later code knows by m == 1; only
  // the slots after them may be sorted.
  if (g.twoBodies)
    std::sort(G.begin(), G.end());
  else
    std::sort(G.begin() + 2, G.end());
  int32_t c = static_cast<int32_t>(G.size()) - 2;

  std::vector<Vec3> centre(G.size());
  double mean = 0, prev = 100, sigmaMax = 0;
  int j = 0;
  for (;;) {
    // The change of the mean counts as convergence only after two Newton steps.
    if (j > 1 && std::fabs(mean - prev) < 1e-7) break;
    prev = mean;
    // Evaluation at tau.
    double sum[3] = {0, 0, 0}, largest = 0;
    bool restart;
    do {
      restart = false;
      largest = 0;
      for (int k = -1; k <= 1 && !restart; ++k) {
        std::vector<Vec3> x(G.size());
        for (size_t m = 0; m < G.size(); ++m) {
          if (!g.twoBodies && m == 1) {
            x[m] = g.starDir;
            continue;
          }
          x[m] = MemberAt(g, G[m], tau + 0.01 * k);
          // The site is placed anew at each of the three sample times, so that its rotation enters
          // the differences.
          if (o.Topocentric != 0) {
            const double ut =
                static_cast<double>(TdbToUt(run, r.StepStart)) + h * dir * (tau + 0.01 * k);
            double px, py, pz, vx, vy, vz, ux, uy, uz;
            ObserverPosition(o, run, site, fa, ut, site.SiteHeight, px, py, pz, vx, vy, vz, ux,
                             uy, uz);
            x[m][0] -= px;
            x[m][1] -= py;
            x[m][2] -= pz;
          }
        }
        double total = 0;
        for (size_t u = 0; u < G.size() && !restart; ++u)
          for (size_t w = u + 1; w < G.size(); ++w) {
            const double v = SinSq(x[u], x[w]);
            total += v;
            if (k == 0 && v > largest) {
              largest = v;
              // With many candidates, once a Newton step is made, the later member of a pair wider
              // than 1.5 times the limit (2.25 = 1.5^2) is dropped while more than MultipleCount
              // extra members remain. c must shrink with G to keep the pair count right, and j = 0
              // bars another removal before the next Newton step.
              if (g.R > 55000 && j > 0 && v > 2.25 * g.s2 && o.MultipleCount < c) {
                G.erase(G.begin() + static_cast<std::ptrdiff_t>(w));
                c -= 1;
                j = 0;
                restart = true;
                break;
              }
            }
          }
        if (k == 0) centre = x;
        sum[k + 1] = total;
      }
    } while (restart);
    // Newton step to the zero of the slope, from samples 0.01 step apart. For a sum (tau - 0.3)^2
    // at tau = 0 the samples 0.0961, 0.09 and 0.0841 give d2 = 2 and dTau = -0.3, so tau becomes
    // 0.3.
    const double d2 = (sum[0] - 2 * sum[1] + sum[2]) / 0.0001;
    if (d2 == 0) return;  // the group is dropped
    const double dTau = (sum[2] - sum[0]) / 0.02 / d2;
    // c + 2 members form (c + 1)(c + 2) / 2 pairs, 6 for c = 2; mean is the root mean square of
    // their sines.
    const double pairs = (c + 1.0) * (c + 2.0) / 2;
    mean = std::sqrt(sum[1] / pairs);
    sigmaMax = std::sqrt(largest);
    tau -= dTau;
    ++j;
    if (j >= 11) break;
  }

  double T = static_cast<double>(r.StepStart + r.LastStep * dir * tau) + 0.5;
  if (sigmaMax >= g.sL || std::fabs(tau) >= 12) return;
  EventSearchState& s = g.state;
  // A repeat lies within an hour and within 0.0001 in mean sine of an entry. The scan runs to
  // GroupHighest, not GroupNext, because older entries stay in use after GroupNext starts over.
  for (int64_t q = 1; q <= s.GroupHighest; ++q)
    if (std::fabs(24 * T - s.GroupHours[q]) < 1 && std::fabs(10000 * mean - s.GroupSpread[q]) < 1)
      return;
  const int64_t capacity = static_cast<int64_t>(s.GroupHours.size()) - 1;
  if (s.GroupNext < capacity) {
    s.GroupNext += 1;
    s.GroupHighest = std::max(s.GroupHighest, s.GroupNext);
  } else {
    // In a full table slot 1 is dropped and the rest move down, which frees the last slot, where
    // GroupNext stays.
    std::move(s.GroupHours.begin() + 2, s.GroupHours.end(), s.GroupHours.begin() + 1);
    std::move(s.GroupSpread.begin() + 2, s.GroupSpread.end(), s.GroupSpread.begin() + 1);
  }
  s.GroupHours[s.GroupNext] = 24 * T;
  s.GroupSpread[s.GroupNext] = 10000 * mean;
  // The time as it is labelled: TT, or UT.
  T = static_cast<double>(TdbToEventTime(run, o, static_cast<Ext>(T) - 0.5L)) + 0.5;

  // Magnitudes and elongations of the members.
  Vec3 sun, obs, moon{}, v;
  double scratch = 0;
  const double tauNow = tau;
  InterpolateRelative(g.st, 0, -1, tauNow, sun, v, scratch);
  InterpolateRelative(g.st, bt.CentreBody, -1, tauNow, obs, v, scratch);
  if (bt.NoMoonModel == 0 && bt.MoonIndex <= r.N)
    InterpolateRelative(g.st, bt.MoonIndex, -1, tauNow, moon, v, scratch);
  // mmax and m2d become the largest and second largest magnitude: 1.0, 4.0, 2.5 leave 4.0 and 2.5.
  // emin keeps the sign of the elongation smallest in size.
  double mmax = -30, m2d = -30, emin = 180;
  bool signChange = false;
  double lastElong = 0;
  std::string names;
  for (size_t m = 0; m < G.size(); ++m) {
    double mag = 0, elong = 0;
    if (!g.twoBodies && m == 1) {
      const int32_t star = G[m];
      // The code's remainder modulo 1024 holds the magnitude: 231 gives (231 - 31) * 0.025 = 5.0.
      if (static_cast<size_t>(star) < s.Stars.MagCode.size())
        mag = ((s.Stars.MagCode[star] % 1024) - 31) * 0.025;
      if (r.Stars && static_cast<size_t>(star) < r.Stars->Codes.DistCode.size() &&
          r.Stars->Codes.DistCode[star] < 0)
        mag += 2;
      std::string label = static_cast<size_t>(star) < s.Stars.Label.size() ? s.Stars.Label[star] : "";
      label.resize(33, ' ');
      names += " " + label;
      elong = lastElong;
    } else {
      const int32_t i = G[m];
      const std::array<double, 3> pos{obs[0] + centre[m][0], obs[1] + centre[m][1],
                                      obs[2] + centre[m][2]};
      double illum, moonElong = 0;
      ComputeMagnitude(o, run, bt, ctx.Model, bt.RadiusFlag, i, pos, obs, sun, moon,
                       bt.MagnitudeParam[i], illum, mag, elong, moonElong, bt.BodyMassRead[i]);
      std::string name = bt.BodyName[i];
      name.resize(9, ' ');
      names += " " + name;
      if (m > 0 && (elong < 0) != (lastElong < 0)) signChange = true;
      if (std::fabs(elong) < std::fabs(emin)) emin = elong;
      lastElong = elong;
    }
    if (mag > mmax) {
      m2d = mmax;
      mmax = mag;
    } else if (mag > m2d) {
      m2d = mag;
    }
  }
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText, timeText, shortText;
  JulianToCalendar(o, site, T, year, month, day, hour, minute, second, dateText, timeText,
                   thousandths, shortText);
  // A "-" after the elongation tells that members stand on both sides of the Sun; a closing "*"
  // that the refinement used all 11 steps without meeting the convergence test.
  const std::string line =
      dateText + " " + timeText.substr(0, 5) + FormatUsing(" #########.##", T - 0.5) +
      FormatUsing("  ##.###  ", degPerRad * std::asin(mean)) +
      FormatUsing("##.###  ", degPerRad * std::asin(sigmaMax)) +
      FormatUsing("####  & ###.# ###.# ", emin, signChange ? "-" : "+", m2d, mmax) + names +
      (j >= 11 ? " * " : " ");
  WriteEventText(&g.r.EventFiles, "MULTCNJ.DAT", line + '\n');
}

}  // namespace

// Raises the rightmost position still below its maximum c - s + p and packs the later ones right
// behind it. For s = 2, c = 4, {1, 4} becomes {2, 3}. Slot 0 of comb is unused.
bool NextCombination(std::vector<int32_t>& comb, int32_t s, int32_t c) {
  for (int32_t p = s; p >= 1; --p) {
    if (comb[p] < c - s + p) {
      comb[p] += 1;
      for (int32_t q = p + 1; q <= s; ++q) comb[q] = comb[q - 1] + 1;
      return true;
    }
  }
  return false;
}

void SearchMultipleConjunction(IntegrationRun& r, EventSearchState& state, double tau, int32_t A,
                               int32_t B, const Vec3& a, const Vec3& b, bool twoBodies) {
  IntegratorContext& ctx = r.Ctx;
  const OptionFlags& o = ctx.Options;
  const BodyTable& bt = ctx.Bodies;
  const int32_t N = r.N, O = bt.CentreBody;
  const double h = static_cast<double>(r.LastStep);
  // Allocated at the first event and sized from N; the extra element is the unused slot 0.
  if (state.GroupHours.empty()) {
    const size_t q = static_cast<size_t>(32) * static_cast<size_t>(N) + 16384;
    state.GroupHours.assign(q + 1, 0);
    state.GroupSpread.assign(q + 1, 0);
  }
  GroupContext g{r, state, StepStatesOf(r), twoBodies, b,
                 ctx.Model.LightSpeed * h * ctx.Run.StepDirection, r.SearchSine, r.SearchSineSq, 0};

  const double gTol = N > 8190 ? 20.0 / N : (N > 4090 ? 0.006 : 0.01);
  const double fTol = g.sL <= 0.5 ? 1.5 : 1.28;
  // The preselection is wider than the limit, since a body outside it at tau may come inside when
  // the group's time is refined. With a limit of 0.05 and N = 1000, W is 0.05 * 1.5 + 0.01 =
  // 0.085.
  const double W = g.sL * fTol + gTol;
  std::vector<int32_t> C;
  // The members so far: a body at the place of one of them is no member.
  std::vector<int32_t> members{A};
  if (twoBodies) members.push_back(B);
  for (int32_t i = 0; i <= N; ++i) {
    if (r.Search.PairFlag[i] == 0 || i == O || i == A || (twoBodies && i == B) || !bt.Shown(i))
      continue;
    Vec3 p0, v0, p, v;
    EndPoint(g.st, i, O, false, p0, v0);
    double scratch = 0;
    InterpolateRelative(g.st, i, O, tau - Norm(p0) / g.lightPerStep, p, v, scratch);
    if (std::sqrt(SinSq(p, a)) < W && std::sqrt(SinSq(p, b)) < W && Dot(p, a) > 0 &&
        std::none_of(members.begin(), members.end(),
                     [&](int32_t k) { return AtOnePlace(g.st, i, k, O); })) {
      C.push_back(i);
      members.push_back(i);
    }
  }
  const int32_t c = static_cast<int32_t>(C.size());
  // For N = 100, 10 candidates give R = 10000 and all combinations are tried; 20 give 80000, above
  // the bound of 55000.
  g.R = std::llround(static_cast<double>(c) * c * c * std::sqrt(static_cast<double>(N)));
  const int32_t need = o.MultipleCount;
  if (c < need || c == 0) return;
  double t = tau;  // the groups work on a copy: the event's own tau stays
  for (int32_t s = std::max(need, 1); s <= c; ++s) {
    std::vector<int32_t> comb(static_cast<size_t>(s) + 1);
    for (int32_t p = 1; p <= s; ++p) comb[p] = p;
    do {
      std::vector<int32_t> G{A, B};
      for (int32_t p = 1; p <= s; ++p) G.push_back(C[comb[p] - 1]);
      // t is passed by reference, so each group starts from the time at which the one before it
      // ended.
      RefineGroup(g, G, t);
      // Above the bound only the first combination of each size is refined, and RefineGroup thins
      // it out itself.
      if (g.R > 55000) break;
    } while (NextCombination(comb, s, c));
  }
}

void RefreshGroupMemory(IntegrationRun& r, EventSearchState& state) {
  if (r.Ctx.Options.MultipleConjunction == 0 || state.GroupHighest <= 100) return;
  const double tEnd = static_cast<double>(r.StepStart + r.LastStep * r.Ctx.Run.StepDirection) + 0.5;
  // GroupHighest is kept, so entries not yet overwritten still take part in the test for repeats.
  if (std::fabs(24 * tEnd - state.GroupHours[1]) > 512 * static_cast<double>(r.LastStep))
    state.GroupNext = 0;
}
