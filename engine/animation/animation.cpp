// Keyframe animation states and the animator that picks between them. Both
// are data from the scene file; see animation.h for the markup.

#include "engine/animation/animation.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// Value of an interpolated channel at time t: linear between the keys around
// t, held before the first and after the last key. Nothing when no key sets it.
template <class T, class Get>
std::optional<T> sample(const std::vector<Keyframe>& keys, float t, Get get) {
  // One pass keeps the latest setting key at or before t and the earliest at or after it, so the
  // keys need not be sorted. With alpha 1 at t 0 and alpha 0 at t 1, sampling at 0.25 gives f =
  // 0.25 and alpha 0.75.
  const Keyframe* before = nullptr;
  const Keyframe* after = nullptr;
  for (const auto& k : keys) {
    if (!get(k)) continue;
    if (k.t <= t && (!before || k.t >= before->t)) before = &k;
    if (k.t >= t && (!after || k.t < after->t)) after = &k;
  }
  if (before && after) {
    // A key exactly at t is both before and after, and dividing by their distance would divide by
    // zero. When several keys share that time, the one later in the list wins.
    if (after->t <= before->t) return *get(*before);
    float f = (t - before->t) / (after->t - before->t);
    return *get(*before) + (*get(*after) - *get(*before)) * f;
  }
  if (before) return *get(*before);
  if (after) return *get(*after);
  return std::nullopt;
}

// Key whose switched channel (sprite, active) is in force at time t: the last
// key at or before t. Before the first such key the channel is left alone.
template <class Has>
const Keyframe* stepKey(const std::vector<Keyframe>& keys, float t, Has has) {
  const Keyframe* before = nullptr;
  for (const auto& k : keys) {
    if (!has(k)) continue;
    // With >= the later of two keys at the same time wins, as in sample().
    if (k.t <= t && (!before || k.t >= before->t)) before = &k;
  }
  return before;
}

// Backward play begins at the end: a state of length 2 with speed -1 starts at 2, and one with
// speed 0 or more starts at 0.
float startTime(const AnimationState& s) { return s.speed < 0 ? s.length : 0.0f; }

// Calls f on the object and on every object below it.
template <class F>
void forSubtree(Object& o, F&& f) {
  // The object itself comes before its children, and the child count is read again on each pass.
  f(o);
  for (size_t i = 0; i < o.childCount(); ++i)
    if (Object* c = o.child(i)) forSubtree(*c, f);
}

}  // namespace

// --- Animation -----------------------------------------------------------------

Animation::Animation(const Animation& o)
    : Component(o), states(o.states), defaultClip(o.defaultClip), playOnAwake(o.playOnAwake) {}

