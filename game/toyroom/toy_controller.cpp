#include "game/toyroom/toy_controller.h"

#include "engine/platform/camera.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"
#include "game/toyroom/move_toys.h"
#include "engine/core/registry.h"

namespace game {

namespace {

std::string placeText(const eng::Vec3& p) {
  return "(" + SavedKeys::floatText(p.x) + ", " + SavedKeys::floatText(p.y) + ")";
}

}  // namespace

void ToyController::start() {
  giftNum = toyroom::toysInScene(scene(), "ToyController", giftNamePattern, giftNum);
  SavedKeys::setInt(context().prefs(), SavedKeys::kNewToy, 0);

  if (SavedKeys::has(context().prefs(), SavedKeys::kRef)) {
    showFridge(SavedKeys::getString(context().prefs(), SavedKeys::kRef) == toyroom::kFridgeOpen);
  } else {
    // The fridge has never been tapped: it and its toys stay as the scene
    // made them, but a book put away is on the open shelf and must be seen.
    toyroom::showPutAwayPictures(scene(), context().prefs(), giftNamePattern, giftNum, holdItemsLib,
                                 toyroom::PutAway::ShelfOnlyLeaveOthers);
  }

  if (eng::Object* o = scene().find("AudioController"))
    if (auto* audio = o->getComponent<AudioController>()) audio->stopMusicClip();

  const eng::Vec3 park = object().position();
  for (int n = 0; n < giftNum; ++n) {
    const std::string t = SavedKeys::toyName(giftNamePattern, n);
    SavedKeys::setFloatText(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::ParkX), park.x);
    SavedKeys::setFloatText(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::ParkY), park.y);
    eng::Object* toy = scene().find(t);
    if (!toy) eng::log("ToyController: no toy object \"" + t + "\" in the scene; it is skipped");
    if (!scene().find(t + toyroom::kPutAwaySuffix))
      eng::log("ToyController: no put-away picture \"" + t + toyroom::kPutAwaySuffix + "\" in the scene");
    int state = SavedKeys::getInt(context().prefs(), t);
    // Put away where no holder takes it (a damaged store, another build's
    // lists) or with no picture to show it by, the toy would be counted as
    // won and never seen: it is free again.
    if (state == SavedKeys::kToyPutAway && (!scene().find(t + toyroom::kPutAwaySuffix) ||
                                            !(toyroom::listed(holdItemsRef, t) || toyroom::listed(holdItemsLib, t)))) {
      eng::log("ToyController: " + t + " is saved as put away, but no holder shows it; it is free in the room");
      SavedKeys::setInt(context().prefs(), t, SavedKeys::kToyFree);
      state = SavedKeys::kToyFree;
    }
    if (SavedKeys::has(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::X)) &&
        state == SavedKeys::kToyFree) {
      if (toy) placeFreeToy(*toy, t);
    } else if (state == SavedKeys::kToyPutAway) {
      SavedKeys::remove(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::X));
      SavedKeys::remove(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::Y));
      if (toy) toyroom::showToy(*toy, false);
    }
  }

  for (int n = 0; n < giftNum; ++n) {
    const std::string t = SavedKeys::toyName(giftNamePattern, n);
    if (!SavedKeys::has(context().prefs(), t)) {
      SavedKeys::setInt(context().prefs(), t, SavedKeys::kToyNotWon);
      continue;
    }
    const int state = SavedKeys::getInt(context().prefs(), t);
    if (state == SavedKeys::kToyFree) {
      eng::log("WON: " + t);
      if (eng::Object* toy = scene().find(t)) toyroom::showToy(*toy, true);
    } else if (state == SavedKeys::kToyNotWon) {
      eng::log("NOT WON YET: " + t);
    }
  }
}

