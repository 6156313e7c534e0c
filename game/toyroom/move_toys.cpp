#include "game/toyroom/move_toys.h"

#include <algorithm>

#include "engine/platform/camera.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"
#include "game/common/touch_size.h"
#include "game/toyroom/toy_room.h"
#include "engine/core/registry.h"

namespace game {

namespace {

// Collider of the held toy (large, so a quick finger does not slip off it),
// and of a toy at rest; drawing orders of the held toy and of the others.
constexpr eng::Vec2 kHeldCollider{3, 3};
constexpr eng::Vec2 kRestingCollider{2, 2};
constexpr int kHeldOrder = 5;
constexpr int kOthersOrder = 4;
constexpr int kPickSound = 15;

eng::Vec3 pointerWorld(eng::Context& ctx) {
  const eng::Vec2 s = ctx.input().pointerPosition();
  return ctx.camera().screenToWorld({s.x, s.y, 0});
}

bool hitsObjectNamed(eng::Physics& physics, const eng::Vec3& p, const std::string& name) {
  for (eng::Collider2D* hit : physics.collidersAt({p.x, p.y}))
    if (hit->object().name() == name) return true;
  return false;
}

}  // namespace

void MoveToys::start() {
  moveFlag = false;
  // Every toy carries this component; the controller already said it once
  // when the count is more than the room holds.
  giftNum = toyroom::toysInScene(scene(), "", giftNamePattern, giftNum);
  TouchSize::fit(object());
}

void MoveToys::update() {
  eng::Input& input = context().input();
  const std::string& self = object().name();
  if (input.pointerDown()) {
    pos = pointerWorld(context());
    for (eng::Collider2D* hit : context().physics().collidersAt({pos.x, pos.y}))
      if (hit->object().name() == self) grab();
  } else if (input.pointerHeld()) {
    pos = pointerWorld(context());
    // A toy that was picked follows from the first held frame, however far
    // the finger has already run; a finger sliding onto a toy takes it too.
    if (grabbed_ || hitsObjectNamed(context().physics(), pos, self)) moveFlag = true;
  }
  if (input.pointerUp()) letGo();
  if (moveFlag)
    object().setPosition(toyroom::keepInView(context().camera(), object(), {pos.x, pos.y, object().position().z}));
  if (bouncing_ && !held()) {
    const eng::Vec3 p = object().position();
    const float k = std::clamp(context().deltaTime() * bounceRate_, 0.0f, 1.0f);
    object().setPosition(p + (bounceTo_ - p) * k);
    if (glm::distance(object().position(), bounceTo_) < 0.05f) {
      object().setPosition(bounceTo_);
      bouncing_ = false;
      storePlace();
    }
  }
}

void MoveToys::bounceOff(float below, float rate) {
  if (!dropped_ || bounced_ || held()) return;
  bounced_ = true;
  bouncing_ = true;
  bounceRate_ = rate;
  const eng::Vec3 p = object().position();
  float half = 0;
  if (auto* box = object().getComponent<eng::BoxCollider2D>()) half = box->bounds().extents.y;
  bounceTo_ = toyroom::keepInView(context().camera(), object(), {p.x, below - half, p.z});
}

void MoveToys::storePlace() {
  const std::string& t = object().name();
  if (SavedKeys::getInt(context().prefs(), t) != SavedKeys::kToyFree) return;
  const eng::Vec3 p = object().position();
  SavedKeys::setFloatText(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::X), p.x);
  SavedKeys::setFloatText(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::Y), p.y);
}

void MoveToys::grab() {
  grabbed_ = true;
  bounced_ = false;
  bouncing_ = false;
  const std::string& self = object().name();
  for (int n = 0; n < giftNum; ++n) {
    eng::Object* toy = scene().find(SavedKeys::toyName(giftNamePattern, n));
    if (!toy) continue;
    auto* box = toy->getComponent<eng::BoxCollider2D>();
    auto* sr = toy->getComponent<eng::SpriteRenderer>();
    if (toy->name() == self) {
      if (box) box->setSize(kHeldCollider);
      if (sr) sr->sortingOrder = kHeldOrder;
      if (eng::Object* o = scene().find("AudioController"))
        if (auto* audio = o->getComponent<AudioController>()) audio->playSoundClip(kPickSound, 1.0f);
    } else {
      if (box) box->setEnabled(false);
      if (sr) sr->sortingOrder = kOthersOrder;
    }
  }
}

// Every free toy stores its own place at every release, moved or not.
void MoveToys::letGo() {
  if (held()) dropped_ = true;
  moveFlag = false;
  grabbed_ = false;
  const std::string& self = object().name();
  for (int n = 0; n < giftNum; ++n) {
    const std::string t = SavedKeys::toyName(giftNamePattern, n);
    if (t != self || SavedKeys::getInt(context().prefs(), t) != SavedKeys::kToyFree) continue;
    if (auto* box = object().getComponent<eng::BoxCollider2D>()) {
      box->setEnabled(true);
      box->setSize(kRestingCollider);
      TouchSize::fit(object());
    }
    const eng::Vec3 p = object().position();
    SavedKeys::setFloatText(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::X), p.x);
    SavedKeys::setFloatText(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::Y), p.y);
  }
}

void MoveToys::describe(eng::TypeBuilder<MoveToys>& t) {
  t.field("pos", &MoveToys::pos)
      .field("moveFlag", &MoveToys::moveFlag)
      .field("giftNamePattern", &MoveToys::giftNamePattern)
      .field("giftNum", &MoveToys::giftNum);
}

}  // namespace game
