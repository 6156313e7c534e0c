// Renderer: placeholder while the drawing code is written.

#include "engine/renderer.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace eng {

// Keeps the target's width and height as the constructor got them and gives them to the camera at
// each render() call. width() and height() report the same pair, so the camera and callers agree.
struct Renderer::Impl {
  int w = 1024, h = 768;
};

Renderer::Renderer(bool headless, int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->w = width;
  impl_->h = height;
}
Renderer::~Renderer() = default;
void Renderer::render(Scene&, Camera& camera) { camera.setScreenSize(impl_->w, impl_->h); }
bool Renderer::pumpEvents(Input&, Camera&) { return true; }
bool Renderer::savePng(const std::filesystem::path&) { return false; }
int Renderer::width() const { return impl_->w; }
int Renderer::height() const { return impl_->h; }

}  // namespace eng