// The pointer goes into the states vector, so it holds only until that vector changes. States read
// from a scene file have unique names, so the first match is the only one.
AnimationState* Animation::state(const std::string& name) {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Does not rewind: the state goes on from its stored time, so callers that want the start set the
// time first. An unknown name is logged and leaves whatever is playing untouched.
bool Animation::play(const std::string& name) {
  AnimationState* s = state(name);
  if (!s) {
    log("ANIMATION: no state \"" + name + "\" on " + object().path());
    return false;
  }
  playing_ = name;
  // Tells the next update that a key exactly at the current time has not emitted yet.
  fresh_ = true;
  // The pose is set at once instead of at the next update.
  apply(*s);
  return true;
}

bool Animation::play() {
  AnimationState* s = state(defaultClip);
  if (!s) {
    log("ANIMATION: no default state \"" + defaultClip + "\" on " + object().path());
    return false;
  }
  // Rewound here because play(name) keeps the stored time.
  s->time = startTime(*s);
  return play(defaultClip);
}

// The state keeps its time and the object its last pose, so a later play(name) resumes from there.
void Animation::stop() { playing_.clear(); }

void Animation::awake() {
  if (playOnAwake) play();
}

void Animation::update() {
  if (playing_.empty()) return;
  // Looked up by name on each update, as no pointer into the states is kept. If the state has
  // gone, playing simply ends.
  AnimationState* s = state(playing_);
  if (!s) {
    playing_.clear();
    return;
  }
  float dt = clockDeltaTime();
  const float before = s->time;
  // Taken and cleared together, so the starting key is included for one update only.
  const bool fromIncluded = fresh_;
  fresh_ = false;
  s->time += dt * s->speed;
  // The fmod of an infinite time is NaN, and NaN fails both end tests below, so the state would
  // never finish. It starts again instead.
  if (!std::isfinite(s->time)) s->time = startTime(*s);
  // Only forward play emits. This must run before the time is wrapped or clamped, as it needs the
  // time actually reached. Without loop the range is cut at the end: a state of length 1 stepping
  // from 0.9 to 1.1 emits keys up to 1.
  if (s->speed > 0) emitKeys(*s, before, s->loop ? s->time : std::min(s->time, s->length), fromIncluded);
  bool ended = false;
  // A looping state of length 0 cannot wrap, since fmod by zero is NaN, so it goes through the end
  // tests like a state that does not loop.
  if (s->loop && s->length > 0) {
    s->time = std::fmod(s->time, s->length);
    // fmod keeps the sign, so backward play needs the shift: with length 2, a time of -0.5 becomes
    // 1.5.
    if (s->time < 0) s->time += s->length;
  } else if (s->speed >= 0 && s->time >= s->length) {
    // Clamped so that the last apply shows the exact end pose, however far the frame overshot.
    s->time = s->length;
    ended = true;
  } else if (s->speed < 0 && s->time <= 0) {
    s->time = 0;
    ended = true;
  }
  if (ended) {
    // Stopped first: an "active" key may switch this very object off.
    playing_.clear();
    apply(*s);
    // Ready for another forward play(name). A backward run must have its time set to the length
    // first, or it ends on its first update.
    s->time = 0;
    return;
  }
  apply(*s);
}

// The range leaves out `from` and includes `to`, so a key where two frames meet emits once: steps
// 0.4 to 0.5 and 0.5 to 0.6 fire a key at 0.5 in the first step only. Right after play,
// fromIncluded adds `from` itself, without which a key at 0 would be missed. Several emitting keys
// within one step still cause a single emission.
void Animation::emitKeys(const AnimationState& s, float from, float to, bool fromIncluded) {
  bool any = false;
  for (const Keyframe& k : s.keys) any = any || (k.emit && (k.t > from || (fromIncluded && k.t == from)) && k.t <= to);
  if (!any) return;
  forSubtree(object(), [](Object& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* e = o.getComponent<ParticleEmitter>()) e->emit();
  });
}

