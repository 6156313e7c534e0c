#include "engine/core/scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/services.h"

namespace eng {

Context& Scene::context() const {
  if (!context_) throw std::logic_error("no engine runs this scene");
  return *context_;
}

namespace {

// Copies `src` (not yet placed anywhere); lifecycle calls come later.
std::shared_ptr<Object> copyTree(Scene& scene, const Object& src, Object* parent) {
  auto o = std::make_shared<Object>(scene, src.name());
  o->setParentRaw(parent);
  if (!src.activeSelf()) o->setActive(false);  // no callbacks: nothing is attached yet
  o->setLocalPosition(src.localPosition());
  o->setLocalRotation(src.localRotation());
  o->setLocalScale(src.localScale());
  for (const auto& c : src.components()) {
    if (c->isDestroyed()) continue;
    if (!c->cloner()) {
      log("ENGINE: cannot copy component " + c->typeName() + " of \"" + src.path() + "\"; the copy goes without it");
      continue;
    }
    o->attachComponentQuiet(c->cloner()(*c));
  }
  for (const auto& ch : src.children()) {
    if (ch->isDestroyed()) continue;
    o->mutableChildren().push_back(copyTree(scene, *ch, o.get()));
  }
  return o;
}

// Depth-first lookup of a name, in hierarchy order.
Object* findIn(const std::vector<std::shared_ptr<Object>>& list, const std::string& name, bool activeOnly) {
  for (const auto& o : list) {
    if (o->isDestroyed() || (activeOnly && !o->activeSelf())) continue;
    if (o->name() == name) return o.get();
    if (Object* f = findIn(o->children(), name, activeOnly)) return f;
  }
  return nullptr;
}

// Path lookup; tries every object of a repeated name so "A/B" is found even
// when the first "A" has no child "B".
Object* findPathIn(const std::vector<std::shared_ptr<Object>>& list, const std::string& path, size_t from) {
  const size_t slash = path.find('/', from);
  const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
  for (const auto& o : list) {
    if (o->isDestroyed() || o->name() != part) continue;
    if (slash == std::string::npos) return o.get();
    if (Object* f = findPathIn(o->children(), path, slash + 1)) return f;
  }
  return nullptr;
}

void destroySubtree(Object& o, bool wasActive) {
  const bool active = wasActive && o.activeSelf();
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    c->stopAllRoutines();
    if (active && c->awoken() && c->enabled()) callGuarded(c, "onDisable", [c] { c->onDisable(); });
    if (c->awoken()) callGuarded(c, "onDestroy", [c] { c->onDestroy(); });
    c->stopAllRoutines();  // onDisable/onDestroy may have started one
  }
  for (size_t i = 0; i < o.children().size(); ++i) {
    std::shared_ptr<Object> ch = o.children()[i];
    destroySubtree(*ch, active);
  }
}

}  // namespace

Scene::Scene(int number) : number_(number) {}

Scene::~Scene() {
  // Stopped routines first: their frames may hold handles into objects.
  routineGraveyard_.clear();
}

std::vector<std::shared_ptr<Object>>& Scene::siblingsOf(const Object& o) {
  structureChanged();
  return o.parent() ? o.parent()->mutableChildren() : roots_;
}

const std::vector<std::shared_ptr<Object>>& Scene::siblingsOf(const Object& o) const {
  return o.parent() ? o.parent()->children() : roots_;
}

void Scene::keepUntilEndOfFrame(std::vector<Routine>&& routines) {
  for (auto& r : routines) routineGraveyard_.push_back(std::move(r));
}

Object* Scene::createObject(const std::string& name, Object* parent) {
  if (parent && (parent->isDestroyed() || &parent->scene() != this)) {
    log("ENGINE: cannot create \"" + name + "\" under a destroyed object or one of another scene");
    parent = nullptr;
  }
  auto o = std::make_shared<Object>(*this, name);
  o->setParentRaw(parent);
  structureChanged();
  (parent ? parent->mutableChildren() : roots_).push_back(o);
  return o.get();
}

