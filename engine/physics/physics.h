#pragma once
// 2D physics with Box2D 2.4's shapes: box colliders that follow their object's
// transform, trigger contacts and point queries. Every collider is a sensor,
// so every overlapping pair is seen and nothing pushes anything; a pair counts
// as a trigger contact when at least one of the two colliders is marked
// trigger; colliders of the same object never touch each other.
// At each fixed step the bodies are moved to their objects, the world is
// stepped, and onTriggerEnter (begin), onTriggerStay (every step while
// overlapping, the begin step included) and onTriggerExit (end) are delivered
// to the enabled components of both objects, each with the other collider.
// Disabling a collider or deactivating its object ends its contacts with an
// exit at the next step (to whichever side is still active); destroying it
// ends them silently. No call ever reaches a destroyed component, and
// callbacks may destroy or disable colliders and objects freely.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace eng {

class Physics;

class Collider2D : public Component {
 public:
  Collider2D();
  Collider2D(const Collider2D& o);
  ~Collider2D() override;
  bool isTrigger = false;
  Vec2 offset{0, 0};
  virtual Bounds bounds() const = 0;
  // True when the world point lies inside this (possibly rotated) collider.
  virtual bool overlapPoint(const Vec2& p) const = 0;
  const std::string& name() const;  // the object's name (as the game calls "other.name")

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // Engine internals: the collider's box in the world while registered, the
  // world this collider is registered with and its registration number
  // (stable for the collider's life; orders contact delivery so seeded runs
  // repeat).
  void* body = nullptr;
  Physics* registeredIn = nullptr;
  unsigned long long contactId = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  // Size in the object's own units (before scale). A new collider added to an
  // object with a sprite fits the sprite; otherwise it is 1 x 1.
  Vec2 size{1, 1};
  void awake() override;  // fits the sprite on first awake unless a size was set
  Bounds bounds() const override;
  bool overlapPoint(const Vec2& p) const override;
  void setSize(Vec2 s) {
    size = s;
    sizeSet_ = true;
  }
  Vec2 getSize() const { return size; }
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;
  bool sizeSet_ = false;

  // The box in the world: position and angle (radians) of its body, half
  // size and the centre's offset in the body's frame, all with the world scale.
  struct Pose {
    Vec2 position{0, 0};
    float angle = 0;
    Vec2 half{0.5f, 0.5f};
    Vec2 center{0, 0};
    float z = 0;
  };
  Pose pose() const;
};

class Physics {
 public:
  Physics();
  ~Physics();
  // One fixed step: sync bodies, step, deliver contacts. The loop calls it;
  // a call from inside a contact callback is ignored.
  void step(float dt);
  // Every enabled collider of an active object containing the point, in draw
  // order from bottom to top (sorting order, then depth farther first, then
  // hierarchy order): the last one is what the child sees on top.
  std::vector<Collider2D*> collidersAt(const Vec2& worldPoint);
  // Registration (colliders call these from their lifecycle hooks). add is
  // idempotent. remove takes the collider out of the world; its contacts end
  // with an exit at the next step, or silently when `destroyed`.
  void add(Collider2D* c);
  void remove(Collider2D* c, bool destroyed = false);
  size_t colliderCount() const;  // registered colliders (tests, benchmarks)
  size_t contactCount() const;   // trigger contacts after the last step
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Registers BoxCollider2D with the scene loader.
void registerPhysicsComponents();

}  // namespace eng
