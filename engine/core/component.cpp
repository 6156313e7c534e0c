#include "engine/core/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"

namespace eng {

namespace {

std::string demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out) ? out : mangled;
  std::free(out);
  return name;
}

}  // namespace

Component::Component(const Component& o)
    : std::enable_shared_from_this<Component>(), drawKind_(o.drawKind_), enabled_(o.enabled_), cloner_(o.cloner_) {}

Component::~Component() = default;

Scene& Component::scene() const { return object_->scene(); }
Context& Component::context() const { return object_->scene().context(); }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!object_ || destroyed_ || !awoken_ || !object_->activeInHierarchy()) return;
  if (services().clock) {
    callGuarded(this, e ? "onEnable" : "onDisable", [this, e] { e ? onEnable() : onDisable(); });
  } else {
    e ? onEnable() : onDisable();
  }
}

std::string Component::typeName() const {
  if (const TypeInfo* t = Registry::instance().find(std::type_index(typeid(*this)))) return t->name;
  return demangle(typeid(*this).name());
}

void Component::startRoutine(Routine r) {
  if (r.done()) return;
  if (!object_ || destroyed_ || !object_->activeInHierarchy()) {
    log("ENGINE: routine not started: " + (object_ ? object_->path() : std::string("(no object)")) + " (" + typeName() +
        ") is " + (destroyed_ ? "destroyed" : "inactive"));
    return;
  }
  Routine::Handle h = r.handle();
  routines_.push_back(std::move(r));
  // Runs synchronously up to the first wait. The routine may stop itself or
  // destroy this component meanwhile; the handle stays valid until the end of
  // the frame either way (stopped routines are kept by the scene).
  h.resume();
  if (!h.done()) return;
  auto it = std::find_if(routines_.begin(), routines_.end(), [h](const Routine& x) { return x.handle() == h; });
  std::exception_ptr error = h.promise().error;
  if (it != routines_.end()) routines_.erase(it);  // the frame is over: nothing of it runs any more
  if (error && services().clock) reportError(object_, this, "routine", error);
}

void Component::stopAllRoutines() {
  if (routines_.empty()) return;
  if (object_) {
    object_->scene().keepUntilEndOfFrame(std::move(routines_));
  }
  routines_.clear();
}

}  // namespace eng
