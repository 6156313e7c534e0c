/*
 * Turns the menu into a resting screen when PlayClock says the play time is up at start; otherwise
 * it hides its own pictures and update() does nothing. show() halts the menu, arranges its
 * characters, rests the buttons and starts the goodbye line. From then on update() watches for
 * taps on the resting tiles, which replace the running line with the "that's all" one, and for
 * play time coming back, which reloads the menu scene.
 */
#include "game/shell/goodbye.h"

#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/scene_numbers.h"
#include "game/common/audio_controller.h"
#include "game/shell/main_menu.h"
#include "game/common/play_clock.h"

namespace game {

namespace {

constexpr int kCharacters = 3;
constexpr int kGoodbyeCharacter = 0;  // lumbo says goodbye

AudioController* findController(const eng::Scene& scene) {
  eng::Object* o = scene.find("AudioController");
  return o ? o->getComponent<AudioController>() : nullptr;
}

// A null object or one without an Animator is skipped, so callers pass on whatever they found.
void setTalking(eng::Object* o, int value) {
  if (auto* animator = o ? o->getComponent<eng::Animator>() : nullptr) animator->setInteger("state", value);
}

}  // namespace

void Goodbye::start() {
  if (!PlayClock::timeIsUp(context())) {
    if (eng::Object* o = shownObjects.get()) o->setActive(false);
    return;
  }
  show();
}

void Goodbye::show() {
  showing_ = true;
  if (eng::Object* o = shownObjects.get()) o->setActive(true);
  if (MainMenu* m = menu.get()) {
    // No more calls or games: lumbo comes to the front at once and the
    // others wait at their places.
    m->setEnabled(false);
    m->stopAllRoutines();
    m->currentCharacter = kGoodbyeCharacter;
    m->moveRight = m->moveLeft = false;
    for (int n = 0; n < kCharacters; ++n) {
      eng::Object* c = m->characterObject(n);
      if (!c) continue;
      // Counts places from the speaker: with speaker 0, characters 0, 1, 2 get front, right, left.
      // Adding kCharacters keeps the remainder from going negative: with speaker 2, character 0
      // would get (0 - 2 + 3) % 3 = 1.
      const int place = (n - kGoodbyeCharacter + kCharacters) % kCharacters;
      c->setPosition(place == 0 ? m->objectStart : place == 1 ? m->objectRight : m->objectLeft);
      c->setLocalScale(place == 0 ? m->front : m->back);
      if (auto* sr = c->getComponent<eng::SpriteRenderer>())
        sr->sortingOrder = place == 0 ? MainMenu::kFrontOrder : MainMenu::kBackOrder;
      setTalking(c, 0);
    }
  }
  for (const std::string& name : tiles) {
    eng::Object* o = scene().find(name);
    if (!o) continue;
    if (auto* b = o->getComponent<eng::Button>()) b->interactable = false;
    if (auto* img = o->getComponent<eng::Image>()) img->color = restColor;
  }
  if (eng::Object* o = scene().find("Characters"))
    if (auto* b = o->getComponent<eng::Button>()) b->interactable = false;
  if (eng::Object* o = thatsAll.get()) o->setActive(false);
  if (AudioController* ac = findController(scene())) ac->stopSoundClip();
  startRoutine(sayGoodbye());
}

eng::Routine Goodbye::sayGoodbye() {
  co_await eng::wait(sayAfter);
  // Set once the wait is over; a tile tapped during the wait stops this routine first, and the
  // flag stays false.
  saidGoodbye_ = true;
  startRoutine(say(goodbyeClip));
}

// The line on the audio controller's sound source, with lumbo talking for
// as long as it lasts.
eng::Routine Goodbye::say(std::shared_ptr<eng::AudioClip> clip) {
  if (!clip) co_return;
  if (AudioController* ac = findController(scene())) {
    ac->stopSoundClip();
    ac->playVoiceClip(clip, volume);
  }
  MainMenu* m = menu.get();
  // Held as a Ref because the wait below spans many frames, in which the object may go away.
  eng::Ref<eng::Object> who = eng::refTo(m ? m->characterObject(kGoodbyeCharacter) : nullptr);
  setTalking(who.get(), 1);
  co_await eng::wait(clip->length());
  setTalking(who.get(), 0);
}

void Goodbye::tileTapped() {
  ++thatsAll_;
  if (eng::Object* o = thatsAll.get()) o->setActive(true);
  textLeft_ = thatsAllSeconds;
  // Ends a pending goodbye or a line still being said, so two never overlap. The stopped line
  // skips its own return to state 0; the new one does that when its clip ends.
  stopAllRoutines();
  startRoutine(say(thatsAllClip));
}

void Goodbye::update() {
  if (!showing_) return;
  // A new day (or more time given elsewhere): the menu opens afresh.
  if (!PlayClock::timeIsUp(context())) {
    // Cleared first, so the load is asked for only once even if another update comes before the
    // scene changes.
    showing_ = false;
    eng::log("PLAYTIME: play time again; the menu opens its games");
    context().loadScene(kMenuScene);
    return;
  }
  // Each tap sets the full time again: with thatsAllSeconds 2, taps at 0 and 1.5 s keep the text
  // up until 3.5 s.
  if (textLeft_ > 0) {
    textLeft_ -= context().deltaTime();
    if (textLeft_ <= 0)
      if (eng::Object* o = thatsAll.get()) o->setActive(false);
  }
  eng::Input& input = context().input();
  if (!input.pointerDown()) return;
  // The tiles' buttons are not interactable now, so taps are matched against their rectangles
  // here; the first match answers, and one tap never counts twice.
  for (const std::string& name : tiles) {
    eng::Object* o = scene().find(name);
    auto* rect = o ? o->getComponent<eng::UIRect>() : nullptr;
    if (rect && rect->containsScreenPoint(input.pointerPosition())) {
      tileTapped();
      return;
    }
  }
}

void Goodbye::describe(eng::TypeBuilder<Goodbye>& t) {
  t.field("menu", &Goodbye::menu)
      .field("shownObjects", &Goodbye::shownObjects)
      .field("tiles", &Goodbye::tiles)
      .field("restColor", &Goodbye::restColor)
      .field("goodbyeClip", &Goodbye::goodbyeClip)
      .field("thatsAllClip", &Goodbye::thatsAllClip)
      .field("volume", &Goodbye::volume)
      .field("sayAfter", &Goodbye::sayAfter)
      .field("thatsAll", &Goodbye::thatsAll)
      .field("thatsAllSeconds", &Goodbye::thatsAllSeconds);
}

}  // namespace game