Object* Scene::instantiate(const Object& source, const Vec3& position, const Quat& rotation, Object* parent) {
  if (source.isDestroyed()) {
    log("ENGINE: cannot copy destroyed object \"" + source.name() + "\"");
    return nullptr;
  }
  if (parent && (parent->isDestroyed() || &parent->scene() != this)) parent = nullptr;
  std::shared_ptr<Object> copy = copyTree(*this, source, parent);
  structureChanged();
  (parent ? parent->mutableChildren() : roots_).push_back(copy);
  copy->setRotation(rotation);
  copy->setPosition(position);
  copy->runPendingAwakes();
  return copy.get();
}

Object* Scene::instantiate(const Object& source) {
  if (source.isDestroyed()) {
    log("ENGINE: cannot copy destroyed object \"" + source.name() + "\"");
    return nullptr;
  }
  Object* parent = source.parent();
  std::shared_ptr<Object> copy = copyTree(*this, source, parent);
  structureChanged();
  (parent ? parent->mutableChildren() : roots_).push_back(copy);
  copy->runPendingAwakes();
  return copy.get();
}

void Scene::destroy(Object* o) {
  if (!o || o->isDestroyed()) return;
  const bool wasActive = o->activeInHierarchy();
  auto& list = siblingsOf(*o);
  auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
  std::shared_ptr<Object> keep = it != list.end() ? *it : o->shared_from_this();
  if (it != list.end()) list.erase(it);
  retire(o, std::move(keep), wasActive);
}

void Scene::retire(Object* o, std::shared_ptr<Object> keep, bool wasActive) {
  graveyard_.push_back(std::move(keep));
  // Everything below leaves the queries before any callback runs.
  o->markDestroyedRecursive();
  destroySubtree(*o, wasActive);
}

void Scene::destroyRoots(bool keepPersistent) {
  // Erasing roots one at a time from the front of the list would make a whole
  // scene's teardown quadratic; they leave the list in one pass at the end.
  // Until then destroyed roots are skipped by every query, as after destroy().
  std::vector<std::shared_ptr<Object>> doomed;
  for (const auto& r : roots_)
    if (!keepPersistent || !r->survivesLoad()) doomed.push_back(r);
  for (auto& o : doomed) {
    if (o->isDestroyed()) continue;  // a callback destroyed it already
    const bool wasActive = o->activeInHierarchy();
    Object* raw = o.get();
    retire(raw, std::move(o), wasActive);
  }
  structureChanged();
  std::erase_if(roots_, [](const auto& r) { return r->isDestroyed(); });
}

Object* Scene::find(const std::string& name) const { return findIn(roots_, name, true); }

Object* Scene::findPath(const std::string& path) const {
  if (path.empty()) return nullptr;
  return findPathIn(roots_, path, 0);
}

Object* Scene::findAny(const std::string& name) const { return findIn(roots_, name, false); }

void Scene::collectGarbage() {
  if (routineGraveyard_.empty() && componentGraveyard_.empty() && graveyard_.empty()) return;
  structureChanged();
  // Routine frames first (they may refer to the objects below), then components
  // that were destroyed on their own, then whole objects.
  std::vector<Routine> routines = std::move(routineGraveyard_);
  routineGraveyard_.clear();
  routines.clear();
  std::vector<std::shared_ptr<Component>> comps = std::move(componentGraveyard_);
  componentGraveyard_.clear();
  for (auto& c : comps) {
    Object* owner = &c->object();
    // An owner destroyed with the component is freed below as a whole.
    if (!owner->isDestroyed()) owner->pruneDestroyedComponents();
  }
  comps.clear();
  std::vector<std::shared_ptr<Object>> objects = std::move(graveyard_);
  graveyard_.clear();
  objects.clear();
}

}  // namespace eng
