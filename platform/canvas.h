// The graphic window's picture: an RGB canvas with one current point, pen,
// brush, font and font colour, drawn with exact aliased pixels.
//
// Coordinates are pixels, x to the right and y down from the top-left
// corner (0, 0). Angles are degrees counted counter-clockwise from east as
// seen on the screen, so 90 points up. Drawing outside the canvas is clipped.
//
// Pen styles: 0 solid, 1 long dashes, 2 dashes, 3 dash-dot, 4 dash-dot-dot,
// 5 invisible. Brush styles: 0 solid, 1 horizontal hatch, 2 diagonal hatch
// (down to the right), 3 diagonal hatch (up to the right), 4 cross hatch,
// 5 diagonal cross hatch, any other (99) no fill. Hatch lines are 8 pixels
// apart, fixed to the canvas, and leave the pixels between them unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture_files.h"

namespace platform {

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgb fill = 0) { Resize(width, height, fill); }

  // New size; the content is cleared to fill.
  void Resize(int width, int height, Rgb fill = 0);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<Rgb>& Pixels() const { return pixels_; }
  // Colour at (x, y), -1 outside the canvas.
  Rgb Pixel(int x, int y) const;
  // Grows at every change, so a display knows when to repaint.
  uint64_t Generation() const { return generation_; }
  // Grows at every clearing of the whole canvas (Clear, Resize).
  uint64_t Clears() const { return clears_; }

  // Drawing state.
  void SetPen(Rgb colour, int style, int width);
  void SetPenColor(Rgb colour) { pen_colour_ = colour; }
  void SetPenStyle(int style) { pen_style_ = style; }
  void SetBrush(Rgb colour, int style, int width);
  void SetBrushColor(Rgb colour) { brush_colour_ = colour; }
  void SetBrushStyle(int style) { brush_style_ = style; }
  Rgb PenColor() const { return pen_colour_; }
  Rgb BrushColor() const { return brush_colour_; }
  void SetFont(std::string_view face, int style, int size, Rgb colour);
  void SetFontColor(Rgb colour) { font_colour_ = colour; }
  int FontSize() const { return font_size_; }
  void MoveTo(int x, int y) { cx_ = x; cy_ = y; }
  int CurrentX() const { return cx_; }
  int CurrentY() const { return cy_; }

  // The whole canvas in one colour.
  void Clear(Rgb colour);
  void SetPixel(int x, int y, Rgb colour);
  // Line in the pen, both end points included.
  void Line(int x1, int y1, int x2, int y2);
  // Line from the current point, which then moves to (x, y).
  void LineTo(int x, int y);
  // Circle of the given radius round the current point: the inside in the
  // brush, the outline in the pen.
  void Circle(int radius);
  // Outline of the ellipse with half-axes rx, ry round the current point
  // from angle start to angle end (degrees, counter-clockwise); a span of
  // 359.9 degrees or more is the whole ellipse.
  void Arc(int rx, int ry, double start, double end);
  // Line of the given length at angle from the current point; its end
  // becomes the current point.
  void Angle(double angle, int length);
  // Rectangle of width x height pixels from the current point to the right
  // and down: the inside in the brush, the outline in the pen.
  void Area(int width, int height);
  // Fills in the brush the region round the current point that is bounded
  // by pixels of the border colour (4-connected).
  void Flood(Rgb border);
  // Text in the font colour with its top-left corner at the current point,
  // which does not move. Returns false when no font could be loaded.
  bool Text(std::string_view text);
  // Width in pixels that Text would advance by (0 without a font).
  int TextWidth(std::string_view text);
  // Draws a picture file over width x height pixels from the current point:
  // the whole picture, or its rectangle x0 <= x < x1, y0 <= y < y1 (parts of
  // the rectangle beyond the picture come out in the background colour).
  // A missing or unreadable file leaves the canvas unchanged: false.
  bool StretchPicture(const std::string& path, int width, int height);
  // With wrapColumns the picture is taken as round (a world map): columns
  // left of 0 or right of its width come from its other side.
  bool CropPicture(const std::string& path, int width, int height, int x0, int y0, int x1, int y1,
                   bool wrapColumns = false);
  void SetBackground(Rgb colour) { background_ = colour; }
  Rgb Background() const { return background_; }
  // Saves the canvas as a 24-bit BMP (the old file is kept on failure; the
  // cause in *why when given).
  bool SaveBmp(const std::string& path, std::string* why = nullptr) const;

  // End point of a line of the given length at angle from (x, y).
  static void CalcPoint(int& x, int& y, double angle, int length);

 private:
  void Plot(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = c;
  }
  void PenDot(int x, int y);
  void PenSegment(int x1, int y1, int x2, int y2, int& step);
  bool BrushInks(int x, int y) const;
  bool BrushFills() const;
  void FillSpan(int y, int x1, int x2);

  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
  uint64_t generation_ = 0, clears_ = 0;
  int cx_ = 0, cy_ = 0;
  Rgb pen_colour_ = 0, brush_colour_ = 0, font_colour_ = 0, background_ = 0xFFFFFF;
  int pen_style_ = 0, pen_width_ = 1, brush_style_ = 0;
  std::string font_file_;
  int font_size_ = 12;
  std::vector<uint8_t> flood_seen_;  // all zero between fills
};

}  // namespace platform
