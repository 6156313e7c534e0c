#include "game/playfield/item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/particle_script.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"
#include "game/common/touch_size.h"
#include "game/playfield/voice_guide.h"

namespace game {

namespace {

// Both moves ease with the same rate: 5 per second of frame time.
constexpr float kEaseRate = 5.0f;
// Colour a shadow is given back when its item comes home (its creation colour).
constexpr eng::Color kShadowColor{12 / 255.0f, 12 / 255.0f, 12 / 255.0f, 128 / 255.0f};

// One frame of `dt` seconds toward `target`.
eng::Vec3 easeToward(const eng::Vec3& current, const eng::Vec3& target, float rate, float dt) {
  float k = std::clamp(dt * rate, 0.0f, 1.0f);
  return current + (target - current) * k;
}

void playSound(const eng::Scene& scene, int clip) {
  if (eng::Object* o = scene.find("AudioController"))
    if (auto* audio = o->getComponent<AudioController>()) audio->playSoundClip(clip, 1.0f);
}

}  // namespace

void Item::awake() {
  eng::Vec3 p = object().position();
  FirstX = p.x;
  FirstY = p.y;
}

void Item::start() {
  TouchFlag = false;
  Position = 1;
  TrueSlotFlag = false;
  ControlDragFlag = false;
  BackFlag = false;
  eng::Object* effects = scene().find("EffectScript");
  sparkAnim = effects ? effects->ref() : eng::Ref<eng::Object>();
}

void Item::update() {
  showHeld();
  if (ControlDragFlag) BackDistance();
  // A refused item wobbles on the holder before it goes home.
  if (Position == 2 && BackFlag && context().time() < wobbleUntil_) return;
  // An unheld item away from its start place goes home, whatever left it
  // marked as untouched there (a drag begun before the level was laid out,
  // or carried across a level reset).
  if (Position == 1 && !TouchFlag && awayFromHome()) Position = 2;
  if (Position == 2 && (BackFlag || !TouchFlag)) MoveBack();
  if (Position == 3 && TrueSlotFlag) MoveTrueSlot();
}

void Item::showHeld() {
  if (TouchFlag == drawnHeld_) return;
  drawnHeld_ = TouchFlag;
  if (auto* sr = object().getComponent<eng::SpriteRenderer>()) sr->drawScale = TouchFlag ? heldScale : 1.0f;
}

void Item::refused() {
  auto* anim = object().getComponent<eng::Animation>();
  eng::AnimationState* s = anim && !wobbleState.empty() ? anim->state(wobbleState) : nullptr;
  if (!s) return;
  s->time = 0;
  s->speed = 1;
  anim->play(wobbleState);
  wobbleUntil_ = context().time() + double(s->length);
}

void Item::setPositions() {
  eng::Vec3 p = object().position();
  FirstX = p.x;
  FirstY = p.y;
}

void Item::BackDistance() { ControlDragFlag = false; }

bool Item::awayFromHome() const {
  eng::Vec3 p = object().position();
  return std::fabs(FirstX - p.x) > 0.1f || std::fabs(FirstY - p.y) > 0.1f;
}

void Item::MoveBack() {
  eng::Object& o = object();
  eng::Vec3 p = easeToward(o.position(), {FirstX, FirstY, 0}, kEaseRate, context().deltaTime());
  o.setPosition(p);
  eng::Object* shadow = o.child(0);

  if (std::fabs(FirstX - p.x) <= 0.1f && std::fabs(FirstY - p.y) <= 0.1f) {
    // Home. These steps repeat on every frame the item stays home unheld.
    o.setPosition({p.x, p.y, 0});
    if (auto* sr = o.getComponent<eng::SpriteRenderer>()) sr->sortingOrder = 2;
    if (auto* anim = o.getComponent<ObjectAnimations>()) anim->objectSwing = true;
    BackFlag = false;
    if (auto* old = o.getComponent<eng::BoxCollider2D>()) o.destroyComponent(old);
    auto* fresh = o.addComponent<eng::BoxCollider2D>();
    // The smallest size-game items get a generous collider so small fingers find them.
    if (Properity == "s") fresh->setSize({5, 5});
    TouchSize::fit(o);
    if (shadow) {
      shadow->setActive(false);
      if (auto* sr = shadow->getComponent<eng::SpriteRenderer>()) sr->color = kShadowColor;
    }
  } else if (std::fabs(FirstX - p.x) <= 0.5f && std::fabs(FirstY - p.y) <= 0.5f) {
    // Close to home: the shadow fades while the item settles.
    if (shadow) {
      if (auto* sr = shadow->getComponent<eng::SpriteRenderer>()) {
        eng::log("Alpha:" + SavedKeys::floatText(sr->color.a));
        sr->color.a -= 0.05f;
      }
    }
  }
}

void Item::MoveTrueSlot() {
  eng::Object& o = object();
  const float sx = TrueSlot.x, sy = TrueSlot.y;
  eng::Vec3 p = easeToward(o.position(), {sx, sy, 0}, kEaseRate, context().deltaTime());
  o.setPosition(p);
  if (std::fabs(p.x - sx) > 0.1f || std::fabs(p.y - sy) > 0.1f) return;

  // Come to rest in the right slot: count it and take it off the board.
  playSound(scene(), 2);
  TrueSlotFlag = false;
  o.setPosition(TrueSlot);
  if (eng::Object* shadow = o.child(0)) shadow->setActive(false);
  if (auto* collider = o.getComponent<eng::BoxCollider2D>()) collider->setEnabled(false);
  DragDrop::Score -= 1;
  if (VoiceGuide* guide = VoiceGuide::find(scene())) guide->rightDrop(*this);
  if (auto* anim = o.getComponent<ObjectAnimations>()) anim->turn_smaller_changeAlpha = true;
  ParticleScript* sparks = sparkAnim ? sparkAnim->getComponent<ParticleScript>() : nullptr;
  if (sparks) {
    sparks->positionX = sx;
    sparks->positionY = sy;
  }
  o.setLocalRotation(eng::identityQuat());
  if (sparks) sparks->transformObject();
}

void Item::describe(eng::TypeBuilder<Item>& t) {
  t.field("Properity", &Item::Properity)
      .field("imageName", &Item::imageName)
      .field("FirstX", &Item::FirstX)
      .field("FirstY", &Item::FirstY)
      .field("TouchFlag", &Item::TouchFlag)
      .field("Position", &Item::Position)
      .field("ControlDragFlag", &Item::ControlDragFlag)
      .field("BackFlag", &Item::BackFlag)
      .field("TrueSlotFlag", &Item::TrueSlotFlag)
      .field("TrueSlot", &Item::TrueSlot)
      .field("sparkAnim", &Item::sparkAnim)
      .field("trueClip", &Item::trueClip)
      .field("heldScale", &Item::heldScale)
      .field("wobbleState", &Item::wobbleState);
}

}  // namespace game
