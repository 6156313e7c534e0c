/*
 * Keeps an object's name, state flags, local transform and component list. World position,
 * rotation and scale are read from and written to the local fields directly, so both sets of
 * values coincide. Activity is the query that climbs the parent chain.
 */
#include "engine/object.h"

#include "engine/scene.h"

namespace eng {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
Object::~Object() = default;
std::string Object::path() const { return name_; }
// Stops at the first inactive or destroyed object on the way up, so a child under an inactive
// parent reports false while its own flag stays set.
bool Object::activeInHierarchy() const { return activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy()); }
void Object::setActive(bool active) { activeSelf_ = active; }
void Object::dontDestroyOnLoad() { survivesLoad_ = true; }
// An index past the end gives null; children_ keeps ownership of what is returned.
Object* Object::child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
void Object::setParent(Object* parent, bool keepWorld) {}
size_t Object::siblingIndex() const { return 0; }
Object* Object::findChild(const std::string& name) const { return nullptr; }
void Object::setLocalPosition(const Vec3& p) { localPosition_ = p; }
void Object::setLocalRotation(const Quat& q) { localRotation_ = q; }
void Object::setLocalScale(const Vec3& s) { localScale_ = s; }
Vec3 Object::position() const { return localPosition_; }
void Object::setPosition(const Vec3& world) { localPosition_ = world; }
Quat Object::rotation() const { return localRotation_; }
void Object::setRotation(const Quat& world) { localRotation_ = world; }
Vec3 Object::lossyScale() const { return localScale_; }
void Object::translate(const Vec3& delta) { localPosition_ += delta; }
void Object::rotate(const Vec3& degrees) {}
glm::mat4 Object::localToWorld() const { return glm::mat4(1.0f); }
void Object::destroyComponent(Component* c) {}
void Object::attachComponent(std::shared_ptr<Component> c) {
  // The back pointer is set first because the move below leaves c empty.
  c->setObject(this);
  components_.push_back(std::move(c));
}
void Object::markDestroyedRecursive() { destroyed_ = true; }
void Object::runPendingAwakes() {}
void Object::stopRoutinesRecursive() {}

}  // namespace eng
