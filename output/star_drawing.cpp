#include "output/star_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/blank_text.h"
#include "common/rounding.h"
#include "engine/random_numbers.h"
#include "output/draw_primitives.h"
#include "output/frame_labels.h"
#include "output/graphic_coord.h"
#include "platform/graphics_kit.h"

namespace {

using platform::Rgb;

constexpr double kCodeToView = 1 / kStarCoordUnits;
constexpr int32_t kOffWindow = -16;

template <class T>
T At(std::span<const T> t, int64_t i, T fallback = T{}) {
  return i >= 0 && static_cast<size_t>(i) < t.size() ? t[static_cast<size_t>(i)] : fallback;
}

const std::string& TextAt(std::span<const std::string> t, int64_t i) {
  static const std::string empty;
  return i >= 0 && static_cast<size_t>(i) < t.size() ? t[static_cast<size_t>(i)] : empty;
}

// A view point inside twice the field: the points the star layers use.
bool Usable(const GraphicState& g, double x, double y) {
  return std::fabs(y) < 2 * g.FieldHalfHeight && std::fabs(x) < 2 * g.FieldHalfWidth;
}

Rgb NebulaColour(const SkyObjects& sky, int32_t level) {
  if (!sky.NebulaColors) return 0;
  return (*sky.NebulaColors)[static_cast<size_t>(std::clamp(level, -128, 127) + 128)];
}

// The black-and-white mark of a deep-sky object: dots on every second pixel
// within max(r, 5) of the centre, only those inside the window (a huge
// object at a deep zoom would otherwise take billions of steps).
void DottedDisc(const GraphicDrawContext& d, int32_t X, int32_t Y, int32_t r, Rgb colour) {
  const int64_t reach = std::max(r, 5);
  const int64_t lo = -static_cast<int64_t>(r);
  auto first = [&](int64_t from) {  // the first step of -r, -r + 2, ... not below from
    if (from <= lo) return lo;
    return lo + ((from - lo + 1) / 2) * 2;
  };
  const int64_t x0 = first(-static_cast<int64_t>(X)), x1 = std::min<int64_t>(r, d.W - X);
  const int64_t y0 = first(-static_cast<int64_t>(Y)), y1 = std::min<int64_t>(r, d.H - Y);
  for (int64_t dx = x0; dx <= x1; dx += 2)
    for (int64_t dy = y0; dy <= y1; dy += 2)
      if (dx * dx + dy * dy <= reach * reach)
        platform::DrawPixel(static_cast<int32_t>(X + dx), static_cast<int32_t>(Y + dy), colour);
}

// The reach of a black-and-white deep-sky object's dots that is its mark.
constexpr int32_t kDottedMarkReach = 5;

// The offset, across and down, that puts a label's corner outside a mark
// of radius r about its point (r cos 45 degrees, and a pixel).
int32_t ClearOf(int32_t r) { return r > 0 ? ToInt32(r * 0.7071) + 1 : 0; }

}  // namespace

int32_t StarGlowRadius(int32_t m, bool bw) {
  if (m >= 0) return 0;
  if (bw) return (-m + 3) / 4;  // a diamond one larger for every 4 levels below 0
  // The stages of DrawStarRings: each adds its diamond and rings while the
  // running level stays below 0; the outermost ring of stage k has the
  // radius k + its offset.
  static constexpr int32_t kAdd[] = {7, 5, 4, 3, 2, 1};
  static constexpr int32_t kOuter[] = {0, 1, 2, 3, 3, 4};
  int32_t t = m + 11, r = 1;
  for (int32_t k = 2; k <= 7 && t < 0; ++k) {
    t += kAdd[k - 2];
    r = k + kOuter[k - 2];
  }
  return r;
}

Rgb StarClassColour(const SkyObjects& sky, int32_t row, int32_t level) {
  if (!sky.StarClassColors) return 0;
  return (*sky.StarClassColors)[static_cast<size_t>(std::clamp(row, 0, 9))]
                               [static_cast<size_t>(std::clamp(level, -128, 127) + 128)];
}

