// Partial redraw: the regions of a frame drawn again, found from its draws and the last frame's.

#include "engine/render/dirty_regions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {

namespace {

// Notes a frame's draws item by item, compares them by position with the last shown frame's, and
// turns the differences into a few screen boxes to redraw. The order is beginFrame, then
// beginItem, note and endItem for each item, then endFrame, before findChanges and the still
// picture queries read the result. frameShown closes the cycle by making the noted draws the last
// frame's. itemDraws_ ties items to ranges of drawn_, which lets a run of unchanged draws be
// turned into a number of whole items.
long long areaOf(const PixelBox& r) { return (long long)r.w * r.h; }

// More regions than this are drawn as one whole frame.
constexpr size_t kMostRegions = 32;

}  // namespace

bool boxesMeet(const PixelBox& a, const PixelBox& b) {
  if (a.empty() || b.empty()) return false;
  if (std::min(a.x + a.w, b.x + b.w) <= std::max(a.x, b.x)) return false;
  if (std::min(a.y + a.h, b.y + b.h) <= std::max(a.y, b.y)) return false;
  return true;
}

// `out` must not be the same object as `a` or `b`: out.x is written before a.x and b.x are read
// again for the width. Boxes that do not meet leave a width or height of zero or less, which
// empty() reports.
bool clipBox(const PixelBox& a, const PixelBox& b, PixelBox& out) {
  if (a.empty() || b.empty()) {
    out.w = 0;
    out.h = 0;
    return false;
  }
  out.x = std::max(a.x, b.x);
  out.w = std::min(a.x + a.w, b.x + b.w) - out.x;
  out.y = std::max(a.y, b.y);
  out.h = std::min(a.y + a.h, b.y + b.h) - out.y;
  return !out.empty();
}

PixelBox unionBox(const PixelBox& a, const PixelBox& b) {
  if (a.empty()) return b.empty() ? PixelBox{} : b;
  if (b.empty()) return a;
  PixelBox u;
  u.x = std::min(a.x, b.x);
  u.w = std::max(a.x + a.w, b.x + b.w) - u.x;
  u.y = std::min(a.y, b.y);
  u.h = std::max(a.y + a.h, b.y + b.h) - u.y;
  return u;
}

PixelBox touchedBox(const DrawnQuad& d) {
  double a = d.angle * 3.14159265358979 / 180.0;
  double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  double bw = d.dst.w * c + d.dst.h * s, bh = d.dst.w * s + d.dst.h * c;
  double cx = d.dst.x + d.dst.w * 0.5, cy = d.dst.y + d.dst.h * 0.5;
  // Rounding the corner down can lose almost a pixel, so the size grows by 5: two pixels on each
  // side and one for that loss. An unturned 20 x 10 draw at (10, 10) gives the box (8, 8, 25, 15).
  return PixelBox{int(std::floor(cx - bw * 0.5)) - 2, int(std::floor(cy - bh * 0.5)) - 2, int(std::ceil(bw)) + 5,
                  int(std::ceil(bh)) + 5};
}

void mergeBoxes(std::vector<PixelBox>& boxes) {
  // A box that grew may now meet one it was already tested against, so passes repeat until one
  // merges nothing.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size();) {
        const PixelBox u = unionBox(boxes[i], boxes[j]);
        // Boxes apart are joined when the union is at most 5/4 of their summed areas. Two 10 x 10
        // boxes side by side with a gap of 5 give 250 * 4 <= 200 * 5 and merge; with a gap of 6
        // they stay apart.
        if (boxesMeet(boxes[i], boxes[j]) || areaOf(u) * 4 <= (areaOf(boxes[i]) + areaOf(boxes[j])) * 5) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
        } else {
          ++j;
        }
      }
  }
}

// drawn_ is not cleared here but in frameShown, which has to run between two frames for the first
// item's draws to start at 0.
void DirtyRegions::beginFrame() {
  itemBoxes_.clear();
  itemDraws_.clear();
}

