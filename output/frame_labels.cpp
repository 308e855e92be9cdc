#include "output/frame_labels.h"

#include <algorithm>

#include "platform/graphics_kit.h"

std::vector<LabelBox> LabelCorners(const FrameLabel& l, int32_t width, int32_t height) {
  const int32_t right = l.x + l.dx, left = l.x - l.dx - width;
  const int32_t below = l.y + l.dy, above = l.y - l.dy - height;
  return {{right, below, width, height},
          {left, below, width, height},
          {right, above, width, height},
          {left, above, width, height}};
}

int32_t LabelHeight(int32_t fontSize) {
  // Ascender and descender of the font together: 1.12 of its pixel size.
  return std::max(fontSize, 1) + (std::max(fontSize, 1) + 7) / 8;
}

void FrameLabels::Begin(int32_t W, int32_t H, int32_t textHeight) {
  W_ = W;
  H_ = H;
  textHeight_ = std::max(textHeight, 1);
  wanted_.clear();
  marks_.clear();
  drawn_.clear();
  leftOut_.clear();
}

void FrameLabels::Draw() {
  std::stable_sort(wanted_.begin(), wanted_.end(), [](const FrameLabel& a, const FrameLabel& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.order < b.order;
  });
  for (FrameLabel& label : wanted_) {
    if (label.text.empty()) continue;
    const int32_t width = platform::GfxTextWidth(label.text);
    bool placed = false;
    for (const LabelBox& box : LabelCorners(label, width, textHeight_)) {
      const bool inside = box.left >= 0 && box.top >= 0 && box.left + box.width <= W_ &&
                          box.top + box.height <= H_;
      if (!inside) continue;
      const bool free =
          std::none_of(drawn_.begin(), drawn_.end(),
                       [&](const Placed& p) { return p.box.Meets(box, kLabelGap); }) &&
          std::none_of(marks_.begin(), marks_.end(), [&](const Mark& m) {
            return m.owner != label.owner && m.box.Meets(box);
          });
      if (!free) continue;
      platform::GfxFontColor(label.colour);
      platform::DrawFrom(box.left, box.top);
      platform::DrawTextRow(label.text, 0);
      drawn_.push_back({std::move(label), box});
      placed = true;
      break;
    }
    if (!placed) leftOut_.push_back(std::move(label));
  }
  wanted_.clear();
}

LayerLabels::LayerLabels(FrameLabels* frame, int32_t W, int32_t H, int32_t textHeight)
    : target_(frame != nullptr ? frame : &own_) {
  if (frame == nullptr) own_.Begin(W, H, textHeight);
}

LayerLabels::~LayerLabels() {
  if (target_ == &own_) own_.Draw();
}
