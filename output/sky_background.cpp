#include "output/sky_background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/math_constants.h"
#include "output/draw_primitives.h"
#include "output/frame_labels.h"
#include "platform/graphics_kit.h"

namespace {

using platform::MakeRgb;
constexpr platform::Rgb kGreen = MakeRgb(0, 160, 0), kYellow = MakeRgb(255, 255, 0),
                        kRed = MakeRgb(255, 0, 0), kBlue = MakeRgb(0, 0, 180),
                        kCyan = MakeRgb(0, 255, 255);

// Grid steps for N = INT(20 x field half-height): the upper bound of each
// range of N, the step and whether it counts in AU.
struct StepRow {
  double below;
  double step;
  bool au;
};
constexpr StepRow kScaleSteps[] = {
    {1, 0.01, false},      {2, 0.02, false},      {5, 0.05, false},     {10, 0.1, false},
    {20, 0.2, false},      {50, 0.5, false},      {100, 1, false},      {200, 2, false},
    {500, 5, false},       {1000, 10, false},     {2000, 0.1, true},    {5000, 0.2, true},
    {10000, 0.5, true},    {20000, 1, true},      {50000, 2, true},     {100000, 5, true},
    {200000, 10, true},    {500000, 20, true},    {1000000, 50, true},  {2000000, 100, true},
    {5000000, 200, true},  {20000000, 1000, true}};

// Densities and label spacing of the sky grid by zoom steps.
struct SkyGridDensity {
  int32_t meridianPointStep, parallelPointStep, meridianStep, parallelStep;
  int32_t parallels, meridianPoints;
  int32_t Lp, Lm, Lr;
};

SkyGridDensity DensityFor(const SkyGrid& grid, int32_t z) {
  SkyGridDensity s{};
  if (z >= 8)
    s = {1, 1, 1, 1, grid.SkyGridParallels, grid.SkyGridMeridianPoints, 0, 0, 0};
  else if (z >= 5)
    s = {2, 2, 1, 1, grid.SkyGridParallels, grid.SkyGridMeridianPoints, 0, 0, 0};
  else
    s = {5, 5, 3, 2, grid.SkyGridParallels - 1, grid.SkyGridMeridianPoints - 10, 0, 0, 0};
  const double P = grid.SkyGridParallelPoints, M = s.meridianPoints;
  const int32_t eighth = ToInt32((grid.SkyGridMeridianPoints - 10) / 8.0);
  if (z <= 0) s.Lp = ToInt32(P / 4), s.Lm = s.meridianPoints, s.Lr = 10;
  else if (z == 1) s.Lp = ToInt32(P / 4), s.Lm = s.meridianPoints, s.Lr = 15;
  else if (z == 2) s.Lp = ToInt32(P / 4), s.Lm = ToInt32(M / 2), s.Lr = 10;
  else if (z == 3) s.Lp = ToInt32(P / 8), s.Lm = ToInt32(M / 4), s.Lr = 10;
  else if (z == 4) s.Lp = ToInt32(P / 12), s.Lm = ToInt32(M / 4), s.Lr = 10;
  else if (z == 5) s.Lp = ToInt32(P / 12), s.Lm = eighth, s.Lr = 6;
  else s.Lp = ToInt32(P / 24), s.Lm = eighth, s.Lr = 6;
  return s;
}

// One line of grid points: each used point is joined to the previous used
// point by a dotted line when they are close, else drawn as a pixel; a point
// outside twice the field breaks the line.
struct GridLine {
  const GraphicDrawContext& d;
  const GraphicState& g;
  bool havePrevious = false;
  double px = 0, py = 0;

  // Returns true when the point is used; X, Y its pixel.
  bool Add(double x, double y, int32_t spacing, platform::Rgb colour, double& X, double& Y) {
    if (!(std::fabs(y) < 2 * g.FieldHalfHeight && std::fabs(x) < 2 * g.FieldHalfWidth)) {
      havePrevious = false;
      return false;
    }
    X = d.RealX(x);
    Y = d.RealY(y);
    if (havePrevious && ToInt32(std::fabs(X - px) + std::fabs(Y - py)) < d.gridJoinLimit)
      DrawDottedLine(px, py, X, Y, spacing, colour);
    else
      platform::DrawPixel(ToInt32(X), ToInt32(Y), colour);
    havePrevious = true;
    px = X;
    py = Y;
    return true;
  }
};

// The rank of a meridian's value label among the grid's labels, by its
// ordinal (the count of its meridian among those that carry one, 15
// degrees or one hour apart): the round values first (every 90 degrees or
// 6 hours, then 45 or 3, then 30 or 2, then the rest), so that where the
// meridians lie close the labels thin out evenly.
// The value labels go before the latitude labels: there is one row of
// them, and a column of latitude labels at each quarter meridian.
int32_t MeridianLabelOrder(int32_t ordinal) {
  const int32_t rank = ordinal % 6 == 0 ? 0 : ordinal % 3 == 0 ? 1 : ordinal % 2 == 0 ? 2 : 3;
  return rank * 1000 + ordinal;
}

// The order of the n-th latitude label, after every value label.
int32_t LatitudeLabelOrder(int32_t n) { return 1000000 + n; }

}  // namespace

