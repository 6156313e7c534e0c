#pragma once
// The live scene: its root objects in order, lookup by name, creation, clone
// and destruction. One Scene exists per loaded scene number; objects marked
// to survive loads are moved into the next one.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Context;

class Scene {
 public:
  explicit Scene(int number = 0);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int number() const { return number_; }
  void setNumber(int n) { number_ = n; }
  // Colour that fills the window margins around the reference area.
  Color background() const { return background_; }
  void setBackground(Color c) { background_ = c; }
  // The engine that runs this scene, for its components (see context.h).
  // Throws std::logic_error for a scene no engine runs.
  Context& context() const;
  void setContext(Context* c) { context_ = c; }

  // New empty active root object.
  Object* createObject(const std::string& name, Object* parent = nullptr);
  // Deep copy of `source` with every child and component (public fields copied,
  // lifecycle fresh). Placed at the given world position and rotation under
  // `parent` (nullptr = root). Awake runs at once for active copies.
  Object* instantiate(const Object& source, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
  Object* instantiate(const Object& source);  // same placement, same parent
  // Takes the object (and its children) out of every query and child list at
  // once; their routines stop, onDisable (if it was active) and onDestroy (if
  // it was awoken) run now; memory is freed at the end of the frame.
  void destroy(Object* o);
  // Destroys every root object (but those marked to survive loads when
  // `keepPersistent`), in order, as destroy() would one by one, in time linear
  // in the number of objects.
  void destroyRoots(bool keepPersistent);

  // First object active in the hierarchy with this name, in hierarchy order
  // (depth first, roots in order, children in order).
  Object* find(const std::string& name) const;
  // Object by path from a root ("NineObjects/Item1"), active or not.
  Object* findPath(const std::string& path) const;
  // Object by name, active or not (scene loading and tools).
  Object* findAny(const std::string& name) const;

  const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
  std::vector<std::shared_ptr<Object>>& mutableRoots() {
    structureChanged();
    return roots_;
  }
  // Visit every object depth first in hierarchy order; stops descending into
  // inactive objects when activeOnly.
  template <class F>
  void forEach(F&& f, bool activeOnly = true) const {
    for (const auto& r : roots_) visit(*r, f, activeOnly);
  }

  // Frees destroyed objects and components (called by the loop at the end of a frame).
  void collectGarbage();
  void keepUntilEndOfFrame(std::shared_ptr<Object> o) { graveyard_.push_back(std::move(o)); }
  void keepUntilEndOfFrame(std::shared_ptr<Component> c) { componentGraveyard_.push_back(std::move(c)); }
  // Stopped routines: one of them may be the routine that is running right now,
  // so its frame is destroyed only at the end of the frame.
  void keepUntilEndOfFrame(std::vector<Routine>&& routines);
  // The list that holds `o`: its parent's children or the scene's roots (the
  // mutable one is for changing it).
  std::vector<std::shared_ptr<Object>>& siblingsOf(const Object& o);
  const std::vector<std::shared_ptr<Object>>& siblingsOf(const Object& o) const;

 private:
  template <class F>
  static void visit(Object& o, F& f, bool activeOnly) {
    if (activeOnly && !o.activeSelf()) return;
    f(o);
    // Children may be added during the visit; index loop keeps it safe.
    for (size_t i = 0; i < o.children().size(); ++i) visit(*o.children()[i], f, activeOnly);
  }

  // Takes `o` (held by `keep`) out of the queries and runs its teardown calls.
  void retire(Object* o, std::shared_ptr<Object> keep, bool wasActive);

  int number_;
  Context* context_ = nullptr;
  Color background_{0.55f, 0.8f, 0.95f, 1.0f};
  std::vector<std::shared_ptr<Object>> roots_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  std::vector<std::shared_ptr<Component>> componentGraveyard_;
  std::vector<Routine> routineGraveyard_;
};

}  // namespace eng
