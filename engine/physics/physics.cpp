// Box colliders with Box2D's shapes and overlap test. Every collider is a
// sensor: nothing ever pushes anything, so the engine alone decides where
// objects are, and a step only has to find which boxes touch. Boxes are moved
// to their objects before each step; the pairs whose boxes could touch are
// found by sweeping their bounds along x, and each is tested exactly as
// Box2D tests two sensors (b2TestOverlap on the two polygons in their
// transforms, polygon skin included). The touching pairs are then compared
// with the previous step's to deliver begin, stay and end. (A Box2D world
// stepped with a sensor on a body per collider finds the same pairs, at
// several times the cost: an island solve and its timers per body.)

#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"

namespace eng {

namespace {

// Box2D refuses degenerate polygons; a zero-sized collider still gets a tiny
// box in the world (point queries use the exact size).
constexpr float kMinHalfExtent = 0.001f;

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether a collider takes part in contacts and queries right now.
bool live(const Collider2D& c) {
  if (c.isDestroyed() || !c.enabled()) return false;
  const Object& o = c.object();
  return !o.isDestroyed() && o.activeInHierarchy();
}

// A collider that is destroyed, or whose object is: it never takes part again.
bool gone(const Component& c) { return c.isDestroyed() || c.object().isDestroyed(); }

Vec2 rotate(const Vec2& v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Key of an unordered pair, lower registration number first.
using PairKey = std::pair<unsigned long long, unsigned long long>;
PairKey keyOf(const Collider2D* a, const Collider2D* b) {
  return a->contactId < b->contactId ? PairKey{a->contactId, b->contactId} : PairKey{b->contactId, a->contactId};
}

// The hierarchy position of an object: sibling indices from its root down.
std::vector<size_t> hierarchyPath(const Object& o) {
  std::vector<size_t> path;
  for (const Object* p = &o; p; p = p->parent()) path.push_back(p->siblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

struct Physics::Impl {
  unsigned long long nextId = 1;
  std::map<unsigned long long, Collider2D*> colliders;  // registered, by number
  // Trigger contacts after the last step, the pair's members in registration
  // order. Weak, so a collider freed in between simply drops out.
  struct Contact {
    std::weak_ptr<Component> a, b;
  };
  std::map<PairKey, Contact> touching;
  // A registered collider's box in the world. Collider2D::body points here.
  struct Body {
    Collider2D* collider = nullptr;
    bool inWorld = false;  // takes part in contacts at this step
    // The box as last built; rebuilt only when its size or centre changes.
    Vec2 half{-1, -1}, center{0, 0};
    b2PolygonShape shape;
    b2Transform xf;
    b2AABB aabb;
  };
  std::map<unsigned long long, std::unique_ptr<Body>> bodies;
  std::set<unsigned long long> warned;  // colliders already logged for a place that is not a number
  std::vector<Body*> sweep;             // kept between steps: a steady step allocates nothing here
  bool stepping = false;

  ~Impl() {
    for (auto& [id, c] : colliders) {
      c->body = nullptr;
      c->registeredIn = nullptr;
    }
  }

  void destroyBody(Collider2D* c) {
    bodies.erase(c->contactId);
    c->body = nullptr;
    warned.erase(c->contactId);
  }

  void createBody(Collider2D* c) {
    auto body = std::make_unique<Body>();
    body->collider = c;
    c->body = body.get();
    bodies[c->contactId] = std::move(body);
  }

  // Gives the body the wanted box, rebuilding it only on change.
  static void fitShape(Body& body, const BoxCollider2D::Pose& p) {
    Vec2 half{std::max(p.half.x, kMinHalfExtent), std::max(p.half.y, kMinHalfExtent)};
    constexpr float eps = 1e-6f;
    if (std::fabs(body.half.x - half.x) < eps && std::fabs(body.half.y - half.y) < eps &&
        std::fabs(body.center.x - p.center.x) < eps && std::fabs(body.center.y - p.center.y) < eps)
      return;
    body.shape.SetAsBox(half.x, half.y, b2Vec2(p.center.x, p.center.y), 0.0f);
    body.half = half;
    body.center = p.center;
  }

  // Moves a registered collider's box to its object, or takes it out of the
  // step while the collider does not count.
  void sync(Collider2D* c) {
    auto* body = static_cast<Body*>(c->body);
    if (!body) return;
    body->inWorld = false;
    auto* box = dynamic_cast<BoxCollider2D*>(c);
    if (!box || !live(*c)) return;
    const BoxCollider2D::Pose p = box->pose();
    if (!finite(p.position) || !std::isfinite(p.angle) || !finite(p.half) || !finite(p.center)) {
      if (warned.insert(c->contactId).second)
        log("PHYSICS: " + c->object().path() + " has a place or size that is not a number; its collider sits out");
      return;
    }
    fitShape(*body, p);
    body->xf.Set(b2Vec2(p.position.x, p.position.y), p.angle);
    body->shape.ComputeAABB(&body->aabb, body->xf, 0);
    body->inWorld = true;
  }

  // Calls `touch(a, b)` for every pair of boxes in the world that touch, a
  // registered before b.
  template <class F>
  void forEachTouchingPair(F touch) {
    sweep.clear();
    for (auto& [id, body] : bodies)
      if (body->inWorld) sweep.push_back(body.get());
    std::sort(sweep.begin(), sweep.end(), [](const Body* x, const Body* y) {
      if (x->aabb.lowerBound.x != y->aabb.lowerBound.x) return x->aabb.lowerBound.x < y->aabb.lowerBound.x;
      return x->collider->contactId < y->collider->contactId;
    });
    // Bounds this close may still hold boxes whose skins touch; the exact
    // test decides.
    constexpr float kMargin = b2_aabbExtension;
    for (size_t i = 0; i < sweep.size(); ++i) {
      Body* x = sweep[i];
      for (size_t j = i + 1; j < sweep.size(); ++j) {
        Body* y = sweep[j];
        if (y->aabb.lowerBound.x > x->aabb.upperBound.x + kMargin) break;
        if (y->aabb.lowerBound.y > x->aabb.upperBound.y + kMargin ||
            x->aabb.lowerBound.y > y->aabb.upperBound.y + kMargin)
          continue;
        Collider2D* a = x->collider;
        Collider2D* b = y->collider;
        if (!a->isTrigger && !b->isTrigger) continue;
        if (b->contactId < a->contactId) std::swap(a, b);
        const Body& ba = *static_cast<Body*>(a->body);
        const Body& bb = *static_cast<Body*>(b->body);
        if (b2TestOverlap(&ba.shape, 0, &bb.shape, 0, ba.xf, bb.xf)) touch(a, b);
      }
    }
  }

  void purge(Collider2D* c) {
    for (auto it = touching.begin(); it != touching.end();) {
      if (it->first.first == c->contactId || it->first.second == c->contactId)
        it = touching.erase(it);
      else
        ++it;
    }
  }
};

namespace {

enum class Event { Enter, Stay, Exit };

// Delivers one contact event to every enabled component of `self`'s object,
// with `other` as the argument. Everything is re-checked before each call:
// an earlier call may have destroyed or disabled anything.
void deliver(const std::shared_ptr<Component>& selfHold, const std::shared_ptr<Component>& otherHold, Event e) {
  auto& self = static_cast<Collider2D&>(*selfHold);
  auto& other = static_cast<Collider2D&>(*otherHold);
  if (gone(self) || gone(other)) return;
  Object& o = self.object();
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  // Components added during delivery do not join this event.
  std::vector<std::shared_ptr<Component>> targets = o.components();
  for (auto& t : targets) {
    if (gone(self) || gone(other) || !o.activeInHierarchy()) return;
    if (t->isDestroyed() || !t->enabled()) continue;
    if (e != Event::Exit && (!live(self) || !live(other))) return;
    const char* where = e == Event::Enter ? "onTriggerEnter" : e == Event::Stay ? "onTriggerStay" : "onTriggerExit";
    Component* tc = t.get();
    auto call = [&] {
      switch (e) {
        case Event::Enter: tc->onTriggerEnter(other); break;
        case Event::Stay: tc->onTriggerStay(other); break;
        case Event::Exit: tc->onTriggerExit(other); break;
      }
    };
    if (services().clock)
      callGuarded(tc, where, call);
    else
      call();
  }
}

}  // namespace

// --- colliders ---------------------------------------------------------------

Collider2D::Collider2D() = default;
// A copy (clone) carries the public state only: it gets its own body when it awakes.
Collider2D::Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}
Collider2D::~Collider2D() {
  if (registeredIn) registeredIn->remove(this, true);
}

const std::string& Collider2D::name() const { return object().name(); }

void Collider2D::awake() {
  if (enabled() && services().physics) services().physics->add(this);
}
void Collider2D::onEnable() {
  if (awoken() && services().physics) services().physics->add(this);
}
void Collider2D::onDisable() {
  if (registeredIn) registeredIn->remove(this, false);
}
void Collider2D::onDestroy() {
  // Also when already out of the world (disabled first): its pairs go too.
  Physics* p = registeredIn ? registeredIn : services().physics;
  if (p) p->remove(this, true);
}

void BoxCollider2D::awake() {
  // Fit the picture unless the scene or the code gave a size first.
  if (!sizeSet_ && size == Vec2(1, 1)) {
    auto* sr = object().getComponent<SpriteRenderer>();
    if (sr && sr->sprite && !sr->sprite->empty()) size = sr->sprite->worldSize();
  }
  // A copy keeps the size it was made with, like any other field.
  sizeSet_ = true;
  Collider2D::awake();
}

BoxCollider2D::Pose BoxCollider2D::pose() const {
  Pose p;
  const Object& o = object();
  Vec3 pos = o.position();
  Vec3 scale = o.lossyScale();
  Vec3 xAxis = o.rotation() * Vec3(1, 0, 0);
  p.position = {pos.x, pos.y};
  p.z = pos.z;
  p.angle = std::atan2(xAxis.y, xAxis.x);
  p.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  p.center = {offset.x * scale.x, offset.y * scale.y};
  return p;
}

Bounds BoxCollider2D::bounds() const {
  Pose p = pose();
  Vec2 c = p.position + rotate(p.center, p.angle);
  float cs = std::fabs(std::cos(p.angle)), sn = std::fabs(std::sin(p.angle));
  Bounds b;
  b.center = Vec3(c.x, c.y, p.z);
  b.extents = Vec3(cs * p.half.x + sn * p.half.y, sn * p.half.x + cs * p.half.y, 0.0f);
  return b;
}

bool BoxCollider2D::overlapPoint(const Vec2& point) const {
  Pose p = pose();
  Vec2 local = rotate(point - p.position, -p.angle) - p.center;
  return std::fabs(local.x) <= p.half.x && std::fabs(local.y) <= p.half.y;
}

// --- the world -----------------------------------------------------------------

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

void Physics::add(Collider2D* c) {
  if (!c || c->isDestroyed()) return;
  if (c->registeredIn && c->registeredIn != this) c->registeredIn->remove(c, true);
  if (c->contactId == 0) c->contactId = impl_->nextId++;
  c->registeredIn = this;
  impl_->colliders[c->contactId] = c;
  if (!c->body) impl_->createBody(c);
}

void Physics::remove(Collider2D* c, bool destroyed) {
  if (!c) return;
  if (c->registeredIn == this) {
    impl_->destroyBody(c);
    impl_->colliders.erase(c->contactId);
    c->registeredIn = nullptr;
  }
  // A destroyed collider leaves no contact behind to end; a disabled one keeps
  // its pairs so the next step reports their end.
  if ((destroyed || c->isDestroyed()) && c->contactId) impl_->purge(c);
}

size_t Physics::colliderCount() const { return impl_->colliders.size(); }
size_t Physics::contactCount() const { return impl_->touching.size(); }

void Physics::step(float dt) {
  Impl& m = *impl_;
  if (m.stepping) return;
  m.stepping = true;

  for (auto& [id, c] : m.colliders) m.sync(c);

  // Snapshot everything before the first call: callbacks may change it all.
  struct Pending {
    std::shared_ptr<Component> a, b;
    PairKey key;
    bool begins = false;
  };
  std::map<PairKey, Pending> now;
  m.forEachTouchingPair([&](Collider2D* a, Collider2D* b) {
    // Colliders of one object are one body: they never touch each other.
    if (&a->object() == &b->object()) return;
    auto ha = a->weak_from_this().lock(), hb = b->weak_from_this().lock();
    if (!ha || !hb) return;
    PairKey key = keyOf(a, b);
    now[key] = {std::move(ha), std::move(hb), key, !m.touching.count(key)};
  });
  std::vector<Pending> ended;
  for (auto& [key, k] : m.touching) {
    if (now.count(key)) continue;
    auto ha = k.a.lock(), hb = k.b.lock();
    // A collider destroyed since the last step ends its contacts silently.
    if (!ha || !hb || gone(*ha) || gone(*hb)) continue;
    ended.push_back({std::move(ha), std::move(hb), key, false});
  }

  // The new set holds every pair touching now, but a new pair only once its
  // begin could be delivered (so no end is ever reported without a begin).
  std::map<PairKey, Impl::Contact> next;
  for (auto& [key, p] : now)
    if (!p.begins) next[key] = {p.a, p.b};
  m.touching = std::move(next);

  for (auto& p : ended) {
    deliver(p.a, p.b, Event::Exit);
    deliver(p.b, p.a, Event::Exit);
  }
  for (auto& [key, p] : now) {
    if (!live(static_cast<Collider2D&>(*p.a)) || !live(static_cast<Collider2D&>(*p.b))) continue;
    if (p.begins) {
      m.touching[key] = {p.a, p.b};
      deliver(p.a, p.b, Event::Enter);
      deliver(p.b, p.a, Event::Enter);
    }
    deliver(p.a, p.b, Event::Stay);
    deliver(p.b, p.a, Event::Stay);
  }
  // Colliders destroyed during delivery leave no contact behind.
  for (auto it = m.touching.begin(); it != m.touching.end();) {
    auto a = it->second.a.lock(), b = it->second.b.lock();
    if (!a || !b || gone(*a) || gone(*b))
      it = m.touching.erase(it);
    else
      ++it;
  }
  m.stepping = false;
}

std::vector<Collider2D*> Physics::collidersAt(const Vec2& worldPoint) {
  struct Hit {
    Collider2D* c;
    int order;
    float z;
    std::vector<size_t> path;
  };
  std::vector<Hit> hits;
  for (auto& [id, c] : impl_->colliders) {
    if (!live(*c) || !c->overlapPoint(worldPoint)) continue;
    auto* sr = c->object().getComponent<SpriteRenderer>();
    hits.push_back({c, sr ? sr->sortingOrder : 0, c->object().position().z, hierarchyPath(c->object())});
  }
  // Bottom to top as drawn: sorting order, then farther (larger z) first, then hierarchy order.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    if (x.order != y.order) return x.order < y.order;
    if (x.z != y.z) return x.z > y.z;
    return x.path < y.path;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.c);
  return out;
}

// --- registration ------------------------------------------------------------

namespace {
void describeBox(TypeBuilder<BoxCollider2D>& t) {
  t.property<Vec2>("size", &BoxCollider2D::getSize, &BoxCollider2D::setSize)
      .field<Vec2>("offset", &BoxCollider2D::offset)
      .field<bool>("isTrigger", &BoxCollider2D::isTrigger);
}
}  // namespace

void registerPhysicsComponents() { Registry::instance().add<BoxCollider2D>("BoxCollider2D", &describeBox); }

}  // namespace eng
