// Where the legend of a path map goes: the title box and the date block
// each in a corner of the window that the path leaves free, so that no
// footprint or time label lies under them.
#pragma once

#include <array>
#include <cstdint>

// A rectangle of the window in pixels: columns X0 to X1 - 1, rows Y0 to
// Y1 - 1.
struct PixelBox {
  int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// Where the two parts of the legend are drawn (window pixels).
struct LegendPlace {
  int32_t BoxX = 40, BoxY = 40;  // upper left corner of the title box
  int32_t DateX = 0, DateY = 0;  // the date's row; Delta T is 20 pixels below
};

// Size of the date block (date and Delta T lines), pixels.
constexpr int32_t kDateBlockWidth = 120, kDateBlockHeight = 40;

class LegendCorners {
 public:
  // For a window of width x height pixels and a title box of box_width x
  // box_height pixels. The title box lies 40 pixels from the window's edges
  // in its corner, the date block 40 from the side and 40 from the top or
  // 65 from the bottom (its row in the lower right corner is height - 65).
  LegendCorners(int32_t width, int32_t height, int32_t box_width, int32_t box_height);
  // Notes a part of the drawing (a footprint, a time label) covering box.
  void Note(const PixelBox& box);
  // The title box goes to the first corner, in the order upper left, upper
  // right, lower left, lower right, that nothing noted reaches; the date
  // block to the first such corner, in the order lower right, lower left,
  // upper right, upper left, other than the title box's. Where every corner
  // is reached, the one that the fewest noted parts reach.
  LegendPlace Choose() const;

 private:
  std::array<PixelBox, 4> box_, date_;  // by corner: UL, UR, LL, LR
  std::array<int64_t, 4> box_hits_{}, date_hits_{};
};
