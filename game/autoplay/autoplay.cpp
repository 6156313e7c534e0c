#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/camera.h"
#include "engine/platform/clock.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/levels/game_controller.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/common/play_clock.h"
#include "game/common/saved_keys.h"
#include "game/toyroom/toy_controller.h"
#include "game/toyroom/toy_room.h"
#include "game/shell/main_menu.h"
#include "game/scene_numbers.h"

namespace game {

namespace {

// A level that has not ended after this many frames means the driver or the
// game is stuck: give up rather than hang.
constexpr long long kMaxFramesPerLevel = 15000;
// A shell scene whose visit plan is over without a scene change is stuck too.
constexpr long long kSceneChangeFrames = 600;
// Share of moves (in percent) that first go to a wrong holder or to empty ground.
constexpr int kWrongMovePercent = 20;
// Every this many levels the driver sits still long enough for the hint hand
// (the first hint comes after 7 idle seconds), and now and then also before
// the last item (the last-item hint, also after 7 seconds).
constexpr int kIdleEvery = 4;
constexpr int kLastIdleEvery = 5;
constexpr float kIdleSeconds = 8.0f;
// A drag takes this many frames, like a child's slide of the finger.
constexpr int kMinDragFrames = 12;
constexpr int kMaxDragFrames = 20;
// Frames to wait for a drop to be judged before choosing again anyway.
constexpr long long kJudgeTimeout = 600;
// Frames of more work than this are counted in the summary.
constexpr double kSlowFrame = 0.004;
// Window runs: frames whose whole time passes this miss 60 frames a second.
constexpr double kLateFrame = 1.0 / 60.0;
// Empty ground between the items and the holders.
constexpr float kGroundY = -2.3f;
// Levels played in one visit of a game: 1 to this many.
constexpr int kMaxVisitLevels = 3;
// Share (in percent) of menu visits in which the character is tapped first.
constexpr int kCharacterTapPercent = 60;

const char* const kGameButtons[] = {"GameRenk", "GameBoyut", "GameSekil"};

const char* sceneWord(int n) {
  switch (n) {
    case kSplashScene: return "splash";
    case kMenuScene: return "menu";
    case kParentsScene: return "parents' zone";
    case kGameScene: return "game";
    case kToyRoomScene: return "toy room";
    default: return "other";
  }
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct LevelRecord {
  int type = 0, order = 0;
  long long frames = 0;
  int wrong = 0;
  bool toy = false;
};

// One step of a visit to a shell scene: wait, tap a UI object by name, press
// the back key, or quit.
struct Action {
  enum Kind { Wait, Tap, Back, Quit, Press, Move, Release, ToyPlay } kind = Wait;
  std::string target;    // Tap: the object's name
  long long frames = 0;  // Wait: how many frames
  eng::Vec3 point{0, 0, 0};  // Press, Move, Release: the finger's world point
  // ToyPlay: the toy room's play, planned when it is reached (the room has
  // set itself up by then).
};

// Frame times of a run. A deque grows without ever copying what it holds, so
// keeping a long run's figures costs no frame a sudden copy of them all.
using Series = std::deque<double>;

struct Driver {
  enum class Phase { Choose, Pause, Pressed, Drag, Judge };

  int levels = 0;
  bool wholeApp = false;  // started at the splash: walks through the menu
  // The walk through the scenes.
  int scene = -1;                // the scene of the last frame
  long long sceneFrames = 0;     // frames spent in it
  std::vector<Action> plan;      // what to do in it, in order
  size_t planStep = 0;
  long long waitLeft = 0;
  bool released = true;          // the finger of the last tap has been lifted
  eng::Vec2 tapAt{0, 0};
  bool backHeld = false;         // the back key is down and must be let go
  int gamesChosen = 0;           // game buttons tapped so far
  int toyRoomRound = 0;          // the round of three games whose toy-room look is done
  int characterTaps = 0;
  int visitLevels = 0;           // levels to play in this visit of the game
  int visitDone = 0;             // levels finished in it
  bool leaving = false;          // the visit is over: on the way back to the menu
  std::vector<int> scenesSeen;   // in order of entry
  Series menuWork;  // work per menu frame
  eng::Generator gen{0};
  Series work;  // seconds per frame, after the first
  // Processor seconds per frame, after the first, from one frame's driving
  // to the next (the frame, the driver's own small step and one reading of
  // the clock): what a frame costs when other programs load the machine and
  // wall times stretch.
  Series processor;
  double processorAt = 0;
  Series total;  // window runs: whole frame times, after the first
  bool firstFrame = true;
  bool gaveUp = false;
  std::string giveUpReason;
  bool goodbye = false;  // the day's play time ran out: the run ends in the menu's goodbye
  std::vector<LevelRecord> done;
  int hintsWaited = 0;

  // The level being played.
  LevelRecord level;
  bool levelStarted = false;
  bool finishing = false;
  bool idleDone = false, lastIdleDone = false;

  // The move being made.
  Phase phase = Phase::Choose;
  long long pauseLeft = 0;
  eng::Ref<eng::Object> item;
  std::vector<eng::Vec3> path;
  size_t pathStep = 0;
  bool wrongMove = false;
  long long judgeFrames = 0;

  int pick(int n) { return n <= 0 ? 0 : gen.next() % n; }
  bool chance(int percent) { return pick(100) < percent; }
};

std::unique_ptr<Driver> driver;

DragDrop* dragDrop() {
  eng::Object* o = eng::find("GamePlay");
  return o ? o->getComponent<DragDrop>() : nullptr;
}

GameController* controller() {
  eng::Object* o = eng::find("GamePlay");
  return o ? o->getComponent<GameController>() : nullptr;
}

eng::Object* layout() {
  eng::Object* g = eng::find("NineObjects");
  return g ? g : eng::find("EightObjects");
}

eng::Object* holderSet() {
  eng::Object* h = eng::find("NineObjectsHolder");
  return h ? h : eng::find("EightObjectsHolder");
}

eng::Vec2 toScreen(const eng::Vec3& world) {
  eng::Vec3 s = eng::engine().camera().worldToScreen(world);
  return {s.x, s.y};
}

// An item a child could pick now: not placed, not locked, visible, touchable
// and resting at its start place.
bool pickable(eng::Object& o) {
  auto* it = o.getComponent<Item>();
  auto* col = o.getComponent<eng::BoxCollider2D>();
  auto* sr = o.getComponent<eng::SpriteRenderer>();
  if (!it || !col || !sr || !o.activeInHierarchy()) return false;
  if (it->Position == 3 || it->BackFlag || it->TouchFlag || !startsWith(o.name(), "Item")) return false;
  if (!col->enabled() || !sr->enabled()) return false;
  eng::Vec3 p = o.position();
  return std::fabs(p.x - it->FirstX) <= 0.1f && std::fabs(p.y - it->FirstY) <= 0.1f;
}

bool hasSlotAt(const eng::Vec2& p) {
  for (eng::Collider2D* c : eng::engine().physics().collidersAt(p))
    if (c->object().getComponent<Slot>()) return true;
  return false;
}

void finishLevel(Driver& d, eng::Engine& engine) {
  d.done.push_back(d.level);
  ++d.visitDone;
  const LevelRecord& r = d.level;
  std::printf("level %zu: game %d order %d frames %lld wrong %d toy %s\n", d.done.size(), r.type, r.order, r.frames,
              r.wrong, r.toy ? "yes" : "no");
  std::fflush(stdout);
  d.levelStarted = false;
  d.finishing = false;
  d.phase = Driver::Phase::Choose;
  d.item = {};
  // A walk through the whole application ends in the menu instead.
  if (!d.wholeApp && int(d.done.size()) >= d.levels) engine.quit();
}

void giveUp(Driver& d, eng::Engine& engine, const std::string& why) {
  d.gaveUp = true;
  d.giveUpReason = why;
  std::printf("autoplay: giving up at level %zu: %s\n", d.done.size() + 1, why.c_str());
  std::fflush(stdout);
  engine.quit();
}

// Chooses where the held item goes and lays out the finger's path there.
void planDrag(Driver& d, eng::Object& held) {
  auto* it = held.getComponent<Item>();
  eng::Vec3 from = held.position();
  eng::Vec3 to = it->TrueSlot;
  d.wrongMove = false;
  if (d.chance(kWrongMovePercent)) {
    std::vector<eng::Vec3> wrong;
    if (eng::Object* set = holderSet()) {
      for (const auto& h : set->children()) {
        auto* slot = h->getComponent<Slot>();
        if (slot && h->activeInHierarchy() && slot->Properity != it->Properity) wrong.push_back(h->position());
      }
    }
    eng::Vec3 ground{float(d.pick(1600) - 800) / 100.0f, kGroundY, 0};
    bool groundFree = !hasSlotAt({ground.x, ground.y});
    if (!wrong.empty() && (!groundFree || d.chance(60))) {
      to = wrong[size_t(d.pick(int(wrong.size())))];
      d.wrongMove = true;
    } else if (groundFree) {
      to = ground;
      d.wrongMove = true;
    }
  }
  int frames = kMinDragFrames + d.pick(kMaxDragFrames - kMinDragFrames + 1);
  d.path.clear();
  for (int k = 1; k <= frames; ++k) {
    float t = float(k) / float(frames);
    d.path.push_back(from + (to - from) * t);
  }
  d.pathStep = 0;
}

void playStep(Driver& d, eng::Engine& engine, DragDrop& dd) {
  eng::Input& input = engine.input();
  const float dt = std::max(engine.deltaTime(), 1e-3f);
  switch (d.phase) {
    case Driver::Phase::Pause:
      if (--d.pauseLeft <= 0) d.phase = Driver::Phase::Choose;
      return;

    case Driver::Phase::Choose: {
      if (dd.FinishFlag || DragDrop::Score <= 0) return;
      // Now and then sit still for the hint hand.
      if (!d.idleDone && DragDrop::Score == DragDrop::MaxScore && int(d.done.size()) % kIdleEvery == 1) {
        d.idleDone = true;
        ++d.hintsWaited;
        d.pauseLeft = (long long)(kIdleSeconds / dt);
        d.phase = Driver::Phase::Pause;
        return;
      }
      if (!d.lastIdleDone && DragDrop::Score == 1 && int(d.done.size()) % kLastIdleEvery == 3) {
        d.lastIdleDone = true;
        ++d.hintsWaited;
        d.pauseLeft = (long long)(kIdleSeconds / dt);
        d.phase = Driver::Phase::Pause;
        return;
      }
      eng::Object* group = layout();
      if (!group) return;
      std::vector<eng::Object*> candidates;
      for (const auto& c : group->children())
        if (pickable(*c)) candidates.push_back(c.get());
      if (candidates.empty()) return;  // items still sliding or locked: wait
      eng::Object* target = candidates[size_t(d.pick(int(candidates.size())))];
      input.press(toScreen(target->position()));
      d.item = target->ref();
      d.phase = Driver::Phase::Pressed;
      return;
    }

    case Driver::Phase::Pressed: {
      eng::Object* held = dd.currentItem();
      Item* it = held ? held->getComponent<Item>() : nullptr;
      if (!it || it->Position == 3) {
        // The touch found nothing to hold: lift the finger and try again.
        input.release(input.touch(0).position);
        d.pauseLeft = 3;
        d.phase = Driver::Phase::Pause;
        return;
      }
      d.item = held->ref();  // the item on top under the finger
      planDrag(d, *held);
      d.phase = Driver::Phase::Drag;
      [[fallthrough]];
    }

    case Driver::Phase::Drag: {
      if (d.pathStep < d.path.size()) {
        input.move(toScreen(d.path[d.pathStep++]));
        return;
      }
      input.release(toScreen(d.path.empty() ? eng::Vec3{} : d.path.back()));
      if (d.wrongMove) ++d.level.wrong;
      d.judgeFrames = 0;
      d.phase = Driver::Phase::Judge;
      return;
    }

    case Driver::Phase::Judge: {
      ++d.judgeFrames;
      eng::Object* o = d.item.get();
      Item* it = o ? o->getComponent<Item>() : nullptr;
      bool settled = false;
      if (!it) {
        settled = true;
      } else if (it->Position == 3) {
        settled = !it->TrueSlotFlag;
      } else if (!it->TouchFlag && !it->BackFlag && startsWith(o->name(), "Item")) {
        eng::Vec3 p = o->position();
        settled = std::fabs(p.x - it->FirstX) <= 0.1f && std::fabs(p.y - it->FirstY) <= 0.1f;
      }
      if (settled || d.judgeFrames > kJudgeTimeout) {
        d.item = {};
        d.pauseLeft = 4 + d.pick(10);  // a child's short look around before the next item
        d.phase = Driver::Phase::Pause;
      }
      return;
    }
  }
}

// --- the walk through the scenes ---------------------------------------------

Action wait(long long frames) { return {Action::Wait, "", frames}; }
Action tap(const char* name) { return {Action::Tap, name, 0}; }
Action back() { return {Action::Back, "", 0}; }

Action finger(Action::Kind kind, const eng::Vec3& p) { return {kind, "", 0, p}; }

// One slide of the finger from `from` to `to`, as a child drags a toy.
void dragToy(Driver& d, std::vector<Action>& plan, const eng::Vec3& from, const eng::Vec3& to) {
  const int frames = kMinDragFrames + d.pick(kMaxDragFrames - kMinDragFrames + 1);
  plan.push_back(finger(Action::Press, from));
  for (int k = 1; k <= frames; ++k) plan.push_back(finger(Action::Move, from + (to - from) * (float(k) / float(frames))));
  plan.push_back(finger(Action::Release, to));
  plan.push_back(wait(3 + d.pick(8)));  // the holder judges the drop at its next contact step
}

// In the toy room the child tidies up and plays: every toy that belongs on
// the fridge or the bookshelf is put there, one or two others are moved about
// the floor, and the fridge is tapped twice to look inside.
std::vector<Action> playWithToys(Driver& d) {
  std::vector<Action> plan;
  eng::Object* room = eng::find("ToyRoom");
  auto* tc = room ? room->getComponent<ToyController>() : nullptr;
  if (!tc) return plan;
  auto middle = [](const char* holder) {
    eng::Object* o = eng::find(holder);
    auto* box = o ? o->getComponent<eng::BoxCollider2D>() : nullptr;
    return box ? std::optional<eng::Vec3>(box->bounds().center) : std::nullopt;
  };
  const auto fridge = middle(toyroom::kFridge), shelf = middle(toyroom::kBookshelf);
  int moved = 0, putAway = 0;
  for (int n = 0; n < tc->giftNum; ++n) {
    const std::string t = SavedKeys::toyName(tc->giftNamePattern, n);
    eng::Object* toy = eng::find(t);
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

eng::Vec2 middleOf(eng::Object& o) {
  auto* rect = o.getComponent<eng::UIRect>();
  if (!rect) return toScreen(o.position());
  auto r = rect->screenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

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
      eng::Object* o = eng::find(a.target);
      if (!o) {
        std::printf("autoplay: scene %d has no \"%s\" to tap\n", engine.scene().number(), a.target.c_str());
        break;
      }
      if (a.target == "Characters") ++d.characterTaps;
      for (const char* b : kGameButtons)
        if (a.target == b) ++d.gamesChosen;
      d.tapAt = middleOf(*o);
      input.press(d.tapAt);
      d.released = false;
      break;
    }
    case Action::Back:
      input.backPress();
      d.backHeld = true;
      break;
    case Action::Quit:
      engine.quit();
      break;
    case Action::Press: input.press(toScreen(a.point)); break;
    case Action::Move: input.move(toScreen(a.point)); break;
    case Action::Release: input.release(toScreen(a.point)); break;
    case Action::ToyPlay: {
      std::vector<Action> play = playWithToys(d);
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
  if (scene == kMenuScene && PlayClock::timeIsUp()) {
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

// The game scene: levels are played until the visit's share is done, then
// the child goes back to the menu, by the back button or the back key.
void gameStep(Driver& d, eng::Engine& engine) {
  if (d.leaving) {
    if (!runPlan(d, engine)) giveUp(d, engine, "the game did not go back to the menu");
    return;
  }
  DragDrop* dd = dragDrop();
  GameController* gc = controller();
  if (!dd || !gc) {
    giveUp(d, engine, "the scene has no \"GamePlay\" with DragDrop and GameController");
    return;
  }
  // The scene loaded at the end of the last frame; its first level is built
  // when the controller starts, on the next frame.
  if (!gc->started()) return;
  if (!d.levelStarted) {
    d.level = LevelRecord{};
    d.level.type = gc->type;
    d.level.order = gc->gameOrder;
    d.levelStarted = true;
    d.idleDone = d.lastIdleDone = false;
  }
  ++d.level.frames;

  if (dd->FinishFlag) {
    d.finishing = true;
    if (dd->giftAnim) d.level.toy = true;
  } else if (d.finishing) {
    // The next level has been built: the previous one is finished.
    finishLevel(d, engine);
    if (d.wholeApp && d.visitDone >= d.visitLevels) {
      d.leaving = true;
      d.plan = {wait(20 + d.pick(40)), d.chance(50) ? back() : tap("BackButton"), wait(kSceneChangeFrames)};
      d.planStep = 0;
      d.waitLeft = 0;
    }
    return;
  }
  if (d.level.frames > kMaxFramesPerLevel) {
    giveUp(d, engine, "no level end within " + std::to_string(kMaxFramesPerLevel) + " frames");
    return;
  }
  if (!d.finishing) playStep(d, engine, *dd);
}

void onFrame(eng::Engine& engine) {
  if (!driver) return;
  Driver& d = *driver;
  if (engine.quitting()) return;
  const double processorNow = eng::threadProcessorSeconds();
  if (!d.firstFrame) d.processor.push_back(processorNow - d.processorAt);
  d.processorAt = processorNow;
  if (!d.firstFrame) {
    d.work.push_back(engine.lastFrameWork());
    if (d.scene == kMenuScene) d.menuWork.push_back(engine.lastFrameWork());
    if (!engine.config().headless) d.total.push_back(engine.lastFrameTotal());
  }
  d.firstFrame = false;

  const int scene = engine.scene().number();
  if (scene != d.scene) enterScene(d, engine, scene);
  ++d.sceneFrames;
  if (scene == kGameScene) {
    gameStep(d, engine);
    return;
  }
  if (!d.wholeApp && !d.goodbye) {
    giveUp(d, engine, "the scene has no \"GamePlay\" with DragDrop and GameController");
    return;
  }
  if (!runPlan(d, engine))
    giveUp(d, engine, std::string("still in the ") + sceneWord(scene) + " (scene " + std::to_string(scene) +
                          ") after its visit");
}

// Mean, 99th percentile and worst of one series of frame times.
void printWork(const char* what, const Series& work, double slow) {
  if (work.empty()) return;
  std::vector<double> w(work.begin(), work.end());
  std::sort(w.begin(), w.end());
  double mean = std::accumulate(w.begin(), w.end(), 0.0) / double(w.size());
  double p99 = w[std::min(w.size() - 1, size_t(std::ceil(0.99 * double(w.size()))) - 1)];
  size_t worstAt = size_t(std::max_element(work.begin(), work.end()) - work.begin()) + 2;
  size_t over = size_t(std::count_if(w.begin(), w.end(), [slow](double s) { return s > slow; }));
  std::printf("%s: mean %.1f us, p99 %.1f us, worst %.1f us (frame %zu) over %zu frames, %zu over %.1f ms\n", what,
              mean * 1e6, p99 * 1e6, w.back() * 1e6, worstAt, w.size(), over, slow * 1e3);
}

}  // namespace

void startAutoplay(eng::Engine& engine, int levels) {
  driver = std::make_unique<Driver>();
  driver->levels = levels;
  driver->gen = engine.random().newGenerator();
  driver->wholeApp = engine.scene().number() != kGameScene;
  if (levels <= 0) {
    engine.quit();
    return;
  }
  engine.setFrameHook([&engine] { onFrame(engine); });
}

void printAutoplaySummary() {
  if (!driver) return;
  const Driver& d = *driver;
  int toys = int(std::count_if(d.done.begin(), d.done.end(), [](const LevelRecord& r) { return r.toy; }));
  int wrong = std::accumulate(d.done.begin(), d.done.end(), 0, [](int n, const LevelRecord& r) { return n + r.wrong; });
  std::printf("autoplay: %zu of %d levels finished, %d wrong drops, %d toys won, %d idle waits for the hint hand\n",
              d.done.size(), d.levels, wrong, toys, d.hintsWaited);
  if (d.wholeApp)
    std::printf("autoplay: %zu scene changes, %d games chosen, %d character taps\n",
                d.scenesSeen.empty() ? 0 : d.scenesSeen.size() - 1, d.gamesChosen, d.characterTaps);
  if (d.goodbye)
    std::printf("autoplay: the day's play time ran out; the run ended in the menu's goodbye\n");
  printWork("frame work", d.work, kSlowFrame);
  printWork("frame work in processor time", d.processor, kSlowFrame);
  printWork("frame work in the menu", d.menuWork, kSlowFrame);
  printWork("frame total", d.total, kLateFrame);
  std::fflush(stdout);
}

int autoplayExitStatus() {
  if (!driver) return 0;
  return (!driver->gaveUp && (int(driver->done.size()) >= driver->levels || driver->goodbye)) ? 0 : 1;
}

}  // namespace game
