#include "engine/close_encounters.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Days from a state of the two-body relative orbit to its closest approach
// (the state approaching: r.w < 0), given 2E = w^2 - 2 mu / |r|, the
// eccentricity and the strength mu / (q v_q^2).
double TimeToClosest(double rr, double s, double v2, double L2, double mu, double twoE,
                     double ecc, double strength) {
  if (strength < 1e-9) return -s / v2;  // straight on
  if (std::fabs(twoE) * rr < 1e-9 * mu) {
    // Parabolic: half of sqrt(p^3 / mu) (D + D^3 / 3) since the closest,
    // with D = tan(f / 2) = r.w / sqrt(mu p) and p = L^2 / mu.
    const double p = L2 / mu, D = s / std::sqrt(L2);
    return -0.5 * std::sqrt(p * p * p / mu) * (D + D * D * D / 3);
  }
  if (twoE < 0) {
    if (ecc < 1e-12) return 0;  // a circle has no closest point
    const double a = -mu / twoE;
    const double E = std::atan2(s / (ecc * std::sqrt(mu * a)), (1 - rr / a) / ecc);
    return -(E - ecc * std::sin(E)) / std::sqrt(mu / (a * a * a));
  }
  const double a = mu / twoE;
  const double sinhH = s / (ecc * std::sqrt(mu * a));
  return -(ecc * sinhH - std::asinh(sinhH)) / std::sqrt(mu / (a * a * a));
}

// Whether body j's pull acts on body i (j != i) in the force model: the Sun
// and the major bodies on every body (a major body switched off with
// PerturberOff not on the minor bodies), the perturbing asteroids up to
// LastPerturber, and the other minor bodies only with MinorBodyPerturb.
bool Pulls(const IntegratorContext& ctx, int32_t n, int32_t j, int32_t i) {
  const BodyTable& b = ctx.Bodies;
  if (j < 0 || j > n || static_cast<size_t>(j) >= b.BodyMass.size() || !(b.BodyMass[j] > 0))
    return false;
  if (j == 0) return true;
  const int32_t lastMajor = std::min(b.LastMajorBody, n);
  if (j <= lastMajor)
    return i <= lastMajor || !(j < static_cast<int32_t>(b.PerturberOff.size()) && b.PerturberOff[j] != 0);
  return j <= b.LastPerturber || ctx.Options.MinorBodyPerturb != 0;
}

// Body i of the stored state as the watch reads it: barycentric position
// (the Moon and the geocentric minor bodies have the Earth's added), and
// velocity as stored (Gm per step, along the direction of the run).
void StateOf(const IntegratorContext& ctx, int32_t n, int32_t i, const Ext* X, const Ext* Y,
             const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ, Vec& p, Vec& v) {
  const BodyTable& b = ctx.Bodies;
  const int32_t e = b.EarthIndex;
  const bool geocentric =
      e >= 0 && e <= n && i != e &&
      ((b.NoMoonModel == 0 && i == b.MoonIndex) ||
       (ctx.Options.MinorBodiesGeocentric != 0 && i > b.LastMajorBody));
  if (geocentric) {
    p = {static_cast<double>(X[i] + X[e]), static_cast<double>(Y[i] + Y[e]),
         static_cast<double>(Z[i] + Z[e])};
    v = {static_cast<double>(VX[i] + VX[e]), static_cast<double>(VY[i] + VY[e]),
         static_cast<double>(VZ[i] + VZ[e])};
  } else {
    p = {static_cast<double>(X[i]), static_cast<double>(Y[i]), static_cast<double>(Z[i])};
    v = {static_cast<double>(VX[i]), static_cast<double>(VY[i]), static_cast<double>(VZ[i])};
  }
}

}  // namespace

EncounterEstimate EstimateEncounter(const Vec& r, const Vec& w, double mu, double h, int32_t level) {
  EncounterEstimate e;
  const double rr = std::sqrt(Dot(r, r)), v2 = Dot(w, w), s = Dot(r, w);
  if (!(rr > 0) || !(v2 > 0)) {
    e.Distance = rr;
    return e;  // at one place, or at rest: no passage
  }
  const Vec c = Cross(r, w);
  const double L2 = Dot(c, c);
  if (!(mu > 0)) {
    // No pull: a straight line.
    e.Distance = std::sqrt(L2 / v2);
    e.Speed = std::sqrt(v2);
    e.Time = std::max(0.0, -s / v2);
    e.Duration = e.Distance / e.Speed;
    return e;
  }
  const double twoE = v2 - 2 * mu / rr;
  const double muE = std::sqrt(std::max(0.0, mu * mu + twoE * L2));  // mu times the eccentricity
  e.Distance = L2 / (mu + muE);
  // mu / (q v_q^2), with q v_q^2 = q 2E + 2 mu (1/2 when the bodies meet head-on).
  const double strength = mu / (e.Distance * twoE + 2 * mu);
  if (e.Distance > 0) {
    e.Speed = std::sqrt(std::max(0.0, twoE + 2 * mu / e.Distance));
    e.Duration = e.Distance / e.Speed;
  } else {
    e.Speed = HUGE_VAL;
  }
  if (s < 0)
    e.Time = std::max(0.0, TimeToClosest(rr, s, v2, L2, mu, twoE, muE / mu, strength));
  if (h > 0)
    e.VelocityError = 128 * strength * std::exp(-(2.0 * level + 3) * std::asinh(2 * e.Duration / h));
  return e;
}

