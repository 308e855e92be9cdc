/*
 * Finds room for text labels so that none overlaps another or a foreign mark, then writes them.
 * Begin empties the frame's lists; labels and marks are then collected, and Draw sorts the labels
 * and tries the boxes from LabelPlaces against what has been taken so far. The cell grid links the
 * steps: Hold enters a box in it and Free searches it, so marks and kept labels must be in before
 * Draw runs. LayerLabels passes a layer's labels to a shared frame or draws them itself when it is
 * destroyed.
 */
#include "output/frame_labels.h"

#include <algorithm>

#include "platform/graphics_kit.h"

std::vector<LabelBox> LabelPlaces(const FrameLabel& l, int32_t width, int32_t height) {
  // The mirrored corners subtract the label's size as well as the offset: with x 100, dx 5 and
  // width 40, right is 105 and left 55, so the text ends at 95, 5 pixels short of the point.
  const int32_t right = l.x + l.dx, left = l.x - l.dx - width;
  const int32_t below = l.y + l.dy, above = l.y - l.dy - height;
  // Beside, under and over the point: clear of its own mark by 2 pixels.
  const int32_t besideRight = l.x + l.clear + 2, besideLeft = l.x - l.clear - 2 - width;
  const int32_t under = l.y + l.clear + 2, over = l.y - l.clear - 2 - height;
  const int32_t middleX = l.x - width / 2, middleY = l.y - height / 2;
  std::vector<LabelBox> places;
  places.reserve(16);
  for (int32_t k = 0; k <= 1; ++k) {
    const int32_t out = k * height;  // farther out by k text rows
    const LabelBox ring[] = {{right, below + out, width, height},
                             {left, below + out, width, height},
                             {right, above - out, width, height},
                             {left, above - out, width, height},
                             {besideRight + out, middleY, width, height},
                             {besideLeft - out, middleY, width, height},
                             {middleX, under + out, width, height},
                             {middleX, over - out, width, height}};
    places.insert(places.end(), std::begin(ring), std::end(ring));
  }
  return places;
}

int32_t LabelHeight(int32_t fontSize) {
  // Ascender and descender of the font together: 1.12 of its pixel size.
  return std::max(fontSize, 1) + (std::max(fontSize, 1) + 7) / 8;
}

void FrameLabels::Begin(int32_t W, int32_t H, int32_t textHeight) {
  W_ = W;
  H_ = H;
  textHeight_ = std::max(textHeight, 1);
  // The extra cell takes the remainder of the division, and the floor of 1 keeps count - 1 in
  // CellOf from falling below 0.
  cellColumns_ = std::max(W, 1) / kCell + 1;
  cellRows_ = std::max(H, 1) / kCell + 1;
  cells_.assign(static_cast<size_t>(cellColumns_) * static_cast<size_t>(cellRows_), {});
  wanted_.clear();
  marks_.clear();
  drawn_.clear();
  leftOut_.clear();
}

int32_t FrameLabels::CellOf(int32_t v, int32_t count) { return std::clamp(v / kCell, 0, count - 1); }

void FrameLabels::Hold(const LabelBox& box, int32_t index) {
  // The cells the box meets, with the gap beside it; a box beyond the
  // window is held in the edge cells.
  const int32_t left = std::max(box.left - kLabelGap, 0);
  // The gap widens the box sideways alone, as in Meets. Free can then look up the bare box's cells
  // and still find a label up to kLabelGap pixels away.
  const int32_t right = std::max(box.left + box.width + kLabelGap, 0);
  const int32_t top = std::max(box.top, 0), bottom = std::max(box.top + box.height, 0);
  for (int32_t r = CellOf(top, cellRows_); r <= CellOf(bottom, cellRows_); ++r)
    for (int32_t c = CellOf(left, cellColumns_); c <= CellOf(right, cellColumns_); ++c)
      cells_[static_cast<size_t>(r) * static_cast<size_t>(cellColumns_) + static_cast<size_t>(c)]
          .push_back(index);
}

