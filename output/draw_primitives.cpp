/*
 * Draws two curves point by point through the graphics kit. The dotted line interpolates between
 * its ends, and the half ellipse joins tabulated points of a unit half circle after scaling and
 * turning them.
 */
#include "output/draw_primitives.h"

#include <array>
#include <cmath>

#include "common/rounding.h"
#include "platform/graphics_kit.h"

void DrawDottedLine(double x1, double y1, double x2, double y2, int32_t spacing,
                    platform::Rgb colour) {
  const double L = std::hypot(x2 - x1, y2 - y1);
  // The negated comparison also rejects a length that is not a number; a spacing of 0 would divide
  // by zero.
  if (!(L <= 1e6) || spacing == 0) return;
  // A length of 10 with spacing 4 gives k = 3; from x = 0 to 10 the pixels fall at 3, 7 and 10.
  const int32_t k = ToInt32(0.5 + L / spacing);
  for (int32_t i = 1; i <= k; ++i) {
    const double a = k - i;
    platform::DrawPixel(ToInt32((a * x1 + i * x2) / k), ToInt32((a * y1 + i * y2) / k), colour);
  }
}

// Each step must divide 72, or the loop in DrawHalfEllipse would end before its last point. A
// radius of 25 gives step 6 and so 12 segments.
int32_t HalfEllipseStep(int32_t r) {
  if (r > 200) return 1;
  if (r >= 120) return 2;  // 120..200
  if (r >= 73) return 3;
  if (r >= 30) return 4;
  if (r >= 19) return 6;
  if (r >= 11) return 8;
  if (r >= 6) return 12;
  return 18;
}

void DrawHalfEllipse(int32_t sign, int32_t r, platform::Rgb colour, int32_t x, int32_t y,
                     int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  if (r < 1) return;
  // Sine and cosine of pi k / 72 - pi / 2, single precision as the curve needs.
  static const auto kTables = [] {
    std::array<std::array<float, 73>, 2> t{};
    for (int k = 0; k <= 72; ++k) {
      const double th = 3.14159265358979323846 * k / 72 - 3.14159265358979323846 / 2;
      t[0][static_cast<size_t>(k)] = static_cast<float>(std::sin(th));
      t[1][static_cast<size_t>(k)] = static_cast<float>(std::cos(th));
    }
    return t;
  }();
  const double d = static_cast<double>(ax) / r, c = -static_cast<double>(ay) / r;
  const double m = RoundHalfEven(std::sqrt(static_cast<double>(bx) * bx + static_cast<double>(by) * by));
  auto point = [&](int k, int32_t& X, int32_t& Y) {
    const double u = kTables[0][static_cast<size_t>(k)] * static_cast<double>(r);
    const double v = kTables[1][static_cast<size_t>(k)] * m * sign;
    X = ToInt32(c * v + x - d * u);
    Y = ToInt32(c * u + y + d * v);
  };
  const int32_t step = HalfEllipseStep(r);
  int32_t X, Y;
  point(0, X, Y);
  platform::DrawPixel(X, Y, colour);
  platform::DrawFrom(X, Y);
  for (int k = step; k <= 72; k += step) {
    point(k, X, Y);
    platform::DrawTo(X, Y);
  }
  // X and Y still hold point 72 here.
  platform::DrawPixel(X, Y, colour);
}
