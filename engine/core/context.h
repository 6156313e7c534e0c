#pragma once
// What a component may ask of the engine that runs it: the scene it lives in,
// the services (random numbers, pictures and sounds, preferences, input,
// physics, sound, the camera, push messages), the clock and scene changes.
// A component reaches it through its own scene (Component::context()), so
// game code never looks for a running engine and needs no engine header: it
// includes this and the header of each service it uses.
//
// The Engine is the only implementation; a scene made outside one (a unit
// test's bare Scene) has none, and asking it for one throws.

#include "engine/core/services.h"

namespace eng {

class Audio;
class Camera;
class Input;
class Physics;
class Prefs;
class PushClient;
class Random;
class Resources;
class Scene;

class Context : public FrameClock {
 public:
  // --- the scene --------------------------------------------------------------
  virtual Scene& scene() = 0;
  // Scene changes, as Engine::loadScene / hasScene / prefetchScene describe.
  virtual bool loadScene(int number) = 0;
  virtual bool hasScene(int number) = 0;
  virtual void prefetchScene(int number) = 0;
  // Seconds since the current scene was loaded.
  virtual float timeSinceLevelLoad() const = 0;

  // --- services ---------------------------------------------------------------
  virtual Camera& camera() = 0;
  virtual Resources& resources() = 0;
  virtual Prefs& prefs() = 0;
  virtual Random& random() = 0;
  virtual Input& input() = 0;
  virtual Physics& physics() = 0;
  virtual Audio& audio() = 0;
  virtual PushClient& push() = 0;

  // --- the run ----------------------------------------------------------------
  // Today's calendar day (days since 1970-01-01).
  virtual int today() const = 0;
  // Whether what is drawn can be seen (false while minimised or in the background).
  virtual bool shown() const = 0;
  // Whether the platform's start-up splash still shows.
  virtual bool splashShowing() const = 0;
  // Ends the run after this frame (see Engine::quit).
  virtual void quit() = 0;
};

}  // namespace eng
