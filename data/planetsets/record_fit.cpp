#include "data/planetsets/record_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/barycentre.h"
#include "engine/integrator_setup.h"
#include "engine/physical_constants.h"
#include "engine/relativistic_term.h"
#include "engine/step_driver.h"

namespace {

using enum Body;
using State = std::array<Ext, 6>;  // Gm and Gm/day

// The files' values at one instant, indexed by Body (Mercury .. Juno):
// heliocentric, the Moon's relative to the Earth.
using Snapshot = std::array<State, static_cast<int>(Juno) + 1>;
constexpr int Slot(Body b) { return static_cast<int>(b); }

// The files keep Mercury and Venus heliocentric, the other planets and the
// Earth-Moon barycentre barycentric, and the Sun's own barycentric motion
// with far coarser compression; so the Sun is placed where the barycentre
// condition puts it (the mass-weighted sum of the Sun, the planets, the
// Earth-Moon barycentre and the files' four asteroids at the origin, which
// agrees with DE405's Sun to 0.003 mm/s in the mean) and the barycentric
// bodies are taken relative to that place. Mercury and Venus, whose
// barycentric values carry the coarse Sun, stay as the files give them.
// With planets false only Mercury and the Moon are read.
Snapshot ReadSnapshot(const SweStates& files, Ext jd, bool planets) {
  const EphemerisMasses& m = De431Masses();
  const Ext au = m.AuInKm * 1e-6L;
  auto toGm = [&](const std::array<double, 6>& a) {
    return State{a[0] * au, a[1] * au, a[2] * au, a[3] * au, a[4] * au, a[5] * au};
  };
  const double t = static_cast<double>(jd);
  Snapshot s{};
  s[Slot(Moon)] = toGm(files.StateAu(Moon, t));
  if (!planets) {
    s[Slot(Mercury)] = toGm(files.StateAu(Mercury, t));
    return s;
  }
  std::array<Ext, 6> sum{};
  for (Body b : {Mercury, Venus, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Ceres,
                 Pallas, Vesta, Juno}) {
    const std::array<double, 6> bary = files.BarycentricAu(b, t);
    for (int c = 0; c < 6; ++c) sum[c] += BodyGm(m, b) * bary[c];
    s[Slot(b)] = toGm(bary);
  }
  s[Slot(Earth)] = toGm(files.BarycentricAu(Earth, t));
  State sun;
  for (int c = 0; c < 6; ++c) sun[c] = -sum[c] / SunGm(m) * au;
  for (Body b : {Earth, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto})
    for (int c = 0; c < 6; ++c) s[Slot(b)][c] -= sun[c];
  for (Body b : {Mercury, Venus, Ceres, Pallas, Vesta, Juno}) s[Slot(b)] = toGm(files.StateAu(b, t));
  return s;
}

// One arc: its bodies (index 1 on; 0 is the Sun), the bodies whose states are
// fitted, the step, the number of steps each way and the extrapolation level.
struct ArcSpec {
  std::vector<Body> Bodies;
  std::vector<Body> Fitted;
  Ext Step;
  int Steps;
  int32_t Level;
};

// Venus and Mars to Pluto over 800 days in steps of 16 days (the step
// changes their positions by less than a centimetre): long enough to average
// the files' ripple (about 0.5 km and 0.5 mm/s over a month or so for Venus
// and Mars) well below 0.05 mm/s. Mercury and the Earth-Moon barycentre take
// part with the files' states: Mercury's own track is coarse at this step,
// but its pull on the Sun (a reflex of 8 mm/s) must be there, or every other
// heliocentric track drifts by 200 km in 400 days.
const ArcSpec kPlanetArc{{Mercury, Venus, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto,
                          Ceres, Pallas, Vesta, Juno},
                         {Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto},
                         16,
                         25,
                         6};
// The Earth-Moon barycentre over the same arc, after the planets, as the one
// body the sets without the Moon carry, under the Sun's mean tide on the
// pair: the true barycentre's velocity also holds the tide's half-monthly
// swing (about 0.3 mm/s), which shifts the single body's mean motion by up
// to 2 parts in 10^8 depending on the Moon's phase at the record (Venus seen
// from it 2" off after 25 years), so its record is its fitted state instead.
const ArcSpec kBarycentreArc{kPlanetArc.Bodies, {EarthMoon}, 16, 25, 6};
// The files' positions are read once for both.
const ArcSpec kSampledArc{kPlanetArc.Bodies, {Venus, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto},
                          16, 25, 6};
// Mercury, the Earth and the Moon, with the planets that pull them most,
// over 78 days in the 3-day steps of the planetary models: Mercury's orbit
// needs the short step, the Earth goes with the Moon (the barycentre as one
// body misses the Moon's figure and tidal terms by 17 km in 400 days), and
// the Moon's files' values, precise to metres, have a velocity off by a few
// um/s that alone moves it by 20 km in 50 years.
const ArcSpec kInnerArc{{Mercury, Venus, Earth, Moon, Mars, Jupiter, Saturn},
                        {Mercury, Earth, Moon},
                        3,
                        26,
                        7};

int IndexOf(const ArcSpec& spec, Body b) {
  const auto it = std::find(spec.Bodies.begin(), spec.Bodies.end(), b);
  return it == spec.Bodies.end() ? -1 : static_cast<int>(it - spec.Bodies.begin()) + 1;
}

// The files' positions of the fitted bodies at every step of the arc:
// [sample][fitted body], forward steps first, then backward. Steps beyond the
// files' span (the first and last records' arcs) hold NaN and are left out.
using Samples = std::vector<std::vector<std::array<Ext, 3>>>;

struct ArcData {
  std::vector<State> Start;  // index as the model's bodies; the Sun's 0
  Samples Sampled;
};

// Reads the snapshot of a Julian date (planets false: Mercury and the Moon only).
using SnapshotReader = std::function<Snapshot(Ext jd, bool planets)>;

Samples ReadSamples(const SnapshotReader& read, double firstJd, double lastJd, const ArcSpec& spec,
                    int32_t date) {
  bool planets = false;
  for (Body b : spec.Fitted) planets = planets || (b != Moon && b != Mercury);  // needs the Sun
  Samples out;
  for (int k = 0; k < 2 * spec.Steps; ++k) {
    const Ext offset = (k < spec.Steps ? k + 1 : -(k - spec.Steps + 1)) * spec.Step;
    const Ext jd = 2451545.5L + date + offset;
    if (jd < firstJd || jd > lastJd) {
      const Ext none = std::numeric_limits<Ext>::quiet_NaN();
      out.emplace_back(spec.Fitted.size(), std::array<Ext, 3>{none, none, none});
      continue;
    }
    const Snapshot s = read(jd, planets);
    std::vector<std::array<Ext, 3>> row;
    for (Body b : spec.Fitted) row.push_back({s[Slot(b)][0], s[Slot(b)][1], s[Slot(b)][2]});
    out.push_back(std::move(row));
  }
  return out;
}

// The Sun's mean tide on the Earth and the Moon taken together, as the
// coefficient T (Gm^2) of the extra pull G M T / r^4 on their barycentre
// toward the Sun at distance r: T = (9 c - 3) / 2 mu <rho^2>, with
// mu = m_E m_M / (m_E + m_M)^2 (from the mass ratio m_E / m_M), <rho^2> the
// mean square of the Moon's distance from the Earth (0.14845 Gm^2: the mean
// distance 385,000.5 km with its elliptic, evection and variation terms),
// and c = (1 + cos^2 i) / 4 the mean square cosine of the angle between the
// Moon's and the Sun's directions from the Earth (orbit inclined by i = 5.145
// degrees to the ecliptic, its node turning round in 18.6 years). About
// 0.00132 Gm^2.
Ext MeanSolarTideOnThePair(Ext earthMoonRatio) {
  const Ext mu = earthMoonRatio / ((1 + earthMoonRatio) * (1 + earthMoonRatio));
  const Ext meanSquareDistance = 0.14845L;
  const Ext cosI = std::cos(5.145L * 3.14159265358979323846264338327950288L / 180);
  const Ext c = (1 + cosI * cosI) / 4;
  return (9 * c - 3) / 2 * mu * meanSquareDistance;
}

// The suite's force model for an arc's bodies: the Sun's relativity with each
// body's own attraction term, the Sun's figure, the Earth-Moon terms of the
// DE431 models (or the Earth-Moon barycentre's term without the Moon: the
// sets' fixed figure term, or the Sun's whole mean tide on the pair when the
// barycentre is the body fitted), on the J2000 axes.
class ArcModel {
 public:
  explicit ArcModel(const ArcSpec& spec, const EphemerisMasses& em = De431Masses())
      : spec_(spec), n_(static_cast<int>(spec.Bodies.size())), setup_(n_ + 1) {
    BodyTable& b = setup_.bodies;
    b.LastMajorBody = b.LastPerturber = n_;
    const int earth = std::max(IndexOf(spec, Earth), IndexOf(spec, EarthMoon));
    const int moon = IndexOf(spec, Moon);
    b.EarthIndex = earth;
    b.MoonIndex = moon > 0 ? moon : b.Capacity;
    b.NoMoonModel = moon > 0 ? 0 : -1;
    // The Earth-Moon barycentre fitted as one body moves under the Sun's
    // whole mean tide on the pair (the sets' fixed figure term gives it 86
    // per cent of that; their fitted attraction term the rest), so that its
    // fitted state is the barycentre's mean motion.
    if (std::find(spec.Fitted.begin(), spec.Fitted.end(), EarthMoon) != spec.Fitted.end())
      setup_.model.ModelFixedTerm = MeanSolarTideOnThePair(em.EarthMoonRatio);
    setup_.options.PointMassOnly = 0;
    setup_.options.Relativity = -1;
    setup_.options.ExtendedPrecision = 0;
    ModelTables& m = setup_.model;
    m.SunOblateness = 1.5334e-07L;
    const Ext slots[6] = {-5.336e-08L, 6.485077525e-08L, -3.303195216e-07L, -6.37728332e-09L,
                          5.13561446e-15L, 2.64503076e-05L};
    for (int i = 0; i < 6; ++i) m.ModelConstants[i] = slots[i];
    m.MoonTidalTerm = m.ModelConstants[4];
    m.ModelRatio = m.ModelConstants[4] / 0.040700012L;
    setup_.frame.SinObliq = m.ObliquitySin;
    setup_.frame.CosObliq = m.ObliquityCos;
    // The Sun's rotation axis (right ascension 286.13, declination 63.87 degrees).
    const Ext deg = 3.14159265358979323846264338327950288L / 180;
    const Ext ra = 286.13L * deg, dec = 63.87L * deg;
    setup_.frame.SunPole = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    const Ext au = em.AuInKm * 1e-6L;
    const Ext toMass = au * au * au / kGravConstant;
    mass_.assign(n_ + 1, 0);
    mass_[0] = em.Sun * toMass;
    for (int i = 1; i <= n_; ++i) mass_[i] = BodyGm(em, spec.Bodies[i - 1]) * toMass;
    m.SunRelativityTerm = static_cast<double>(6 * kGravConstant * mass_[0] /
                                              (static_cast<Ext>(kLightSpeed) * kLightSpeed));
    m.SunGM = static_cast<double>(kGravConstant * mass_[0]);
  }
  ArcModel(const ArcModel&) = delete;
  ArcModel& operator=(const ArcModel&) = delete;

