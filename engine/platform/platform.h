#pragma once
// What a platform gives the engine: the window, its events, the application's
// life events, and the clock. The frame loop (engine.cpp) and the drawing
// backend are written against this alone; a port to another system (an
// Android build, a test double) is a new implementation of it in its own
// folder, as engine/platform/sdl/ is for SDL2 on a desktop.
//
// A platform must provide:
//   - a window opened as WindowOptions say (title, icon, size in points, full
//     screen keeping the desktop's mode), and a handle to it for the drawing
//     backend (nativeWindow(): an SDL_Window* for the SDL backend);
//   - full screen on and off while running, and the window's state to keep
//     for the next start (windowState());
//   - events, read once a frame by pumpEvents() and fed to Input in frame
//     pixels, y down: a mouse's left button and motion, or the first finger of
//     a touch screen, as touch 0 and the pointer (never both for one tap);
//     the back key (Escape, Android's back) as backPress/backRelease;
//   - window changes that need the next frame shown whole (resized, exposed,
//     restored), and the close request (a window closed, the system's quit);
//   - the life events of a mobile system, reported as they come: entering the
//     background and coming back (the engine saves, stops drawing while away
//     and does not count the time away as a frame), low memory (the engine
//     frees textures not drawn now), and termination (the engine quits);
//   - the pointer hidden in full screen while touch is in use;
//   - where it knows it, the screen's pixel density (screenDensity());
//   - a steady clock in seconds and a sleep (clock.h serves any system with
//     a C++ standard library).
// Asset bytes are not the platform's: resources read them.

#include <optional>

#include "engine/platform/window_state.h"

namespace eng {

class Input;

// The screen's physical size as the system reports it.
struct ScreenDensity {
  float pixelsPerInch = 0;  // frame pixels per inch
  float displayInches = 0;  // diagonal of the whole display (0: the frame is the whole display)
};

// What one pump of events brought besides input.
struct PlatformEvents {
  bool quit = false;                // closed, or the system asked the run to end
  bool windowChanged = false;       // resized, exposed or restored: show the next frame whole
  bool enteringBackground = false;  // about to be hidden (save now: the system may end the run)
  bool enteredBackground = false;   // hidden: nothing is seen until back in the foreground
  bool enteringForeground = false;  // about to be seen again
  bool enteredForeground = false;   // seen again
  bool lowMemory = false;           // the system is short of memory
  bool terminating = false;         // the system is ending the run
};

class Platform {
 public:
  virtual ~Platform() = default;
  // False when no window could be opened (logged); the run then ends at the
  // next pump.
  virtual bool windowOpen() const = 0;
  // The window for the drawing backend; null when none is open.
  virtual void* nativeWindow() = 0;
  // The drawing backend could not use the window: it is closed, and the next
  // pump reports quit.
  virtual void closeWindow() = 0;
  // Reads every pending event; touches and the pointer go to `input` in the
  // frame's pixels (`frameWidth` x `frameHeight`).
  virtual PlatformEvents pumpEvents(Input& input, int frameWidth, int frameHeight) = 0;
  // The window as it is now; none when there is no window.
  virtual std::optional<WindowState> windowState() const = 0;
  virtual void setFullscreen(bool on) = 0;
  // Whether the window can be seen now (not minimised, not hidden); a
  // platform that cannot tell says true.
  virtual bool windowShown() const { return true; }
  // The display's pixel density and size where the system knows them (SDL's
  // display DPI); none when it does not (many desktops).
  virtual std::optional<ScreenDensity> screenDensity() const { return std::nullopt; }
};

}  // namespace eng
