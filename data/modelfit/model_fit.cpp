/*
 * Fits a model's tables by Gauss-Newton least squares, using finite differences of whole runs as
 * derivatives. Each pass of FitModel runs the model forward and backward from J2000.0 with the
 * current corrections, repeats the runs with one parameter stepped at a time, and samples the
 * source at the same epochs. The differences feed a separate set of normal equations for each
 * planet, whose solution is added to the corrections used by the next pass. WorstDifferences
 * measures the largest distance from the source for a given set of corrections and gives the
 * figures reported at the end.
 */
#include "data/modelfit/model_fit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/model_constants.h"

namespace {

constexpr int32_t kPlanets = 9;  // body indices 1 to 9 in every set
constexpr const char* kStart = "2000.0102/L";  // the record at J2000.0 (0h 2000 January 2)

// The positions of the planets at every epoch of one run: [epoch][index],
// with the Moon, when the model has one, at index kPlanets + 1.
constexpr int32_t kMoonSlot = kPlanets + 1;
struct Track {
  std::vector<Ext> T;
  std::vector<std::array<std::array<Ext, 3>, kMoonSlot + 1>> P;
  bool Moon = false;
};

// The direction, 1 or -1, multiplies the step, so a backward run is the same loop with a negative
// step. The start record itself is not stored; the first entry is one step away from it.
Track RunTrack(int32_t model, const FitSettings& s, const SourcePositions& source, int32_t direction,
               const TableCorrections& c) {
  ModelRun run(s.Home, model, kStart, direction * s.StepDays, c);
  const double first = source.FirstJd(model), last = source.LastJd(model);
  Track t;
  t.Moon = run.MoonIndex() <= run.LastBody();
  for (;;) {
    const Ext next = 2451545 + run.T() + direction * s.StepDays;
    // The next epoch is tested before advancing, because the source has no positions to compare
    // with outside its span.
    if (next < first || next > last) break;
    run.Advance();
    t.T.push_back(run.T());
    t.P.emplace_back();
    for (int32_t i = 1; i <= kPlanets; ++i) t.P.back()[i] = run.Position(i);
    if (t.Moon) t.P.back()[kMoonSlot] = run.Position(run.MoonIndex());
  }
  return t;
}

// The source's positions at a track's epochs, and the bodies' names.
struct Reference {
  // Same layout as Track::P, so the two are subtracted entry by entry with the same epoch and body
  // index.
  std::vector<std::array<std::array<Ext, 3>, kMoonSlot + 1>> P;
};

Reference SourceTrack(int32_t model, const std::vector<std::string>& names, const SourcePositions& source,
                      const Track& t) {
  Reference r;
  for (Ext time : t.T) {
    r.P.emplace_back();
    for (int32_t i = 1; i <= kPlanets; ++i) r.P.back()[i] = source.Position(model, names[i], 2451545 + time);
    if (t.Moon) r.P.back()[kMoonSlot] = source.Position(model, "MOON", 2451545 + time);
  }
  return r;
}

// Sets up a complete run without advancing it, because the names become known only when the
// model's files are loaded. Entry 0 stays empty, so names[i] belongs to body i.
std::vector<std::string> PlanetNames(int32_t model, const FitSettings& s) {
  ModelRun run(s.Home, model, kStart, s.StepDays);
  std::vector<std::string> names(kPlanets + 1);
  for (int32_t i = 1; i <= kPlanets; ++i) names[i] = run.Name(i);
  return names;
}

// The result is in Gm like the positions; callers multiply by 1e6 to get km.
double Distance(const std::array<Ext, 3>& a, const std::array<Ext, 3>& b) {
  return static_cast<double>(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                       (a[2] - b[2]) * (a[2] - b[2])));
}

// Solves the symmetric system a x = rhs of size n (rhs becomes x) by
// elimination with partial pivoting.
void Solve(std::vector<std::vector<long double>>& a, std::vector<long double>& rhs) {
  const size_t n = rhs.size();
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    std::swap(rhs[c], rhs[pivot]);
    if (a[c][c] == 0) throw std::runtime_error("model fit: singular normal equations");
    // Clears the column above the pivot as well as below it, so the matrix ends diagonal and one
    // division per row finishes the solution. Columns left of c are already zero in the pivot row,
    // which is why k starts at c.
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const long double f = a[r][c] / a[c][c];
      for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      rhs[r] -= f * rhs[c];
    }
  }
  for (size_t c = 0; c < n; ++c) rhs[c] /= a[c][c];
}

}  // namespace

