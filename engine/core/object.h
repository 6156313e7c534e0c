#pragma once
// Scene objects: a name, an active flag, ordered children, a transform and the
// components attached to it. Objects are owned by their scene (roots) or by
// their parent (children); code holds raw pointers for the length of a call and
// Ref<Object> (a weak handle) in fields.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Component;
class Scene;

// Counts changes of the shape of the scenes: objects made, moved, removed,
// freed or (de)activated, components attached, removed or freed. A cache of
// what a walk over a scene meets is good while this has not moved.
namespace detail {
inline unsigned long long structureVersion = 0;
}
inline unsigned long long structureVersion() { return detail::structureVersion; }
inline void structureChanged() { ++detail::structureVersion; }

class Object : public std::enable_shared_from_this<Object> {
 public:
  // Objects are made through Scene::createObject / Scene::instantiate, never directly.
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // --- identity ---------------------------------------------------------
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Path from the root, names joined by "/" ("NineObjects/Item1").
  std::string path() const;
  Scene& scene() const { return *scene_; }
  Ref<Object> ref() { return Ref<Object>(weak_from_this()); }

  // --- activity -----------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  // True when this object and every ancestor is active (and it is not destroyed).
  bool activeInHierarchy() const;
  // Deactivating stops the routines of every component below; activating runs
  // the pending awake calls of components that were never active.
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }
  // Keep this object's root (and everything under it) when another scene is loaded.
  void dontDestroyOnLoad();
  bool survivesLoad() const { return survivesLoad_; }

  // --- hierarchy ----------------------------------------------------------
  Object* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Object* child(size_t index) const;  // nullptr when out of range
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  // Reparent (nullptr = scene root); the object goes last among its new
  // siblings. With keepWorld the world placement (position, rotation, scale) is
  // kept by adjusting the local transform; otherwise local values are kept.
  // Parenting under itself, a descendant or a destroyed object is refused (logged).
  void setParent(Object* parent, bool keepWorld = true);
  // Index of this object among its parent's (or the scene's root) children.
  size_t siblingIndex() const;
  // First active descendant (depth first, in child order) with this name.
  Object* findChild(const std::string& name) const;

  // --- transform ----------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);

  Vec3 position() const;  // world
  void setPosition(const Vec3& world);
  Quat rotation() const;  // world
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  Vec3 lossyScale() const;  // world scale, ignoring shear
  // Move along the object's own axes (rotation and scale of the parent are not applied twice).
  void translate(const Vec3& delta);
  // Turn about the object's own axes by Euler degrees.
  void rotate(const Vec3& degrees);
  // World matrix (column major, glm).
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

  // --- components ---------------------------------------------------------
  // Adds a new component of type T; its awake() runs now if the object is
  // active in the hierarchy, otherwise when it first becomes active.
  template <class T>
  T* addComponent();
  // First component that is a T (or derives from T), or nullptr. Destroyed
  // components are never returned.
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Removes the component at once from queries; it is freed at the end of the frame.
  void destroyComponent(Component* c);

  // Engine internals (scene, loader, clone). Not for game code.
  // Attaches a component and runs its awake (and onEnable) now when the object is active.
  void attachComponent(std::shared_ptr<Component> c);
  // Attaches without any lifecycle call (loader and clone; runPendingAwakes follows).
  void attachComponentQuiet(std::shared_ptr<Component> c);
  // Marks this object, its children and all their components destroyed.
  void markDestroyedRecursive();
  // awake + onEnable for every component below that has not been awoken, when active.
  void runPendingAwakes();
  void stopRoutinesRecursive();
  // onEnable / onDisable (and stopped routines) for the subtree whose activity just changed.
  void notifyActivated();
  void notifyDeactivated();
  // Drops components destroyed on their own (called when their memory is freed).
  void pruneDestroyedComponents();
  // True when `o` is this object or one of its descendants.
  bool isSelfOrDescendant(const Object* o) const;
  std::vector<std::shared_ptr<Object>>& mutableChildren() {
    structureChanged();
    return children_;
  }
  void setParentRaw(Object* p) { parent_ = p; }

 private:
  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool survivesLoad_ = false;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = identityQuat();
  Vec3 localScale_{1, 1, 1};
};

}  // namespace eng

#include "engine/core/component.h"

namespace eng {

template <class T>
T* Object::addComponent() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
  auto c = std::make_shared<T>();
  if constexpr (std::is_copy_constructible_v<T>) {
    c->setCloner([](const Component& src) -> std::shared_ptr<Component> {
      return std::make_shared<T>(static_cast<const T&>(src));
    });
  }
  T* raw = c.get();
  attachComponent(std::move(c));
  return raw;
}

template <class T>
T* Object::getComponent() const {
  for (const auto& c : components_) {
    if (c->isDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->isDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

}  // namespace eng
