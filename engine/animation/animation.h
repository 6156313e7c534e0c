#pragma once
// Keyframe animation and the animator. Both are data: states and keyframes
// come from the scene file.
//
// In a scene file:
//   <Animation default="fade" playOnAwake="false">
//     <state name="fade" length="1" speed="1" loop="false">
//       <key t="0" alpha="1"/>  <key t="1" alpha="0"/>
//     </state>
//   </Animation>
// Keys may set position="x y z" (local), scale="x y z" (or one number),
// rotation="z degrees", alpha, sprite="path", active="true|false" (of the
// object itself); numeric channels are interpolated linearly, sprite and
// active switch at the key. Alpha goes to the object's SpriteRenderer and/or
// UI Image. A state without length lasts until its last key.
// drawScale="s" and drawOffset="x y" (interpolated) change only how the
// sprites of the object and of everything below it are drawn (see
// SpriteRenderer), never a transform: for a bounce or a shake of an object
// whose place and scale the game reads. emit="true" bursts every
// ParticleEmitter of the object and of everything below it when the key is
// reached playing forwards (never backwards, never on a loop's wrap).
// A state that plays to its end (either way) stops with its last values
// applied and its time back at 0; a looping state wraps around.
//
//   <Animator default="idle">
//     <param name="state" type="int" value="0"/>
//     <rule state="talk" when="state == 1"/>  <rule state="idle" when="state == 0"/>
//     <rule state="glow" when="play"/>        (bool true) / when="!play" / trigger names
//   </Animator>
// The animator plays, on the Animation of the same object, the state of the
// first rule whose condition holds (checked every frame), or its default state
// when none holds; it restarts a state only when the selection changes.
// A trigger is reset when its rule fires; the state it started then plays to
// its end (only other triggers can cut it short) and always starts afresh.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Sprite;

struct Keyframe {
  float t = 0;
  std::optional<Vec3> position, scale;
  std::optional<float> rotation, alpha;
  std::shared_ptr<Sprite> sprite;
  std::optional<bool> active;
  std::optional<float> drawScale;
  std::optional<Vec2> drawOffset;
  bool emit = false;
};

struct AnimationState {
  std::string name;
  float length = 1.0f;  // seconds
  float speed = 1.0f;   // negative plays backwards
  float time = 0.0f;    // current time in the state
  bool loop = false;
  std::vector<Keyframe> keys;
};

class Animation : public Component {
 public:
  Animation() = default;
  Animation(const Animation& o);  // a copy carries the states, not what is playing
  std::vector<AnimationState> states;
  std::string defaultClip;
  bool playOnAwake = false;

  AnimationState* state(const std::string& name);  // nullptr when unknown
  // Plays a state from its current time with its current speed (callers set
  // speed and time first to play backwards from the end).
  // The state's values at its current time are applied at once. An unknown
  // name is logged and returns false.
  bool play(const std::string& name);
  bool play();  // the default clip, from the start (the end when its speed is negative)
  void stop();
  bool isPlaying() const { return !playing_.empty(); }
  const std::string& playingState() const { return playing_; }
  void awake() override;
  void update() override;               // advances time and applies keys
  void apply(const AnimationState& s);  // the state's values at its current time

 private:
  void emitKeys(const AnimationState& s, float from, float to, bool fromIncluded);
  std::string playing_;
  bool fresh_ = false;  // the playing state has not advanced yet: a key at its start time still fires
};

class Animator : public Component {
 public:
  struct Rule {
    std::string state;
    std::string param;
    enum Op { IsTrue, IsFalse, Eq, Ne, Gt, Lt, Trigger } op = IsTrue;
    int value = 0;
  };
  std::map<std::string, int> ints;
  std::map<std::string, bool> bools;
  std::map<std::string, bool> triggers;
  std::vector<Rule> rules;
  std::string defaultState;

  Animator() = default;
  Animator(const Animator& o);  // a copy carries parameters and rules, not the current state
  void setBool(const std::string& n, bool v) { bools[n] = v; }
  bool getBool(const std::string& n) const;
  void setInteger(const std::string& n, int v) { ints[n] = v; }
  int getInteger(const std::string& n) const;
  void setTrigger(const std::string& n) { triggers[n] = true; }
  const std::string& currentState() const { return current_; }
  bool holds(const Rule& r) const;  // whether the rule's condition is met now
  void update() override;

 private:
  std::string current_;
  bool holding_ = false;  // the current state was started by a trigger and plays out
  bool warned_ = false;   // "no Animation" was logged
};

// Registers Animation and Animator with the scene loader.
void registerAnimationComponents();

}  // namespace eng