void DirtyRegions::beginItem() { itemDraws_.push_back(drawn_.size()); }

void DirtyRegions::endItem() {
  PixelBox box{0, 0, 0, 0};
  for (size_t k = itemDraws_.back(); k < drawn_.size(); ++k) {
    const PixelBox b = touchedBox(drawn_[k]);
    // An item's first box is taken as it is.
    box = box.w <= 0 ? b : unionBox(box, b);
  }
  itemBoxes_.push_back(box);
}

void DirtyRegions::endFrame() { itemDraws_.push_back(drawn_.size()); }

bool DirtyRegions::findChanges(int width, int height, bool showAll) {
  boxes_.clear();
  regions_.clear();
  const size_t common = std::min(drawn_.size(), lastDrawn_.size());
  size_t i = 0;
  for (; i < common && !showAll; ++i)
    if (!(drawn_[i] == lastDrawn_[i])) {
      // Both places are needed: the new one to show the draw, the old one to paint over what it
      // left.
      boxes_.push_back(touchedBox(drawn_[i]));
      boxes_.push_back(touchedBox(lastDrawn_[i]));
    }
  // With showAll the loop above never advances, so i is 0 and both lists are taken whole.
  for (size_t k = i; k < drawn_.size(); ++k) boxes_.push_back(touchedBox(drawn_[k]));
  for (size_t k = i; k < lastDrawn_.size(); ++k) boxes_.push_back(touchedBox(lastDrawn_[k]));
  const PixelBox screen{0, 0, width, height};
  for (const PixelBox& r : boxes_) {
    PixelBox clipped;
    if (clipBox(r, screen, clipped)) regions_.push_back(clipped);
  }
  mergeBoxes(regions_);
  long long area = 0;
  for (const PixelBox& r : regions_) area += areaOf(r);
  // More than half the target changed (a fade, a new scene): drawn whole.
  return showAll || area * 2 > (long long)width * height || regions_.size() > kMostRegions;
}

size_t DirtyRegions::itemsInStill() const {
  if (stillDraws_.empty() || stillDraws_.size() > drawn_.size() ||
      !std::equal(stillDraws_.begin(), stillDraws_.end(), drawn_.begin()))
    return 0;
  // The kept draws must end where an item ends.
  const auto at = std::lower_bound(itemDraws_.begin(), itemDraws_.end(), stillDraws_.size());
  // Offsets never decrease, so the binary search holds. With offsets 0, 2, 5, two kept draws stand
  // for one item, while three end inside the second item and give 0.
  if (at == itemDraws_.end() || *at != stillDraws_.size()) return 0;
  return size_t(at - itemDraws_.begin());
}

size_t DirtyRegions::itemsToKeep() const {
  size_t same = 0;
  const size_t common = std::min(drawn_.size(), lastDrawn_.size());
  while (same < common && drawn_[same] == lastDrawn_[same]) ++same;
  if (same == drawn_.size()) return 0;  // nothing changed after them: nothing to draw over them
  // The items whose draws all lie in that unchanged start.
  const auto after = std::upper_bound(itemDraws_.begin(), itemDraws_.end(), same);
  // With offsets 0, 2, 5 and three unchanged draws, the search stops at 5 and one item is kept.
  // The end offset from endFrame must be there.
  const size_t items = size_t(after - itemDraws_.begin()) - 1;
  return itemDraws_[items] > 0 ? items : 0;
}

void DirtyRegions::keepStill(size_t items) {
  // Reads this frame's draws, so it has to come before frameShown swaps them away.
  stillDraws_.assign(drawn_.begin(), drawn_.begin() + std::ptrdiff_t(itemDraws_[items]));
}

void DirtyRegions::frameShown() {
  lastDrawn_.swap(drawn_);
  drawn_.clear();
}

}  // namespace eng
