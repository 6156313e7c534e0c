/*
 * Holds a component's enabled flag, cloner and routines, and names its dynamic type.
 */
#include "engine/component.h"

#include "engine/object.h"

namespace eng {

// Only the flag and cloner carry over; routines stay with the source.
Component::Component(const Component& o) : std::enable_shared_from_this<Component>(), enabled_(o.enabled_), cloner_(o.cloner_) {}
Component::~Component() = default;
void Component::setEnabled(bool e) { enabled_ = e; }
std::string Component::typeName() const { return typeid(*this).name(); }
void Component::startRoutine(Routine r) {}
void Component::stopAllRoutines() { routines_.clear(); }

}  // namespace eng
