#pragma once
// The browser as the host of a web build (Emscripten). A page may not keep
// its thread: the browser calls the frame once per animation frame, at its
// own pace (the engine runs with EngineConfig::hostPaced), and the desktop's
// loop (Engine::run) is not used. The page's life is mapped onto the
// application events the platform already reports (engine/platform/platform.h):
//
//   page hidden (another tab, the phone locked)  entering, then entered the background
//   page shown again                              entering, then entered the foreground
//   page closed or reloaded                       terminating
//
// A hidden page gets no animation frames, so each of these runs one frame at
// once: the engine saves (and a closing one quits) before the browser may
// freeze or drop the page. The data folder is kept in the browser's storage
// (IndexedDB, mounted by the page's script, web/pre.js): syncWebStorage()
// writes it there after every frame whose commit changed a file in it.

#include <filesystem>
#include <functional>

namespace eng {

struct WebHostCalls {
  std::function<void()> frame;  // one engine frame
  // Whether the run is over (the frames stop; done is called once).
  std::function<bool()> finished;
  std::function<void()> done;
};

// The page's viewport in CSS pixels: the size the window opens at (SDL then
// sizes the canvas in device pixels, see web/index.html for the ratio's cap).
void webViewportSize(int& width, int& height);

// The frame's pixels per inch as the browser gives it: a CSS pixel is about
// 1/160 inch on a touch screen (a phone's or tablet's browser sets its
// device pixel ratio so) and 1/96 inch on a desktop's, times the device pixel
// ratio the canvas is drawn at. SDL's Emscripten driver reports no display
// DPI, so this is what the camera gets.
float webPixelsPerInch();

// Starts calling `calls.frame` once per animation frame and listens for the
// page's life events. Returns at once; the browser drives the rest.
void runWebHost(WebHostCalls calls);

// Writes `dataDir` to the browser's storage when a file in it changed since
// the last call (or always, with `force`). Writes overlap nothing: one asked
// for while another is under way follows it.
void syncWebStorage(const std::filesystem::path& dataDir, bool force = false);

}  // namespace eng