// Sets only the channels that some key of the state uses and leaves the others as they are. It
// reads the time but does not advance it.
void Animation::apply(const AnimationState& s) {
  Object& o = object();
  const auto& keys = s.keys;
  float t = s.time;
  if (auto p = sample<Vec3>(keys, t, [](const Keyframe& k) { return k.position; })) o.setLocalPosition(*p);
  if (auto sc = sample<Vec3>(keys, t, [](const Keyframe& k) { return k.scale; })) o.setLocalScale(*sc);
  if (auto r = sample<float>(keys, t, [](const Keyframe& k) { return k.rotation; })) {
    // Keys turn the object about z only, so x and y are carried over.
    Vec3 e = o.localEulerAngles();
    o.setLocalEulerAngles(Vec3(e.x, e.y, *r));
  }
  if (auto a = sample<float>(keys, t, [](const Keyframe& k) { return k.alpha; })) {
    // Key values are not range-checked at load. The clamp comes after interpolation, so halfway
    // between keys of 0 and 2 the alpha is already 1.
    float alpha = std::clamp(*a, 0.0f, 1.0f);
    if (auto* sr = o.getComponent<SpriteRenderer>()) sr->color.a = alpha;
    if (auto* img = o.getComponent<Image>()) img->color.a = alpha;
  }
  // Unlike alpha, which goes to both components, a sprite goes to the Image only when there is no
  // SpriteRenderer.
  if (auto* k = stepKey(keys, t, [](const Keyframe& k) { return k.sprite != nullptr; })) {
    if (auto* sr = o.getComponent<SpriteRenderer>())
      sr->sprite = k->sprite;
    else if (auto* img = o.getComponent<Image>())
      img->sprite = k->sprite;
  }
  // These two reach the SpriteRenderers of the whole subtree, each given the same value, while the
  // position, scale and rotation above are set on this object alone.
  auto drawScale = sample<float>(keys, t, [](const Keyframe& k) { return k.drawScale; });
  auto drawOffset = sample<Vec2>(keys, t, [](const Keyframe& k) { return k.drawOffset; });
  if (drawScale || drawOffset)
    forSubtree(o, [&](Object& each) {
      if (auto* sr = each.getComponent<SpriteRenderer>()) {
        if (drawScale) sr->drawScale = *drawScale;
        if (drawOffset) sr->drawOffset = *drawOffset;
      }
    });
  // Last, as it may switch off the animating object itself.
  if (auto* k = stepKey(keys, t, [](const Keyframe& k) { return k.active.has_value(); })) {
    // The key stays in force on later frames, so setActive is called only when the state differs.
    if (o.activeSelf() != *k->active) o.setActive(*k->active);
  }
}

// --- Animator --------------------------------------------------------------------

Animator::Animator(const Animator& o)
    : Component(o), ints(o.ints), bools(o.bools), triggers(o.triggers), rules(o.rules), defaultState(o.defaultState) {}

bool Animator::getBool(const std::string& n) const {
  auto it = bools.find(n);
  return it != bools.end() && it->second;
}

int Animator::getInteger(const std::string& n) const {
  auto it = ints.find(n);
  return it == ints.end() ? 0 : it->second;
}

// Only tests. A raised trigger is lowered in update() when its own rule fires, so one whose rule
// was not reached stays raised for a later frame.
bool Animator::holds(const Rule& r) const {
  switch (r.op) {
    case Rule::IsTrue: return getBool(r.param);
    case Rule::IsFalse: return !getBool(r.param);
    case Rule::Eq: return getInteger(r.param) == r.value;
    case Rule::Ne: return getInteger(r.param) != r.value;
    case Rule::Gt: return getInteger(r.param) > r.value;
    case Rule::Lt: return getInteger(r.param) < r.value;
    case Rule::Trigger: {
      auto it = triggers.find(r.param);
      return it != triggers.end() && it->second;
    }
  }
  return false;
}

// The first rule that holds wins, so the order of the rules is their priority. A trigger rule
// restarts its state even if it is the current one. Other rules and the default act only on a
// change, so a state that has played to its end is not replayed while its rule keeps holding.
void Animator::update() {
  Animation* anim = object().getComponent<Animation>();
  if (!anim) {
    // Logged once per animator, not on every frame.
    if (!warned_) log("ANIMATION: animator on " + object().path() + " has no Animation to play");
    warned_ = true;
    return;
  }
  // A state started by a trigger plays out before the rules are looked at again.
  if (holding_ && !(anim->isPlaying() && anim->playingState() == current_)) holding_ = false;

  const Rule* fired = nullptr;
  for (const auto& r : rules) {
    // While a triggered state plays, only another trigger may interrupt it.
    if (holding_ && r.op != Rule::Trigger) continue;
    if (holds(r)) {
      fired = &r;
      break;
    }
  }
  std::string target;
  bool restart = false;
  if (fired) {
    target = fired->state;
    if (fired->op == Rule::Trigger) {
      // Lowered here so that one setTrigger fires one rule once.
      triggers[fired->param] = false;
      holding_ = true;
      restart = true;
    }
  } else if (!holding_) {
    // With no rule holding, the default takes over. While a triggered state still plays, the
    // target stays empty instead and the return below leaves that state alone.
    target = defaultState;
  }
  if (target.empty() || (target == current_ && !restart)) return;
  // Set even if the play below fails, so a rule that keeps naming an unknown state does not log it
  // every frame.
  current_ = target;
  // play(target) continues from the stored time, so the state is rewound first.
  if (AnimationState* s = anim->state(target)) s->time = startTime(*s);
  anim->play(target);
}