void DrawStarDiamond(int32_t x, int32_t y, int32_t r) {
  platform::DrawFrom(x - r, y);
  platform::DrawTo(x, y + r);
  platform::DrawTo(x + r, y);
  platform::DrawTo(x, y - r);
  platform::DrawTo(x - r, y);
}

void DrawStarRings(const SkyObjects& sky, int32_t c, int32_t m, int32_t x, int32_t y) {
  auto SC = [&](int32_t level) { return StarClassColour(sky, c, level); };
  auto ring = [&](int32_t radius, int32_t level) {
    platform::DrawFrom(x, y);
    platform::PenColor(SC(level));
    platform::DrawCircle(radius);
  };
  int32_t t = m + 11;
  platform::PenColor(SC(t));
  DrawStarDiamond(x, y, 1);
  platform::BrushStyle(99);
  // Stage k (2..7): the level step a, the base level b and the rings about
  // the stage's diamond of radius k, outermost first (offset from k, level
  // above L).
  struct Ring {
    int32_t offset, above;
  };
  static constexpr int32_t kAdd[] = {7, 5, 4, 3, 2, 1};
  static constexpr Ring kRings[][5] = {
      {{0, 2}},
      {{1, 3}, {0, 2}},
      {{2, 4}, {1, 3}, {0, 2}},
      {{3, 6}, {2, 4}, {1, 3}, {0, 2}},
      {{3, 6}, {2, 4}, {1, 3}, {0, 2}},
      {{4, 8}, {3, 6}, {2, 4}, {1, 3}, {0, 2}}};
  static constexpr int32_t kRingCount[] = {1, 2, 3, 4, 4, 5};
  for (int32_t k = 2; k <= 7 && t < 0; ++k) {
    const size_t s = static_cast<size_t>(k - 2);
    t += kAdd[s];
    const int32_t b = k - 1;
    const int32_t L = t > 0 ? t + b : b;
    for (int32_t i = 0; i < kRingCount[s]; ++i) ring(k + kRings[s][i].offset, L + kRings[s][i].above);
    platform::PenColor(SC(L));
    DrawStarDiamond(x, y, k);
  }
  platform::BrushStyle(0);
}

void DrawConstellations(const GraphicDrawContext& d, const GraphicState& g,
                        const OptionFlags& opt) {
  if (opt.StarsShown == 0 || opt.Orthogonal != 0 || g.ConstellationBoundaries == 0) return;
  const SkyObjects& sky = g.Sky;
  const bool bw = g.BWMap != 0;
  const Rgb plain = bw ? 0 : star_colours::kBoundary;
  const Rgb labelColour = bw ? 0 : star_colours::kAbbreviation;
  const size_t count = std::min({static_cast<size_t>(std::max(sky.BoundaryPointCount, 0)) + 1,
                                 g.BoundaryViewX.size(), g.BoundaryViewY.size()});
  const int32_t joinLimit = d.W / 8;
  LayerLabels labels(d.labels, d.W, d.H, d.textHeight);
  bool prevUsed = false;
  int32_t prevX = 0, prevY = 0;
  for (size_t p = 1; p < count; ++p) {
    const double x = g.BoundaryViewX[p] * kCodeToView, y = g.BoundaryViewY[p] * kCodeToView;
    const int32_t constellation = At(sky.BoundaryConstellation, static_cast<int64_t>(p));
    bool used = Usable(g, x, y);
    const int32_t X = d.PixelX(x), Y = d.PixelY(y);
    if (used) {
      if (constellation != At(sky.BoundaryConstellation, static_cast<int64_t>(p) - 1)) {
        // The first point of a constellation is where its label goes; no
        // line starts from it.
        if (g.ConstellationLabels != 0)
          labels.Add({X, Y, 0, 0, TextAt(sky.ConstellationAbbrev, constellation).substr(0, 3),
                      labelColour, LabelRank::kConstellation, static_cast<int32_t>(p)});
        used = false;
      } else {
        const bool highlighted =
            g.HighlightConstellation != 0 && constellation == g.HighlightConstellation;
        const Rgb colour = highlighted ? star_colours::kHighlightedBoundary : plain;
        if (prevUsed && std::abs(static_cast<int64_t>(X) - prevX) < joinLimit) {
          if (highlighted) {
            platform::PenColor(colour);
            platform::DrawLine(prevX, prevY, X, Y);
          } else {
            DrawDottedLine(prevX, prevY, X, Y, 4, colour);
          }
        } else {
          platform::DrawPixel(X, Y, colour);
        }
      }
    }
    prevUsed = used;
    prevX = X;
    prevY = Y;
  }
}

