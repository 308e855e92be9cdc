/*
 * Gathers the pixel geometry of one frame, from which view points are then projected. The area
 * size comes first, since the scales and the centre derive from it. The projection factors use the
 * whole-pixel centre.
 */
#include "output/draw_context.h"

#include <cmath>

#include "common/rounding.h"
#include "output/graphic_coord.h"
#include "platform/graphics_kit.h"

int32_t GraphicDrawContext::PixelX(double x) const { return PixelCoordinate(RealX(x)); }
int32_t GraphicDrawContext::PixelY(double y) const { return PixelCoordinate(RealY(y)); }

GraphicDrawContext MakeDrawContext(const GraphicState& g, const OptionFlags& opt) {
  GraphicDrawContext d;
  d.W = platform::GfxMetrics(2);
  d.H = platform::GfxMetrics(7);
  d.fullWidth = 2 * g.FieldHalfWidth;
  d.fullHeight = 2 * g.FieldHalfHeight;
  d.scaleX = d.W / d.fullWidth;
  d.scaleY = d.H / d.fullHeight;
  d.meanScale = (d.scaleX + d.scaleY) * 0.5;
  d.cx = ToInt32(d.W * 0.5);
  d.cy = ToInt32(d.H * 0.5);
  d.fx = d.cx / g.FieldHalfWidth;
  d.fy = d.cy / g.FieldHalfHeight;
  // The sign turns both axes, which rotates the picture by half a turn instead of mirroring it.
  d.sign = g.SouthUp != 0 && opt.Horizon == 0 ? -1 : 1;
  d.gridJoinLimit = ToInt32(d.scaleX * 80 / g.Grid.SkyGridMeridianPoints);
  d.background = g.BWMap != 0 ? 16777215 : 0;
  d.textHeight = LabelHeight(g.GraphicFontSize);
  return d;
}
