/*
 * Fixes four candidate rectangles for each legend part from the window size, counts the drawn
 * parts that overlap each one, and picks the lowest counts. The counts only grow, so Note has to
 * see every footprint and label before Choose is called. Choose settles the title box first and
 * then bars its corner to the date block.
 */
#include "groundmap/legend_corners.h"

namespace {

enum Corner { kUpperLeft, kUpperRight, kLowerLeft, kLowerRight };

bool Overlap(const PixelBox& a, const PixelBox& b) {
  // Strict comparisons match the exclusive X1 and Y1: a label with X1 = 40 does not touch a box
  // with X0 = 40.
  return a.X0 < b.X1 && b.X0 < a.X1 && a.Y0 < b.Y1 && b.Y0 < a.Y1;
}

PixelBox At(int32_t x, int32_t y, int32_t w, int32_t h) { return PixelBox{x, y, x + w, y + h}; }

// The corner of the order that the fewest parts reach (the first of equals),
// skipping `except`.
int Fewest(const std::array<int64_t, 4>& hits, const std::array<int, 4>& order, int except) {
  int best = -1;
  for (const int c : order)
    if (c != except && (best < 0 || hits[c] < hits[best])) best = c;
  return best;
}

}  // namespace

LegendCorners::LegendCorners(int32_t width, int32_t height, int32_t box_width, int32_t box_height) {
  const int32_t box_left = 40, box_right = width - 40 - box_width;
  const int32_t box_top = 40, box_bottom = height - 40 - box_height;
  box_[kUpperLeft] = At(box_left, box_top, box_width, box_height);
  box_[kUpperRight] = At(box_right, box_top, box_width, box_height);
  box_[kLowerLeft] = At(box_left, box_bottom, box_width, box_height);
  box_[kLowerRight] = At(box_right, box_bottom, box_width, box_height);
  // The 160 is the 40-pixel margin plus kDateBlockWidth, so it has to change with that constant.
  const int32_t date_left = 40, date_right = width - 160, date_top = 40, date_bottom = height - 65;
  date_[kUpperLeft] = At(date_left, date_top, kDateBlockWidth, kDateBlockHeight);
  date_[kUpperRight] = At(date_right, date_top, kDateBlockWidth, kDateBlockHeight);
  date_[kLowerLeft] = At(date_left, date_bottom, kDateBlockWidth, kDateBlockHeight);
  date_[kLowerRight] = At(date_right, date_bottom, kDateBlockWidth, kDateBlockHeight);
}

void LegendCorners::Note(const PixelBox& part) {
  for (int c = 0; c < 4; ++c) {
    box_hits_[c] += Overlap(part, box_[c]);
    date_hits_[c] += Overlap(part, date_[c]);
  }
}

LegendPlace LegendCorners::Choose() const {
  // No corner is numbered -1, so none is barred here; counts of 3, 0, 0, 5 give the upper right.
  const int box = Fewest(box_hits_, {kUpperLeft, kUpperRight, kLowerLeft, kLowerRight}, -1);
  const int date = Fewest(date_hits_, {kLowerRight, kLowerLeft, kUpperRight, kUpperLeft}, box);
  LegendPlace p;
  p.BoxX = box_[box].X0;
  p.BoxY = box_[box].Y0;
  p.DateX = date_[date].X0;
  p.DateY = date_[date].Y0;
  return p;
}
