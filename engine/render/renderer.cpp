/*
 * Carries a frame from scene to pixels: render() asks the backend for its target size, passes it
 * to the camera, has the builder fill the draw list and gives that list to the backend. Most other
 * calls go straight to the backend, which is used without a null check, so both constructors must
 * leave one in place.
 */
#include "engine/render/renderer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/camera.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/render_backend.h"
#include "engine/render/sdl/sdl_backend.h"

namespace eng {

namespace {

constexpr int kMaxTargetSide = 8192;

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) { updateTargetSize(); }

Renderer::Renderer(int width, int height, bool drawPixels) {
  // One bad side replaces both: 9000 x 600 becomes 1024 x 768, while 8192 itself is accepted.
  if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide) {
    log("RENDER: screen size " + std::to_string(width) + " x " + std::to_string(height) +
        " is out of range, using 1024 x 768");
    width = 1024;
    height = 768;
  }
  if (drawPixels) backend_ = makeSdlOffscreenBackend(width, height);
  // Without pixels (or when not even software drawing could start) the
  // frame goes on, drawing nothing.
  if (!backend_ || !backend_->ready()) backend_ = std::make_unique<NullBackend>(width, height);
  updateTargetSize();
}

// Defined here, where RenderBackend is a complete type, as unique_ptr needs to delete it.
Renderer::~Renderer() = default;

void Renderer::updateTargetSize() { backend_->targetSize(width_, height_); }

void Renderer::render(Scene& scene, Camera& camera) {
  // Read every frame, before the camera and builder use it, so both work with the same current
  // size.
  updateTargetSize();
  camera.setScreenSize(width_, height_);
  builder_.build(scene, camera, width_, height_, list_);
  backend_->draw(list_);
}

bool Renderer::savePng(const std::filesystem::path& file) { return backend_->savePng(file); }

void Renderer::setDecodeQueue(std::shared_ptr<DecodeQueue> queue) { backend_->setDecodeQueue(std::move(queue)); }

long long Renderer::makeTextureAhead(const std::shared_ptr<Sprite>& s) { return backend_->makeTextureAhead(s); }

void Renderer::makeTexturesAhead(double frameStart, double aheadStart, const TexturePacing::NextDecoded& next) {
  pacing_.makeAhead(*this, frameStart, aheadStart, next);
}

void Renderer::dropReleasedTextures() { backend_->dropReleasedTextures(); }

void Renderer::dropUnusedTextures() { backend_->dropUnusedTextures(); }

void Renderer::showWholeNextFrame() { backend_->showWholeNextFrame(); }

}  // namespace eng
