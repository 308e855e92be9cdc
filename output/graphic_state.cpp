/*
 * Sizes per-body and per-star tables together and refills them with start values, so earlier
 * contents are lost.
 */
#include "output/graphic_state.h"

void GraphicState::Resize(int32_t capacity, int32_t starCapacity) {
  // A negative capacity counts as 0 and still leaves 3 entries; capacity 10 gives 13, indices 0 to
  // 12.
  const size_t n = static_cast<size_t>(capacity < 0 ? 0 : capacity) + 3;
  for (auto* t : {&DisplayPosX, &DisplayPosY, &DisplayPosZ, &ViewPosX, &ViewPosY, &ApparentRadius,
                  &LimbX, &LimbY, &LitFraction, &Distance, &ViewX, &ViewY, &ViewZ})
    t->assign(n, 0.0);
  ScreenX.assign(n, 0);
  ScreenY.assign(n, 0);
  for (auto* t : {&MagnitudeShown, &AngleShownA, &AngleShownB}) t->assign(n, 0.0f);
  const size_t s = static_cast<size_t>(starCapacity < 0 ? 0 : starCapacity) + 2;
  StarViewX.assign(s, 0);
  StarViewY.assign(s, 0);
  // Unlike the bodies' 0, -16 lies left of and above the window's pixels.
  StarScreenX.assign(s, -16);
  StarScreenY.assign(s, -16);
}
