#pragma once
// Partial redraw: from the draws of this frame and of the last one, which
// parts of the target are drawn and shown again (or whether the frame is
// drawn whole), and how many first items a kept still picture stands for.
// A software window uses it to send the display only what changed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

// A box of whole pixels: top-left and size, empty when w or h is not positive.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelBox&) const = default;
};

// The rectangle functions below give what SDL's of the same job give, to
// the pixel, so that the regions do not depend on who computes them.
// True when `a` and `b` share a pixel (never for an empty one).
bool boxesMeet(const PixelBox& a, const PixelBox& b);
// The pixels `a` and `b` share; false (and an empty box) when none.
bool clipBox(const PixelBox& a, const PixelBox& b, PixelBox& out);
// The smallest box holding both; an empty one counts as nothing.
PixelBox unionBox(const PixelBox& a, const PixelBox& b);

// One draw of a frame, as far as telling it from another draw matters.
struct DrawnQuad {
  const void* tex = nullptr;  // the texture drawn; null for a fill or a clear
  uintptr_t serial = 0;       // the texture's serial: a new one may come at a freed one's address
  PixelRect dst;
  double angle = 0;
  int flip = 0;
  uint32_t colour = 0;  // the tint, 0xRRGGBBAA
  float extra = 0;      // what else tells two draws apart (a fill amount, a part's width)
  // A see-through fill of one colour (`fill`, the tint already applied): a
  // fade's cover. Follows from the fields above, so it is not compared.
  bool blendedFill = false;
  Rgba8 fill;
  bool operator==(const DrawnQuad& o) const {
    return tex == o.tex && serial == o.serial && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
           dst.h == o.dst.h && angle == o.angle && flip == o.flip && colour == o.colour && extra == o.extra;
  }
};

// The box a draw can have touched: its turned rectangle, grown by two
// pixels for smoothing and rounding.
PixelBox touchedBox(const DrawnQuad& d);
// Merges boxes that overlap, or whose union is not much bigger than the
// two, until none is left to merge: a few regions, none overlapping.
void mergeBoxes(std::vector<PixelBox>& boxes);

// The draws of one frame, noted item by item before anything is drawn,
// against those of the frame before.
class DirtyRegions {
 public:
  // A new frame's noting begins.
  void beginFrame();
  // The next list item's draws follow.
  void beginItem();
  void note(const DrawnQuad& d) { drawn_.push_back(d); }
  // The item begun last has noted all its draws.
  void endItem();
  // Every item is noted.
  void endFrame();
  DrawnQuad& lastNoted() { return drawn_.back(); }
  const std::vector<DrawnQuad>& drawn() const { return drawn_; }

  // Finds the regions to draw again on a `width` x `height` target: the
  // boxes of the draws that differ from the last frame's (theirs too),
  // clipped and merged. True when the frame is drawn and shown whole
  // instead: `showAll`, more than half the target changed, or too many
  // regions.
  bool findChanges(int width, int height, bool showAll);
  const std::vector<PixelBox>& regions() const { return regions_; }
  // The box item `item`'s draws touch (empty: it draws nothing).
  const PixelBox& itemBox(size_t item) const { return itemBoxes_[item]; }

  // A kept still picture: the composed pixels of a frame's first items,
  // which later frames that begin with the same draws start from.
  // The items it stands for when this frame begins with its draws; 0 when not.
  size_t itemsInStill() const;
  // The number of first items worth keeping composed (drawn as in the last
  // frame, with something after them that changed); 0 for none.
  size_t itemsToKeep() const;
  // The first `items` items of this frame are kept composed.
  void keepStill(size_t items);
  void dropStill() { stillDraws_.clear(); }
  const std::vector<DrawnQuad>& stillDraws() const { return stillDraws_; }

  // The frame is shown: its draws are the last frame's from now on.
  void frameShown();

 private:
  std::vector<DrawnQuad> drawn_, lastDrawn_;
  std::vector<PixelBox> itemBoxes_;  // per item: the box its draws touch (empty: none)
  std::vector<size_t> itemDraws_;    // per item: its first draw in drawn_; then drawn_.size()
  std::vector<PixelBox> boxes_, regions_;
  std::vector<DrawnQuad> stillDraws_;  // the draws composed into the kept still picture
};

}  // namespace eng
