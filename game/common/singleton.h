#pragma once
// Base of single-instance components. With isPersistant set, the first
// instance survives scene loads and a later persistent one removes its own
// scene object; without it each new instance simply takes over.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace game {

template <class T>
class Singleton : public eng::Component {
 public:
  // The current instance (empty when none, or when it has been destroyed).
  static inline eng::Ref<T> instance;
  bool isPersistant = false;  // set in the scene

  // The creation step; subclasses extending it call this first and stop when
  // their object was destroyed by it.
  void awake() override {
    T* self = static_cast<T*>(this);
    if (isPersistant) {
      if (instance && instance.get() != self) {
        object().scene().destroy(&object());
      } else {
        instance = eng::refTo(self);
      }
      if (!object().isDestroyed()) object().dontDestroyOnLoad();
    } else {
      instance = eng::refTo(self);
    }
  }
};

}  // namespace game
