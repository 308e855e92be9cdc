// Draws the title picture "TRANS.BMP": the Sun's disk as seen from Mars with
// Venus, the Earth and the Moon crossing it at once, on a dark sky.
// Usage: make_title_picture OUTPUT.BMP

#include <cmath>
#include <cstdio>

#include "platform/canvas.h"
#include "platform/picture_files.h"

namespace {

constexpr int kWidth = 416, kHeight = 416;

// A dark planet disk of radius r (pixels) centred on (cx, cy), with a faint rim.
void DrawPlanet(platform::Canvas& c, double cx, double cy, double r, platform::Rgb rim) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r - 0.7) c.SetPixel(x, y, platform::MakeRgb(8, 6, 4));
      else if (d <= r) c.SetPixel(x, y, rim);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_title_picture OUTPUT.BMP\n");
    return 2;
  }
  platform::Canvas c(kWidth, kHeight, platform::MakeRgb(1, 1, 1));

  // A few fixed stars (a small linear congruential sequence, so the picture
  // is the same at every build).
  unsigned s = 12345;
  for (int k = 0; k < 140; ++k) {
    s = s * 1103515245u + 12345u;
    const int x = static_cast<int>((s >> 8) % kWidth);
    s = s * 1103515245u + 12345u;
    const int y = static_cast<int>((s >> 8) % kHeight);
    s = s * 1103515245u + 12345u;
    const int v = 90 + static_cast<int>((s >> 8) % 160);
    c.SetPixel(x, y, platform::MakeRgb(v, v, v));
  }

  // The Sun with limb darkening I(mu) = 1 - 0.6 (1 - mu).
  const double cx = kWidth / 2.0, cy = kHeight / 2.0, R = 170;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / R;
      if (d > 1) continue;
      const double mu = std::sqrt(1 - d * d);
      const double i = 1 - 0.6 * (1 - mu);
      c.SetPixel(x, y, platform::MakeRgb(static_cast<int>(255 * i), static_cast<int>(214 * i * i),
                                         static_cast<int>(96 * i * i * i)));
    }

  // Venus, the Earth and the Moon on one chord of the disk.
  DrawPlanet(c, cx - 70, cy + 38, 6.5, platform::MakeRgb(60, 40, 20));
  DrawPlanet(c, cx + 22, cy + 12, 7.5, platform::MakeRgb(40, 50, 80));
  DrawPlanet(c, cx + 42, cy + 6, 2.6, platform::MakeRgb(50, 45, 40));

  if (!c.SaveBmp(argv[1])) {
    std::fprintf(stderr, "make_title_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
