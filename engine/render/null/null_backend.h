#pragma once
// The backend of headless logic runs: draws nothing, decodes nothing, keeps
// no texture. It keeps the last list's size and item count, so a run (or a
// test) can see what would have been drawn.

#include <memory>

#include "engine/render/render_backend.h"

namespace eng {

class NullBackend : public RenderBackend {
 public:
  NullBackend(int width, int height) : width_(width), height_(height) {}
  bool ready() const override { return true; }
  void targetSize(int& width, int& height) override {
    width = width_;
    height = height_;
  }
  void draw(const DrawList& list) override;
  // No pixels: one log line, false.
  bool savePng(const std::filesystem::path& file) override;
  long long framesDrawn() const { return frames_; }
  size_t lastItemCount() const { return lastItems_; }

 private:
  int width_, height_;
  long long frames_ = 0;
  size_t lastItems_ = 0;
};

}  // namespace eng