  const ArcSpec& Spec() const { return spec_; }

  // The attraction terms of the states (the Moon shares the Earth's).
  void SetTerms(const std::vector<State>& s) {
    BodyTable& b = setup_.bodies;
    for (int i = 1; i <= n_; ++i) {
      if (i == b.MoonIndex) continue;
      const Ext gm = kGravConstant * (mass_[0] + mass_[i]);
      b.AttractionTerm[i] = b.AttractionTermGiven[i] = static_cast<double>(
          RelativisticAttractionTerm(gm, kLightSpeed, s[i][0], s[i][1], s[i][2], s[i][3], s[i][4], s[i][5]));
    }
    if (b.NoMoonModel == 0) b.AttractionTerm[b.MoonIndex] = b.AttractionTermGiven[b.MoonIndex] = b.AttractionTerm[b.EarthIndex];
  }

  // Integrates from the heliocentric states s over the arc; out receives the
  // positions of the fitted bodies at every step (heliocentric, the Moon's
  // geocentric), in the order of ReadSamples.
  void Run(const std::vector<State>& s, Samples& out) {
    out.assign(2 * spec_.Steps, std::vector<std::array<Ext, 3>>(spec_.Fitted.size()));
    std::vector<int> fitted;
    for (Body f : spec_.Fitted) fitted.push_back(IndexOf(spec_, f));
    BodyTable& b = setup_.bodies;
    for (int direction : {1, -1}) {
      for (int i = 0; i <= n_; ++i) {
        b.BodyMass[i] = mass_[i];
        b.PosX[i] = s[i][0];
        b.PosY[i] = s[i][1];
        b.PosZ[i] = s[i][2];
        b.VelX[i] = s[i][3];
        b.VelY[i] = s[i][4];
        b.VelZ[i] = s[i][5];
      }
      Ext bx, by, bz;
      ReduceToBarycentre(setup_.ctx, n_, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                         b.VelY.data(), b.VelZ.data(), bx, by, bz);
      for (int i = 0; i <= n_; ++i) {
        b.VelX[i] *= direction;
        b.VelY[i] *= direction;
        b.VelZ[i] *= direction;
      }
      RunState& run = setup_.run;
      run.StepDirection = direction;
      run.Step = spec_.Step;
      run.PreviousStep = 1;
      PrepareGravityFactors(setup_.ctx, n_, b.VelX.data(), b.VelY.data(), b.VelZ.data());
      for (int k = 0; k < spec_.Steps; ++k) {
        setup_.Step(n_, spec_.Level);
        auto& p = out[direction > 0 ? k : spec_.Steps + k];
        for (size_t f = 0; f < fitted.size(); ++f) {
          const int i = fitted[f];
          const bool moon = i == b.MoonIndex;
          p[f] = {b.PosX[i] - (moon ? 0 : b.PosX[0]), b.PosY[i] - (moon ? 0 : b.PosY[0]),
                  b.PosZ[i] - (moon ? 0 : b.PosZ[0])};
        }
      }
    }
  }