void FrameLabels::AddMark(const LabelBox& box, int32_t owner) {
  marks_.push_back({box, owner});
  // The size after the push gives -1 for mark 0, so marks never share a number with label 0; Free
  // undoes it with -k - 1.
  Hold(box, -static_cast<int32_t>(marks_.size()));
}

bool FrameLabels::Free(const LabelBox& box, int32_t owner) const {
  const int32_t r0 = CellOf(box.top, cellRows_), r1 = CellOf(box.top + box.height, cellRows_);
  const int32_t c0 = CellOf(box.left, cellColumns_), c1 = CellOf(box.left + box.width, cellColumns_);
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c)
      for (int32_t k : cells_[static_cast<size_t>(r) * static_cast<size_t>(cellColumns_) +
                              static_cast<size_t>(c)]) {
        if (k >= 0) {
          // A drawn label blocks whatever its owner, while a mark lets its own owner's label
          // through and needs no gap.
          if (drawn_[static_cast<size_t>(k)].box.Meets(box, kLabelGap)) return false;
        } else {
          const Mark& m = marks_[static_cast<size_t>(-k - 1)];
          if (m.owner != owner && m.box.Meets(box)) return false;
        }
      }
  return true;
}

void FrameLabels::DrawKept(const std::vector<Placed>& kept, platform::Rgb background) {
  // Call between Begin, which empties drawn_, and Draw. The boxes are not tested with Free: kept
  // labels hold their place and new ones must avoid them.
  for (const Placed& p : kept) {
    platform::Pen(background, 0, 1);
    platform::BrushColor(background);
    platform::DrawFrom(p.box.left, p.box.top);
    platform::DrawArea(p.box.width, p.box.height);
    platform::GfxFontColor(p.label.colour);
    platform::DrawFrom(p.box.left, p.box.top);
    platform::DrawTextRow(p.label.text, 0);
    drawn_.push_back(p);
    Hold(p.box, static_cast<int32_t>(drawn_.size()) - 1);
  }
}

std::vector<FrameLabels::Placed> FrameLabels::DrawnOfRank(LabelRank rank) const {
  // Returns copies in drawing order, which stay valid when the next Begin clears drawn_ and can
  // then go to DrawKept.
  std::vector<Placed> out;
  for (const Placed& p : drawn_)
    if (p.label.rank == rank) out.push_back(p);
  return out;
}

void FrameLabels::Draw() {
  // Labels equal in rank and order keep the order they were added in, so a repeated frame places
  // them alike.
  std::stable_sort(wanted_.begin(), wanted_.end(), [](const FrameLabel& a, const FrameLabel& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.order < b.order;
  });
  for (FrameLabel& label : wanted_) {
    // Empty texts are dropped without being counted as left out.
    if (label.text.empty()) continue;
    const int32_t width = platform::GfxTextWidth(label.text);
    bool placed = false;
    for (const LabelBox& box : LabelPlaces(label, width, textHeight_)) {
      const bool inside = box.left >= 0 && box.top >= 0 && box.left + box.width <= W_ &&
                          box.top + box.height <= H_;
      if (!inside || !Free(box, label.owner)) continue;
      platform::GfxFontColor(label.colour);
      platform::DrawFrom(box.left, box.top);
      platform::DrawTextRow(label.text, 0);
      // The label is moved from here, so the loop must end at once and placed must stop the second
      // move below.
      drawn_.push_back({std::move(label), box});
      Hold(box, static_cast<int32_t>(drawn_.size()) - 1);
      placed = true;
      break;
    }
    if (!placed) leftOut_.push_back(std::move(label));
  }
  // The entries have been moved from; clearing them also keeps a second Draw from handling them
  // again.
  wanted_.clear();
}

LayerLabels::LayerLabels(FrameLabels* frame, int32_t W, int32_t H, int32_t textHeight)
    : target_(frame != nullptr ? frame : &own_) {
  if (frame == nullptr) own_.Begin(W, H, textHeight);
}

LayerLabels::~LayerLabels() {
  // A shared frame is left for its holder to draw, after the other layers have added their labels.
  if (target_ == &own_) own_.Draw();
}
