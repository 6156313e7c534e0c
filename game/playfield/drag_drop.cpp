#include "game/playfield/drag_drop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>
#include <string>

#include "engine/animation/animation.h"
#include "engine/platform/camera.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/resources/resources.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/tutorial.h"
#include "game/common/audio_controller.h"
#include "game/common/play_clock.h"
#include "game/common/saved_keys.h"
#include "game/playfield/level_host.h"
#include "game/playfield/play_time.h"
#include "game/scene_numbers.h"
#include "game/playfield/voice_guide.h"

namespace game {

namespace {

// Seconds of idle time between hints (the counter restarts at -5 after a
// hint, so the following ones come every 12 s).
constexpr int kHintEvery = 7;
constexpr float kHintRestart = -5.0f;
// The character rises to this height; the toy flies up to this height.
constexpr float kLumboTopY = -5.15f;
constexpr float kToyFlightY = 6.0f;
// Easing rates: the character, and the flying toy.
constexpr float kLumboRate = 5.0f;
constexpr float kToyRate = 3.0f;
constexpr float kArrived = 0.1f;
// The character's pause at the top before the toy flies off.
constexpr float kTopPause = 2.0f;
// Collider of an item while it is held: small, so it lands where the finger is.
constexpr eng::Vec2 kHeldColliderSize{0.5f, 0.5f};
constexpr int kHeldSortingOrder = 20;
constexpr float kHeldZ = -1.0f;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void playSound(const eng::Scene& scene, int clip) {
  if (eng::Object* o = scene.find("AudioController"))
    if (auto* audio = o->getComponent<AudioController>()) audio->playSoundClip(clip, 1.0f);
}

// One frame of `dt` seconds toward `target`.
eng::Vec3 easeToward(const eng::Vec3& current, const eng::Vec3& target, float rate, float dt) {
  float k = std::clamp(dt * rate, 0.0f, 1.0f);
  return current + (target - current) * k;
}

Tutorial* tutorial(const eng::Scene& scene) {
  eng::Object* o = scene.find("TutorialOrigin");
  return o ? o->getComponent<Tutorial>() : nullptr;
}

LevelHost* levelHost(const eng::Scene& scene) {
  eng::Object* o = scene.find("GamePlay");
  return o ? o->getComponent<LevelHost>() : nullptr;
}

eng::Vec3 touchWorld(const eng::Camera& camera, const eng::Touch& t) {
  return camera.screenToWorld({t.position.x, t.position.y, 0});
}

}  // namespace

void DragDrop::start() {
  send_lumbo = false;
  toyAnim = false;
  toyAnimHouse = true;
  TutorialCounter = 0;
  FinishFlag = false;
  Score = MaxScore;
  eng::log(std::to_string(MaxScore));
  giftAnimTime = 0;
  consVal = 0;
  boundToyCount();
}

void DragDrop::boundToyCount() {
  // A toy number names a picture and a saved key: only toys that have a
  // picture can be given.
  giftNum = SavedKeys::toysThere(context().resources(), "DragDrop", giftNamePattern, giftNum);
}

void DragDrop::releaseHeld() {
  if (eng::Object* held = CurrentItem.get()) {
    if (auto* item = held->getComponent<Item>()) {
      item->TouchFlag = false;
      item->ControlDragFlag = true;
      CurrentItem = {};
    }
  }
}

void DragDrop::levelReset() {
  // The item objects are laid out afresh: none may stay in the finger, or it
  // would follow it into the next level with the state of an untouched item.
  ++grabs_;
  DragFlag = false;
  releaseHeld();
  CurrentItem = {};
  TutorialCounter = 0;
  helpIdle_ = 0;
}

void DragDrop::uncover() {
  eng::Animation* anim = levelUpAnimation.get();
  eng::AnimationState* state = anim ? anim->state("fade") : nullptr;
  if (!state) return;
  state->speed = -1;
  state->time = state->length;
  anim->play("fade");
}

void DragDrop::update() {
  // With no level on the board there is nothing to finish and nothing to
  // hint at, whatever the class-wide score says.
  LevelHost* host = levelHost(scene());
  const bool level = !host || host->levelBuilt();
  if (level && Score == 0 && !FinishFlag) {
    FinishLevel();
  } else if (giftAnim) {
    rewardStep();
  }
  touchStep(level);
}

void DragDrop::touchStep(bool level) {
  eng::Input& input = context().input();
  if (input.touchCount() == 0) {
    if (level) hintTimer();
    return;
  }
  helpIdle_ = 0;
  const eng::Touch touch = input.touch(0);
  switch (touch.phase) {
    case eng::TouchPhase::Began: {
      DragFlag = true;
      eng::Vec3 w = touchWorld(context().camera(), touch);
      // Bottom to top: the last matching hit is the item the child sees on top.
      for (eng::Collider2D* hit : context().physics().collidersAt({w.x, w.y})) {
        eng::Object& o = hit->object();
        if (!startsWith(o.name(), "Item")) continue;
        eng::log(o.name());
        releaseHeld();
        CurrentItem = o.ref();
        ++grabs_;
        eng::log(o.path());
        if (auto* item = o.getComponent<Item>(); item && item->Position != 3) {
          playSound(scene(), 15);
          item->Position = 2;
        }
      }
      break;
    }
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary: {
      eng::Object* held = CurrentItem.get();
      Item* item = held ? held->getComponent<Item>() : nullptr;
      if (!item || item->Position == 3) break;
      // Dragged means picked up, even when something (a touch in the frame
      // the level was laid out) left it marked as untouched.
      if (item->Position == 1) item->Position = 2;
      if (auto* collider = held->getComponent<eng::BoxCollider2D>()) collider->setSize(kHeldColliderSize);
      if (eng::Object* shadow = held->child(0)) shadow->setActive(true);
      DragFlag = true;
      item->TouchFlag = true;
      if (auto* anim = held->getComponent<ObjectAnimations>()) anim->objectSwing = false;
      if (auto* sr = held->getComponent<eng::SpriteRenderer>()) sr->sortingOrder = kHeldSortingOrder;
      eng::Vec3 w = touchWorld(context().camera(), touch);
      held->setPosition({w.x, w.y, kHeldZ});
      break;
    }
    case eng::TouchPhase::Ended:
      if (CurrentItem) {
        TouchPosition = touchWorld(context().camera(), touch);
        startRoutine(BaseDelay(grabs_));
      }
      break;
    case eng::TouchPhase::Canceled:
      // The held item stays where it is, and stays held.
      break;
  }
}

eng::Routine DragDrop::BaseDelay(unsigned grab) {
  co_await eng::wait(0.01f);
  co_await eng::nextFrame();
  // A touch that took an item since this release (or a level reset) owns
  // the finger now: its item stays held and the slots keep waiting.
  if (grab != grabs_) co_return;
  // From here on the slots judge the dropped item.
  DragFlag = false;
  releaseHeld();
}

void DragDrop::hintTimer() {
  const float dt = context().deltaTime();
  if (Score == MaxScore) {
    TutorialCounter += dt;
    int n = int(TutorialCounter);
    if (n != 0 && n % kHintEvery == 0) {
      Tutorial* hand = tutorial(scene());
      if (hand) hand->setEnabled(true);
      if (VoiceGuide* guide = VoiceGuide::find(scene())) guide->firstHint();
      TutorialCounter = kHintRestart;
      Tutorial::TutorialFlag = true;
      Tutorial::RandomItemNum = Tutorial::RandomItemNum >= 3 ? 1 : Tutorial::RandomItemNum + 1;
    }
  } else if (Score >= 2 && Score < MaxScore) {
    TutorialCounter = 0;
  } else if (Score == 1) {
    if (!LastObjFlag) TutorialCounter += dt;
    int n = int(TutorialCounter);
    if (n != 0 && n % kHintEvery == 0) {
      // The hint is spent only when it found an item to show (one locked
      // after a wrong drop does not count); otherwise it comes after the
      // next idle spell.
      bool shown = false;
      if (Tutorial* hand = tutorial(scene())) {
        const bool wasEnabled = hand->enabled();
        hand->setEnabled(true);
        shown = hand->findLastObjects();
        if (!shown) hand->setEnabled(wasEnabled);
      }
      if (shown) LastObjFlag = true;
      TutorialCounter = 0;
    }
  }
  helpAgain(dt);
}

void DragDrop::helpAgain(float dt) {
  // Once the prepared hints are spent (an item is placed, or the last-item
  // hint was given), a child idle for a hint interval is shown any free
  // item going home, again and again while the level lasts.
  const bool spent = (Score >= 2 && Score < MaxScore) || (Score == 1 && LastObjFlag);
  if (!spent || FinishFlag) {
    helpIdle_ = 0;
    return;
  }
  helpIdle_ += dt;
  if (helpIdle_ < float(kHintEvery)) return;
  helpIdle_ = 0;
  if (Tutorial* hand = tutorial(scene())) {
    const bool wasEnabled = hand->enabled();
    hand->setEnabled(true);
    if (!hand->freeItemHint(helpTurn_++)) hand->setEnabled(wasEnabled);
  }
}

void DragDrop::FinishLevel() {
  eng::Object* lumbo = lumbo_gift.get();
  eng::Object* house = lumbo_house.get();
  eng::Object* toyObj = toy.get();
  if (lumbo) {
    eng::Vec3 p = lumbo->position();
    lumbo_first = p;
    lumbo_last = {p.x, kLumboTopY, p.z};
    if (house) {
      eng::Vec3 h = house->position();
      house->setPosition({p.x, h.y, h.z});
    }
  }
  if (toyObj) {
    toy_first = toyObj->localPosition();
    eng::Vec3 w = toyObj->position();
    toy_last = {w.x, kToyFlightY, w.z};
  }
  FinishFlag = true;
  startRoutine(FinishDelay());
}

eng::Routine DragDrop::FinishDelay() {
  if (VoiceGuide* guide = VoiceGuide::find(scene())) guide->levelEnd();
  // The drop shadows go with the level.
  eng::Object* group = scene().find("NineObjects");
  if (!group) group = scene().find("EightObjects");
  if (group) {
    for (size_t i = 0; i < group->childCount(); ++i) {
      eng::Object* item = group->child(i);
      if (item && item->childCount() > 0) scene().destroy(item->child(0));
    }
  }

  LevelHost* host = levelHost(scene());
  // Orders stop at the largest integer; the level there is a far level like any other.
  if (host)
    SavedKeys::setGameOrder(context().prefs(), host->gameType(),
                            host->levelOrder() < INT_MAX ? host->levelOrder() + 1 : INT_MAX);

  gift -= 1;
  if (gift == 0 && giftNum <= 0) {
    // No toys to give: a toy number would name a toy that does not exist.
    gift = context().random().range(2, 5);
    eng::log("DragDrop: giftNum is " + std::to_string(giftNum) + "; no toy can be won");
  } else if (gift == 0) {
    gift = context().random().range(2, 5);
    int b = context().random().range(0, giftNum);
    SavedKeys::setInt(context().prefs(), SavedKeys::toyKey(giftNamePattern, b), SavedKeys::kToyFree);
    if (eng::Object* giftObj = scene().find("Gift")) {
      if (eng::Object* shown = giftObj->child(0)) {
        if (auto* sr = shown->getComponent<eng::SpriteRenderer>())
          sr->setSprite(context().resources().sprite("ToyRoom/" + SavedKeys::toyName(giftNamePattern, b)));
      }
    }
    SavedKeys::setInt(context().prefs(), SavedKeys::kNewToy, 1);
    if (lumbo_gift && toy) {
      giftAnim = true;
    } else {
      eng::log("DragDrop: no lumbo_gift or toy in the scene; the reward animation is skipped");
    }
  }

  while (giftAnim) co_await eng::nextFrame();

  float length = 0;
  eng::Animation* anim = fade ? fade->getComponent<eng::Animation>() : nullptr;
  levelUpAnimation = anim ? eng::refTo(anim) : eng::Ref<eng::Animation>();
  if (eng::AnimationState* state = anim ? anim->state("fade") : nullptr) {
    state->speed = 1;
    state->time = 0;
    anim->play("fade");
    length = state->length;
  }
  eng::log("WAIT: " + SavedKeys::floatText(length));
  playSound(scene(), 4);

  co_await eng::wait(length + 0.5f);

  // The day's play time is over: the level was let finish, and the menu
  // says goodbye instead of a next level.
  if (PlayTime::levelEndOpensMenu(context())) {
    context().loadScene(kMenuScene);
    co_return;
  }
  eng::log("CONT");
  if (LevelHost* host = levelHost(scene())) host->setUpGameForNewLevel();
}

void DragDrop::rewardStep() {
  eng::Object* lumbo = lumbo_gift.get();
  eng::Object* toyObj = toy.get();
  if (!lumbo || !toyObj) {
    // The scene lost a part of the reward: end it rather than wait forever.
    eng::log("DragDrop: reward animation stopped, lumbo_gift or toy is gone");
    giftAnim = false;
    giftAnimForward = true;
    return;
  }
  auto moveLumbo = [&](const eng::Vec3& target) {
    eng::Vec3 p = easeToward(lumbo->position(), target, kLumboRate, context().deltaTime());
    if (p.y < lumbo_first.y)
      p.y = lumbo_first.y;
    else if (p.y > lumbo_last.y)
      p.y = lumbo_last.y;
    lumbo->setPosition(p);
  };
  const float now = context().timeSinceLevelLoad();

  if (giftAnimForward) {
    moveLumbo(lumbo_last);
    bool arrived = glm::distance(lumbo->position(), lumbo_last) <= kArrived;
    if (arrived && now >= giftAnimTime && consVal == 1) {
      lumbo->setPosition(lumbo_last);
      giftAnimForward = false;
      consVal = 0;
      toyObj->setParent(nullptr, true);
      if (eng::Object* house = lumbo_house.get())
        if (auto* a = house->getComponent<eng::Animation>()) a->play();
    } else if (arrived && consVal == 0) {
      consVal = 1;
      // The gift opens and the toy comes out.
      if (auto* sr = lumbo->getComponent<eng::SpriteRenderer>(); sr && giftOpenSprite) {
        giftClosed_ = sr->sprite;
        sr->sprite = giftOpenSprite;
      }
      giftAnimTime = now + kTopPause;
      // The character's line for the moment, where the scene has one.
      VoiceGuide* guide = VoiceGuide::find(scene());
      if (guide && guide->rewardClip >= 0)
        guide->reward();
      else
        playSound(scene(), 7);
    }
    if (consVal == 1) showToy(true);
    return;
  }

  if (toyAnimHouse) {
    toyObj->setPosition(easeToward(toyObj->position(), toy_last, kToyRate, context().deltaTime()));
    showToy(false);
    trailClock_ += context().deltaTime();
    if (trailEvery > 0 && trailClock_ >= trailEvery) {
      trailClock_ = 0;
      emitTrail();
    }
  }
  if (toyAnimHouse && glm::distance(toyObj->position(), toy_last) <= kArrived) {
    toyAnimHouse = false;
    startRoutine(showHomeAnim());
    if (auto* sr = toyObj->getComponent<eng::SpriteRenderer>()) sr->setEnabled(false);
    endRewardLook();
    toyObj->setParent(lumbo, true);
    toyObj->setLocalPosition(toy_first);
  } else if (send_lumbo) {
    moveLumbo(lumbo_first);
  }
  if (glm::distance(lumbo->position(), lumbo_first) <= kArrived && toyAnim) {
    giftAnimTime = consVal;
    giftAnim = false;
    giftAnimForward = true;
    lumbo->setPosition(lumbo_first);
    send_lumbo = false;
    toyAnim = false;
    toyAnimHouse = true;
    if (auto* sr = toyObj->getComponent<eng::SpriteRenderer>()) sr->setEnabled(true);
  }
}

void DragDrop::showToy(bool big) {
  eng::Object* toyObj = toy.get();
  auto* sr = toyObj ? toyObj->getComponent<eng::SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite || toyViewShare <= 0) return;
  const float height = sr->sprite->worldSize().y * std::fabs(toyObj->lossyScale().y);
  if (height <= 0) return;
  // Sized by the camera's view, so the toy is as big a share of any screen.
  const float viewHeight = context().camera().halfExtents().y * 2.0f;
  const float target = big ? std::max(1.0f, toyViewShare * viewHeight / height) : 1.0f;
  const float k = std::clamp(context().deltaTime() * (big ? kLumboRate : kToyRate), 0.0f, 1.0f);
  sr->drawScale += (target - sr->drawScale) * k;
  // Standing on the box: grown upward from its lower edge.
  sr->drawOffset = {0, (sr->drawScale - 1.0f) * height * 0.5f};
}

