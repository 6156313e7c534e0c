#include "game/autoplay/scene_walk.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/ui/ui.h"
#include "game/autoplay/driver.h"
#include "game/common/play_clock.h"
#include "game/common/saved_keys.h"
#include "game/scene_numbers.h"
#include "game/toyroom/toy_controller.h"
#include "game/toyroom/toy_room.h"

namespace game::autoplay {

namespace {

const char* const kGameButtons[] = {"GameRenk", "GameBoyut", "GameSekil"};

Action wait(long long frames) { return {Action::Wait, "", frames}; }
Action tap(const char* name) { return {Action::Tap, name, 0}; }
Action back() { return {Action::Back, "", 0}; }

Action finger(Action::Kind kind, const eng::Vec3& p) { return {kind, "", 0, p}; }

// One slide of the finger from `from` to `to`, as a child drags a toy.
void dragToy(Driver& d, std::vector<Action>& plan, const eng::Vec3& from, const eng::Vec3& to) {
  const int frames = kMinDragFrames + d.pick(kMaxDragFrames - kMinDragFrames + 1);
  plan.push_back(finger(Action::Press, from));
  for (int k = 1; k <= frames; ++k)
    plan.push_back(finger(Action::Move, from + (to - from) * (float(k) / float(frames))));
  plan.push_back(finger(Action::Release, to));
  plan.push_back(wait(3 + d.pick(8)));  // the holder judges the drop at its next contact step
}

// In the toy room the child tidies up and plays: every toy that belongs on
// the fridge or the bookshelf is put there, one or two others are moved about
// the floor, and the fridge is tapped twice to look inside.
std::vector<Action> playWithToys(Driver& d, const eng::Scene& scene) {
  std::vector<Action> plan;
  eng::Object* room = scene.find("ToyRoom");
  auto* tc = room ? room->getComponent<ToyController>() : nullptr;
  if (!tc) return plan;
  auto middle = [&scene](const char* holder) {
    eng::Object* o = scene.find(holder);
    auto* box = o ? o->getComponent<eng::BoxCollider2D>() : nullptr;
    return box ? std::optional<eng::Vec3>(box->bounds().center) : std::nullopt;
  };
  const auto fridge = middle(toyroom::kFridge), shelf = middle(toyroom::kBookshelf);
  int moved = 0, putAway = 0;
  for (int n = 0; n < tc->giftNum; ++n) {
    const std::string t = SavedKeys::toyName(tc->giftNamePattern, n);
    eng::Object* toy = scene.find(t);
    auto* box = toy ? toy->getComponent<eng::BoxCollider2D>() : nullptr;
    if (!box || !box->enabled()) continue;  // not won, or put away
    const eng::Vec3 from = toy->position();
    std::optional<eng::Vec3> home;
    if (toyroom::listed(tc->holdItemsRef, t)) home = fridge;
    if (toyroom::listed(tc->holdItemsLib, t)) home = shelf;
    if (home) {
      dragToy(d, plan, from, *home);
      ++putAway;
    } else if (moved < 2 && d.chance(50)) {
      dragToy(d, plan, from, {float(d.pick(1700) - 850) / 100.0f, float(-d.pick(560) - 60) / 100.0f, 0});
      ++moved;
    }
  }
  std::printf("toy room: %d toys to put away, %d to move\n", putAway, moved);
  std::fflush(stdout);
  if (fridge) {
    plan.push_back(tap(toyroom::kFridge));
    plan.push_back(wait(20 + d.pick(30)));
    plan.push_back(tap(toyroom::kFridge));
  }
  return plan;
}

// The toy room: a look around, some play, then back to the menu with the back key.
std::vector<Action> toyRoomVisit(Driver& d) {
  return {wait(40 + d.pick(60)), {Action::ToyPlay, "", 0}, wait(30 + d.pick(30)), back(), wait(kSceneChangeFrames)};
}

// The menu: now and then a tap on the character (the next one slides
// forward and calls), after each round of the three games a look into the
// toy room, then the next game in turn.
std::vector<Action> menuVisit(Driver& d) {
  std::vector<Action> plan{wait(30 + d.pick(60))};
  if (int(d.done.size()) >= d.levels) {
    plan.push_back({Action::Quit, "", 0});
    return plan;
  }
  if (d.chance(kCharacterTapPercent)) {
    int taps = 1 + d.pick(2);
    for (int i = 0; i < taps; ++i) {
      plan.push_back(tap("Characters"));
      plan.push_back(wait(50 + d.pick(80)));  // the slide, and the newcomer's call
    }
  }
  const int round = d.gamesChosen / 3;
  if (round > d.toyRoomRound && d.gamesChosen % 3 == 0) {
    d.toyRoomRound = round;
    plan.push_back(tap("ToyRoom"));
    plan.push_back(wait(150));  // the overlay; a menu without the room stays put
  }
  plan.push_back(tap(kGameButtons[d.gamesChosen % 3]));
  plan.push_back(wait(kSceneChangeFrames));
  return plan;
}

std::vector<Action> planFor(Driver& d, int scene) {
  switch (scene) {
    case kSplashScene: return {wait(kSceneChangeFrames)};
    case kMenuScene: return menuVisit(d);
    case kToyRoomScene: return toyRoomVisit(d);
    case kParentsScene: return {wait(30), back(), wait(kSceneChangeFrames)};
    default: return {};
  }
}

eng::Vec2 middleOf(const eng::Camera& camera, eng::Object& o) {
  auto* rect = o.getComponent<eng::UIRect>();
  if (!rect) return toScreen(camera, o.position());
  auto r = rect->screenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

// Runs the visit plan one step at a time. Returns false when the plan is over.
bool runPlan(Driver& d, eng::Engine& engine) {
  eng::Input& input = engine.input();
  // Taps and the back key are let go on the next frame.
  if (!d.released) {
    input.release(d.tapAt);
    d.released = true;
    return true;
  }
  if (d.backHeld) {
    input.backRelease();
    d.backHeld = false;
    return true;
  }
  if (d.waitLeft > 0) {
    --d.waitLeft;
    return true;
  }
  if (d.planStep >= d.plan.size()) return false;
  const Action a = d.plan[d.planStep++];
  switch (a.kind) {
    case Action::Wait: d.waitLeft = a.frames; break;
    case Action::Tap: {
      eng::Object* o = engine.scene().find(a.target);
      if (!o) {
        std::printf("autoplay: scene %d has no \"%s\" to tap\n", engine.scene().number(), a.target.c_str());
        break;
      }
      if (a.target == "Characters") ++d.characterTaps;
      for (const char* b : kGameButtons)
        if (a.target == b) ++d.gamesChosen;
      d.tapAt = middleOf(engine.camera(), *o);
      input.press(d.tapAt);
      d.released = false;
      break;
    }
    case Action::Back:
      input.backPress();
      d.backHeld = true;
      break;
    case Action::Quit: engine.quit(); break;
    case Action::Press: input.press(toScreen(engine.camera(), a.point)); break;
    case Action::Move: input.move(toScreen(engine.camera(), a.point)); break;
    case Action::Release: input.release(toScreen(engine.camera(), a.point)); break;
    case Action::ToyPlay: {
      std::vector<Action> play = playWithToys(d, engine.scene());
      d.plan.insert(d.plan.begin() + std::ptrdiff_t(d.planStep), play.begin(), play.end());
      break;
    }
  }
  return true;
}

void enterScene(Driver& d, eng::Engine& engine, int scene) {
  // At the day's play-time limit a finished level opens the menu instead of
  // the next level: that level is done all the same.
  if (d.scene == kGameScene && scene == kMenuScene && d.finishing && !d.leaving) finishLevel(d, engine);
  d.scene = scene;
  d.sceneFrames = 0;
  d.scenesSeen.push_back(scene);
  std::printf("scene %d: %s (frame %lld)\n", scene, sceneWord(scene), engine.frameCount());
  std::fflush(stdout);
  d.plan = planFor(d, scene);
  d.planStep = 0;
  d.waitLeft = 0;
  if (scene == kMenuScene && PlayClock::timeIsUp(engine)) {
    // The goodbye: a child taps a game once more, hears that it is all for
    // today, and the run ends there.
    d.goodbye = true;
    std::printf("autoplay: the menu says goodbye (frame %lld)\n", engine.frameCount());
    std::fflush(stdout);
    d.plan = {wait(90), tap(kGameButtons[d.gamesChosen % 3]), wait(240), {Action::Quit, "", 0}};
  }
  if (scene == kGameScene) {
    d.levelStarted = d.finishing = d.leaving = false;
    d.phase = Driver::Phase::Choose;
    d.item = {};
    d.visitDone = 0;
    d.visitLevels = std::min(1 + d.pick(kMaxVisitLevels), std::max(1, d.levels - int(d.done.size())));
  }
}

void leaveGame(Driver& d) {
  d.leaving = true;
  d.plan = {wait(20 + d.pick(40)), d.chance(50) ? back() : tap("BackButton"), wait(kSceneChangeFrames)};
  d.planStep = 0;
  d.waitLeft = 0;
}

}  // namespace game::autoplay
