/*
 * Speaks the game's voice clips and makes a holder pulse once an item that belongs there has been
 * refused often enough. levelStarted() clears the per-level state and starts a delayed spoken
 * prompt, which firstHint() can say earlier; both paths share prompted_, so it is heard once per
 * level. Drops feed the counters behind praise and "oops" clips, and wrongDrop() also records
 * pulsing holders in glowing_. update() keeps those pulses running until rightDrop() or the next
 * levelStarted() ends them.
 */
#include "game/playfield/voice_guide.h"

#include <algorithm>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/playfield/tutorial.h"
#include "game/common/audio_controller.h"

namespace game {

namespace {

AudioController* audio(const eng::Scene& scene) {
  eng::Object* o = scene.find("AudioController");
  return o ? o->getComponent<AudioController>() : nullptr;
}

std::string joined(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) out += (out.empty() ? "" : " ") + k;
  return out;
}

// Undoes what a pulse left on the holder's pictures.
void restLook(eng::Object& holder) {
  std::vector<eng::Object*> stack{&holder};
  while (!stack.empty()) {
    eng::Object* o = stack.back();
    stack.pop_back();
    if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->drawScale = 1.0f;
    for (size_t c = 0; c < o->childCount(); ++c) stack.push_back(o->child(c));
  }
}

}  // namespace

VoiceGuide* VoiceGuide::find(const eng::Scene& scene) {
  eng::Object* o = scene.find("GamePlay");
  return o ? o->getComponent<VoiceGuide>() : nullptr;
}

void VoiceGuide::say(int clip) {
  if (clip < 0) return;
  if (AudioController* a = audio(scene())) a->playSoundClip(clip, volume);
}

// The turn is kept by the caller, so each clip list rotates on its own: with three clips and turn
// 2, the third plays and turn wraps to 0.
void VoiceGuide::sayInTurn(const std::vector<int>& clips, int& turn) {
  if (clips.empty()) return;
  say(clips[size_t(turn) % clips.size()]);
  turn = (turn + 1) % int(clips.size());
}

void VoiceGuide::levelStarted(const std::vector<std::string>& holderKeys, eng::Object* holders) {
  // Pulses must stop before the map is cleared, since it holds the references to the holders.
  for (auto& [item, holder] : glowing_) stopGlow(holder.get());
  glowing_.clear();
  wrongByItem_.clear();
  holderKeys_ = holderKeys;
  holders_ = holders ? holders->ref() : eng::Ref<eng::Object>();
  prompted_ = false;
  hinted_ = false;
  // The new number makes a prompt still waiting from an earlier level end silently.
  startRoutine(promptLater(++level_));
}

eng::Routine VoiceGuide::promptLater(unsigned level) {
  co_await eng::wait(promptDelay);
  // Said once per level: not when the level is gone, nor when the first
  // hint already said it.
  if (level != level_ || prompted_ || DragDrop::Score == 0) co_return;
  prompted_ = true;
  say(promptClip());
}

// A clip for the whole set of holders wins: keys "a" and "b" look for the entry "a b". Failing
// that, the next hint's key is tried, or the first holder's key when there is none. The result -1
// makes say() do nothing.
int VoiceGuide::promptClip() const {
  const size_t n = std::min(promptKeys.size(), promptClips.size());
  const std::string all = joined(holderKeys_);
  for (size_t i = 0; i < n; ++i)
    if (promptKeys[i] == all) return promptClips[i];
  std::string key;
  if (eng::Object* origin = scene().find("TutorialOrigin"))
    if (auto* hand = origin->getComponent<Tutorial>()) key = hand->nextHintKey();
  if (key.empty() && !holderKeys_.empty()) key = holderKeys_.front();
  for (size_t i = 0; i < n; ++i)
    if (promptKeys[i] == key) return promptClips[i];
  return -1;
}

void VoiceGuide::firstHint() {
  if (hinted_) return;
  hinted_ = true;
  // Keeps the delayed prompt from repeating the clip.
  prompted_ = true;
  say(promptClip());
}

// The pulse ends before the score check, so the last item stops its holder too.
void VoiceGuide::rightDrop(Item& item) {
  if (auto it = glowing_.find(&item); it != glowing_.end()) {
    stopGlow(it->second.get());
    glowing_.erase(it);
  }
  wrongByItem_.erase(&item);
  // The last item's praise is the level end's.
  if (DragDrop::Score <= 0) return;
  ++rights_;
  if (praiseEvery > 0 && rights_ % praiseEvery == 0) sayInTurn(praiseClips, praiseTurn_);
}

// With glowAfter 2, an item's first refusal only counts and its second marks the holder. wrongs_
// runs over all items and is not reset by levelStarted(), unlike the count per item.
void VoiceGuide::wrongDrop(Item& item) {
  ++wrongs_;
  if (oopsEvery > 0 && wrongs_ % oopsEvery == 0) sayInTurn(oopsClips, oopsTurn_);
  const int n = ++wrongByItem_[&item];
  if (glowAfter <= 0 || n < glowAfter || glowing_.count(&item)) return;
  eng::Object* set = holders_.get();
  if (!set) return;
  for (size_t c = 0; c < set->childCount(); ++c) {
    eng::Object* holder = set->child(c);
    auto* slot = holder ? holder->getComponent<Slot>() : nullptr;
    if (slot && slot->Properity == item.Properity) {
      // Only recorded here; update() starts the animation once the "refuse" reaction has finished.
      glowing_[&item] = holder->ref();
      eng::log("GLOW: " + holder->name() + " for " + item.object().name());
      return;
    }
  }
}

eng::Object* VoiceGuide::glowingHolder(const Item& item) const {
  auto it = glowing_.find(&item);
  return it == glowing_.end() ? nullptr : it->second.get();
}

void VoiceGuide::stopGlow(eng::Object* holder) {
  if (!holder) return;
  // Another state, such as "take", is left to play out.
  if (auto* anim = holder->getComponent<eng::Animation>(); anim && anim->playingState() == glowState) anim->stop();
  restLook(*holder);
}

void VoiceGuide::update() {
  // A glowing holder pulses on; a take or a refusal plays over the pulse
  // and the pulse comes back after it.
  for (auto& [item, ref] : glowing_) {
    eng::Object* holder = ref.get();
    auto* anim = holder ? holder->getComponent<eng::Animation>() : nullptr;
    if (!anim || anim->isPlaying()) continue;
    if (eng::AnimationState* s = anim->state(glowState)) {
      // Rewound so that every pulse starts from its beginning.
      s->time = 0;
      anim->play(glowState);
    }
  }
}

void VoiceGuide::levelEnd() { sayInTurn(levelEndClips, endTurn_); }

void VoiceGuide::reward() { say(rewardClip); }

void VoiceGuide::describe(eng::TypeBuilder<VoiceGuide>& t) {
  t.field("promptKeys", &VoiceGuide::promptKeys)
      .field("promptClips", &VoiceGuide::promptClips)
      .field("promptDelay", &VoiceGuide::promptDelay)
      .field("praiseClips", &VoiceGuide::praiseClips)
      .field("praiseEvery", &VoiceGuide::praiseEvery)
      .field("levelEndClips", &VoiceGuide::levelEndClips)
      .field("oopsClips", &VoiceGuide::oopsClips)
      .field("oopsEvery", &VoiceGuide::oopsEvery)
      .field("rewardClip", &VoiceGuide::rewardClip)
      .field("volume", &VoiceGuide::volume)
      .field("glowAfter", &VoiceGuide::glowAfter)
      .field("glowState", &VoiceGuide::glowState);
}

}  // namespace game