double PairGravity(const IntegratorContext& ctx, int32_t n, int32_t a, int32_t b) {
  const BodyTable& t = ctx.Bodies;
  Ext m = 0;
  if (Pulls(ctx, n, a, b)) m += t.BodyMass[a];
  if (Pulls(ctx, n, b, a)) m += t.BodyMass[b];
  return static_cast<double>(ctx.Model.GravConstant * m);
}

void ForgetEncounters(EncounterWatch& w, BodyTable& b, int32_t last) {
  w.Told.clear();
  w.Shown = 0;
  const int32_t end = std::min<int32_t>(last, static_cast<int32_t>(b.UnresolvedPass.size()) - 1);
  for (int32_t i = 0; i <= end; ++i) b.UnresolvedPass[i] = 0;
}

namespace {

// Reads bodies 0..n of the stored state into x..vz (resized), velocities
// as stored.
void ReadStates(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y, const Ext* Z,
                const Ext* VX, const Ext* VY, const Ext* VZ, std::vector<double>& x,
                std::vector<double>& y, std::vector<double>& z, std::vector<double>& vx,
                std::vector<double>& vy, std::vector<double>& vz) {
  const size_t size = static_cast<size_t>(n) + 1;
  for (auto* v : {&x, &y, &z, &vx, &vy, &vz})
    if (v->size() < size) v->resize(size);
  for (int32_t i = 0; i <= n; ++i) {
    Vec p, v;
    StateOf(ctx, n, i, X, Y, Z, VX, VY, VZ, p, v);
    x[i] = p[0], y[i] = p[1], z[i] = p[2];
    vx[i] = v[0], vy[i] = v[1], vz[i] = v[2];
  }
}

}  // namespace

void WatchStepStart(EncounterWatch& w, const IntegratorContext& ctx, int32_t n, const Ext* X,
                    const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ) {
  if (n <= ctx.Bodies.LastMajorBody) {  // no minor body to watch
    w.Chained = w.RatesKnown = false;
    return;
  }
  w.RatesKnown = w.Chained && w.ChainedLast == n;
  if (w.RatesKnown) {
    w.SX.swap(w.EX);
    w.SY.swap(w.EY);
    w.SZ.swap(w.EZ);
    w.SVX.swap(w.EVX);
    w.SVY.swap(w.EVY);
    w.SVZ.swap(w.EVZ);
    w.StartStep = w.EndStep;
  } else {
    ReadStates(ctx, n, X, Y, Z, VX, VY, VZ, w.SX, w.SY, w.SZ, w.SVX, w.SVY, w.SVZ);
    w.StartStep = static_cast<double>(ctx.Run.Step);
  }
  w.Chained = false;
}

