/*
 * Runs the menu's character calls, character sliding and the way into a game. update() is the
 * clock: while a slide is on it moves the characters, then it uses firstTime, randomTimer and
 * state to decide between waiting, ending the talking pose and starting a call. nextCharacter()
 * restarts that cycle by resetting the same fields. openGame() leads through openGameAsync() and
 * openSceneAsync(), two timed routines that end in loading the game scene. gameOpening_ is the
 * shared stop sign: once set, new calls, character changes and further choices are refused.
 */
#include "game/shell/main_menu.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/common/audio_controller.h"
#include "game/shell/loading_script.h"
#include "game/common/saved_keys.h"
#include "engine/core/registry.h"

namespace game {

namespace {

constexpr int kCharacters = 3;

AudioController* findController(const eng::Scene& scene) {
  eng::Object* o = scene.find("AudioController");
  return o ? o->getComponent<AudioController>() : nullptr;
}

// The game-choice line of each character.
int choiceClip(int character) {
  // The result indexes the controller's soundList; -1 means the character has no line, and
  // openGameAsync() then neither plays nor waits.
  switch (character) {
    case 0: return 6;
    case 1: return 9;
    case 2: return 12;
    default: return -1;
  }
}

// Easing step shared by everything that glides: current + (target - current) * clamp(dt * rate, 0, 1).
eng::Vec3 ease(const eng::Vec3& current, const eng::Vec3& target, float rate, float dt) {
  // The clamp keeps a long frame from overshooting: at rate 5, a 0.02 s frame covers a tenth of
  // the gap, and a frame of 0.2 s or more lands on the target.
  float k = std::clamp(dt * rate, 0.0f, 1.0f);
  return current + (target - current) * k;
}

// Largest difference on a single axis, not the straight-line length, so a limit tested against it
// holds for x, y and z separately.
float distance(const eng::Vec3& a, const eng::Vec3& b) {
  eng::Vec3 d = a - b;
  return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

}  // namespace

// Character 0 is referenced as an object, the other two through their sprite renderers. Callers
// must handle nullptr, which stands for a character the scene lacks as well as for a number
// outside 0 to 2.
eng::Object* MainMenu::characterObject(int n) const {
  switch (n) {
    case 0: return lumbo.get();
    case 1: return zarvelSpr ? &zarvelSpr->object() : nullptr;
    case 2: return dopsySpr ? &dopsySpr->object() : nullptr;
    default: return nullptr;
  }
}

void MainMenu::start() {
  randomTimer = 2;
  gameOpening_ = false;
  state = 0;
  // While this is true update() ignores randomTimer, so the first round is scheduled on the first
  // frame.
  firstTime = true;

  if (!SavedKeys::has(context().prefs(), SavedKeys::kNewToy)) {
    SavedKeys::setInt(context().prefs(), SavedKeys::kNewToy, 0);
  } else if (SavedKeys::getInt(context().prefs(), SavedKeys::kNewToy) == 1) {
    eng::Object* glow = scene().find("isima");
    if (auto* animator = glow ? glow->getComponent<eng::Animator>() : nullptr) animator->setBool("play", true);
  }

  lumboSpr = lumbo ? eng::refTo(lumbo->getComponent<eng::SpriteRenderer>()) : eng::Ref<eng::SpriteRenderer>{};

  // A saved character ends the setup here: the placing below is for the first run alone, and
  // currentCharacter keeps the value it already had.
  if (SavedKeys::has(context().prefs(), SavedKeys::kCharacter)) return;
  lastCharacter = "lumbo";
  SavedKeys::setString(context().prefs(), SavedKeys::kCharacter, "lumbo");
  if (lumbo) {
    lumbo->setPosition(objectStart);
    lumbo->setLocalScale(front);
  }
  if (lumboSpr) {
    lumboSpr->sortingOrder = kFrontOrder;
    lumboSpr->color.a = 1;
  }
  currentCharacter = 0;
}

void MainMenu::update() {
  const float now = context().timeSinceLevelLoad();
  if (moveRight || moveLeft) slide();

  // Two reasons to wait: the next call's time has not come, or state is still 1 from the last
  // call. The timer alone does not count before the first round.
  const bool waiting = (!firstTime && randomTimer - now > 0) || state != 0;
  if (waiting) {
    // With a call at 10 s and a gap of 4 s, randomTimer is 14: the pose ends at 12 and the next
    // call comes at 14.
    if (randomTimer - now <= kQuietBefore && state == 1) {
      setTalking(currentCharacter, 0);
      state = 0;
    }
    return;
  }

  // During the splash or an opening game the call is skipped, but the timer below is still set, so
  // the next chance comes a full gap later.
  if (!context().splashShowing() && !gameOpening_) {
    int clip = -1;
    eng::Random& random = context().random();
    // The upper bound of range() is exclusive: range(0, 2) gives 0 or 1, and range(0, 3) fits the
    // three entries of calls.
    switch (currentCharacter) {
      case 0: clip = random.range(0, 2) == 0 ? 7 : 8; break;
      case 1: clip = random.range(0, 2) == 0 ? 10 : 11; break;
      case 2: {
        static constexpr int calls[] = {13, 14, 16};
        clip = calls[random.range(0, 3)];
        break;
      }
      default: break;
    }
    if (clip >= 0) {
      // The pose starts at once, while the sound follows after kCallDelay.
      setTalking(currentCharacter, 1);
      startRoutine(playSoundDelay(clip));
    }
  }
  int a = context().random().range(4, 6);
  firstTime = false;
  state = 1;
  randomTimer = now + float(a);
}

void MainMenu::setTalking(int n, int value) const {
  eng::Object* o = characterObject(n);
  if (auto* animator = o ? o->getComponent<eng::Animator>() : nullptr) animator->setInteger("state", value);
}

// Cuts the running clip first, then waits before playing. Both conditions are tested again after
// the wait, because a game may have been chosen meanwhile and its line must not be talked over.
eng::Routine MainMenu::playSoundDelay(int clipId) {
  AudioController* ac = findController(scene());
  if (!ac) co_return;
  eng::Ref<AudioController> held = eng::refTo(ac);
  ac->stopSoundClip();
  co_await eng::wait(kCallDelay);
  if (!gameOpening_ && held) held->playSoundClip(clipId, kCallVolume);
}

void MainMenu::openGame(std::string type) {
  // Tested before claim(), so a repeated tap does not reach the overlay at all.
  if (gameOpening_) return;
  // Another button of the menu may have begun a scene change already.
  if (LoadingScript* overlay = objectLoading ? objectLoading->getComponent<LoadingScript>() : nullptr;
      overlay && !overlay->claim())
    return;
  startRoutine(openGameAsync(std::move(type)));
}

// Order matters here: the line is played to its end, then the game type is stored, and only then
// is the scene prefetched and opened. A clip without an entry in soundList gives a length of 0, so
// the opening goes on without a real pause.
eng::Routine MainMenu::openGameAsync(std::string type) {
  gameOpening_ = true;
  if (AudioController* ac = findController(scene())) {
    int clip = choiceClip(currentCharacter);
    if (clip >= 0) {
      ac->stopSoundClip();
      ac->playSoundClip(clip, kCallVolume);
      float length = 0;
      if (size_t(clip) < ac->soundList.size() && ac->soundList[size_t(clip)])
        length = ac->soundList[size_t(clip)]->length();
      co_await eng::wait(length);
    }
  }
  // Any other type stores nothing, and the game scene opens with the game type saved before.
  if (type == "renk")
    SavedKeys::setGameType(context().prefs(), 1);
  else if (type == "boyut")
    SavedKeys::setGameType(context().prefs(), 2);
  else if (type == "sekil")
    SavedKeys::setGameType(context().prefs(), 3);
  // The game scene's pictures, with those its first level may show (chosen
  // by the game type just stored), decode while the overlay fills.
  context().prefetchScene(kGameScene);

  LoadingScript* overlay = objectLoading ? objectLoading->getComponent<LoadingScript>() : nullptr;
  if (!overlay) {
    eng::log("MAINMENU: objectLoading carries no LoadingScript; the game opens without the overlay");
    context().loadScene(kGameScene);
    co_return;
  }
  overlay->setActive();
  startRoutine(openSceneAsync(overlay->treshold));
}

// Holds the scene change back for the overlay's treshold, counted from the moment the overlay was
// activated.
eng::Routine MainMenu::openSceneAsync(float treshold) {
  co_await eng::wait(treshold);
  context().loadScene(kGameScene);
}

void MainMenu::nextCharacter() {
  if (gameOpening_) return;
  int count = 0;
  for (int n = 0; n < kCharacters; ++n)
    if (characterObject(n)) ++count;
  // With fewer than two characters there is nobody to change to, and with none the search loop
  // below would never end.
  if (count < 2 || currentCharacter < 0 || currentCharacter >= kCharacters) return;
  setTalking(currentCharacter, 0);
  int next = currentCharacter;
  // Wraps round and skips absent characters: from 2 the next is 0, and from 0 with character 1
  // missing it is 2.
  do next = (next + 1) % kCharacters;
  while (!characterObject(next));
  currentCharacter = next;
  moveRight = moveLeft = true;
  for (int n = 0; n < kCharacters; ++n) {
    eng::Object* o = characterObject(n);
    auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
    if (sr) sr->sortingOrder = n == currentCharacter ? kFrontOrder : kBackOrder;
  }
  // The newcomer calls on the next frame.
  AudioController* ac = findController(scene());
  if (ac) ac->stopSoundClip();
  // Drops a call of the previous character that is still waiting in playSoundDelay(), which would
  // otherwise sound after the change.
  stopAllRoutines();
  firstTime = true;
  state = 0;
}

// Glides every character towards its place: the shown one to the front, the
// one that comes next to the right, the other to the left.
void MainMenu::slide() {
  bool moving = false;
  for (int n = 0; n < kCharacters; ++n) {
    eng::Object* o = characterObject(n);
    if (!o) continue;
    // Adding kCharacters keeps the remainder from going negative. With character 1 in front,
    // character 0 gets (0 - 1 + 3) % 3 = 2, the left, and character 2 gets 1, the right.
    int place = (n - currentCharacter + kCharacters) % kCharacters;
    eng::Vec3 where = place == 0 ? objectStart : place == 1 ? objectRight : objectLeft;
    eng::Vec3 scale = place == 0 ? front : back;
    eng::Vec3 p = ease(o->position(), where, kSlideRate, context().deltaTime());
    eng::Vec3 s = ease(o->localScale(), scale, kSlideRate, context().deltaTime());
    // Easing covers only a fraction of the gap each frame, so near the end the values are set
    // exactly. Without this the slide would hardly ever finish and the flags would stay set.
    if (distance(p, where) < 0.01f && distance(s, scale) < 0.005f) {
      p = where;
      s = scale;
    } else {
      moving = true;
    }
    o->setPosition(p);
    o->setLocalScale(s);
  }
  if (!moving) moveRight = moveLeft = false;
}

// Registers members under string names that are separate from the C++ identifiers, so a renamed
// member keeps its old name here until the string changes too. lumboSpr is listed as well, but
// start() replaces it with the renderer found on lumbo.
void MainMenu::describe(eng::TypeBuilder<MainMenu>& t) {
  t.field("objectLoading", &MainMenu::objectLoading)
      .field("lastCharacter", &MainMenu::lastCharacter)
      .field("randomTimer", &MainMenu::randomTimer)
      .field("firstTime", &MainMenu::firstTime)
      .field("state", &MainMenu::state)
      .field("lumbo", &MainMenu::lumbo)
      .field("lumboFirst", &MainMenu::lumboFirst)
      .field("zarvelFirst", &MainMenu::zarvelFirst)
      .field("dopsyFirst", &MainMenu::dopsyFirst)
      .field("lumboSpr", &MainMenu::lumboSpr)
      .field("zarvelSpr", &MainMenu::zarvelSpr)
      .field("dopsySpr", &MainMenu::dopsySpr)
      .field("animation", &MainMenu::animation)
      .field("objectStart", &MainMenu::objectStart)
      .field("objectLeft", &MainMenu::objectLeft)
      .field("objectRight", &MainMenu::objectRight)
      .field("front", &MainMenu::front)
      .field("back", &MainMenu::back)
      .field("character", &MainMenu::character)
      .field("currentCharacter", &MainMenu::currentCharacter)
      .field("moveRight", &MainMenu::moveRight)
      .field("moveLeft", &MainMenu::moveLeft)
      .method("openGame", &MainMenu::openGame)
      .method("nextCharacter", &MainMenu::nextCharacter);
}

}  // namespace game