std::vector<double> WorstDifferences(int32_t model, const FitSettings& s, const SourcePositions& source,
                                     const TableCorrections& c) {
  const std::vector<std::string> names = PlanetNames(model, s);
  std::vector<double> worst(kMoonSlot + 1, 0);
  for (int32_t direction : {1, -1}) {
    const Track t = RunTrack(model, s, source, direction, c);
    const Reference r = SourceTrack(model, names, source, t);
    for (size_t k = 0; k < t.T.size(); ++k)
      for (int32_t i = 1; i <= (t.Moon ? kMoonSlot : kPlanets); ++i)
        worst[i] = std::max(worst[i], Distance(t.P[k][i], r.P[k][i]) * 1e6);
  }
  return worst;
}

ModelFit FitModel(int32_t model, const FitSettings& s, const SourcePositions& source) {
  if (model < 1 || model > 9) throw std::invalid_argument("models 1 to 9 are fitted");
  if (model >= 7 && !source.Has405()) throw std::runtime_error("the DE405 table is not installed");
  const ModelParamFile file = ModelParamFileFor(model);
  // PMQNULL.PAR serves several models and stays zero.
  const bool rows = s.FitRows && file.rows > 0 && std::string(file.name) != "PMQNULL.PAR";
  const std::vector<std::string> names = PlanetNames(model, s);
  // The longer of the two sides, in millennia, the time unit of the polynomial rows. It scales the
  // steps of the powers below.
  const double span = std::max(std::fabs(source.FirstJd(model) - 2451545), std::fabs(source.LastJd(model) - 2451545)) / 365250;

  ModelFit fit;
  fit.Model = model;
  fit.FirstJd = source.FirstJd(model);
  fit.LastJd = source.LastJd(model);
  TableCorrections c;
  c.Term.assign(kPlanets + 1, 0);
  if (s.StartCorrection)
    for (int32_t i = 1; i <= kPlanets; ++i) c.Term[i] = s.StartCorrection(names[i]);
  // A non-empty Rows replaces the model's rows in ModelRun, so the fit of the rows starts from
  // zero whatever the file holds. Left empty, it keeps the file's rows in use.
  if (rows) c.Rows.assign(file.rows, std::array<double, 8>{});
  auto hasRow = [&](int32_t i) { return rows && i < file.rows; };

  // Parameters of a body: 0 the term's correction; then, per side, the
  // coefficients of the powers 1..Powers (columns 1-4 before J2000.0, 5-8
  // after). A step of each moves the body's term by about 1e-10 at the end
  // of the span.
  const int32_t powers = std::clamp(s.Powers, 1, 4);
  struct Param {
    int32_t Column;   // -1 for the term's correction, else the row's column 0..7
    int32_t Side;     // 0 both, -1 before, +1 after
    long double Step;
  };
  std::vector<Param> params{{-1, 0, 1e-10L}};
  for (int32_t side : {-1, 1})
    for (int32_t p = 1; p <= powers; ++p) params.push_back({(side < 0 ? 0 : 4) + p - 1, side, 1e-10L / std::pow(span, p)});
  auto applies = [&](const Param& p, int32_t i) { return p.Column < 0 || hasRow(i); };
  // Steps the parameter for all planets at once, so one run serves the derivatives of all nine.
  // Each body's shift is then credited to its own parameter, including the small part caused by
  // the other planets' steps.
  auto moved = [&](const TableCorrections& base, const Param& p) {
    TableCorrections t = base;
    for (int32_t i = 1; i <= kPlanets; ++i) {
      if (!applies(p, i)) continue;
      if (p.Column < 0)
        t.Term[i] += static_cast<double>(p.Step);
      else
        t.Rows[i][p.Column] += static_cast<double>(p.Step);
    }
    return t;
  };

  std::vector<double> before;
  for (int32_t iteration = 0; iteration < s.Iterations; ++iteration) {
    // Normal equations per body over both directions.
    const size_t np = params.size();
    std::vector<std::vector<std::vector<long double>>> a(kPlanets + 1, std::vector<std::vector<long double>>(np, std::vector<long double>(np, 0)));
    std::vector<std::vector<long double>> rhs(kPlanets + 1, std::vector<long double>(np, 0));
    std::vector<double> worst(kPlanets + 1, 0);
    for (int32_t direction : {1, -1}) {
      if (s.Progress)
        s.Progress("model " + std::to_string(model) + ", pass " + std::to_string(iteration + 1) +
                   (direction > 0 ? ", forward" : ", backward"));
      const Track nominal = RunTrack(model, s, source, direction, c);
      const Reference ref = SourceTrack(model, names, source, nominal);
      std::vector<Track> partial(np);
      // A coefficient of one side has no effect on the run to the other side, so that run is
      // skipped and its track stays empty. With four powers this makes six runs per direction, the
      // nominal one included. The stepped tracks are read below with the nominal run's index k,
      // which relies on equal epochs.
      for (size_t p = 0; p < np; ++p)
        if (params[p].Side == 0 || params[p].Side == direction) partial[p] = RunTrack(model, s, source, direction, moved(c, params[p]));
      for (size_t k = 0; k < nominal.T.size(); ++k)
        for (int32_t i = 1; i <= kPlanets; ++i) {
          worst[i] = std::max(worst[i], Distance(nominal.P[k][i], ref.P[k][i]) * 1e6);
          for (int32_t x = 0; x < 3; ++x) {
            std::vector<long double> row(np, 0);
            for (size_t p = 0; p < np; ++p)
              if (!partial[p].T.empty() && applies(params[p], i))
                row[p] = (partial[p].P[k][i][x] - nominal.P[k][i][x]) / params[p].Step;
            // Source minus run, so the solved step is added to the corrections, not subtracted.
            const long double residual = ref.P[k][i][x] - nominal.P[k][i][x];
            for (size_t p = 0; p < np; ++p) {
              for (size_t q = 0; q < np; ++q) a[i][p][q] += row[p] * row[q];
              rhs[i][p] += row[p] * residual;
            }
          }
        }
    }
    // Without start corrections the nominal run of the first pass is the run with the zero tables,
    // which saves a separate measurement.
    if (iteration == 0 && !s.StartCorrection) before = worst;
    for (int32_t i = 1; i <= kPlanets; ++i) {
      // Parameters that do not apply to the body (or have no data) are held.
      for (size_t p = 0; p < np; ++p)
        if (a[i][p][p] == 0) {
          // A zero diagonal is a sum of squares, so the whole row and column are zero too. The
          // equation becomes 1 * x = 0, which keeps the matrix regular and the parameter
          // unchanged.
          a[i][p][p] = 1;
          rhs[i][p] = 0;
        }
      Solve(a[i], rhs[i]);
      for (size_t p = 0; p < np; ++p) {
        // Also guards the index: c.Rows can be empty or end before row i.
        if (!applies(params[p], i)) continue;
        if (params[p].Column < 0)
          c.Term[i] += static_cast<double>(rhs[i][p]);
        else
          c.Rows[i][params[p].Column] += static_cast<double>(rhs[i][p]);
      }
    }
  }
  if (s.StartCorrection) before = WorstDifferences(model, s, source, TableCorrections{});
  if (s.Progress) s.Progress("model " + std::to_string(model) + ", the fitted tables");
  // The worst values gathered in a pass belong to the corrections before its solution, so the
  // final tables need runs of their own.
  const std::vector<double> after = WorstDifferences(model, s, source, c);
  for (int32_t i = 1; i <= kPlanets; ++i) {
    BodyFit b;
    b.Index = i;
    b.Name = names[i];
    b.TermCorrection = c.Term[i];
    b.RowFitted = hasRow(i);
    if (b.RowFitted) b.Row = c.Rows[i];
    b.WorstBeforeKm = before.empty() ? 0 : before[i];
    b.WorstAfterKm = after[i];
    fit.Bodies.push_back(b);
  }
  return fit;
}