 private:
  const ArcSpec& spec_;
  int n_;
  IntegratorSetup setup_;
  std::vector<Ext> mass_;
};

// Solves the 6 x 6 system a x = rhs (a symmetric positive definite) in place
// by elimination with partial pivoting; rhs becomes x.
void Solve6(std::array<std::array<Ext, 6>, 6>& a, std::array<Ext, 6>& rhs) {
  for (int c = 0; c < 6; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 6; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    std::swap(rhs[c], rhs[pivot]);
    if (a[c][c] == 0) throw std::runtime_error("record fit: singular normal equations");
    for (int r = 0; r < 6; ++r) {
      if (r == c) continue;
      const Ext f = a[r][c] / a[c][c];
      for (int k = c; k < 6; ++k) a[r][k] -= f * a[c][k];
      rhs[r] -= f * rhs[c];
    }
  }
  for (int c = 0; c < 6; ++c) rhs[c] /= a[c][c];
}

// One Gauss-Newton pass for every fitted body of the arc at once, with the
// files' positions at the record itself and at every step as observations.
// The partial derivatives come from six runs, each with one component of
// every fitted state moved: a body's arc depends on the others' states only
// through their far weaker pull, so the cross terms are left out (one pass
// leaves them below a part in a thousand of the correction).
std::vector<State> FitArc(ArcModel& model, const ArcData& d) {
  const ArcSpec& spec = model.Spec();
  std::vector<State> s = d.Start;
  model.SetTerms(s);
  // 1 km and 0.12 mm/s, for the Moon 100 m and 0.012 mm/s.
  const Ext delta[6] = {1e-6L, 1e-6L, 1e-6L, 1e-8L, 1e-8L, 1e-8L};
  auto step = [&](Body b, int c) { return b == Moon ? delta[c] / 10 : delta[c]; };
  Samples nominal, moved[6];
  model.Run(s, nominal);
  for (int c = 0; c < 6; ++c) {
    std::vector<State> t = s;
    for (Body b : spec.Fitted) t[IndexOf(spec, b)][c] += step(b, c);
    model.Run(t, moved[c]);
  }
  for (size_t f = 0; f < spec.Fitted.size(); ++f) {
    const Body body = spec.Fitted[f];
    const int i = IndexOf(spec, body);
    std::array<std::array<Ext, 6>, 6> a{};
    std::array<Ext, 6> rhs{};
    // The position at the record itself: the parameters' first three.
    for (int x = 0; x < 3; ++x) a[x][x] += 1;
    for (size_t k = 0; k < nominal.size(); ++k)
      for (int x = 0; x < 3; ++x) {
        Ext row[6];
        for (int c = 0; c < 6; ++c) row[c] = (moved[c][k][f][x] - nominal[k][f][x]) / step(body, c);
        const Ext residual = d.Sampled[k][f][x] - nominal[k][f][x];
        if (std::isnan(residual)) continue;
        for (int c = 0; c < 6; ++c) {
          for (int e = 0; e < 6; ++e) a[c][e] += row[c] * row[e];
          rhs[c] += row[c] * residual;
        }
      }
    Solve6(a, rhs);
    for (int c = 0; c < 6; ++c) s[i][c] += rhs[c];
  }
  return s;
}

// The start of an arc from a snapshot, with `known` states put in place of
// the files' ones.
std::vector<State> StartOf(const ArcSpec& spec, const Snapshot& s) {
  std::vector<State> start(spec.Bodies.size() + 1, State{});
  for (size_t i = 0; i < spec.Bodies.size(); ++i) start[i + 1] = s[Slot(spec.Bodies[i])];
  return start;
}

// The columns of `to`'s fitted bodies out of samples read for `from`.
Samples Columns(const Samples& sampled, const ArcSpec& from, const ArcSpec& to) {
  Samples out(sampled.size());
  for (size_t k = 0; k < sampled.size(); ++k)
    for (Body b : to.Fitted) {
      const auto it = std::find(from.Fitted.begin(), from.Fitted.end(), b);
      out[k].push_back(sampled[k][static_cast<size_t>(it - from.Fitted.begin())]);
    }
  return out;
}

struct Worker {
  ArcModel Planets{kPlanetArc};
  ArcModel Barycentre{kBarycentreArc};
  ArcModel Inner{kInnerArc};
};

// The record's states in FittedBodies() order; planetSamples as read for
// kSampledArc.
std::vector<State> FitRecord(Worker& w, const Snapshot& at, const Samples& planetSamples,
                             const Samples& innerSamples) {
  Snapshot fitted = at;
  ArcData planets{StartOf(kPlanetArc, at), Columns(planetSamples, kSampledArc, kPlanetArc)};
  const std::vector<State> p = FitArc(w.Planets, planets);
  for (Body b : kPlanetArc.Fitted) fitted[Slot(b)] = p[IndexOf(kPlanetArc, b)];
  ArcData barycentre{StartOf(kBarycentreArc, fitted), Columns(planetSamples, kSampledArc, kBarycentreArc)};
  fitted[Slot(EarthMoon)] = FitArc(w.Barycentre, barycentre)[IndexOf(kBarycentreArc, EarthMoon)];
  ArcData inner{StartOf(kInnerArc, fitted), innerSamples};
  const std::vector<State> q = FitArc(w.Inner, inner);
  for (Body b : kInnerArc.Fitted) fitted[Slot(b)] = q[IndexOf(kInnerArc, b)];
  std::vector<State> out;
  for (Body b : FittedBodies()) out.push_back(fitted[Slot(b)]);
  return out;
}

}  // namespace

