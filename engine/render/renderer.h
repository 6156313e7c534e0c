#pragma once
// Draws the active scene: world sprites and particle emitters (sorting order,
// then depth farther first, then hierarchy order), then UI above the world
// (Image/Text order, then hierarchy order). Window mode opens a resizable
// HiDPI-aware window with the title and icon it is given, full screen or not
// (F11 toggles; the pointer hides in full screen while touch is used); headless
// renders into an off-screen software target and needs no video driver.
// Pictures are decoded (at the size they are shown at) and turned into
// textures on first use; a texture is kept while its sprite lives, is not
// released and is drawn now and then. Only what can be seen is drawn: nothing
// wholly off the target, nothing under an opaque picture that hides it all.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/platform/window_state.h"

namespace eng {

class Scene;
class Camera;
class Input;
class DecodeQueue;

class Renderer {
 public:
  // Headless: `width` x `height` pixels. Window: `window` says how it opens.
  Renderer(bool headless, int width, int height, const WindowOptions& window = {});
  ~Renderer();
  // Draws one frame; sets the camera's screen size to the target's pixels first.
  void render(Scene& scene, Camera& camera);
  // Pumps window events into the input layer (mouse = touch 0 and the pointer,
  // first finger of a touch screen = touch 0). Returns false when the window
  // was closed or could not be opened. Headless: does nothing, returns true.
  bool pumpEvents(Input& input, Camera& camera);
  // Writes the last drawn frame as PNG. False (and one log line) on failure.
  bool savePng(const std::filesystem::path& file);
  // The window as it is now; none when there is no window.
  std::optional<WindowState> windowState() const;
  void setFullscreen(bool on);
  // Window runs: pictures shown bigger than their pixels are decoded again
  // on this queue's worker, and drawn as they are meanwhile.
  void setDecodeQueue(std::shared_ptr<DecodeQueue> queue);
  // Frees the textures of sprites released or gone (after a scene change).
  void dropReleasedTextures();
  int width() const;   // pixels of the render target (window: output size)
  int height() const;
  // Backend texture for a surface (engine internal).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
