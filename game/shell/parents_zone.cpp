/*
 * Drives the parents' screen from saved keys: the choice methods write a key and then call
 * showChoices(), which reads everything back, so the screen shows what is stored. start() must run
 * first, because it copies the "{}" templates out of the scene's texts before showProgress()
 * overwrites them. Clearing passes through a chain: the button sets ClearActivity, update() turns
 * a full hold into askClear(), answer() checks the tap and ClearToyRoom() does the work. right_
 * tells whether a question is open, and snapshot_ whether a clear can be undone.
 */
#include "game/shell/parents_zone.h"

#include <algorithm>
#include <string>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/data/prefs.h"
#include "engine/ui/ui.h"
#include "game/common/audio_controller.h"
#include "game/common/play_clock.h"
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
    // Searching goes on behind the inserted value, so a "{}" inside a value is not filled in turn.
    // With "{} of {}" and the values "10 min" and "45 min" the result is "10 min of 45 min";
    // values beyond the marks are dropped.
    from = at + v.size();
  }
  return format;
}

// Switches only the image on or off, not its object; a scene without the object or image is left
// alone.
void setMark(const eng::Scene& scene, const char* name, bool on) {
  if (eng::Object* o = scene.find(name))
    if (auto* img = o->getComponent<eng::Image>()) img->setEnabled(on);
}

void showObject(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}

void showText(eng::Text* t, bool on) {
  if (t) t->setEnabled(on);
}

// The image of the button a text sits on (the text's own object or its parent).
eng::Image* buttonImage(eng::Text* t) {
  if (!t) return nullptr;
  // The text's own object is tried first, so an image there wins over one on the parent.
  if (auto* img = t->object().getComponent<eng::Image>()) return img;
  eng::Object* p = t->object().parent();
  return p ? p->getComponent<eng::Image>() : nullptr;
}

}  // namespace

void ParentsZone::start() {
  // Progress and clearing walk every toy: a damaged count must not make them
  // count or clear keys of toys that do not exist.
  giftNum = SavedKeys::toysThere(context().resources(), "PARENTSZONE", giftNamePattern, giftNum);
  clearCounter_ = 0;
  clearWasHeld_ = false;
  ClearActivity = false;
  right_ = -1;
  snapshot_.reset();
  // The texts still hold their marks here. They are copied now because showProgress() and
  // askClear() replace the text, and each later refresh needs the marks again.
  const eng::Ref<eng::Text> texts[3] = {colourProgress, sizeProgress, shapeProgress};
  for (int i = 0; i < 3; ++i) progress_[i] = {texts[i], texts[i] ? texts[i]->text : std::string()};
  toys_ = {toysWon, toysWon ? toysWon->text : std::string()};
  week_ = {weekTotal, weekTotal ? weekTotal->text : std::string()};
  question_ = {question, question ? question->text : std::string()};
  showText(ClearedText.get(), false);
  showText(NotClearedText.get(), false);
  showText(ClearHoldText.get(), false);
  showObject(clearStep.get(), false);
  showObject(undo.get(), false);
  // The switches show the controller's states, as on the menu.
  eng::Object* audio = scene().find("AudioController");
  const AudioController* ac = audio ? audio->getComponent<AudioController>() : nullptr;
  // The off mark is on when the state is 0. The saved setting is used only when the scene has no
  // audio controller.
  setMark(scene(), "MusicOff", (ac ? ac->musicState : SavedKeys::musicState(context().prefs())) == 0);
  setMark(scene(), "SoundOff", (ac ? ac->soundState : SavedKeys::soundState(context().prefs())) == 0);
  setMark(scene(), "VoiceOff", (ac ? ac->voiceState : SavedKeys::voiceState(context().prefs())) == 0);
  // Comes after the templates are taken and giftNum is checked, since it depends on both.
  showProgress();
  showChoices();
}

