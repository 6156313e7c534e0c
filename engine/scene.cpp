/*
 * Holds a scene's root objects by shared pointer and hands out raw ones, so callers do not own
 * what they get.
 */
#include "engine/scene.h"

namespace eng {

Scene::Scene(int number) : number_(number) {}
Scene::~Scene() = default;
Object* Scene::createObject(const std::string& name, Object* parent) {
  auto o = std::make_shared<Object>(*this, name);
  roots_.push_back(o);
  return o.get();
}
Object* Scene::instantiate(const Object& source, const Vec3& position, const Quat& rotation, Object* parent) {
  return nullptr;
}
Object* Scene::instantiate(const Object& source) { return nullptr; }
void Scene::destroy(Object* o) {}
Object* Scene::find(const std::string& name) const { return nullptr; }
Object* Scene::findPath(const std::string& path) const { return nullptr; }
Object* Scene::findAny(const std::string& name) const { return nullptr; }
// Empties both graveyards, dropping the scene's hold on what they contain; raw pointers to those
// entries must not be used afterwards.
void Scene::collectGarbage() {
  graveyard_.clear();
  componentGraveyard_.clear();
}

}  // namespace eng