std::string LabelNumber(double value) {
  std::string s = GeneralNumber(value);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  if (!s.empty() && s[0] == '.') s.insert(0, "0");
  if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
  return s;
}

ScaleGridStep ScaleGridStepFor(double fieldHalfHeight, Ext auInGm) {
  const double N = std::floor(fieldHalfHeight * 20);
  for (const StepRow& r : kScaleSteps)
    if (N < r.below) return {r.au ? static_cast<double>(r.step * auInGm) : r.step, r.au};
  return {0, true};
}

void DrawScaleGrid(const GraphicDrawContext& d, const GraphicState& g, const OptionFlags& opt,
                   Ext auInGm) {
  const bool bw = g.BWMap != 0;
  const platform::Rgb line = bw ? 0 : kGreen, label = bw ? 0 : kYellow;
  const ScaleGridStep step = ScaleGridStepFor(g.FieldHalfHeight, auInGm);
  double dx = d.W, dy = d.H;
  if (step.stepGm > 0) {
    dx = step.stepGm * d.scaleX;
    dy = step.stepGm * d.scaleY;
  }
  double labelStep = dx / d.scaleX;
  if (step.inAu) labelStep /= static_cast<double>(auInGm);
  labelStep = std::nearbyint(labelStep * 1000) / 1000;
  const int32_t kx = IntDiv(d.W, 2 * ToInt32(dx)), ky = IntDiv(d.H, 2 * ToInt32(dy));
  const bool labels = opt.GridLabels != 0;
  const double W2 = d.W / 2.0, H2 = d.H / 2.0;
  LayerLabels placed(d.labels, d.W, d.H, d.textHeight);
  // A label at its corner point, the labels near the centre first.
  auto at = [&](int32_t x, int32_t y, const std::string& text, int32_t order) {
    placed.Add({x, y, 0, 0, text, label, LabelRank::kGrid, order});
  };
  for (int32_t k = 0; k <= kx; ++k) {
    for (int side : {1, -1}) {
      const double x = W2 + side * k * dx;
      DrawDottedLine(x, 0, x, d.H, 3, line);
      if (labels) at(ToInt32(x - 5), d.H - 20, LabelNumber(side * k * labelStep), 2 * k);
    }
  }
  for (int32_t k = 0; k <= ky; ++k) {
    for (int side : {1, -1}) {
      const double y = H2 + side * k * dy;
      DrawDottedLine(0, y, d.W, y, 3, line);
      if (labels) at(10, ToInt32(y - 7), LabelNumber(-side * k * labelStep), 2 * k + 1);
    }
  }
  if (labels) at(d.W - 26, 11, step.inAu ? "AU" : "Gm", -1);
}