void DrawStarsAndNebulae(const GraphicDrawContext& d, GraphicState& g, const OptionFlags& opt) {
  if (opt.StarsShown == 0 || opt.Orthogonal != 0) return;
  const SkyObjects& sky = g.Sky;
  const bool bw = g.BWMap != 0;
  const bool twinkle = opt.ContinuousMotion != 0;
  const int32_t first = std::max(g.FirstStarIndex, 1);
  const int32_t last = std::min<int64_t>(sky.StarCount, static_cast<int64_t>(sky.StarOrder.size()) - 1);
  const double sizeFactor = static_cast<double>(0.000015f);
  const double pictureFactor = static_cast<double>(0.000048481299f);
  const int32_t largestPicture = 4 * (d.W + d.H);
  int32_t randomFlag = 1;
  // Names and designations go with the frame's labels, the brightest
  // stars' first (the stars are walked faintest first).
  LayerLabels labels(d.labels, d.W, d.H, d.textHeight);

  for (int pass = 0; pass < 2; ++pass) {
    const bool nebulaPass = pass == 0;
    if (nebulaPass && g.Nebulae == 0) continue;
    for (int32_t q = first; q <= last; ++q) {
      const int32_t e = sky.StarOrder[static_cast<size_t>(q)];
      const size_t es = static_cast<size_t>(e);
      if (e < 0 || es >= g.StarViewX.size() || es >= g.StarScreenX.size()) continue;
      const bool nebula = At(sky.StarKindValue, e) < 0;
      if (nebula != nebulaPass) {
        // Hidden deep-sky objects cannot be picked.
        if (nebula && g.Nebulae == 0) g.StarScreenX[es] = g.StarScreenY[es] = kOffWindow;
        continue;
      }
      const double x = g.StarViewX[es] * kCodeToView, y = g.StarViewY[es] * kCodeToView;
      if (!Usable(g, x, y)) {
        g.StarScreenX[es] = g.StarScreenY[es] = kOffWindow;
        continue;
      }
      const int32_t key = At(sky.StarMagCode, q);
      const int32_t label = At(sky.StarLabelCode, e);
      int32_t m = g.BrightnessOffset + key;
      int32_t c = g.StarColors != 0 ? ((label % 2097152) / 8192) / 10 : 0;
      Rgb pen = 0;
      if (g.HighlightStarConstellation != 0 && key < 15 && label != 0 &&
          At(sky.DesignationConstellation, label % 8192) == g.HighlightStarConstellation) {
        if (bw) {
          m -= 4;
          pen = star_colours::kHighlightedStarBW;
        } else {
          c = 8;
          m -= 8;
        }
      }
      const int32_t X = d.PixelX(x), Y = d.PixelY(y);
      g.StarScreenX[es] = X;
      g.StarScreenY[es] = Y;

      const int32_t desig = label % 8192, name = label / 2097152;
      const int32_t level = m;  // the level the labels go by
      if (!bw && twinkle) m = ToInt32(UniformRandom(randomFlag) * 4 + m - 2);
      // The object's mark: a star's glow (its diamonds and rings), a
      // deep-sky object's dots about its point (its picture, when it has
      // one, is a background that labels may cover). No other label covers
      // it, and the object's own labels start outside it.
      const int32_t mark = nebula ? (bw ? kDottedMarkReach : 1) : StarGlowRadius(m, bw);
      if (mark > 0) labels.AddMark({X - mark, Y - mark, 2 * mark + 1, 2 * mark + 1}, StarOwner(e));
      const int32_t outside = ClearOf(mark);

      // Designation and name beside the bright ones, without the blanks
      // their records are padded with: each label starts beside its star.
      const Rgb labelColour = bw ? pen : g.StarColors != 0 ? StarClassColour(sky, c, level)
                                                           : star_colours::kPlainLabel;
      const int32_t labelDx = mark > 2 ? outside : bw ? -1 : -2;
      const int32_t labelDy = mark > 2 ? outside : bw ? 5 : 3;
      // A deep-sky object whose own name is shown (below) is not named
      // twice: the star label of the same text is left out.
      const bool labelled = level < -2 && (g.StarNames != 0 || g.StarDesignations != 0);
      const std::string nameText =
          labelled || nebula ? TrimBlanks(TextAt(sky.StarNameText, name)) : std::string();
      const std::string desigText =
          labelled || nebula ? TrimBlanks(TextAt(sky.StarDesignationText, desig)) : std::string();
      const std::string tag = name != 0 ? nameText : desigText;
      const bool namedAsObject = nebula && g.NebulaNames != 0;
      bool desigDrawn = false;
      if (g.StarDesignations != 0 && level < -2 && desig != 0 && !(namedAsObject && desigText == tag)) {
        labels.Add({X, Y, labelDx, labelDy, desigText, labelColour, LabelRank::kStar, 2 * level,
                    StarOwner(e), mark});
        desigDrawn = true;
      }
      if (g.StarNames != 0 && level < -2 && name != 0 && !(namedAsObject && nameText == tag)) {
        // Under the designation, or where the designation would stand.
        const int32_t dx = desigDrawn ? labelDx : mark > 2 ? outside : bw ? 2 : 1;
        const int32_t dy = desigDrawn ? labelDy + d.textHeight : labelDy;
        labels.Add({X, Y, dx, dy, nameText, labelColour, LabelRank::kStar, 2 * level + 1,
                    StarOwner(e), mark});
      }

      if (nebula) {
        double s = At(sky.StarSizeCode, e);
        if (nameText == "M31") s *= 3;
        const int32_t off = bw ? outside : 1;
        if (bw) {
          const int32_t r = std::max(2, ToInt32(s * sizeFactor * d.scaleX));
          DottedDisc(d, X, Y, r, pen);
          if (g.NebulaNames != 0)
            labels.Add({X, Y, off, off + 2, tag, star_colours::kNebulaNameBW, LabelRank::kNebula,
                        level, StarOwner(e), mark});
          continue;
        }
        const Rgb colour = NebulaColour(sky, m - 6);
        const int32_t p = ToInt32(s * pictureFactor * d.scaleX);
        // The picture of the object, when there is one and it is not larger
        // than a few windows.
        if (p > 3 && p <= largestPicture && !nameText.empty()) {
          platform::DrawFrom(ToInt32(X - p / 2.0), ToInt32(Y - p / 2.0));
          platform::StretchBitmap(sky.ImgFolder + nameText + ".RLE", p, p);
        }
        for (int32_t dx : {-1, 1})
          for (int32_t dy : {-1, 1}) platform::DrawPixel(X + dx, Y + dy, colour);
        if (g.NebulaNames != 0)
          labels.Add({X, Y, off, off + 2, tag, star_colours::kNebulaName, LabelRank::kNebula, level,
                      StarOwner(e), mark});
        continue;
      }

      if (bw) {
        platform::PenColor(pen);
        if (m < 9) platform::DrawPixel(X, Y, pen);
        if (m < 5) platform::DrawPixel(X, Y + 1, pen);
        for (int32_t r = 0; m < 0;) {
          m += 4;
          DrawStarDiamond(X, Y, ++r);
        }
        continue;
      }
      platform::DrawPixel(X, Y, StarClassColour(sky, c, m));
      if (m < 0) DrawStarRings(sky, c, m, X, Y);
    }
  }
}
