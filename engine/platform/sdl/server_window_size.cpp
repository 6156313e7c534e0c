/*
 * Asks the X server for a window's geometry through XGetGeometry, found at run time, or answers
 * none.
 */
#include "engine/platform/sdl/server_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/core/shared_library.h"

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)

std::optional<std::pair<int, int>> serverWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  // SDL opened the X library itself when it started video; this finds it.
  static SharedLibrary x11{"libX11.so.6", "libX11.so"};
  static decltype(&XGetGeometry) getGeometry = nullptr;
  // Kept across calls once found; while it is null, the next call looks again.
  if (!getGeometry && x11.loaded()) resolve(x11, "XGetGeometry", getGeometry);
  if (!getGeometry) return std::nullopt;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
    return std::nullopt;
  return std::pair{int(width), int(height)};
}

#else

// Without X11 the answer is none, on which checkFullscreenGiven leaves full screen as it is.
std::optional<std::pair<int, int>> serverWindowSize(SDL_Window*) { return std::nullopt; }

#endif

}  // namespace eng
