#pragma once
// Base of every behaviour attached to a scene object.
//
// The loop calls, for components of objects that are active in the hierarchy:
//   awake()        once, when the component is added (or loaded / cloned) and
//                  its object is active, else when the object first becomes active;
//   start()        once, before the component's first update. Components made
//                  during a frame get it at the start of the next frame;
//   update()       every frame while enabled;
//   fixedUpdate()  at every fixed step (0.02 s) while enabled;
//   onTriggerEnter/Stay/Exit(other)  for 2D trigger contacts (see physics.h);
//   onEnable()     right after awake() when enabled, and whenever the component
//                  is enabled or its object becomes active in the hierarchy;
//   onDisable()    when it is disabled, its object stops being active in the
//                  hierarchy, or before onDestroy() of a live component;
//   onDestroy()    when the component or its object is destroyed (only if it
//                  was ever awoken);
//   onApplicationQuit()  once when the program is about to quit (components of
//                  active objects, enabled or not).
// Components made during a frame get neither update nor fixedUpdate in it.
// Disabling keeps routines running; deactivating the object or destroying
// stops them. An exception escaping any of these (or a routine) is logged as
// "ERROR: <object path> (<type name>) in <callback>: <what>" and the frame goes on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class Object;
class Collider2D;
class Context;
class Scene;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies (used by clone) carry the public state but no owner, no routines and
  // no lifecycle progress: the copy gets its own awake and start.
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object& object() const { return *object_; }  // the owning scene object
  // The owning object's scene, and the engine that runs it (context.h): how
  // a component reaches the services, the clock and the other objects.
  Scene& scene() const;
  Context& context() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isDestroyed() const { return destroyed_; }
  // Name of the component's type as registered (falls back to the C++ name).
  std::string typeName() const;
  Ref<Component> ref() { return Ref<Component>(weak_from_this()); }

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider2D& other) {}
  virtual void onTriggerStay(Collider2D& other) {}
  virtual void onTriggerExit(Collider2D& other) {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}
  // Called on the components of a scene as its file is built: ahead, while a
  // loading overlay fills (on objects built aside and dropped unseen, which
  // get no other call), and when the scene is loaded. A component that will
  // show pictures no object of the scene names (chosen at run time) asks the
  // resources for them here, so they decode before the scene's first frame
  // and the scene change keeps them. It may read its own fields and the
  // preferences, nothing of the scene.
  virtual void askForPictures() {}

  // Starts a routine owned by this component; it runs up to its first wait now.
  // Refused (with a log line) when the object is not active in the hierarchy.
  void startRoutine(Routine r);
  void stopAllRoutines();
  size_t routineCount() const { return routines_.size(); }

  // Engine internals.
  using Cloner = std::shared_ptr<Component> (*)(const Component&);
  void setCloner(Cloner c) { cloner_ = c; }
  Cloner cloner() const { return cloner_; }
  void setObject(Object* o) { object_ = o; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  void markAwoken() { awoken_ = true; }
  void markStarted() { started_ = true; }
  void markDestroyed() { destroyed_ = true; }
  long long createdFrame() const { return createdFrame_; }
  void setCreatedFrame(long long f) { createdFrame_ = f; }
  std::vector<Routine>& routines() { return routines_; }
  // What a frame's drawing makes of this component, so that the walk over
  // the scene needs no type query per component. Set by the drawable types'
  // constructors (a subclass keeps its base's); None for everything else.
  enum class DrawKind : unsigned char { None, Sprite, Particles, Image, Text };
  DrawKind drawKind() const { return drawKind_; }

 protected:
  explicit Component(DrawKind kind) : drawKind_(kind) {}

 private:
  DrawKind drawKind_ = DrawKind::None;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  long long createdFrame_ = 0;
  Cloner cloner_ = nullptr;
  std::vector<Routine> routines_;
};

}  // namespace eng
