#pragma once
// Draws the active scene: each frame it builds the scene's draw list (see
// draw_list.h: world sprites and particle emitters by sorting order, then
// depth farther first, then hierarchy order; then UI above the world by
// Image/Text order, then hierarchy order; culled to the target) and hands it
// to a backend that turns it into pixels. Which backend draws is the
// composition root's choice: SDL's renderer into a window or an off-screen
// image, or the null backend of headless logic runs.
// Pictures are decoded (at the size they are shown at) and turned into
// textures by the backend on first use; a texture is kept while its sprite
// lives, is not released and is drawn now and then.

#include <filesystem>
#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/texture_pacing.h"

namespace eng {

class Scene;
class Camera;
class DecodeQueue;
class RenderBackend;
class Sprite;

class Renderer {
 public:
  // Draws through `backend` (which must be ready()).
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  // Off-screen: `width` x `height` pixels drawn by software, or (without
  // `drawPixels`) by the null backend. A size out of range is one log line
  // and 1024 x 768.
  Renderer(int width, int height, bool drawPixels = true);
  ~Renderer();
  // Draws one frame; sets the camera's screen size to the target's pixels first.
  void render(Scene& scene, Camera& camera);
  // Reads the target's size again (a window may have been resized).
  void updateTargetSize();
  // Writes the last drawn frame as PNG. False (and one log line) on failure.
  bool savePng(const std::filesystem::path& file);
  // Window runs: pictures shown bigger than their pixels are decoded again
  // on this queue's worker, and drawn as they are meanwhile.
  void setDecodeQueue(std::shared_ptr<DecodeQueue> queue);
  // Makes the texture of `s`, decoded ahead, before its first draw (see the backend).
  long long makeTextureAhead(const std::shared_ptr<Sprite>& s);
  // Window runs, after the frame is shown: makes the textures of pictures
  // decoded ahead, taken from `next`, while the frame begun at `frameStart`
  // has room for them (see texture_pacing.h).
  void makeTexturesAhead(double frameStart, double aheadStart, const TexturePacing::NextDecoded& next);
  // Frees the textures of sprites released or gone (after a scene change).
  void dropReleasedTextures();
  // Frees every texture the last frame did not draw (the system is short of memory).
  void dropUnusedTextures();
  // The next frame is shown whole (the window was resized, exposed or restored).
  void showWholeNextFrame();
  int width() const { return width_; }  // pixels of the render target (window: output size)
  int height() const { return height_; }
  // The list the last frame drew.
  const DrawList& lastDrawList() const { return list_; }
  RenderBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<RenderBackend> backend_;
  DrawListBuilder builder_;
  DrawList list_;
  TexturePacing pacing_;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