const std::vector<Body>& FittedBodies() {
  static const std::vector<Body> bodies{Mercury, Venus,  Earth,   EarthMoon, Mars, Jupiter,
                                        Saturn,  Uranus, Neptune, Pluto,     Moon};
  return bodies;
}

std::vector<BodyStates> FitRecordStates(const SweStates& files, const RecordGrid& grid, int threads) {
  threads = std::max(1, threads);
  const size_t nb = FittedBodies().size();
  std::vector<BodyStates> out(nb, BodyStates(grid.Count));
  std::vector<Worker> workers(threads);
  // The files are read here in chunks; the fits of a chunk run in parallel.
  constexpr int32_t kChunk = 128;
  struct Input {
    Snapshot At;
    Samples Planets, Inner;
  };
  std::vector<Input> inputs;
  for (int32_t first = 0; first < grid.Count; first += kChunk) {
    const int32_t last = std::min(grid.Count, first + kChunk);
    inputs.clear();
    for (int32_t k = first; k < last; ++k) {
      const int32_t date = grid.Date(k);
      const SnapshotReader read = [&files](Ext jd, bool planets) { return ReadSnapshot(files, jd, planets); };
      inputs.push_back({ReadSnapshot(files, 2451545.5L + date, true),
                        ReadSamples(read, SweStates::kFirstJd, SweStates::kLastJd, kSampledArc, date),
                        ReadSamples(read, SweStates::kFirstJd, SweStates::kLastJd, kInnerArc, date)});
    }
    auto work = [&](int t) {
      for (int32_t k = first + t; k < last; k += threads) {
        const Input& in = inputs[k - first];
        const std::vector<State> s = FitRecord(workers[t], in.At, in.Planets, in.Inner);
        for (size_t i = 0; i < nb; ++i)
          out[i][k] = {static_cast<double>(s[i][0]), static_cast<double>(s[i][1]),
                       static_cast<double>(s[i][2]), static_cast<double>(s[i][3] / kKmsPerGmDay),
                       static_cast<double>(s[i][4] / kKmsPerGmDay),
                       static_cast<double>(s[i][5] / kKmsPerGmDay)};
      }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& th : pool) th.join();
  }
  return out;
}

