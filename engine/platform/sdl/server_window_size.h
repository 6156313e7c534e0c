#pragma once
// The size the window system has given a window, which is not always the
// size SDL believes it has: under X without a window manager a request for
// full screen is never answered, yet SDL takes the screen's size for the
// window's and lays its drawing surface out for it.

#include <optional>
#include <utility>

struct SDL_Window;

namespace eng {

// Width and height in pixels from the X server; none when the window is not
// an X window (or the X library cannot be reached).
std::optional<std::pair<int, int>> serverWindowSize(SDL_Window* window);

}  // namespace eng
