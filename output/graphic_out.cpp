#include "output/graphic_out.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "output/draw_context.h"
#include "output/draw_primitives.h"
#include "output/sky_background.h"
#include "output/star_drawing.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/system_services.h"

namespace {

using platform::MakeRgb;
using platform::Rgb;

constexpr Rgb kTraceMark = MakeRgb(185, 185, 215);
constexpr double kPiD = 3.14159265358979323846;

// The largest disc radius drawn: a circle this large already covers the
// whole window, and the kit would walk every point of a larger one.
int32_t MaxDiscRadius(const GraphicDrawContext& d) { return 4 * (d.W + d.H); }

void Text(int32_t x, int32_t y, const std::string& text, Rgb colour) {
  platform::GfxFontColor(colour);
  platform::DrawFrom(x, y);
  platform::DrawTextRow(text, 0);
}

// The four pixels left, right, above and below (x, y).
void Cross(int32_t x, int32_t y, Rgb colour) {
  platform::DrawPixel(x - 1, y, colour);
  platform::DrawPixel(x + 1, y, colour);
  platform::DrawPixel(x, y - 1, colour);
  platform::DrawPixel(x, y + 1, colour);
}

// The diagonal pixels at distance k of (x, y).
void Diagonals(int32_t x, int32_t y, int32_t k, Rgb colour) {
  platform::DrawPixel(x - k, y - k, colour);
  platform::DrawPixel(x + k, y - k, colour);
  platform::DrawPixel(x - k, y + k, colour);
  platform::DrawPixel(x + k, y + k, colour);
}

// The offset of a body's name, across and down, from its place beside a
// point-like body: a disc of r pixels puts it at the disc's edge below right
// (r cos 45 degrees), 0 for the smallest marks.
int32_t NameOffset(int32_t r) { return r > 1 ? ToInt32(r * 0.7071) + 1 : 0; }

std::string TrimLeft(const std::string& s) {
  const size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

// The nine planets (the Earth-Moon barycentre for the Earth in the models
// without the Moon) by their names in the planetary files and body sets.
bool IsPlanetName(const std::string& name) {
  static const char* const kPlanets[] = {"MERCURY", "VENUS",  "EARTH",   "EMB",     "MARS",
                                         "JUPITER", "SATURN", "URANUS",  "NEPTUNE", "PLUTO"};
  const std::string key = UpperCase(TrimBlanks(name));
  for (const char* p : kPlanets)
    if (key == p) return true;
  return false;
}

struct FrameColours {
  Rgb background, nightPen, nightBrush, after;
};

// The phase of a body: the night disc, then the lit part between the bright
// limb and the terminator, filled.
void DrawPhase(const GraphicDrawContext& d, const GraphicState& g, const FrameColours& fc,
               size_t i, int32_t X, int32_t Y, int32_t r, Rgb colour) {
  platform::Pen(fc.nightPen, 0, 1);
  platform::BrushColor(fc.nightBrush);
  platform::DrawFrom(X, Y);
  platform::DrawCircle(r);
  const double k = g.LitFraction[i];
  if (!(k > 0.01)) return;
  const int32_t sign = k <= 0.5 ? 1 : -1;
  const double S = d.meanScale;
  const int32_t a = ToInt32(S * g.LimbX[i]), b = ToInt32(-S * g.LimbY[i]);
  const int32_t ta = ToInt32(a - k * 2 * a), tb = ToInt32(b - k * 2 * b);
  platform::Pen(colour, 0, 1);
  platform::BrushColor(colour);
  DrawHalfEllipse(1, r, colour, X, Y, b, -a, a, b);
  DrawHalfEllipse(sign, r, colour, X, Y, b, -a, ta, tb);
  if (std::abs(a - ta) > 1 || std::abs(b - tb) > 1) {
    platform::DrawFrom(ToInt32((ta + a) / 2.0 + X), ToInt32((tb + b) / 2.0 + Y));
    platform::DrawFlood(0, colour);
  }
}

}  // namespace

std::vector<int32_t> BodyLabelOrder(const GraphicState& g, const OptionFlags& opt,
                                    const BodyTable& bodies, int32_t n) {
  const size_t count = static_cast<size_t>(std::max(n, -1) + 1);
  // The planet the view is about (its centre, or the body it follows)
  // before the other planets.
  auto kind = [&](int32_t i) {
    const size_t k = static_cast<size_t>(i);
    if (i == 0) return 0;
    if (bodies.NoMoonModel == 0 && i == bodies.MoonIndex) return 1;
    const bool planet = k < bodies.BodyName.size() && IsPlanetName(bodies.BodyName[k]);
    const bool chosen = i == bodies.CentreBody || (opt.PickedBodyView != 0 && i == g.TrackedBody);
    if (planet) return chosen ? 2 : 3;
    return chosen ? 4 : 5;
  };
  // The others by their magnitude as last shown (one that is not a number
  // counts as the faintest).
  auto magnitude = [&](int32_t i) {
    const size_t k = static_cast<size_t>(i);
    const double m = k < g.MagnitudeShown.size() ? g.MagnitudeShown[k] : HUGE_VAL;
    return std::isnan(m) ? HUGE_VAL : m;
  };
  std::vector<int32_t> bodyAt(count);
  std::iota(bodyAt.begin(), bodyAt.end(), 0);
  std::stable_sort(bodyAt.begin(), bodyAt.end(), [&](int32_t a, int32_t b) {
    const int ka = kind(a), kb = kind(b);
    if (ka != kb) return ka < kb;
    return ka == 5 && magnitude(a) < magnitude(b);
  });
  std::vector<int32_t> order(count);
  for (size_t p = 0; p < count; ++p) order[static_cast<size_t>(bodyAt[p])] = static_cast<int32_t>(p);
  return order;
}

void GraphicOut(GraphicState& g, const OptionFlags& opt, const BodyTable& bodies, int32_t n,
                Ext /*time*/, double radiusFactor, const std::string& dateText, Ext auInGm) {
  const bool bw = g.BWMap != 0;
  const bool sky = opt.Orthogonal == 0;
  const size_t count = static_cast<size_t>(n) + 1;
  g.DepthTag.resize(count);
  g.DepthKey.resize(count);
  g.LitFraction[0] = 1.0;
  FrameColours fc{};
  fc.background = bw ? 16777215 : 0;
  fc.nightPen = bw ? MakeRgb(179, 180, 180) : MakeRgb(13, 45, 45);
  fc.nightBrush = bw ? MakeRgb(180, 180, 180) : MakeRgb(14, 45, 45);
  fc.after = bw ? 0 : MakeRgb(0, 160, 0);
  const int32_t smallest = g.PlanetSize == 1 ? 3 : g.PlanetSize == 0 ? 2 : 1;

  platform::BrushColor(fc.background);
  if (g.Trace == 0) {
    platform::GfxCLS();
    g.TraceStarted = 0;
  }
  GraphicDrawContext d = MakeDrawContext(g, opt);
  g.Labels.Begin(d.W, d.H, d.textHeight);
  d.labels = &g.Labels;
  platform::GfxOption(1, 0);
  platform::GfxOption(6, 0);
  if (bw)
    platform::Pen(0, 2, 0);
  else
    platform::Pen(MakeRgb(0, 160, 0), 0, 0);

  if (opt.GridMode != 0) {
    if (sky)
      DrawSkyGrid(d, g, opt);
    else
      DrawScaleGrid(d, g, opt, auInGm);
  }
  if (sky) {
    DrawConstellations(d, g, opt);
    DrawStarsAndNebulae(d, g, opt);
  }

  // Depth order: the farthest body first in the sky views (a distance that
  // is not a number counts as infinitely far), body number in orthogonal
  // views.
  std::iota(g.DepthTag.begin(), g.DepthTag.end(), 0);
  if (sky) {
    for (size_t i = 0; i < count; ++i) {
      const double k = g.Distance[i];
      g.DepthKey[i] = std::isnan(k) ? HUGE_VAL : k;
    }
    std::stable_sort(g.DepthTag.begin(), g.DepthTag.end(), [&](int32_t a, int32_t b) {
      return g.DepthKey[static_cast<size_t>(a)] > g.DepthKey[static_cast<size_t>(b)];
    });
  }
  if (g.Trace == -1) ++g.TraceFrameCount;

  const int32_t offX = d.W + 10000, offY = d.H + 10000;
  const bool tracing = g.Trace == -1 || g.Trace == -2;
  // The bodies' names: on every frame of a cleared window; on a kept trace
  // (Trace 1) once, on the first frame after the window was cleared.
  const uint64_t clears = platform::Graphics().canvas().Clears();
  const bool names =
      g.PlanetNames != 0 && (g.Trace == 0 || (g.Trace == 1 && g.TraceNamesAt != clears));
  const bool stamping = names && g.Trace == 1;
  if (stamping) g.TraceNamesAt = clears;
  // The names a kept trace wrote on its first frame stay readable: the
  // trace drawn since under them is cleared away before this frame's
  // bodies are drawn (the bodies stay in view over them).
  if (g.Trace != 1 || g.PlanetNames == 0 || stamping) g.TraceNames.clear();
  else g.Labels.DrawKept(g.TraceNames, fc.background);
  const std::vector<int32_t> labelOrder =
      names ? BodyLabelOrder(g, opt, bodies, n) : std::vector<int32_t>{};
  for (int32_t tag : g.DepthTag) {
    const size_t i = static_cast<size_t>(tag);
    if (i < bodies.ShownFlag.size() && bodies.ShownFlag[i] == 0) {  // hidden in the body list
      g.ScreenX[i] = offX;
      g.ScreenY[i] = offY;
      continue;
    }
    const bool centre = tag == bodies.CentreBody;
    if (centre && sky) continue;
    if (!(std::fabs(g.ViewPosY[i]) < 1.125 * g.FieldHalfHeight &&
          std::fabs(g.ViewPosX[i]) < 1.125 * g.FieldHalfWidth)) {
      g.ScreenX[i] = offX;
      g.ScreenY[i] = offY;
      continue;
    }
    const Rgb colour = bw ? 0 : bodies.BodyColor[i];
    platform::Pen(colour, 0, 1);
    platform::BrushColor(colour);
    const int32_t X = d.PixelX(g.ViewPosX[i]), Y = d.PixelY(g.ViewPosY[i]);
    bool drawDisc = true;
    if (tracing) {
      const int32_t px = g.ScreenX[i], py = g.ScreenY[i];
      if (std::abs(static_cast<int64_t>(Y) - py) < d.H / 4.0 &&
          std::abs(static_cast<int64_t>(X) - px) < d.W / 4.0 && !centre && g.TraceStarted != 0) {
        platform::DrawLine(px, py, X, Y);
        platform::DrawPixel(X, Y, 0);
      } else {
        platform::DrawPixel(X, Y, colour);
      }
      if (centre) {
        const int32_t rc = std::max(std::max(1, ToInt32(d.scaleX * g.ApparentRadius[i])),
                                    ToInt32(d.scaleY * g.ApparentRadius[i]));
        platform::DrawFrom(X, Y);
        platform::DrawCircle(std::min(rc, MaxDiscRadius(d)));
      }
      if (g.Trace == -1) {
        if (g.TraceFrameCount % 5 == 0) {
          platform::DrawFrom(X, Y);
          platform::DrawCircle(g.PlanetSize == 1 ? 2 : 1);
        }
        if (g.TraceFrameCount % 35 == 0) {
          platform::PenColor(kTraceMark);
          platform::DrawFrom(X, Y);
          platform::DrawCircle(g.PlanetSize == 1 ? 3 : 2);
          const std::string mark = g.TraceFrameCount % 350 == 0
                                       ? TrimLeft(dateText)
                                       : dateText.substr(dateText.size() > 5 ? dateText.size() - 5 : 0);
          Text(X, Y + 1, mark, bw ? 0 : kTraceMark);
        }
      }
      drawDisc = g.MarkBodies != 0;
      if (!drawDisc) d.labels->AddMark({X - 1, Y - 1, 3, 3}, tag);
    }
    if (drawDisc) {
      platform::DrawFrom(X, Y);
      const int32_t r =
          std::min(ToInt32(d.meanScale * g.ApparentRadius[i] * radiusFactor), MaxDiscRadius(d));
      if (r < smallest) {
        platform::DrawPixel(X, Y, colour);
        if (bw) {
          if (g.PlanetSize >= 0) Diagonals(X, Y, 1, colour);
          if (g.PlanetSize == 1) Diagonals(X, Y, 2, colour);
        } else if (g.PlanetSize == 1) {
          platform::DrawCircle(smallest - 1);
        } else if (g.PlanetSize == 0) {
          Cross(X, Y, colour);
        }
      } else if (g.LitFraction[i] <= 0.97 && sky) {
        DrawPhase(d, g, fc, i, X, Y, r, colour);
      } else if (r == 1) {
        platform::DrawPixel(X, Y, colour);
        Cross(X, Y, colour);
      } else {
        platform::DrawCircle(r);
      }
      // No other label covers the disc (or the smallest mark: the pixel
      // with its cross or ring).
      const int32_t half = std::max(r, smallest - 1);
      d.labels->AddMark({X - half, Y - half, 2 * half + 1, 2 * half + 1}, tag);
      if (names) {
        // The name is drawn in the body's colour, so it starts outside the
        // disc (below right of it, or at another corner where that place
        // is taken), where it can be read.
        const int32_t k = NameOffset(r);
        d.labels->Add({X, Y, 1 + k, 3 + k, TrimBlanks(bodies.BodyName[i]), colour,
                       LabelRank::kBody, labelOrder[i], tag, half});
      }
    }
    g.ScreenX[i] = X;
    g.ScreenY[i] = Y;
  }

  if (opt.CollisionTrapOn != 0) {
    auto counts = [](int32_t major, int32_t all) {
      return FormatUsing("####", major) + "/" + FormatUsing("#####", all);
    };
    Text(d.W - 78, d.H - 16, counts(g.CollisionCountShown[0] + 1, g.CollisionCountShown[1] + 1), 0);
    Text(d.W - 78, d.H - 16, counts(bodies.LastMajorBody + 1, n + 1), MakeRgb(255, 255, 0));
    g.CollisionCountShown = {bodies.LastMajorBody, n};
  }
  g.Labels.Draw();
  if (stamping) g.TraceNames = g.Labels.DrawnOfRank(LabelRank::kBody);
  g.NameFrameCount = g.PlanetNames != 0 ? g.NameFrameCount + 1 : 0;
  if (g.Trace < 0) g.TraceStarted = -1;

  // The horizon of the polar view and the poles of the sky map.
  platform::Pen(fc.after, 0, 1);
  platform::DrawFrom(ToInt32(d.W / 2.0), ToInt32(d.H / 2.0));
  if (opt.PolarView != 0 && sky && g.FieldHalfHeight > 1) {
    const int32_t r = ToInt32(d.scaleX * kPiD);
    platform::DrawArc(r, r, 0.0, 359.9);
  }
  if (opt.PolarView == 0 && sky && g.FieldHalfHeight > kPiD / 2) {
    const int32_t y1 = ToInt32(d.H / 2.0 - ToInt32((kPiD / 2) * 0.5 * d.H / g.FieldHalfHeight));
    platform::PenStyle(2);
    platform::DrawLine(0, y1, d.W, y1);
    platform::DrawLine(0, d.H - y1, d.W, d.H - y1);
    platform::PenStyle(0);
  }
  platform::BrushColor(fc.background);

  // Display, at most every 0.045 s unless a horizontal view with a grid or
  // stars asks for every frame.
  const double now = g.Timer ? g.Timer() : platform::SecondsTimer();
  const bool due = !(std::fabs(now - g.LastDisplayTime) < 0.045);
  if (due || (opt.Horizon != 0 && (opt.GridMode != 0 || opt.StarsShown != 0))) {
    g.LastDisplayTime = now;
    platform::GfxWindow(3);
    platform::GfxWindow(2);
  }
}
