#pragma once
// The drawing backend on SDL2's renderer: its set-up, and each frame drawn
// and shown in a window (only what changed, with the software renderer) or
// kept in an off-screen image. Its parts: texture_cache (pictures'
// textures), text_cache (texts), software_blend, and the SDL-free
// engine/render/dirty_regions (what a frame draws again).

#include <memory>

#include "engine/render/render_backend.h"

namespace eng {

// An off-screen `width` x `height` image drawn by SDL's software renderer;
// needs no video driver (headless screenshots, tests, benchmarks).
std::unique_ptr<RenderBackend> makeSdlOffscreenBackend(int width, int height);
// Draws into the SDL_Window* `window` (opened by the platform), with its
// graphics card when there is one, else with software.
std::unique_ptr<RenderBackend> makeSdlWindowBackend(void* window);

}  // namespace eng
