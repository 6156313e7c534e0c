#include "game/shell/parents_zone.h"

#include <string>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"
#include "game/shell/slider_button.h"

namespace game {

namespace {

// Replaces the "{}" marks of `format` in order with `values`; marks beyond
// the values are left as they are.
std::string fill(std::string format, std::initializer_list<std::string> values) {
  size_t from = 0;
  for (const std::string& v : values) {
    size_t at = format.find("{}", from);
    if (at == std::string::npos) break;
    format.replace(at, 2, v);
    from = at + v.size();
  }
  return format;
}

void setMark(const char* name, bool on) {
  if (eng::Object* o = eng::find(name))
    if (auto* img = o->getComponent<eng::Image>()) img->setEnabled(on);
}

}  // namespace

void ParentsZone::start() {
  // Progress and clearing walk every toy: a damaged count must not make them
  // count or clear keys of toys that do not exist.
  giftNum = SavedKeys::toysThere("ParentsZone", giftNamePattern, giftNum);
  clearCounter_ = 0;
  ClearActivity = false;
  const eng::Ref<eng::Text> texts[3] = {colourProgress, sizeProgress, shapeProgress};
  for (int i = 0; i < 3; ++i) progress_[i] = {texts[i], texts[i] ? texts[i]->text : std::string()};
  toys_ = {toysWon, toysWon ? toysWon->text : std::string()};
  if (eng::Text* done = ClearedText.get()) done->setEnabled(false);
  if (eng::Text* hold = ClearHoldText.get()) hold->setEnabled(false);
  // The switches show the controller's states, as on the menu.
  eng::Object* audio = eng::find("AudioController");
  const AudioController* ac = audio ? audio->getComponent<AudioController>() : nullptr;
  setMark("MusicOff", (ac ? ac->musicState : SavedKeys::musicState()) == 0);
  setMark("SoundOff", (ac ? ac->soundState : SavedKeys::soundState()) == 0);
  setMark("VoiceOff", (ac ? ac->voiceState : SavedKeys::voiceState()) == 0);
  showProgress();
}

void ParentsZone::showProgress() {
  for (int i = 0; i < 3; ++i) {
    eng::Text* text = progress_[i].text.get();
    if (!text) continue;
    const int type = SavedKeys::kGameTypes[i];
    std::string value = SavedKeys::hasGameOrder(type)
                            ? fill(levelText, {std::to_string(SavedKeys::gameOrder(type))})
                            : notPlayedText;
    text->text = fill(progress_[i].format, {value});
  }
  if (eng::Text* text = toys_.text.get()) {
    int won = 0;
    for (int n = 0; n < giftNum; ++n) {
      int state = SavedKeys::getInt(SavedKeys::toyKey(giftNamePattern, n));
      if (state == SavedKeys::kToyFree || state == SavedKeys::kToyPutAway) ++won;
    }
    text->text = fill(toys_.format, {std::to_string(won), std::to_string(giftNum > 0 ? giftNum : 0)});
  }
}

void ParentsZone::update() {
  HoldFrame f = holdStep(clearCounter_, eng::deltaTime(), ClearActivity);
  if (eng::Image* slider = ClearSlider.get()) slider->fillAmount = f.fill;
  if (eng::Text* hold = ClearHoldText.get(); hold && f.text != HoldFrame::Text::Keep)
    hold->setEnabled(f.text == HoldFrame::Text::Show);
  if (f.full) {
    // One clear per hold: the button has to be let go and held again.
    ClearActivity = false;
    ClearToyRoom();
  }
}

void ParentsZone::ClearButtonDown() { ClearActivity = true; }

void ParentsZone::ClearButtonUp() { ClearActivity = false; }

void ParentsZone::ClearToyRoom() {
  using F = SavedKeys::ToyField;
  for (int n = 0; n < giftNum; ++n) {
    SavedKeys::setInt(SavedKeys::toyKey(giftNamePattern, n), SavedKeys::kToyNotWon);
    for (F field : {F::X, F::Y, F::ParkX, F::ParkY}) SavedKeys::remove(SavedKeys::toyKey(giftNamePattern, n, field));
  }
  SavedKeys::remove(SavedKeys::kRef);
  eng::log("ParentsZone: toy room cleared, " + std::to_string(giftNum > 0 ? giftNum : 0) + " toys set to not won");
  if (eng::Text* done = ClearedText.get()) done->setEnabled(true);
  showProgress();
}

void ParentsZone::describe(eng::TypeBuilder<ParentsZone>& t) {
  t.field("giftNum", &ParentsZone::giftNum)
      .field("giftNamePattern", &ParentsZone::giftNamePattern)
      .field("colourProgress", &ParentsZone::colourProgress)
      .field("sizeProgress", &ParentsZone::sizeProgress)
      .field("shapeProgress", &ParentsZone::shapeProgress)
      .field("toysWon", &ParentsZone::toysWon)
      .field("levelText", &ParentsZone::levelText)
      .field("notPlayedText", &ParentsZone::notPlayedText)
      .field("ClearSlider", &ParentsZone::ClearSlider)
      .field("ClearHoldText", &ParentsZone::ClearHoldText)
      .field("ClearedText", &ParentsZone::ClearedText)
      .field("ClearActivity", &ParentsZone::ClearActivity)
      .method("ClearButtonDown", &ParentsZone::ClearButtonDown)
      .method("ClearButtonUp", &ParentsZone::ClearButtonUp)
      .method("ClearToyRoom", &ParentsZone::ClearToyRoom);
}

}  // namespace game
