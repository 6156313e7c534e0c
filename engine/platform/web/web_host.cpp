#include "engine/platform/web/web_host.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <system_error>

namespace eng {

namespace {

WebHostCalls* host = nullptr;

void pushAppEvent(Uint32 type) {
  SDL_Event ev{};
  ev.type = type;
  SDL_PushEvent(&ev);
}

void frameNow() {
  if (!host) return;
  host->frame();
  if (host->finished()) {
    emscripten_cancel_main_loop();
    WebHostCalls* h = host;
    host = nullptr;
    h->done();
    delete h;
  }
}

void onAnimationFrame() { frameNow(); }

// Hidden and shown: the events SDL reports on a phone, then a frame at once
// (hidden: the last one until the page is seen again).
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) {
    pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
    pushAppEvent(SDL_APP_DIDENTERBACKGROUND);
  } else {
    pushAppEvent(SDL_APP_WILLENTERFOREGROUND);
    pushAppEvent(SDL_APP_DIDENTERFOREGROUND);
  }
  frameNow();
  return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
  pushAppEvent(SDL_APP_TERMINATING);
  frameNow();
  return nullptr;  // no question to the parent: what is set is saved
}

}  // namespace

// The JavaScript inside EM_ASM is left as written: the C++ formatter would
// break its operators.
// clang-format off
void webViewportSize(int& width, int& height) {
  width = EM_ASM_INT({ return Math.max(1, window.innerWidth | 0); });
  height = EM_ASM_INT({ return Math.max(1, window.innerHeight | 0); });
}

float webPixelsPerInch() {
  return float(EM_ASM_DOUBLE({
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return (coarse ? 160 : 96) * (window.devicePixelRatio || 1);
  }));
}
// clang-format on

void runWebHost(WebHostCalls calls) {
  host = new WebHostCalls(std::move(calls));
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
  // 0 frames a second: the browser's animation frames; no simulated endless
  // loop, so main() returns and the page stays responsive.
  emscripten_set_main_loop(onAnimationFrame, 0, 0);
}

void syncWebStorage(const std::filesystem::path& dataDir, bool force) {
  // What the folder holds now, by name, size and time of change: the store
  // is a few small files, so reading this each frame costs microseconds.
  static std::string last;
  std::string now;
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(dataDir, ec)) {
    std::error_code e2;
    const unsigned long long size = f.is_regular_file(e2) ? f.file_size(e2) : 0;
    const long long when = (long long)f.last_write_time(e2).time_since_epoch().count();
    now += f.path().filename().string() + ':' + std::to_string(size) + ':' + std::to_string(when) + ';';
  }
  if (!force && now == last) return;
  last = now;
  // clang-format off
  EM_ASM({
    if (Module.kidsortSync) Module.kidsortSync();
  });
  // clang-format on
}

}  // namespace eng
