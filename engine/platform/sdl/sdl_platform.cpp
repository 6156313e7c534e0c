// SDL2's window and events.

#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/data/asset_files.h"
#include "engine/platform/input.h"
#include "engine/platform/sdl/server_window_size.h"

namespace eng {

namespace {

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const WindowOptions& options);
  ~SdlPlatform() override;

  bool windowOpen() const override { return window_ != nullptr; }
  void* nativeWindow() override { return window_; }
  void closeWindow() override;
  PlatformEvents pumpEvents(Input& input, int frameWidth, int frameHeight) override;
  std::optional<WindowState> windowState() const override;
  void setFullscreen(bool on) override;
  bool windowShown() const override {
    return window_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  }
  std::optional<ScreenDensity> screenDensity() const override;

 private:
  void showCursor();
  void checkFullscreenGiven();

  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  bool fullscreen_ = false;
  int windowedW_ = 1024, windowedH_ = 768;  // the window's size when last not full screen
  // Size changes right after a switch to or from full screen are the switch
  // itself arriving late, not the size someone gave the window.
  Uint32 switchedAt_ = 0;
  static constexpr Uint32 kSwitchSettleMs = 300;
  bool checkFullscreen_ = false;  // a switch to full screen is to be checked once it has settled
  SDL_FingerID finger_ = 0;
  // Says whether finger_ holds a live finger; the 0 in finger_ does not mean "none".
  bool fingerDown_ = false;
  PointerVisibility pointer_;
  bool cursorShown_ = true;
};

SdlPlatform::SdlPlatform(const WindowOptions& options) {
  // Starting video under X opens an input method, which reads the locale's
  // whole compose table (thousands of lines, tens of milliseconds before the
  // first frame). The game takes no typed text, so it needs none; a table
  // the user names is still read.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // Mouse and touch are read separately (see pumpEvents); SDL must not
  // synthesise one from the other or a tap would arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log(std::string("RENDER: cannot start video: ") + SDL_GetError());
    return;
  }
  videoInit_ = true;
  windowedW_ = options.width;
  windowedH_ = options.height;
  fullscreen_ = options.fullscreen;
  switchedAt_ = SDL_GetTicks();
  // Full screen keeps the desktop's mode: no mode switch, and the window
  // comes back at its own size when it leaves full screen.
  window_ = SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedW_, windowedH_,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    log(std::string("RENDER: cannot open a window: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  // SDL has waited for a window manager's answer while making the window.
  if (fullscreen_) checkFullscreenGiven();
  if (const WindowIcon& i = options.icon; !i.empty() && i.rgba.size() == size_t(i.width) * size_t(i.height) * 4) {
    // SDL copies the pixels into the window's property; the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(i.rgba.data()), i.width, i.height,
                                                           32, i.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    } else {
      log(std::string("RENDER: cannot set the window icon: ") + SDL_GetError());
    }
  }
}

SdlPlatform::~SdlPlatform() {
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::closeWindow() {
  if (window_) SDL_DestroyWindow(window_);
  // Without this the destructor would destroy the window a second time, and the next pump would
  // not report quit.
  window_ = nullptr;
}

std::optional<ScreenDensity> SdlPlatform::screenDensity() const {
  if (!window_) return std::nullopt;
  const int display = SDL_GetWindowDisplayIndex(window_);
  float ddpi = 0;
  SDL_DisplayMode mode;
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0) ||
      SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
    return std::nullopt;
  // The DPI is the display's; with a high-density window the frame has more
  // pixels than the window has points.
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
#endif
  const float frameScale = (w > 0 && pw > 0) ? float(pw) / float(w) : 1.0f;
  ScreenDensity d;
  d.pixelsPerInch = ddpi * frameScale;
  d.displayInches = std::hypot(float(mode.w), float(mode.h)) / ddpi;
  return d;
}

std::optional<WindowState> SdlPlatform::windowState() const {
  if (!window_) return std::nullopt;
  // The size is the one last held as a window, even in full screen, so the next start can return
  // to it.
  return WindowState{fullscreen_, windowedW_, windowedH_};
}