int32_t WatchStepEnd(EncounterWatch& w, IntegratorContext& ctx, int32_t n, const Ext* X,
                     const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ,
                     Ext t0, Ext h, int32_t level, const std::string& timeLabel,
                     const std::function<double(double)>& labelTime) {
  BodyTable& b = ctx.Bodies;
  const int32_t firstMinor = b.LastMajorBody + 1;
  if (n < firstMinor || w.SX.size() <= static_cast<size_t>(n)) return 0;
  ReadStates(ctx, n, X, Y, Z, VX, VY, VZ, w.EX, w.EY, w.EZ, w.EVX, w.EVY, w.EVZ);
  w.EndStep = static_cast<double>(ctx.Run.Step);

  // The bodies that pull the minor bodies.
  w.Pulling.clear();
  const int32_t last = ctx.Options.MinorBodyPerturb != 0
                           ? n
                           : std::min(n, std::max(b.LastPerturber, b.LastMajorBody));
  for (int32_t j = 0; j <= last; ++j)
    if (Pulls(ctx, n, j, firstMinor)) w.Pulling.push_back(j);
  const size_t m = w.Pulling.size();
  const size_t pairs = static_cast<size_t>(n - firstMinor + 1) * m;
  if (w.Rates.size() != pairs) {
    w.Rates.assign(pairs, 0);
    w.RatesKnown = false;
  }
  // The pulling bodies side by side (start S, end E), the minor bodies'
  // values in locals: the rates written in the loop cannot touch them.
  std::vector<double>& pull = w.PullingStates;
  pull.resize(12 * m);
  for (size_t k = 0; k < m; ++k) {
    const size_t j = static_cast<size_t>(w.Pulling[k]);
    const double v[12] = {w.EX[j], w.EY[j], w.EZ[j], w.EVX[j], w.EVY[j], w.EVZ[j],
                          w.SX[j], w.SY[j], w.SZ[j], w.SVX[j], w.SVY[j], w.SVZ[j]};
    std::copy(v, v + 12, pull.begin() + static_cast<std::ptrdiff_t>(12 * k));
  }
  std::vector<char>& hit = w.Hit;
  hit.resize(m);

  const double step = static_cast<double>(h);
  int32_t added = 0;
  for (int32_t i = firstMinor; i <= n; ++i) {
    double* rate = &w.Rates[static_cast<size_t>(i - firstMinor) * m];
    const double x1 = w.EX[i], y1 = w.EY[i], z1 = w.EZ[i];
    const double vx1 = w.EVX[i], vy1 = w.EVY[i], vz1 = w.EVZ[i];
    const double x0 = w.SX[i], y0 = w.SY[i], z0 = w.SZ[i];
    const double vx0 = w.SVX[i], vy0 = w.SVY[i], vz0 = w.SVZ[i];
    // A minimum of the distance inside the step: the radial rate goes from
    // negative at its start to zero or more at its end (tested without a
    // branch per pair: the minima are few).
    if (!w.RatesKnown)
      for (size_t k = 0; k < m; ++k) {
        const double* q = &pull[12 * k];
        rate[k] = (x0 - q[6]) * (vx0 - q[9]) + (y0 - q[7]) * (vy0 - q[10]) +
                  (z0 - q[8]) * (vz0 - q[11]);
      }
    bool any = false;
    for (size_t k = 0; k < m; ++k) {
      const double* q = &pull[12 * k];
      const double s1 = (x1 - q[0]) * (vx1 - q[3]) + (y1 - q[1]) * (vy1 - q[4]) +
                        (z1 - q[2]) * (vz1 - q[5]);
      hit[k] = static_cast<char>((rate[k] < 0) & (s1 >= 0));
      any |= hit[k] != 0;
      rate[k] = s1;
    }
    if (!any) continue;
    const bool iPulls = Pulls(ctx, n, i, firstMinor);
    for (size_t k = 0; k < m; ++k) {
      const int32_t j = w.Pulling[k];
      if (!hit[k] || j == i) continue;
      const Vec r0{x0 - w.SX[j], y0 - w.SY[j], z0 - w.SZ[j]};
      const Vec w0{(vx0 - w.SVX[j]) / w.StartStep, (vy0 - w.SVY[j]) / w.StartStep,
                   (vz0 - w.SVZ[j]) / w.StartStep};  // Gm/day
      // Two minor bodies that pull each other: the pair once.
      if (j > b.LastMajorBody && j > i && iPulls) continue;
      // The passage as the state before it shows it (the end of a step
      // that could not resolve it may be far from the truth).
      EncounterEstimate e = EstimateEncounter(r0, w0, PairGravity(ctx, n, i, j), step, level);
      if (!StepCannotResolve(e)) continue;
      const double at = static_cast<double>(
          t0 + ctx.Run.StepDirection * static_cast<Ext>(std::min(e.Time, step)) + 0.5L);
      const double time = labelTime ? labelTime(at) : at;
      // The same body passing the same body within two steps is the same passage.
      size_t told = w.Told.size();
      for (size_t t = 0; t < w.Told.size(); ++t) {
        const UnresolvedEncounter& u = w.Told[t];
        if (u.BodyName == b.BodyName[i] && u.MassiveName == b.BodyName[j] &&
            std::fabs(u.Time - time) <= 2 * std::max(step, u.Step))
          told = t;
      }
      if (told == w.Told.size()) {
        UnresolvedEncounter u;
        u.BodyName = b.BodyName[i];
        u.Number = b.BodyNumber[i];
        u.MassiveName = b.BodyName[j];
        u.Time = time;
        u.TimeLabel = timeLabel;
        u.Distance = e.Distance;
        u.Speed = e.Speed / static_cast<double>(ctx.Model.KmsPerGmDay);
        u.Duration = e.Duration;
        u.Step = step;
        w.Told.push_back(u);
        ++added;
      }
      // A body keeps the first passage it came through: what follows
      // descends from that one.
      const int32_t mark = static_cast<int32_t>(told) + 1;
      if (b.UnresolvedPass[i] == 0) b.UnresolvedPass[i] = mark;
      if (j > b.LastMajorBody && b.UnresolvedPass[j] == 0) b.UnresolvedPass[j] = mark;
    }
  }
  w.Chained = true;
  w.ChainedLast = n;
  return added;
}