// --- scene-file markup -------------------------------------------------------------

namespace {

// Includes the name attribute when there is one, so a message tells a state from its siblings.
std::string where(const pugi::xml_node& n) {
  std::string name = n.attribute("name").as_string();
  return "<" + std::string(n.name()) + (name.empty() ? "" : " name=\"" + name + "\"") + ">";
}

// Errors carry the element's place so the loader can name its line.
[[noreturn]] void bad(const pugi::xml_node& n, const std::string& message) {
  throw FieldError(message, n.offset_debug());
}

// Makes a misspelt attribute a load error, where it would otherwise be ignored and the default
// used.
void onlyAttributes(const pugi::xml_node& n, std::initializer_list<const char*> allowed) {
  for (auto a : n.attributes()) {
    bool ok = false;
    for (const char* x : allowed) ok = ok || std::string(a.name()) == x;
    if (!ok) bad(n, "unknown attribute \"" + std::string(a.name()) + "\" on " + where(n));
  }
}

template <class T>
T attr(const pugi::xml_node& n, const char* name, LoadContext& ctx, T fallback) {
  auto a = n.attribute(name);
  // Only a missing attribute gives the fallback. One that is present but cannot be read is an
  // error, thrown again with the element's place.
  if (!a) return fallback;
  T v = fallback;
  try {
    FieldCodec<T>::parse(v, a.value(), ctx);
  } catch (const FieldError& e) {
    bad(n, "bad " + std::string(name) + " on " + where(n) + ": " + e.what());
  }
  return v;
}

// "x y z", or one number for all three.
Vec3 scaleAttr(const pugi::xml_node& n, LoadContext& ctx) {
  // Text without a space, tab or comma is a single number, so "2" becomes 2 2 2, while "2 2 1" is
  // read as a vector.
  std::string text = trimmed(n.attribute("scale").value());
  if (!text.empty() && text.find_first_of(" \t,") == std::string::npos) {
    float f = attr<float>(n, "scale", ctx, 1.0f);
    return Vec3(f, f, f);
  }
  return attr<Vec3>(n, "scale", ctx, Vec3(1, 1, 1));
}

// NaN compares false with every number, which would upset the sorting of keys and the end tests,
// so it is refused at load along with infinities.
void finite(float v, const pugi::xml_node& n, const char* what) {
  if (!std::isfinite(v)) bad(n, std::string(what) + " is not a number on " + where(n));
}

// Everything is read into a local list and moved into the component at the end, so an error on the
// way leaves its states unchanged.
void readAnimation(Component& c, const pugi::xml_node& node, LoadContext& ctx) {
  auto& anim = static_cast<Animation&>(c);
  std::vector<AnimationState> states;
  std::set<std::string> names;
  for (auto child : node.children()) {
    // Comments and text between elements are skipped.
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) != "state")
      bad(child, "unexpected <" + std::string(child.name()) + "> in <Animation> (only <state>)");
    onlyAttributes(child, {"name", "length", "speed", "time", "loop"});
    AnimationState s;
    s.name = trimmed(child.attribute("name").value());
    if (s.name.empty()) bad(child, "<state> without a name in <Animation>");
    // state() returns the first match, so a second state of the same name could not be reached.
    if (!names.insert(s.name).second) bad(child, "two states named \"" + s.name + "\" in <Animation>");
    for (auto k : child.children()) {
      if (k.type() != pugi::node_element) continue;
      if (std::string(k.name()) != "key")
        bad(k, "unexpected <" + std::string(k.name()) + "> in " + where(child) + " (only <key>)");
      onlyAttributes(
          k, {"t", "position", "scale", "rotation", "alpha", "sprite", "active", "drawScale", "drawOffset", "emit"});
      Keyframe key;
      // Checked separately, because attr() would quietly take a missing t as 0.
      if (!k.attribute("t")) bad(k, "<key> without t in " + where(child));
      key.t = attr<float>(k, "t", ctx, 0.0f);
      finite(key.t, k, "t");
      if (key.t < 0) bad(k, "<key> with negative t in " + where(child));
      // A channel is filled only when its attribute is present, and sampling skips keys without
      // it. A key that sets just alpha therefore does not pull the position towards zero.
      if (k.attribute("position")) key.position = attr<Vec3>(k, "position", ctx, Vec3(0));
      if (k.attribute("scale")) key.scale = scaleAttr(k, ctx);
      if (k.attribute("rotation")) key.rotation = attr<float>(k, "rotation", ctx, 0.0f);
      if (k.attribute("alpha")) key.alpha = attr<float>(k, "alpha", ctx, 1.0f);
      if (k.attribute("sprite")) key.sprite = attr<std::shared_ptr<Sprite>>(k, "sprite", ctx, nullptr);
      if (k.attribute("active")) key.active = attr<bool>(k, "active", ctx, true);
      if (k.attribute("drawScale")) {
        key.drawScale = attr<float>(k, "drawScale", ctx, 1.0f);
        finite(*key.drawScale, k, "drawScale");
      }
      if (k.attribute("drawOffset")) key.drawOffset = attr<Vec2>(k, "drawOffset", ctx, Vec2(0));
      if (k.attribute("emit")) key.emit = attr<bool>(k, "emit", ctx, false);
      s.keys.push_back(std::move(key));
    }
    // The stable sort keeps keys of equal time in file order, on which the rule that the later one
    // wins depends.
    std::stable_sort(s.keys.begin(), s.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.t < b.t; });
    // Without a length the state ends at its last key: keys at 0 and 2.5 give 2.5, and a state
    // with no keys gets 1.
    float lastKey = s.keys.empty() ? 1.0f : s.keys.back().t;
    s.length = attr<float>(child, "length", ctx, lastKey);
    finite(s.length, child, "length");
    if (s.length < 0) bad(child, "negative length on " + where(child));
    s.speed = attr<float>(child, "speed", ctx, 1.0f);
    finite(s.speed, child, "speed");
    s.time = attr<float>(child, "time", ctx, 0.0f);
    finite(s.time, child, "time");
    s.loop = attr<bool>(child, "loop", ctx, false);
    states.push_back(std::move(s));
  }
  anim.states = std::move(states);
}