void SdlPlatform::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log(std::string("RENDER: cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  switchedAt_ = SDL_GetTicks();
  checkFullscreen_ = on;
  if (!on) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  showCursor();
}

// Full screen asked for and not given (no window manager answers the
// request): SDL would go on laying the window out for the whole screen and
// draw past its edges. The window stays a window, of the size it has.
void SdlPlatform::checkFullscreenGiven() {
  checkFullscreen_ = false;
  if (!window_ || !fullscreen_) return;
  const auto real = serverWindowSize(window_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (!real || (real->first == w && real->second == h)) return;
  log("full screen was not given (no window manager answered); the window stays " + std::to_string(real->first) +
      " x " + std::to_string(real->second));
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, real->first, real->second);
  fullscreen_ = false;
  windowedW_ = real->first;
  windowedH_ = real->second;
  showCursor();
}

void SdlPlatform::showCursor() {
  bool shown = pointer_.visible(fullscreen_);
  // cursorShown_ mirrors what SDL was last told, so SDL is called only on a change.
  if (shown == cursorShown_) return;
  cursorShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

PlatformEvents SdlPlatform::pumpEvents(Input& input, int frameW, int frameH) {
  PlatformEvents out;
  if (!window_) {
    out.quit = true;
    return out;
  }
  if (checkFullscreen_ && SDL_GetTicks() - switchedAt_ >= kSwitchSettleMs) checkFullscreenGiven();
  // Mouse coordinates come in window points; the frame is in output pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = float(frameW) / float(std::max(ww, 1)), sy = float(frameH) / float(std::max(wh, 1));
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: out.quit = true; break;
      case SDL_APP_TERMINATING: out.terminating = true; break;
      case SDL_APP_LOWMEMORY: out.lowMemory = true; break;
      case SDL_APP_WILLENTERBACKGROUND: out.enteringBackground = true; break;
      case SDL_APP_DIDENTERBACKGROUND: out.enteredBackground = true; break;
      case SDL_APP_WILLENTERFOREGROUND: out.enteringForeground = true; break;
      case SDL_APP_DIDENTERFOREGROUND: out.enteredForeground = true; break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) setFullscreen(!fullscreen_);
        if ((ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) && !ev.key.repeat)
          input.backPress();
        break;
      case SDL_WINDOWEVENT:
        out.windowChanged = true;  // resized, exposed, restored: the window's image must be sent whole
        // The size a window is left at is the size it opens at next time.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_ &&
            ev.window.timestamp - switchedAt_ >= kSwitchSettleMs &&
            !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
          windowedW_ = ev.window.data1;
          windowedH_ = ev.window.data2;
        }
        break;
      case SDL_KEYUP:
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input.backRelease();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID) pointer_.mouseUsed(ev.button.timestamp / 1000.0);
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          input.press({float(ev.button.x) * sx, float(ev.button.y) * sy});
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) {
          pointer_.mouseUsed(ev.motion.timestamp / 1000.0);
          input.move({float(ev.motion.x) * sx, float(ev.motion.y) * sy});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          input.release({float(ev.button.x) * sx, float(ev.button.y) * sy});
        break;
      // Real touch screens: the first finger down is touch 0; others are ignored.
      case SDL_FINGERDOWN:
        pointer_.touched(ev.tfinger.timestamp / 1000.0);
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = ev.tfinger.fingerId;
          input.press({ev.tfinger.x * float(frameW), ev.tfinger.y * float(frameH)});
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && ev.tfinger.fingerId == finger_)
          input.move({ev.tfinger.x * float(frameW), ev.tfinger.y * float(frameH)});
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && ev.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          input.release({ev.tfinger.x * float(frameW), ev.tfinger.y * float(frameH)});
        }
        break;
      default: break;
    }
  }
  showCursor();
  return out;
}

}  // namespace

// Never returns null: when the window could not be opened the object still exists, and
// windowOpen() tells.
std::unique_ptr<Platform> makeSdlPlatform(const WindowOptions& options) {
  return std::make_unique<SdlPlatform>(options);
}

}  // namespace eng
