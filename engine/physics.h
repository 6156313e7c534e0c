#pragma once
// 2D physics on Box2D 2.4: box colliders that follow their object's transform,
// trigger contacts and point queries. Every collider is a sensor on a dynamic,
// gravity-free body so that every overlapping pair is seen; a pair counts as a
// trigger contact when at least one of the two colliders is marked trigger.
// At each fixed step the bodies are moved to their objects, the world is
// stepped, and onTriggerEnter (begin), onTriggerStay (every step while
// overlapping, the begin step included) and onTriggerExit (end) are delivered
// to the components of both objects. Destroying or disabling a collider ends
// its contacts with an exit call to the other side... never a call into a
// destroyed component.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace eng {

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
  void* body = nullptr;  // engine internal: b2Body*
};

class BoxCollider2D : public Collider2D {
 public:
  // Size in the object's own units (before scale). A new collider added to an
  // object with a sprite fits the sprite; otherwise it is 1 x 1.
  Vec2 size{1, 1};
  void awake() override;  // fits the sprite on first awake unless a size was set
  Bounds bounds() const override;
  bool overlapPoint(const Vec2& p) const override;
  void setSize(Vec2 s) { size = s; sizeSet_ = true; }
  bool sizeSet_ = false;
};

class Physics {
 public:
  Physics();
  ~Physics();
  // One fixed step: sync bodies, step, deliver contacts.
  void step(float dt);
  // Every enabled collider of an active object containing the point, in draw
  // order from bottom to top (sorting order, then depth farther first, then
  // hierarchy order): the last one is what the child sees on top.
  std::vector<Collider2D*> collidersAt(const Vec2& worldPoint);
  void add(Collider2D* c);
  void remove(Collider2D* c);
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
