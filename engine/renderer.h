#pragma once
// Draws the active scene: world sprites and particle emitters (sorting order,
// then depth farther first, then hierarchy order), then UI above the world
// (Image/Text order, then hierarchy order). Window mode opens a resizable
// HiDPI-aware window with the title and icon it is given, full screen or not
// (F11 toggles; the pointer hides in full screen while touch is used); headless
// renders into an off-screen software target and needs no video driver.
// Pictures are turned into textures on first use and kept while their sprite lives.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/window_state.h"

namespace eng {

class Scene;
class Camera;
class Input;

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
  int width() const;   // pixels of the render target (window: output size)
  int height() const;
  // Backend texture for a surface (engine internal).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