// when="name", "!name", or "name OP integer" with OP one of == != > <.
Animator::Rule parseRule(const pugi::xml_node& n, const std::map<std::string, std::string>& types) {
  Animator::Rule r;
  r.state = trimmed(n.attribute("state").value());
  if (r.state.empty()) bad(n, "<rule> without a state in <Animator>");
  std::string when = trimmed(n.attribute("when").value());
  if (when.empty()) bad(n, "<rule state=\"" + r.state + "\"> without a condition");
  // An unknown parameter is an error here, since at run time it would just read as false or 0.
  auto typeOf = [&](const std::string& p) -> const std::string& {
    auto it = types.find(p);
    if (it == types.end()) bad(n, "rule \"" + when + "\" names unknown parameter \"" + p + "\"");
    return it->second;
  };
  // A leading "!" is a negation, so the search starts after it: "!play" has no operator, while
  // "state != 1" has one at index 6. The check for an empty condition above makes reading when[0]
  // valid.
  size_t op = when.find_first_of("=!<>", when[0] == '!' ? 1 : 0);
  if (op == std::string::npos) {
    bool negate = when[0] == '!';
    r.param = trimmed(negate ? when.substr(1) : when);
    const std::string& type = typeOf(r.param);
    // A trigger can only be tested as raised. A negated trigger or an int without a comparison
    // ends in the error below.
    if (type == "trigger" && !negate) {
      r.op = Animator::Rule::Trigger;
    } else if (type == "bool") {
      r.op = negate ? Animator::Rule::IsFalse : Animator::Rule::IsTrue;
    } else {
      bad(n, "rule \"" + when + "\" cannot test the " + type + " parameter \"" + r.param + "\" that way");
    }
    return r;
  }
  // "state == 1" splits into the parameter "state" and the rest "== 1".
  r.param = trimmed(when.substr(0, op));
  std::string rest = when.substr(op);
  std::string sym;
  for (const char* s : {"==", "!=", ">", "<"}) {
    if (rest.rfind(s, 0) == 0) {
      sym = s;
      break;
    }
  }
  // A lone "=" or "!" stops the search above but matches no comparison, so it ends here.
  if (sym.empty()) bad(n, "rule \"" + when + "\" has an unknown comparison");
  r.op = sym == "=="   ? Animator::Rule::Eq
         : sym == "!=" ? Animator::Rule::Ne
         : sym == ">"  ? Animator::Rule::Gt
                       : Animator::Rule::Lt;
  if (typeOf(r.param) != "int") bad(n, "rule \"" + when + "\" compares \"" + r.param + "\", which is not an int");
  try {
    r.value = parseIntArg(trimmed(rest.substr(sym.size())));
  } catch (const FieldError&) {
    bad(n, "rule \"" + when + "\" compares with something that is not an integer");
  }
  return r;
}

