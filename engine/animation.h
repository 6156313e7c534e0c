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
// Keys may set position="x y z" (local), scale="x y z", rotation="z degrees",
// alpha, sprite="path", active="true|false" (of the object itself); numeric
// channels are interpolated linearly, sprite and active switch at the key.
// Alpha goes to the object's SpriteRenderer and/or UI Image.
//
//   <Animator default="idle">
//     <param name="state" type="int" value="0"/>
//     <rule state="talk" when="state == 1"/>  <rule state="idle" when="state == 0"/>
//     <rule state="glow" when="play"/>        (bool true) / when="!play" / trigger names
//   </Animator>
// The animator plays, on the Animation of the same object, the state of the
// first rule whose condition holds (checked every frame); triggers are reset
// when a rule using them fires.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Sprite;

struct Keyframe {
  float t = 0;
  std::optional<Vec3> position, scale;
  std::optional<float> rotation, alpha;
  std::shared_ptr<Sprite> sprite;
  std::optional<bool> active;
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
  std::vector<AnimationState> states;
  std::string defaultClip;
  bool playOnAwake = false;

  AnimationState* state(const std::string& name);  // nullptr when unknown
  // Plays a state from its current time with its current speed (callers set
  // speed and time first to play backwards from the end).
  bool play(const std::string& name);
  bool play();  // the default clip, from the start
  void stop();
  bool isPlaying() const { return !playing_.empty(); }
  const std::string& playingState() const { return playing_; }
  void awake() override;
  void update() override;  // advances time and applies keys
  void apply(const AnimationState& s);

 private:
  std::string playing_;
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

  void setBool(const std::string& n, bool v) { bools[n] = v; }
  bool getBool(const std::string& n) const;
  void setInteger(const std::string& n, int v) { ints[n] = v; }
  int getInteger(const std::string& n) const;
  void setTrigger(const std::string& n) { triggers[n] = true; }
  const std::string& currentState() const { return current_; }
  void update() override;

 private:
  std::string current_;
};

}  // namespace eng
