// The drawing context of one frame of the graphic window: the area in
// pixels, the pixel scales of the field, the centre and the projection of a
// view point to a pixel, computed at the start of every frame and used by
// every layer of the drawing.
#pragma once

#include <cstdint>

#include "engine/run_tables.h"
#include "output/frame_labels.h"
#include "output/graphic_state.h"
#include "platform/picture_files.h"

struct GraphicDrawContext {
  int32_t W = 0, H = 0;              // area in pixels
  double fullWidth = 0, fullHeight = 0;  // field in view units
  double scaleX = 0, scaleY = 0;     // pixels per view unit
  double meanScale = 0;              // the scale of disc radii
  int32_t cx = 0, cy = 0;            // centre pixel
  double fx = 0, fy = 0;             // projection factors
  int32_t sign = 1;                  // -1: south up outside the horizontal view
  int32_t gridJoinLimit = 0;         // pixels: longer grid steps are not joined
  platform::Rgb background = 0;
  int32_t textHeight = 1;             // pixels of a row of label text
  FrameLabels* labels = nullptr;      // the frame's labels; none: each layer places its own

  // The pixel of a view point, as a real and rounded (halves to even; a
  // point that cannot be placed goes far outside the window).
  double RealX(double x) const { return fx * sign * x + cx; }
  double RealY(double y) const { return cy - fy * sign * y; }
  int32_t PixelX(double x) const;
  int32_t PixelY(double y) const;
};

// Given the state and options (the area size from the graphics kit);
// returns the context of the frame.
GraphicDrawContext MakeDrawContext(const GraphicState& g, const OptionFlags& opt);
