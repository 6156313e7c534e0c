#include "engine/engine.h"

#include <stdexcept>

#include "engine/registry.h"

namespace eng {

namespace {
Engine* current = nullptr;
}

struct Engine::Services {};

Engine::Engine(EngineConfig config) : config_(std::move(config)), scene_(std::make_unique<Scene>(0)) {
  current = this;
}
Engine::~Engine() {
  if (current == this) current = nullptr;
}
Engine& Engine::get() { return *current; }
bool Engine::exists() { return current != nullptr; }
bool Engine::loadScene(int number) { return false; }
bool Engine::loadSceneNow(int number) { return false; }
Scene& Engine::newEmptyScene(int number) {
  scene_ = std::make_unique<Scene>(number);
  return *scene_;
}
void Engine::step() { ++frameCount_; }
void Engine::run(long long maxFrames) {}
void Engine::quit() { quitRequested_ = true; }
static void missing() { throw std::logic_error("service not built yet"); }
Log& Engine::log() { missing(); throw 0; }
Prefs& Engine::prefs() { missing(); throw 0; }
Random& Engine::random() { missing(); throw 0; }
Resources& Engine::resources() { missing(); throw 0; }
Input& Engine::input() { missing(); throw 0; }
Physics& Engine::physics() { missing(); throw 0; }
Audio& Engine::audio() { missing(); throw 0; }
Renderer* Engine::renderer() { return nullptr; }
Registry& Engine::registry() { return Registry::instance(); }
Camera& Engine::camera() { missing(); throw 0; }
bool Engine::screenshot(const std::filesystem::path& file) { return false; }
void Engine::reportError(const Object* o, const Component* c, const char* where, std::exception_ptr e) {}
void Engine::runFixedSteps() {}
void Engine::runRoutines() {}
void Engine::endOfFrame() {}

}  // namespace eng
