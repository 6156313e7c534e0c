/*
 * Keeps the object tree, its transforms and the order of component callbacks. Placement is stored
 * as local values only; world values are worked out on each read by walking up through parent_, so
 * a moved ancestor needs no refresh below it. A change of activity, by setActive or a new parent,
 * is stored first and then passed down the subtree. Destroying sets marks at once, while the list
 * entries stay until later. Callbacks may change the tree, so the walks that run them go by index.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

namespace eng {

namespace {

long long currentFrame() { return clockFrameCount(); }

// Keeps a finite local scale when the parent's scale is zero: 2 over 4 gives 0.5, but 2 over 0
// gives 2.
float safeDivide(float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; }

}  // namespace

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

std::string Object::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  // Under an inactive parent only the flag changes; the callbacks wait until the parent becomes
  // active and notifyActivated reaches this object.
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  structureChanged();
  if (!parentActive) return;  // nothing below changes activity in the hierarchy
  if (active)
    notifyActivated();
  else
    notifyDeactivated();
}

void Object::dontDestroyOnLoad() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  root->survivesLoad_ = true;
}

Object* Object::child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

bool Object::isSelfOrDescendant(const Object* o) const {
  for (; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (destroyed_ || parent == parent_) return;
  // A parent from this object's own subtree would close a ring, and walks up through parent_ would
  // then never end.
  if (parent && (parent->destroyed_ || isSelfOrDescendant(parent))) {
    log("ENGINE: cannot parent \"" + path() + "\" under \"" + parent->path() + "\"");
    return;
  }
  if (parent && &parent->scene() != scene_) {
    log("ENGINE: cannot parent \"" + path() + "\" under an object of another scene");
    return;
  }
  // Activity and world placement follow parent_, so they must be read before it changes.
  const bool wasActive = activeInHierarchy();
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  auto& from = scene_->siblingsOf(*this);
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // This copy keeps the object alive between leaving the old list and entering the new one, since
  // the lists own their objects.
  std::shared_ptr<Object> self = it != from.end() ? *it : shared_from_this();
  if (it != from.end()) from.erase(it);
  parent_ = parent;
  (parent ? parent->children_ : scene_->mutableRoots()).push_back(self);

  if (keepWorld) {
    // The local values are solved against the new parent: world scale 6 under a parent of scale 3
    // becomes local 2.
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
    localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)};
    setRotation(worldRot);
    setPosition(worldPos);
  }

  const bool nowActive = activeInHierarchy();
  // Callbacks run last, when the new place and transform are set, and only if the move changed
  // activity.
  if (wasActive && !nowActive) notifyDeactivated();
  if (!wasActive && nowActive) notifyActivated();
}

size_t Object::siblingIndex() const {
  const auto& list = std::as_const(*scene_).siblingsOf(*this);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

Object* Object::findChild(const std::string& name) const {
  for (const auto& c : children_) {
    // An inactive child hides its whole subtree; otherwise a child's descendants are searched
    // before its next sibling.
    if (!c->activeSelf_ || c->destroyed_) continue;
    if (c->name_ == name) return c.get();
    if (Object* f = c->findChild(name)) return f;
  }
  return nullptr;
}

// --- transform ----------------------------------------------------------------

void Object::setLocalPosition(const Vec3& p) { localPosition_ = p; }
void Object::setLocalRotation(const Quat& q) { localRotation_ = q; }
void Object::setLocalScale(const Vec3& s) { localScale_ = s; }

glm::mat4 Object::localToWorld() const {
  // Applied to a point from right to left: scale, rotation, translation. With scale 2, no rotation
  // and position (3, 0, 0), local (1, 0, 0) goes to (5, 0, 0) in the parent's space.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 Object::position() const {
  if (!parent_) return localPosition_;
  return Vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Object::setPosition(const Vec3& world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = Vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f));
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Object::setRotation(const Quat& world) {
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// The step is turned by the world rotation but not scaled: (1, 0, 0) moves one world unit whatever
// the object's scale.
void Object::translate(const Vec3& delta) { setPosition(position() + rotation() * delta); }

void Object::rotate(const Vec3& degrees) { localRotation_ = localRotation_ * quatFromEuler(degrees); }

// --- components ----------------------------------------------------------------

void Object::attachComponentQuiet(std::shared_ptr<Component> c) {
  c->setObject(this);
  c->setCreatedFrame(currentFrame());
  structureChanged();
  components_.push_back(std::move(c));
}

void Object::attachComponent(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  attachComponentQuiet(std::move(c));
  if (destroyed_ || !activeInHierarchy()) return;
  // Marked before the call, so that a walk started from inside awake does not run it a second
  // time.
  raw->markAwoken();
  callGuarded(raw, "awake", [raw] { raw->awake(); });
  // awake may have disabled or destroyed the component or deactivated the object, so all three are
  // checked after it.
  if (raw->enabled() && !raw->isDestroyed() && activeInHierarchy())
    callGuarded(raw, "onEnable", [raw] { raw->onEnable(); });
}

void Object::destroyComponent(Component* c) {
  if (!c || c->isDestroyed() || &c->object() != this) return;
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  // The entry stays in the list until the end of the frame (loops may be walking
  // it); queries skip it from now on.
  scene_->keepUntilEndOfFrame(*it);
  structureChanged();
  const bool wasLive = c->awoken() && activeInHierarchy();
  // Marked before the callbacks, so destroying the same component again from inside them returns
  // at the first check.
  c->markDestroyed();
  c->stopAllRoutines();
  if (wasLive && c->enabled()) callGuarded(c, "onDisable", [c] { c->onDisable(); });
  if (c->awoken()) callGuarded(c, "onDestroy", [c] { c->onDestroy(); });
}

void Object::pruneDestroyedComponents() {
  structureChanged();
  // Erasing shifts the entries, so this must not run while a loop is walking components_.
  std::erase_if(components_, [](const auto& c) { return c->isDestroyed(); });
}

void Object::markDestroyedRecursive() {
  structureChanged();
  destroyed_ = true;
  for (auto& c : components_) c->markDestroyed();
  for (auto& ch : children_) ch->markDestroyedRecursive();
}

void Object::runPendingAwakes() {
  if (destroyed_ || !activeInHierarchy()) return;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isDestroyed() || c->awoken()) continue;
    c->markAwoken();
    callGuarded(c, "awake", [c] { c->awake(); });
    if (c->enabled() && !c->isDestroyed() && activeInHierarchy()) callGuarded(c, "onEnable", [c] { c->onEnable(); });
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // The copy keeps the child alive even if a callback takes it out of the list.
    std::shared_ptr<Object> ch = children_[i];
    ch->runPendingAwakes();
  }
}

void Object::stopRoutinesRecursive() {
  for (auto& c : components_) c->stopAllRoutines();
  for (auto& ch : children_) ch->stopRoutinesRecursive();
}

void Object::notifyActivated() {
  if (destroyed_ || !activeInHierarchy()) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isDestroyed()) continue;
    // Unlike in runPendingAwakes, components awoken earlier are not skipped: they get onEnable
    // again.
    if (!c->awoken()) {
      c->markAwoken();
      callGuarded(c, "awake", [c] { c->awake(); });
    }
    if (c->enabled() && !c->isDestroyed() && activeInHierarchy()) callGuarded(c, "onEnable", [c] { c->onEnable(); });
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Object> ch = children_[i];
    if (ch->activeSelf_) ch->notifyActivated();
  }
}

void Object::notifyDeactivated() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isDestroyed()) continue;
    // Routines stop even on a disabled or never awoken component; onDisable is kept for those that
    // were awoken and are enabled.
    c->stopAllRoutines();
    if (c->awoken() && c->enabled()) callGuarded(c, "onDisable", [c] { c->onDisable(); });
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    std::shared_ptr<Object> ch = children_[i];
    if (ch->activeSelf_ && !ch->destroyed_) ch->notifyDeactivated();
  }
}

}  // namespace eng
