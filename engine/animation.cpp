/*
 * Finds animation states by name with a linear search and reads animator parameters from maps,
 * where a name that was never set reads as false or 0 and is not added to the map by the lookup.
 */
#include "engine/animation.h"

#include "engine/engine_internal.h"

namespace eng {

AnimationState* Animation::state(const std::string& name) {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}
bool Animation::play(const std::string& name) { return state(name) != nullptr; }
bool Animation::play() { return play(defaultClip); }
void Animation::stop() { playing_.clear(); }
void Animation::awake() {}
void Animation::update() {}
void Animation::apply(const AnimationState&) {}

bool Animator::getBool(const std::string& n) const {
  auto it = bools.find(n);
  return it != bools.end() && it->second;
}
int Animator::getInteger(const std::string& n) const {
  auto it = ints.find(n);
  return it == ints.end() ? 0 : it->second;
}
void Animator::update() {}

void registerAnimationComponents() {}

}  // namespace eng
