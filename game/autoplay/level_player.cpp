#include "game/autoplay/level_player.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/sprite.h"
#include "game/autoplay/driver.h"
#include "game/autoplay/scene_walk.h"
#include "game/levels/game_controller.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"

namespace game::autoplay {

namespace {

DragDrop* dragDrop(const eng::Scene& scene) {
  eng::Object* o = scene.find("GamePlay");
  return o ? o->getComponent<DragDrop>() : nullptr;
}

GameController* controller(const eng::Scene& scene) {
  eng::Object* o = scene.find("GamePlay");
  return o ? o->getComponent<GameController>() : nullptr;
}

eng::Object* layout(const eng::Scene& scene) {
  eng::Object* g = scene.find("NineObjects");
  return g ? g : scene.find("EightObjects");
}

eng::Object* holderSet(const eng::Scene& scene) {
  eng::Object* h = scene.find("NineObjectsHolder");
  return h ? h : scene.find("EightObjectsHolder");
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

bool hasSlotAt(eng::Physics& physics, const eng::Vec2& p) {
  for (eng::Collider2D* c : physics.collidersAt(p))
    if (c->object().getComponent<Slot>()) return true;
  return false;
}

// Chooses where the held item goes and lays out the finger's path there.
void planDrag(Driver& d, eng::Engine& engine, eng::Object& held) {
  auto* it = held.getComponent<Item>();
  eng::Vec3 from = held.position();
  eng::Vec3 to = it->TrueSlot;
  d.wrongMove = false;
  if (d.chance(kWrongMovePercent)) {
    std::vector<eng::Vec3> wrong;
    if (eng::Object* set = holderSet(engine.scene())) {
      for (const auto& h : set->children()) {
        auto* slot = h->getComponent<Slot>();
        if (slot && h->activeInHierarchy() && slot->Properity != it->Properity) wrong.push_back(h->position());
      }
    }
    eng::Vec3 ground{float(d.pick(1600) - 800) / 100.0f, kGroundY, 0};
    bool groundFree = !hasSlotAt(engine.physics(), {ground.x, ground.y});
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
  const eng::Camera& camera = engine.camera();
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
      eng::Object* group = layout(engine.scene());
      if (!group) return;
      std::vector<eng::Object*> candidates;
      for (const auto& c : group->children())
        if (pickable(*c)) candidates.push_back(c.get());
      if (candidates.empty()) return;  // items still sliding or locked: wait
      eng::Object* target = candidates[size_t(d.pick(int(candidates.size())))];
      input.press(toScreen(camera, target->position()));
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
      planDrag(d, engine, *held);
      d.phase = Driver::Phase::Drag;
      [[fallthrough]];
    }

    case Driver::Phase::Drag: {
      if (d.pathStep < d.path.size()) {
        input.move(toScreen(camera, d.path[d.pathStep++]));
        return;
      }
      input.release(toScreen(camera, d.path.empty() ? eng::Vec3{} : d.path.back()));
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

}  // namespace

// The game scene: levels are played until the visit's share is done, then
// the child goes back to the menu, by the back button or the back key.
void gameStep(Driver& d, eng::Engine& engine) {
  if (d.leaving) {
    if (!runPlan(d, engine)) giveUp(d, engine, "the game did not go back to the menu");
    return;
  }
  DragDrop* dd = dragDrop(engine.scene());
  GameController* gc = controller(engine.scene());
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
      leaveGame(d);
    }
    return;
  }
  if (d.level.frames > kMaxFramesPerLevel) {
    giveUp(d, engine, "no level end within " + std::to_string(kMaxFramesPerLevel) + " frames");
    return;
  }
  if (!d.finishing) playStep(d, engine, *dd);
}

}  // namespace game::autoplay
