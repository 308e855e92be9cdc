/*
 * Matches a click or a typed text against the pixel positions held in ScreenX and ScreenY, which
 * must be filled beforehand. PickBodyAtPoint goes from a pixel to a body and hands it to
 * ShowObjectInfo. LocateByName goes from a text to a pixel: body names are tried first,
 * LocateStarByName only when none matches, and PointAt then places the pointer.
 */
#include "output/object_picking.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/blank_text.h"
#include "platform/graphics_kit.h"

void PickBodyAtPoint(const PanelView& v, GraphicState& g, const BodyTable& bodies, double auInGm,
                     int32_t n, int32_t x, int32_t y, int32_t& row, int32_t column, int32_t& found,
                     const Vec3& ref, const BodyPanelTables& t) {
  // Where markers overlap, the lowest index wins, because the loop returns at its first hit.
  for (int32_t i = 0; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i);
    // The centre body of a sky view is not drawn; its pixel is an old one.
    if (i == bodies.CentreBody && v.opt.Orthogonal == 0) continue;
    // Pixels are kept far outside for bodies not drawn; the differences are
    // taken in 64 bits so that no marker overflows.
    if (std::llabs(static_cast<int64_t>(x) - g.ScreenX[k]) < 3 &&
        std::llabs(static_cast<int64_t>(y) - g.ScreenY[k]) < 3) {
      ShowObjectInfo(v, bodies, auInGm, i, row, column, ref, t);
      found = -1;
      if (v.opt.PickedBodyView == 0) g.TrackedBody = i;
      return;
    }
  }
}

LocatedObject LocateByName(GraphicState& g, OptionFlags& opt, BodyTable& bodies, int32_t n,
                           std::string& text) {
  LocatedObject r;
  g.HighlightStarConstellation = 0;
  g.HighlightConstellation = 0;
  text = UpperCase(TrimBlanks(text));
  int32_t tx = 0, ty = 0;
  // An empty text would be found inside every name and pick body 0, so it goes straight to the
  // star search.
  if (!text.empty()) {
    for (int32_t i = 0; i <= n; ++i) {
      std::string name = bodies.BodyName[static_cast<size_t>(i)];
      // Names are compared at exactly 9 characters, so a text of 10 or more never matches a body.
      name.resize(9, ' ');
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (name.find(text) == std::string::npos) continue;
      const size_t k = static_cast<size_t>(i);
      if (bodies.ShownFlag[k] == 0) {
        bodies.ShownFlag[k] = -1;
        opt.HidePlanets = 0;
        for (int32_t j = 0; j <= n; ++j)
          if (bodies.ShownFlag[static_cast<size_t>(j)] == 0) opt.HidePlanets = -1;
      }
      r.kind = 1;
      r.found = i;
      tx = g.ScreenX[k];
      ty = g.ScreenY[k];
      break;
    }
  }
  if (r.kind == 0) {
    const StarFound s = LocateStarByName(g, text);
    if (s.kind == 0) return r;  // nothing, or a constellation (highlighted)
    r.kind = s.kind;
    r.found = s.star;
    tx = s.targetX;
    ty = s.targetY;
  }
  r.placed = PointAt(tx, ty);
  return r;
}

int32_t PointAt(int32_t x, int32_t y) {
  const int32_t W = platform::GfxMetrics(2), H = platform::GfxMetrics(7);
  int32_t placed = 0;
  // The bounds are strict: a pixel in column 0 or row 0 counts as outside.
  if (x > 0 && x < W && y > 0 && y < H) {
    platform::DrawFrom(x, y);
    placed = -1;
  } else {
    platform::DrawFrom(W + 2, H + 2);
  }
  platform::GfxSyncCursor();
  return placed;
}