std::string ParentsZone::duration(int seconds) const {
  // Negative time counts as 0 and spare seconds are cut off: 3599 s gives 59 minutes, and 3725 s
  // gives 62 minutes, shown as 1 h and 2 min.
  const int minutes = std::max(seconds, 0) / 60;
  if (minutes < 60) return fill(minutesText, {std::to_string(minutes)});
  return fill(hoursText, {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

void ParentsZone::showProgress() {
  for (int i = 0; i < 3; ++i) {
    eng::Text* text = progress_[i].text.get();
    if (!text) continue;
    const int type = SavedKeys::kGameTypes[i];
    // A saved level order is what counts as played in this run; the best level is kept apart from
    // it, so a game can have either one without the other.
    const bool thisRun = SavedKeys::hasGameOrder(context().prefs(), type);
    const std::string run =
        thisRun ? fill(levelText, {std::to_string(SavedKeys::gameOrder(context().prefs(), type))}) : notThisRunText;
    const int best = PlayClock::bestLevel(context(), type);
    std::string value;
    // Built from the inside out: with the default texts, order 4, best level 7 and 125 s today
    // give "level 4, best level 7, 2 min today", which then fills the scene's template. Without a
    // best level only the run is shown, or notPlayedText if there is no run either.
    if (best > 0)
      value = fill(gameText, {run, std::to_string(best), duration(PlayClock::gameSecondsToday(context(), type))});
    else
      value = thisRun ? run : notPlayedText;
    text->text = fill(progress_[i].format, {value});
  }
  if (eng::Text* text = toys_.text.get()) {
    int won = 0;
    for (int n = 0; n < giftNum; ++n) {
      int state = SavedKeys::getInt(context().prefs(), SavedKeys::toyKey(giftNamePattern, n));
      // A toy counts as won in either of two states, free or put away; undoClear() counts the same
      // way.
      if (state == SavedKeys::kToyFree || state == SavedKeys::kToyPutAway) ++won;
    }
    text->text = fill(toys_.format, {std::to_string(won), std::to_string(giftNum > 0 ? giftNum : 0)});
  }
  if (eng::Text* text = week_.text.get())
    text->text = fill(week_.format, {duration(PlayClock::secondsThisWeek(context()))});
}

// Text and colour change together, and the colour goes to the button's image rather than to the
// text.
void ParentsZone::showSwitch(eng::Text* state, bool on) const {
  if (!state) return;
  state->text = on ? onText : offText;
  if (eng::Image* img = buttonImage(state)) img->color = on ? chosenColor : choiceColor;
}

void ParentsZone::showChoices() {
  const int limit = PlayClock::limitMinutes(context());
  for (const std::string& choice : limitChoices) {
    eng::Object* o = scene().find(limitPrefix + choice);
    auto* img = o ? o->getComponent<eng::Image>() : nullptr;
    // Compared as text, so a choice must be written as std::to_string() writes it: "30" matches a
    // limit of 30, "030" does not. A limit of 0 marks the choice "0".
    if (img) img->color = choice == std::to_string(limit) ? chosenColor : choiceColor;
  }
  showObject(moreTime.get(), limit > 0);
  if (eng::Text* t = todayTotal.get()) {
    const std::string today = duration(PlayClock::secondsToday(context()));
    // The second value is the limit plus the minutes added today: with a limit of 30, 15 more and
    // 600 s played, the default text reads "10 min of 45 min".
    t->text = limit > 0 ? fill(todayLimitText, {today, duration((limit + PlayClock::moreMinutesToday(context())) * 60)})
                        : fill(todayText, {today});
  }
  showSwitch(keepLevelsState.get(), SavedKeys::keepLevels(context().prefs()));
  showSwitch(menuButtonsState.get(), SavedKeys::menuSoundButtons(context().prefs()));
}

void ParentsZone::setPlayLimit(int minutes) {
  // 0 is valid and turns the limit off. A value outside the range changes neither the saved limit
  // nor the screen.
  if (minutes < 0 || minutes > SavedKeys::kMaxLimitMinutes) return;
  SavedKeys::setInt(context().prefs(), SavedKeys::kPlayLimit, minutes);
  eng::log("ParentsZone: play-time limit " +
           (minutes > 0 ? std::to_string(minutes) + " min a day" : std::string("off")));
  showChoices();
}

void ParentsZone::giveMoreTime() {
  // Extra time means something only against a limit, so nothing is saved while the limit is off or
  // no amount is set.
  if (moreTimeMinutes <= 0 || PlayClock::limitMinutes(context()) <= 0) return;
  PlayClock::giveMore(context(), moreTimeMinutes);
  showChoices();
}

void ParentsZone::toggleKeepLevels() {
  // The switch has no field of its own: the new value is the opposite of the saved one, and
  // showChoices() then reads it back.
  const bool on = !SavedKeys::keepLevels(context().prefs());
  SavedKeys::setInt(context().prefs(), SavedKeys::kKeepLevels, on ? 1 : 0);
  eng::log(std::string("ParentsZone: levels ") + (on ? "kept between runs" : "start at 1 every run"));
  showChoices();
}

void ParentsZone::toggleMenuSoundButtons() {
  const bool on = !SavedKeys::menuSoundButtons(context().prefs());
  SavedKeys::setInt(context().prefs(), SavedKeys::kMenuSoundButtons, on ? 1 : 0);
  eng::log(std::string("ParentsZone: the menu's music and sound buttons ") + (on ? "shown" : "hidden"));
  showChoices();
}

void ParentsZone::update() {
  // holdStep() works from the counter, the last frame's hold and the button flag, and its result
  // says what to draw. Keep leaves the hold text as it is, so only Show and the remaining case
  // touch it.
  HoldFrame f = holdStep(clearCounter_, clearWasHeld_, context().deltaTime(), ClearActivity);
  if (eng::Image* slider = ClearSlider.get()) slider->fillAmount = f.fill;
  if (eng::Text* hold = ClearHoldText.get(); hold && f.text != HoldFrame::Text::Keep)
    hold->setEnabled(f.text == HoldFrame::Text::Show);
  if (f.full) {
    // One step per hold: the button has to be let go and held again.
    ClearActivity = false;
    askClear();
  }
}

// Only sets the flag; the counting happens in update(), frame by frame.
void ParentsZone::ClearButtonDown() { ClearActivity = true; }

void ParentsZone::ClearButtonUp() { ClearActivity = false; }

void ParentsZone::askClear() {
  eng::Random& random = context().random();
  // Forces 0 <= lo <= hi even when the scene's bounds are negative or swapped. The + 1 below is
  // needed because the upper bound of range() is exclusive: bounds 3 and 9 give addends from 3 to
  // 9.
  const int lo = std::max(sumLow, 0), hi = std::max(sumHigh, lo);
  const int a = random.range(lo, hi + 1), b = random.range(lo, hi + 1);
  const int sum = a + b;
  // Two other numbers near the answer, different from it and each other,
  // never below 0; the answer takes a random one of the three places.
  int others[2];
  // k moves on only when a number is accepted; a rejected one is drawn again. Candidates lie 1 to
  // 3 away from the sum, and even for a sum of 0 the numbers 1, 2 and 3 remain, so two different
  // ones can be found.
  for (int k = 0; k < 2;) {
    int v = sum + (random.range(0, 2) == 0 ? -1 : 1) * random.range(1, 4);
    if (v < 0 || v == sum || (k == 1 && v == others[0])) continue;
    others[k++] = v;
  }
  right_ = random.range(0, 3);
  // k advances only at the places without the answer: with a sum of 12, others 10 and 13 and
  // right_ 1, the buttons read 10, 12, 13.
  for (int n = 0, k = 0; n < 3; ++n) numbers_[n] = n == right_ ? sum : others[k++];
  if (eng::Text* q = question_.text.get()) q->text = fill(question_.format, {std::to_string(a), std::to_string(b)});
  eng::Text* buttons[3] = {answer0.get(), answer1.get(), answer2.get()};
  for (int n = 0; n < 3; ++n)
    if (buttons[n]) buttons[n]->text = std::to_string(numbers_[n]);
  showObject(clearStep.get(), true);
  showText(ClearedText.get(), false);
  showText(NotClearedText.get(), false);
}

void ParentsZone::answer(int n) {
  if (right_ < 0) return;  // no step asked: a stray tap clears nothing
  const bool right = n == right_;
  // Closed before the result is acted on, so each question takes one answer; after a wrong tap the
  // parent has to hold the button again. A number outside 0 to 2 can never match and counts as
  // wrong.
  right_ = -1;
  showObject(clearStep.get(), false);
  if (!right) {
    showText(NotClearedText.get(), true);
    return;
  }
  ClearToyRoom();
}

void ParentsZone::ClearToyRoom() {
  using F = SavedKeys::ToyField;
  // What the clear changes, kept for an undo: each key with its value, or
  // none when it was not there.
  const eng::Prefs& prefs = context().prefs();
  // The snapshot has to be complete before the first key changes. It takes five keys per toy and
  // kRef, so 4 toys give 21 entries.
  Saved saved;
  auto keep = [&](const std::string& key) {
    auto it = prefs.all().find(key);
    saved.emplace_back(key, it == prefs.all().end() ? std::nullopt : std::optional(it->second));
  };
  for (int n = 0; n < giftNum; ++n)
    for (F field : {F::State, F::X, F::Y, F::ParkX, F::ParkY}) keep(SavedKeys::toyKey(giftNamePattern, n, field));
  keep(SavedKeys::kRef);
  // There is one snapshot, so a further clear replaces the one before.
  snapshot_ = std::move(saved);

  for (int n = 0; n < giftNum; ++n) {
    // The state is written as not won rather than removed, while the place keys go away
    // altogether.
    SavedKeys::setInt(context().prefs(), SavedKeys::toyKey(giftNamePattern, n), SavedKeys::kToyNotWon);
    for (F field : {F::X, F::Y, F::ParkX, F::ParkY})
      SavedKeys::remove(context().prefs(), SavedKeys::toyKey(giftNamePattern, n, field));
  }
  SavedKeys::remove(context().prefs(), SavedKeys::kRef);
  eng::log("ParentsZone: toy room cleared, " + std::to_string(giftNum > 0 ? giftNum : 0) + " toys set to not won");
  showText(ClearedText.get(), true);
  showObject(undo.get(), true);
  showProgress();
}

void ParentsZone::undoClear() {
  if (!snapshot_) return;
  eng::Prefs& prefs = context().prefs();
  int won = 0;
  for (const auto& [key, value] : *snapshot_) {
    // A key that was absent is deleted again instead of being given a default, so later checks for
    // its presence answer as they did before the clear.
    if (!value) {
      prefs.deleteKey(key);
    } else if (const int* i = std::get_if<int>(&*value)) {
      prefs.setInt(key, *i);
    } else {
      // The variant holds either an int or a string, so std::get cannot fail once the int case is
      // ruled out.
      prefs.setString(key, std::get<std::string>(*value));
    }
  }
  // Counted from the restored keys, for the log line only.
  for (int n = 0; n < giftNum; ++n) {
    const int state = SavedKeys::getInt(context().prefs(), SavedKeys::toyKey(giftNamePattern, n));
    if (state == SavedKeys::kToyFree || state == SavedKeys::kToyPutAway) ++won;
  }
  // Makes a second undo do nothing and canUndo() return false.
  snapshot_.reset();
  eng::log("ParentsZone: toy room clear undone, " + std::to_string(won) + " toys won again");
  showText(ClearedText.get(), false);
  showObject(undo.get(), false);
  showProgress();
}

// Registers the scene-set fields and the methods under string names. The running state, such as
// right_, numbers_ and snapshot_, is not listed; start() resets right_ and snapshot_.
void ParentsZone::describe(eng::TypeBuilder<ParentsZone>& t) {
  t.field("giftNum", &ParentsZone::giftNum)
      .field("giftNamePattern", &ParentsZone::giftNamePattern)
      .field("colourProgress", &ParentsZone::colourProgress)
      .field("sizeProgress", &ParentsZone::sizeProgress)
      .field("shapeProgress", &ParentsZone::shapeProgress)
      .field("toysWon", &ParentsZone::toysWon)
      .field("levelText", &ParentsZone::levelText)
      .field("notPlayedText", &ParentsZone::notPlayedText)
      .field("gameText", &ParentsZone::gameText)
      .field("notThisRunText", &ParentsZone::notThisRunText)
      .field("minutesText", &ParentsZone::minutesText)
      .field("hoursText", &ParentsZone::hoursText)
      .field("weekTotal", &ParentsZone::weekTotal)
      .field("todayTotal", &ParentsZone::todayTotal)
      .field("todayText", &ParentsZone::todayText)
      .field("todayLimitText", &ParentsZone::todayLimitText)
      .field("limitPrefix", &ParentsZone::limitPrefix)
      .field("limitChoices", &ParentsZone::limitChoices)
      .field("chosenColor", &ParentsZone::chosenColor)
      .field("choiceColor", &ParentsZone::choiceColor)
      .field("moreTimeMinutes", &ParentsZone::moreTimeMinutes)
      .field("moreTime", &ParentsZone::moreTime)
      .field("keepLevelsState", &ParentsZone::keepLevelsState)
      .field("menuButtonsState", &ParentsZone::menuButtonsState)
      .field("onText", &ParentsZone::onText)
      .field("offText", &ParentsZone::offText)
      .field("clearStep", &ParentsZone::clearStep)
      .field("question", &ParentsZone::question)
      .field("answer0", &ParentsZone::answer0)
      .field("answer1", &ParentsZone::answer1)
      .field("answer2", &ParentsZone::answer2)
      .field("sumLow", &ParentsZone::sumLow)
      .field("sumHigh", &ParentsZone::sumHigh)
      .field("NotClearedText", &ParentsZone::NotClearedText)
      .field("undo", &ParentsZone::undo)
      .field("ClearSlider", &ParentsZone::ClearSlider)
      .field("ClearHoldText", &ParentsZone::ClearHoldText)
      .field("ClearedText", &ParentsZone::ClearedText)
      .field("ClearActivity", &ParentsZone::ClearActivity)
      .method("ClearButtonDown", &ParentsZone::ClearButtonDown)
      .method("ClearButtonUp", &ParentsZone::ClearButtonUp)
      .method("askClear", &ParentsZone::askClear)
      .method("answer", &ParentsZone::answer)
      .method("undoClear", &ParentsZone::undoClear)
      .method("ClearToyRoom", &ParentsZone::ClearToyRoom)
      .method("setPlayLimit", &ParentsZone::setPlayLimit)
      .method("giveMoreTime", &ParentsZone::giveMoreTime)
      .method("toggleKeepLevels", &ParentsZone::toggleKeepLevels)
      .method("toggleMenuSoundButtons", &ParentsZone::toggleMenuSoundButtons);
}

}  // namespace game