// A free toy goes where it was last let go. A place that cannot be read is
// no place at all, and one off the screen as it is shaped now (another
// device, a damaged store) is pulled into view: a toy is never lost. The
// keys are left alone; the next release stores every free toy's place anew.
void ToyController::placeFreeToy(eng::Object& toy, const std::string& t) {
  const std::string xText = SavedKeys::getString(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::X));
  const std::string yText = SavedKeys::getString(context().prefs(), SavedKeys::toyKey(t, SavedKeys::ToyField::Y));
  const auto x = SavedKeys::parseFloatText(xText), y = SavedKeys::parseFloatText(yText);
  if (!x || !y) {
    eng::log("ToyController: the saved place of " + t + " (" + eng::quoteForLog(xText) + ", " +
             eng::quoteForLog(yText) + ") is not a number; it stays at its place in the scene");
    return;
  }
  const eng::Vec3 saved{*x, *y, 0};
  const eng::Vec3 shown = toyroom::keepInView(context().camera(), toy, saved);
  if (shown != saved)
    eng::log("ToyController: the saved place of " + t + " " + placeText(saved) + " is off the screen; shown at " +
             placeText(shown));
  toy.setPosition(shown);
}

void ToyController::showFridge(bool open) {
  if (eng::Object* fridge = scene().find(toyroom::kFridge))
    toyroom::setPicture(context().resources(), *fridge,
                        open ? toyroom::kFridgeOpenPicture : toyroom::kFridgeClosedPicture);
  toyroom::showPutAwayPictures(scene(), context().prefs(), giftNamePattern, giftNum, holdItemsLib,
                               open ? toyroom::PutAway::All : toyroom::PutAway::ShelfOnly);
}

void ToyController::update() {
  fridgeTap();
  keepToysInView();
}

void ToyController::fridgeTap() {
  eng::Input& input = context().input();
  if (!input.pointerDown()) return;
  const eng::Vec2 s = input.pointerPosition();
  const eng::Vec3 w = context().camera().screenToWorld({s.x, s.y, 0});
  for (eng::Collider2D* hit : context().physics().collidersAt({w.x, w.y})) {
    if (hit->object().name() != toyroom::kFridge) continue;
    if (!SavedKeys::has(context().prefs(), SavedKeys::kRef)) {
      // The first tap only records the fridge as shut; it opens at the next.
      SavedKeys::setString(context().prefs(), SavedKeys::kRef, toyroom::kFridgeClosed);
      continue;
    }
    const bool open = SavedKeys::getString(context().prefs(), SavedKeys::kRef) != toyroom::kFridgeOpen;
    SavedKeys::setString(context().prefs(), SavedKeys::kRef, open ? toyroom::kFridgeOpen : toyroom::kFridgeClosed);
    toyroom::setPicture(context().resources(), hit->object(),
                        open ? toyroom::kFridgeOpenPicture : toyroom::kFridgeClosedPicture);
    toyroom::showPutAwayPictures(scene(), context().prefs(), giftNamePattern, giftNum, holdItemsLib,
                                 open ? toyroom::PutAway::All : toyroom::PutAway::ShelfOnly);
  }
}

// The window may change shape while the room is open (a turned tablet, a
// resized window): free toys that would now lie off the screen come back
// into view. Their keys follow at the next release.
void ToyController::keepToysInView() {
  const eng::Camera& cam = context().camera();
  if (cam.screenWidth() == seenWidth_ && cam.screenHeight() == seenHeight_) return;
  seenWidth_ = cam.screenWidth();
  seenHeight_ = cam.screenHeight();
  for (int n = 0; n < giftNum; ++n) {
    const std::string t = SavedKeys::toyName(giftNamePattern, n);
    if (SavedKeys::getInt(context().prefs(), t) != SavedKeys::kToyFree) continue;
    eng::Object* toy = scene().find(t);
    if (!toy) continue;
    if (auto* mover = toy->getComponent<MoveToys>(); mover && mover->moveFlag) continue;
    const eng::Vec3 p = toy->position();
    const eng::Vec3 q = toyroom::keepInView(context().camera(), *toy, p);
    if (q == p) continue;
    eng::log("ToyController: " + t + " at " + placeText(p) + " is off the screen; moved to " + placeText(q));
    toy->setPosition(q);
  }
}

void ToyController::describe(eng::TypeBuilder<ToyController>& t) {
  t.field("holdItemsRef", &ToyController::holdItemsRef)
      .field("holdItemsLib", &ToyController::holdItemsLib)
      .field("giftNamePattern", &ToyController::giftNamePattern)
      .field("giftNum", &ToyController::giftNum);
}

}  // namespace game
