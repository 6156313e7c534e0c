#include "game/playfield/slot.h"

#include <algorithm>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/registry.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/common/audio_controller.h"
#include "game/playfield/voice_guide.h"

namespace game {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void playSound(const eng::Scene& scene, int clip) {
  if (eng::Object* o = scene.find("AudioController"))
    if (auto* audio = o->getComponent<AudioController>()) audio->playSoundClip(clip, 1.0f);
}

// Locks an item: the drag controller only picks names beginning with "Item".
void lock(eng::Object& item) { item.setName("_" + item.name()); }

// A holder may carry more than one collider (each level gives it a fresh
// trigger); contacts among its own colliders are not items touching it.
bool ownCollider(const eng::Component& self, const eng::Collider2D& other) { return &other.object() == &self.object(); }

// The holder's own little reaction, when its scene gives it one: the
// animation state "take" when it accepts an item, "refuse" when it sends one
// back. These change only how the holder is drawn.
void react(eng::Object& holder, const char* state) {
  if (auto* anim = holder.getComponent<eng::Animation>()) {
    if (eng::AnimationState* s = anim->state(state)) {
      s->time = 0;
      anim->play(state);
    }
  }
}

}  // namespace

void Slot::onTriggerEnter(eng::Collider2D& other) {
  if (!ownCollider(*this, other)) contactEdge(other, "ENTER");
}

void Slot::onTriggerExit(eng::Collider2D& other) {
  if (!ownCollider(*this, other)) contactEdge(other, "EXIT");
}

void Slot::contactEdge(eng::Collider2D& other, const char* text) {
  eng::log(text);
  name = other.name();
  // An item that touches a holder while no finger is down (sliding home or
  // into place) is locked for a moment so it cannot be grabbed on the way.
  if (!DragDrop::DragFlag && startsWith(other.name(), "Item")) {
    eng::Object& o = other.object();
    lock(o);
    startRoutine(Invoker(o.ref()));
  }
}

void Slot::onTriggerStay(eng::Collider2D& other) {
  if (ownCollider(*this, other)) return;
  name = other.name();
  if (DragDrop::DragFlag) return;
  eng::Object& o = other.object();
  Item* item = o.getComponent<Item>();
  if (!item || item->Position == 3) return;

  if (startsWith(o.name(), "Item")) {
    ItemProperity = item->Properity;
    if (Properity == item->Properity) {
      item->Position = 3;
      item->BackFlag = false;
      item->TrueSlotFlag = true;
      react(object(), "take");
    } else {
      playSound(scene(), 3);
      eng::log("BLOCK");
      react(object(), "refuse");
      if (VoiceGuide* guide = VoiceGuide::find(scene())) guide->wrongDrop(*item);
      lock(o);
      startRoutine(Invoker(o.ref()));
      item->BackFlag = true;
      item->TrueSlotFlag = false;
      item->refused();
    }
  } else {
    // Locked: sent home without a sound.
    item->BackFlag = true;
    item->TrueSlotFlag = false;
  }
}

eng::Routine Slot::Invoker(eng::Ref<eng::Object> other) {
  co_await eng::wait(1.0f);
  if (!other) co_return;
  // The name restored is the one of this slot's latest contact, without "_".
  std::string restored = name;
  restored.erase(std::remove(restored.begin(), restored.end(), '_'), restored.end());
  other->setName(restored);
}

void Slot::describe(eng::TypeBuilder<Slot>& t) { t.field("Properity", &Slot::Properity); }

}  // namespace game
