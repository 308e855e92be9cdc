// The graphic window's state for the tests: a graphic area of a given size on
// the platform's canvas (no display), a body table with a few bodies placed
// by direction or by display position, and the options of the view kinds.
#pragma once

#include <cmath>
#include <string>

#include "engine/run_tables.h"
#include "output/graphic_state.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"

struct GraphicFixture {
  GraphicState g;
  OptionFlags opt;
  BodyTable bodies;
  int32_t n = 0;  // last body index

  explicit GraphicFixture(int width = 720, int height = 432, int32_t capacity = 40) {
    platform::Graphics().Reset();
    platform::Graphics().canvas().Resize(width, height, 0);
    bodies.Resize(capacity);
    g.Resize(capacity, 10);
    for (size_t i = 0; i < bodies.ShownFlag.size(); ++i) {
      bodies.ShownFlag[i] = -1;
      bodies.BodyName[i] = "Body" + std::to_string(i);
      bodies.BodyColor[i] = platform::MakeRgb(200, 100 + static_cast<int>(i % 100), 50);
    }
    g.Timer = [] { return 100.0; };
    opt.ResetViewAxis = 0;
  }

  // Places body i at distance r (Gm) in direction (x, y, z) from the origin,
  // where the centre body 0 (the Sun unless set otherwise) sits.
  void PlaceInDirection(int32_t i, double x, double y, double z, double r = 100) {
    const double len = std::sqrt(x * x + y * y + z * z);
    g.DisplayPosX[i] = r * x / len;
    g.DisplayPosY[i] = r * y / len;
    g.DisplayPosZ[i] = r * z / len;
    if (i > n) n = i;
  }

  void PlaceAt(int32_t i, double x, double y, double z) {
    g.DisplayPosX[i] = x;
    g.DisplayPosY[i] = y;
    g.DisplayPosZ[i] = z;
    if (i > n) n = i;
  }

  // The view kinds: the plain sky map (field half-width twice the
  // half-height), the polar view, the horizontal view and the orthogonal
  // view (half-sizes in Gm).
  void PlainSky(double halfHeight, Vec3 axis) {
    opt.Orthogonal = opt.PolarView = opt.Horizon = 0;
    g.FieldHalfHeight = halfHeight;
    g.FieldHalfWidth = 2 * halfHeight;
    g.ViewAxis = axis;
  }
  void Polar(double halfHeight, Vec3 axis) {
    opt.Orthogonal = opt.Horizon = 0;
    opt.PolarView = -1;
    g.FieldHalfHeight = halfHeight;
    g.FieldHalfWidth = halfHeight * platform::GfxMetrics(2) / platform::GfxMetrics(7);
    g.ViewAxis = axis;
  }
  void Horizontal(double halfHeight, Vec3 zenith, bool panned, Vec3 axis) {
    opt.Orthogonal = opt.PolarView = 0;
    opt.Horizon = -1;
    g.FieldHalfHeight = halfHeight;
    g.FieldHalfWidth = 2 * halfHeight;
    g.ZenithAxis = zenith;
    g.ViewPanned = panned ? -1 : 0;
    g.ViewAxis = panned ? axis : zenith;
  }
  void Orthogonal(double halfHeight, Vec3 centre) {
    opt.Orthogonal = -1;
    opt.PolarView = opt.Horizon = 0;
    g.FieldHalfHeight = halfHeight;
    g.FieldHalfWidth = halfHeight * platform::GfxMetrics(2) / platform::GfxMetrics(7);
    g.ViewAxis = centre;
  }
};

inline Vec3 Unit(double x, double y, double z) {
  const double r = std::sqrt(x * x + y * y + z * z);
  return {x / r, y / r, z / r};
}

// Unit vector of a longitude and latitude (radians).
inline Vec3 FromAngles(double lon, double lat) {
  return {std::cos(lon) * std::cos(lat), std::sin(lon) * std::cos(lat), std::sin(lat)};
}

inline double AngleBetween(const Vec3& a, const Vec3& b) {
  const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2],
               cz = a[0] * b[1] - a[1] * b[0];
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}