#ifdef PLANETSETS_WITH_DE405
namespace {

// DE405's own states of the planet arc's bodies on a whole date (the
// asteroids from the DE431 files, as the DE406 sets take them).
Snapshot De405Snapshot(const De405States& table, Ext jd) {
  const int32_t date = static_cast<int32_t>(std::lround(static_cast<double>(jd - 2451545.5L)));
  Snapshot s{};
  for (Body b : kPlanetArc.Bodies) {
    const std::array<double, 6> v = table.State(b, date);
    s[Slot(b)] = {v[0], v[1], v[2], v[3] * kKmsPerGmDay, v[4] * kKmsPerGmDay, v[5] * kKmsPerGmDay};
  }
  return s;
}

}  // namespace

BodyStates FitDe405Barycentre(const De405States& table, const RecordGrid& grid, int threads) {
  threads = std::max(1, threads);
  BodyStates out(grid.Count);
  std::vector<std::unique_ptr<ArcModel>> models;
  for (int t = 0; t < threads; ++t) models.push_back(std::make_unique<ArcModel>(kBarycentreArc, De405States::Masses()));
  const SnapshotReader read = [&table](Ext jd, bool) { return De405Snapshot(table, jd); };
  const double firstJd = 2451545.5 + table.FirstDate(), lastJd = 2451545.5 + table.LastDate();
  constexpr int32_t kChunk = 128;
  std::vector<ArcData> arcs;
  for (int32_t first = 0; first < grid.Count; first += kChunk) {
    const int32_t last = std::min(grid.Count, first + kChunk);
    arcs.clear();
    for (int32_t k = first; k < last; ++k)
      arcs.push_back({StartOf(kBarycentreArc, De405Snapshot(table, 2451545.5L + grid.Date(k))),
                      ReadSamples(read, firstJd, lastJd, kBarycentreArc, grid.Date(k))});
    auto work = [&](int t) {
      for (int32_t k = first + t; k < last; k += threads) {
        const State s = FitArc(*models[t], arcs[k - first])[IndexOf(kBarycentreArc, EarthMoon)];
        out[k] = {static_cast<double>(s[0]), static_cast<double>(s[1]), static_cast<double>(s[2]),
                  static_cast<double>(s[3] / kKmsPerGmDay), static_cast<double>(s[4] / kKmsPerGmDay),
                  static_cast<double>(s[5] / kKmsPerGmDay)};
      }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& th : pool) th.join();
  }
  return out;
}
#endif
