#include "game/toyroom/holders.h"

#include "engine/animation/animation.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"
#include "game/toyroom/move_toys.h"
#include "engine/core/registry.h"

namespace game {

void Holders::onTriggerStay(eng::Collider2D& other) {
  eng::Object& toy = other.object();
  auto* mover = toy.getComponent<MoveToys>();
  // Still in the child's hand. That includes the frame of the press, before
  // the toy starts to follow: its collider has just grown, and a toy resting
  // beside its holder must not be snatched from under the finger.
  if (!mover || mover->held()) return;
  const std::string& holder = object().name();
  const bool shelf = holder == toyroom::kBookshelf;
  if (!shelf && holder != toyroom::kFridge) return;
  const std::string name = toy.name();
  if (!toyroom::listed(shelf ? holdItemsLib : holdItemsRef, name)) {
    refuse(toy);
    return;
  }
  // With no picture on the holder to show it by, the toy would vanish: it
  // stays free instead (the room logged the missing picture when it opened).
  if (!scene().find(name + toyroom::kPutAwaySuffix)) return;
  putAway(toy);
  if (!shelf) openRef();
  toyroom::showPicture(scene(), name + toyroom::kPutAwaySuffix, true);
  play(putAwayClip);
  if (auto* anim = object().getComponent<eng::Animation>()) {
    if (eng::AnimationState* s = takeState.empty() ? nullptr : anim->state(takeState)) {
      s->time = 0;
      anim->play(takeState);
    }
  }
}

void Holders::refuse(eng::Object& toy) {
  auto* mover = toy.getComponent<MoveToys>();
  auto* box = object().getComponent<eng::BoxCollider2D>();
  if (!mover || !box || bounceRate <= 0 || mover->bouncing()) return;
  mover->bounceOff(box->bounds().center.y - box->bounds().extents.y, bounceRate);
  if (mover->bouncing()) play(refuseClip);
}

void Holders::play(int clip) const {
  if (clip < 0) return;
  if (eng::Object* o = scene().find("AudioController"))
    if (auto* audio = o->getComponent<AudioController>()) audio->playSoundClip(clip, 1.0f);
}

void Holders::putAway(eng::Object& toy) {
  eng::log(object().name());
  toyroom::showToy(toy, false);
  const auto x = SavedKeys::getFloatText(context().prefs(), SavedKeys::toyKey(toy.name(), SavedKeys::ToyField::ParkX));
  const auto y = SavedKeys::getFloatText(context().prefs(), SavedKeys::toyKey(toy.name(), SavedKeys::ToyField::ParkY));
  if (x && y) toy.setPosition({*x, *y, 0});
  SavedKeys::setInt(context().prefs(), toy.name(), SavedKeys::kToyPutAway);
}

void Holders::openRef() {
  if (eng::Object* fridge = scene().find(toyroom::kFridge))
    toyroom::setPicture(context().resources(), *fridge, toyroom::kFridgeOpenPicture);
  toyroom::showPutAwayPictures(scene(), context().prefs(), giftNamePattern,
                               toyroom::toysInScene(scene(), "", giftNamePattern, giftNum), holdItemsLib,
                               toyroom::PutAway::All);
}

void Holders::describe(eng::TypeBuilder<Holders>& t) {
  t.field("giftNamePattern", &Holders::giftNamePattern)
      .field("giftNum", &Holders::giftNum)
      .field("holdItemsRef", &Holders::holdItemsRef)
      .field("holdItemsLib", &Holders::holdItemsLib)
      .field("putAwayClip", &Holders::putAwayClip)
      .field("refuseClip", &Holders::refuseClip)
      .field("takeState", &Holders::takeState)
      .field("bounceRate", &Holders::bounceRate)
      .method("openRef", &Holders::openRef);
}

}  // namespace game
