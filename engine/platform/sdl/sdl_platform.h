#pragma once
// The platform on SDL2 for desktop systems (and, later, SDL's Android port):
// a resizable HiDPI-aware window, F11 for full screen, the pointer hidden in
// full screen while touch is used, and SDL's events.

#include <memory>

#include "engine/platform/platform.h"

namespace eng {

// Opens the window `options` describe (logged when it cannot).
std::unique_ptr<Platform> makeSdlPlatform(const WindowOptions& options);

}  // namespace eng