void DrawSkyGrid(const GraphicDrawContext& d, const GraphicState& g, const OptionFlags& opt) {
  const SkyGrid& grid = g.Grid;
  if (grid.GridMeridianX.empty()) return;
  const bool bw = g.BWMap != 0;
  const bool labels = opt.GridLabels != 0;
  const int32_t kind = opt.GridMode;
  const SkyGridDensity s = DensityFor(grid, g.ZoomSteps);
  const int32_t P = grid.SkyGridParallelPoints, M = s.meridianPoints;
  const int32_t meridians = grid.SkyGridMeridians + 1;

  // The meridian label value a (b - i) / 3 and its unit.
  double a = -1, b = 0;
  std::string unit = "h";
  if (kind == 2) a = -15, unit = "\xB0";
  if (kind == -1) a = 15, b = meridians, unit = "\xB0";

  // Parallels, their labels where they do not run into each other (near
  // the grid's poles the parallels crowd together).
  LayerLabels placed(d.labels, d.W, d.H, d.textHeight);
  int32_t parallelOrder = 0;
  for (int32_t k = -s.parallels; k <= s.parallels; k += s.parallelStep) {
    const platform::Rgb colour = bw ? 0 : k > 0 ? kGreen : k == 0 ? kRed : kBlue;
    const int32_t spacing = k == 0 ? 2 : 6;
    GridLine lineOf{d, g};
    for (int32_t j = 0; j <= P; j += s.parallelPointStep) {
      const size_t i = grid.ParallelIndex(j, k);
      double X, Y;
      if (!lineOf.Add(grid.GridParallelX[i], grid.GridParallelY[i], spacing, colour, X, Y)) continue;
      // Point P closes the circle on point 0: one label for the two.
      if (labels && kind != 3 && s.Lp != 0 && j % s.Lp == 0 && j < P)
        placed.Add({ToInt32(X), ToInt32(Y), 0, 0,
                    LabelNumber(90.0 * k / (grid.SkyGridParallels + 1)) + "\xB0",
                    bw ? platform::MakeRgb(127, 127, 127) : kCyan, LabelRank::kGrid,
                    LatitudeLabelOrder(parallelOrder++)});
    }
  }

  // Meridians.
  const int32_t A = M == grid.SkyGridMeridianPoints ? 85 : 80;
  const int32_t latModulus = M == grid.SkyGridMeridianPoints ? 5 : 10;
  const int32_t hourEvery = IntDiv(3, s.meridianStep);
  // The labelled meridians are 15 degrees apart. Where that is narrower
  // than a label, every other label of the row stands a text row higher,
  // so that the row still has every value.
  const bool staggered =
      d.scaleX * 15 / static_cast<double>(DegPerRad) < platform::GfxTextWidth("000\xB0") + kLabelGap;
  // A value label at the pixel (X, Y) of its point on meridian i.
  auto valueLabel = [&](int32_t i, double X, double Y, const std::string& text) {
    const int32_t ordinal = i / 3;
    const int32_t lift = staggered && ordinal % 2 != 0 ? d.textHeight : 0;
    placed.Add({ToInt32(X), ToInt32(Y) - lift, 0, 0, text, bw ? 0 : kYellow, LabelRank::kGrid,
                MeridianLabelOrder(ordinal)});
  };
  for (int32_t i = 0; i <= grid.SkyGridMeridians; i += s.meridianStep) {
    platform::Rgb own = -1;
    if (i == 0) own = MakeRgb(255, 160, 0);
    else if (i == meridians / 2) own = MakeRgb(0, 190, 255);
    else if (i == meridians / 4 || i == 3 * meridians / 4) own = MakeRgb(170, 180, 190);
    int32_t spacing = 6;
    if (i == 0) spacing = 2;
    else if (i % (meridians / 4) == 0) spacing = 3;
    else if (s.meridianStep == 1 && i % 3 == 0) spacing = 4;
    const double v = a * (b - i) / 3;
    GridLine lineOf{d, g};
    for (int32_t j = -M; j <= M; j += s.meridianPointStep) {
      const platform::Rgb colour = bw ? 0 : own >= 0 ? own : j < 1 ? kBlue : kGreen;
      const size_t idx = grid.MeridianIndex(j, i);
      double X, Y;
      if (!lineOf.Add(grid.GridMeridianX[idx], grid.GridMeridianY[idx], spacing, colour, X, Y))
        continue;
      if (!labels) continue;
      // The value labels stand in rows Lm points apart, Lr points north of
      // a multiple of Lm: one row of every value, evenly spaced (rows
      // mirrored about the equator would put two labels of each meridian
      // a few pixels apart beside it). Where Lm spans the whole meridian
      // (the whole-sky maps) the one row is the northern one.
      const bool valueRow = s.Lm != 0 && ((j % s.Lm) + s.Lm) % s.Lm == s.Lr && (j > 0 || s.Lm < M);
      const bool hourPoint = hourEvery != 0 && i % hourEvery == 0 && valueRow;
      if (kind == 3) {
        const int32_t latitude = ToInt32(static_cast<double>(j) * A / M);
        if (i % (6 * s.meridianStep) == 0 && latitude % latModulus == 0)
          placed.Add({ToInt32(X), ToInt32(Y), 0, 0, FormatUsing("###", latitude) + "\xB0",
                      bw ? 0 : kCyan, LabelRank::kGrid, LatitudeLabelOrder(parallelOrder++)});
        if (hourPoint) valueLabel(i, X, Y, FormatUsing("##", ModKeep(24 - ToInt32(v), 24)) + unit);
      } else if (hourPoint) {
        const int32_t value = ToInt32(v);
        valueLabel(i, X, Y, FormatUsing(value >= 100 ? "###" : "##", value) + unit);
      }
    }
  }
}