void DragDrop::emitTrail() {
  eng::Object* from = trail.get();
  if (!from) return;
  std::vector<eng::Object*> stack{from};
  while (!stack.empty()) {
    eng::Object* o = stack.back();
    stack.pop_back();
    if (auto* e = o->getComponent<eng::ParticleEmitter>()) e->emit();
    for (size_t c = 0; c < o->childCount(); ++c) stack.push_back(o->child(c));
  }
}

void DragDrop::endRewardLook() {
  if (eng::Object* toyObj = toy.get()) {
    if (auto* sr = toyObj->getComponent<eng::SpriteRenderer>()) {
      sr->drawScale = 1.0f;
      sr->drawOffset = {0, 0};
    }
  }
  if (eng::Object* lumbo = lumbo_gift.get())
    if (auto* sr = lumbo->getComponent<eng::SpriteRenderer>(); sr && giftClosed_) sr->sprite = giftClosed_;
  giftClosed_ = {};
  trailClock_ = 0;
}

eng::Routine DragDrop::showHomeAnim() {
  eng::Object* house = lumbo_house.get();
  eng::Object* effects = scene().find("EffectScript");
  ParticleScript* sparks = effects ? effects->getComponent<ParticleScript>() : nullptr;
  if (sparks && house) {
    eng::Vec3 h = house->position();
    sparks->positionX = h.x;
    sparks->positionY = h.y;
  }
  object().setLocalRotation(eng::identityQuat());
  if (sparks) sparks->transformObjectWithName("ToyEffect");
  send_lumbo = true;

  co_await eng::wait(1.0f);

  toyAnim = true;
  if (eng::Object* h = lumbo_house.get())
    if (auto* sr = h->getComponent<eng::SpriteRenderer>()) sr->color.a = 0;
}

