// Scene loader on arbitrary text, with every game component registered: the
// file is read, its objects built into a running engine and woken, drawn
// once into a small off-screen picture (pixels, texts through the font
// library), and everything is torn down again. A refused file is one error;
// a crash, a leak or undefined behaviour is a finding.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/resources/scene_file.h"
#include "game/register.h"

namespace {

eng::Engine& fuzzEngine() {
  static eng::Engine* engine = [] {
    eng::Log::instance().setStderr(false);
    eng::EngineConfig config;
    config.headless = true;
    config.drawPixels = true;
    config.screenWidth = 160;
    config.screenHeight = 120;
    config.memoryPrefs = true;
    config.seed = 1;
    auto* e = new eng::Engine(config);
    game::registerGameComponents(e->registry());
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Engine& engine = fuzzEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::SceneLoadError error;
  if (eng::loadSceneText(text, "scenes/fuzz.xml", engine.scene(), &error))
    if (eng::Renderer* renderer = engine.renderer()) renderer->render(engine.scene(), engine.camera());
  engine.scene().destroyRoots(false);
  engine.scene().collectGarbage();
  return 0;
}