void readAnimator(Component& c, const pugi::xml_node& node, LoadContext& ctx) {
  auto& a = static_cast<Animator&>(c);
  std::map<std::string, std::string> types;
  std::map<std::string, int> ints;
  std::map<std::string, bool> bools, triggers;
  // Parameters first, so rules may stand before the parameters they test.
  for (auto p : node.children("param")) {
    onlyAttributes(p, {"name", "type", "value"});
    std::string name = trimmed(p.attribute("name").value());
    std::string type = trimmed(p.attribute("type").value());
    if (name.empty()) bad(p, "<param> without a name in <Animator>");
    // The types map covers all three kinds, so an int and a bool cannot share a name either.
    if (types.count(name)) bad(p, "two parameters named \"" + name + "\" in <Animator>");
    if (type == "int")
      ints[name] = attr<int>(p, "value", ctx, 0);
    else if (type == "bool")
      bools[name] = attr<bool>(p, "value", ctx, false);
    else if (type == "trigger")
      triggers[name] = attr<bool>(p, "value", ctx, false);
    else
      bad(p, "parameter \"" + name + "\" has type \"" + type + "\" (int, bool or trigger)");
    types[name] = type;
  }
  std::vector<Animator::Rule> rules;
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string tag = child.name();
    if (tag == "param") continue;
    if (tag != "rule") bad(child, "unexpected <" + tag + "> in <Animator> (only <param> and <rule>)");
    onlyAttributes(child, {"state", "when"});
    // The state's name is not checked against the Animation here. An unknown one is logged when
    // the rule first tries to play it.
    rules.push_back(parseRule(child, types));
  }
  // Assigned only after every parameter and rule was read, so an error leaves the animator as it
  // was.
  a.ints = std::move(ints);
  a.bools = std::move(bools);
  a.triggers = std::move(triggers);
  a.rules = std::move(rules);
}

void describeAnimation(TypeBuilder<Animation>& t) {
  t.field("default", &Animation::defaultClip)
      .field("playOnAwake", &Animation::playOnAwake)
      .method("stop", &Animation::stop)
      .markup(&readAnimation);
}

void describeAnimator(TypeBuilder<Animator>& t) { t.field("default", &Animator::defaultState).markup(&readAnimator); }

}  // namespace

// The names given here are the element names that scene files use.
void registerAnimationComponents() {
  Registry::instance().add<Animation>("Animation", &describeAnimation);
  Registry::instance().add<Animator>("Animator", &describeAnimator);
}

}  // namespace eng