void DragDrop::describe(eng::TypeBuilder<DragDrop>& t) {
  t.field("track", &DragDrop::track)
      .field("fade", &DragDrop::fade)
      .field("lumbo_house", &DragDrop::lumbo_house)
      .field("lumbo_gift", &DragDrop::lumbo_gift)
      .field("toy", &DragDrop::toy)
      .field("toy_first", &DragDrop::toy_first)
      .field("toy_last", &DragDrop::toy_last)
      .field("lumbo_first", &DragDrop::lumbo_first)
      .field("lumbo_last", &DragDrop::lumbo_last)
      .field("toyAnim", &DragDrop::toyAnim)
      .field("toyAnimHouse", &DragDrop::toyAnimHouse)
      .field("send_lumbo", &DragDrop::send_lumbo)
      .field("FinishFlag", &DragDrop::FinishFlag)
      .field("TutorialCounter", &DragDrop::TutorialCounter)
      .field("LastObjFlag", &DragDrop::LastObjFlag)
      .field("levelUpAnimation", &DragDrop::levelUpAnimation)
      .field("gift", &DragDrop::gift)
      .field("giftAnim", &DragDrop::giftAnim)
      .field("giftAnimForward", &DragDrop::giftAnimForward)
      .field("consVal", &DragDrop::consVal)
      .field("giftNum", &DragDrop::giftNum)
      .field("giftNamePattern", &DragDrop::giftNamePattern)
      .field("giftOpenSprite", &DragDrop::giftOpenSprite)
      .field("toyViewShare", &DragDrop::toyViewShare)
      .field("trail", &DragDrop::trail)
      .field("trailEvery", &DragDrop::trailEvery)
      .staticField("DragFlag", &DragDrop::DragFlag)
      .staticField("TouchPosition", &DragDrop::TouchPosition)
      .staticField("Score", &DragDrop::Score)
      .staticField("MaxScore", &DragDrop::MaxScore);
}

}  // namespace game
