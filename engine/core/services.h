#pragma once
// What the engine's rooms need of one another, in one small access point. The
// composition root (Engine) fills the slots as it makes each service and
// clears them when it ends, so a room reaches its neighbours here rather than
// through the root's header, and can be built, read and tested on its own:
// with no engine running every slot is empty and each room falls back to what
// it does without one (a default camera, no physics world, time 0).
//
// The slots name types only by declaration; a room that uses a slot includes
// that service's header, which must be in a room below its own.

#include <exception>
#include <string>
#include <utility>

#include "engine/core/component.h"

namespace eng {

class Audio;
class Camera;
class Input;
class Object;
class Physics;
class Random;
class Resources;

// The running frame loop, as the rooms see it.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds since the run started (see Engine::time).
  virtual double time() const = 0;
  // Frame time; inside the fixed steps the fixed step.
  virtual float deltaTime() const = 0;
  // Frames begun so far.
  virtual long long frameCount() const = 0;
};

struct Services {
  FrameClock* clock = nullptr;
  Camera* camera = nullptr;
  Input* input = nullptr;
  Physics* physics = nullptr;
  Random* random = nullptr;
  Resources* resources = nullptr;
  Audio* audio = nullptr;  // the sound output, whose mixer sources play on
};

// The running engine's services; every slot empty when none runs.
Services& services();
// Empties every slot (the root calls it when its engine ends).
void resetServices();

// Clock readings that are 0 when no engine runs.
double clockTime();
float clockDeltaTime();
long long clockFrameCount();

// The text of an exception: its what(), or "unknown exception".
std::string describeError(std::exception_ptr e);

// One log line for an exception a component's callback threw:
// "ERROR: <object path> (<type>) in <where>: <what>". The frame goes on.
void reportError(const Object* o, const Component* c, const char* where, std::exception_ptr e);

// Runs a lifecycle callback of `c` so that an exception it throws becomes one
// log line (reportError) instead of ending the frame.
template <class F>
void callGuarded(Component* c, const char* where, F&& f);

template <class F>
void callGuarded(Component* c, const char* where, F&& f) {
  try {
    std::forward<F>(f)();
  } catch (...) {
    reportError(c ? &c->object() : nullptr, c, where, std::current_exception());
  }
}

}  // namespace eng
