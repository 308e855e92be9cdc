// The text labels of one frame of the graphic window: the bodies' names,
// the grid's values, the constellations' abbreviations, the stars' names
// and designations and the deep-sky objects' names. The layers hand their
// labels in while they draw, with the boxes of the marks that no other
// label may cover (the bodies' discs, the bright stars' glows, the deep-sky
// objects' dots); at the end of the frame the labels are placed in the
// order of their ranks and drawn over the picture, each at the first of
// its places where its box lies inside the window and covers no label
// placed before it and no other owner's mark: below right of the point
// (the label's own place), below left, above right and above left, the
// offsets mirrored; then beside and over and under the point; then those
// eight places moved one text row farther out. A label with no
// free place is left out, so that every label drawn can be read whole and
// covers no body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture_files.h"

// What a label is for; the kinds are placed in this order, and within a
// kind by the label's order number (smaller first).
enum class LabelRank : int32_t { kBody = 0, kGrid = 1, kConstellation = 2, kStar = 3, kNebula = 4 };

struct FrameLabel {
  int32_t x = 0, y = 0;    // pixel of the point the label belongs to
  int32_t dx = 0, dy = 0;  // its top-left corner from the point, below right
  std::string text;
  platform::Rgb colour = 0;
  LabelRank rank = LabelRank::kBody;
  int32_t order = 0;
  // The body whose name it is, or StarOwner of the star or deep-sky object;
  // -1 for the other labels. A label may cover its owner's mark.
  int32_t owner = -1;
  // Pixels about the point that its own mark takes: the places beside,
  // over and under the point keep clear of them.
  int32_t clear = 0;
};

// The owner number of catalogue entry e (a star or a deep-sky object),
// apart from the bodies' numbers.
inline constexpr int32_t StarOwner(int32_t e) { return (int32_t{1} << 30) + e; }

// A label's box in pixels: top-left corner, width and height.
struct LabelBox {
  int32_t left = 0, top = 0, width = 0, height = 0;
  // True when the two boxes overlap or stand less than gap pixels apart
  // side by side.
  bool Meets(const LabelBox& b, int32_t gap = 0) const {
    return left < b.left + b.width + gap && b.left < left + width + gap && top < b.top + b.height &&
           b.top < top + height;
  }
};

// Pixels kept free between two labels side by side, so that they read as two.
inline constexpr int32_t kLabelGap = 4;

// The places of a label of the given width and height (a text row's
// height), in the order tried: the four corners of its point, below right
// first; beside the point right and left and centred under and over it;
// then these eight one text row farther out.
std::vector<LabelBox> LabelPlaces(const FrameLabel& label, int32_t width, int32_t height);

// The height of a row of text of the font's pixel size, descenders
// included.
int32_t LabelHeight(int32_t fontSize);

class FrameLabels {
 public:
  // A label placed, with its box.
  struct Placed {
    FrameLabel label;
    LabelBox box;
  };

  // Starts a frame of W x H pixels whose text rows are textHeight high.
  void Begin(int32_t W, int32_t H, int32_t textHeight);
  void Add(FrameLabel label) { wanted_.push_back(std::move(label)); }
  // The box of the mark of `owner` (a body, or StarOwner of a catalogue
  // entry), which no other label may cover.
  void AddMark(const LabelBox& box, int32_t owner);
  // Labels placed on an earlier frame that stay where they are (the names
  // a kept trace wrote on its first frame): each box is cleared to the
  // background and its text written again over what was drawn since,
  // before the frame's bodies, and no label of this frame covers it.
  void DrawKept(const std::vector<Placed>& kept, platform::Rgb background);
  // Places the labels handed in, draws those that found a place (in their
  // colours, with the current font) and keeps what was drawn and left out.
  void Draw();

  // The marks of the last frame.
  struct Mark {
    LabelBox box;
    int32_t owner;
  };
  const std::vector<Mark>& Marks() const { return marks_; }
  // The labels drawn in the last frame, with their boxes (of one rank, or
  // all), and those left out.
  std::vector<Placed> DrawnOfRank(LabelRank rank) const;
  const std::vector<Placed>& Drawn() const { return drawn_; }
  const std::vector<FrameLabel>& LeftOut() const { return leftOut_; }
  int32_t Width() const { return W_; }
  int32_t Height() const { return H_; }

 private:
  // The boxes taken (labels drawn and marks) are found through a grid of
  // square cells over the window, so that a frame of many bodies places
  // its labels in about as many steps as it has labels.
  static constexpr int32_t kCell = 32;
  // The cell of pixel coordinate v along an axis of count cells (a pixel
  // beyond the window: the edge cell).
  static int32_t CellOf(int32_t v, int32_t count);
  void Hold(const LabelBox& box, int32_t index);
  bool Free(const LabelBox& box, int32_t owner) const;
  int32_t W_ = 0, H_ = 0, textHeight_ = 1, cellColumns_ = 1, cellRows_ = 1;
  std::vector<std::vector<int32_t>> cells_;  // per cell: drawn label k, or mark -1 - k
  std::vector<FrameLabel> wanted_;
  std::vector<Mark> marks_;
  std::vector<Placed> drawn_;
  std::vector<FrameLabel> leftOut_;
};

// The labels of a layer: those of the frame being drawn, or, for a layer
// drawn on its own, labels of its own, placed and drawn when it ends.
class LayerLabels {
 public:
  LayerLabels(FrameLabels* frame, int32_t W, int32_t H, int32_t textHeight);
  ~LayerLabels();
  LayerLabels(const LayerLabels&) = delete;
  LayerLabels& operator=(const LayerLabels&) = delete;
  void Add(FrameLabel label) { target_->Add(std::move(label)); }
  void AddMark(const LabelBox& box, int32_t owner) { target_->AddMark(box, owner); }

 private:
  FrameLabels own_;
  FrameLabels* target_;
};
