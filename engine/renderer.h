#pragma once
// Draws the active scene: world sprites (sorting order, then depth farther
// first, then hierarchy order), particles, then UI above the world. Window
// mode opens a resizable HiDPI-aware window (F11 toggles fullscreen);
// headless renders into an off-screen software target.

#include <filesystem>
#include <memory>

namespace eng {

class Scene;
class Camera;
class Input;

class Renderer {
 public:
  Renderer(bool headless, int width, int height);
  ~Renderer();
  void render(Scene& scene, Camera& camera);
  // Pumps window events into the input layer. Returns false when the window was closed.
  bool pumpEvents(Input& input, Camera& camera);
  bool savePng(const std::filesystem::path& file);
  int width() const;
  int height() const;
  // Backend texture for a surface (engine internal).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
