#include "game/playfield/tutorial.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "game/playfield/item.h"
#include "game/shell/saved_keys.h"

namespace game {

namespace {
// The hand covers this share of the remaining distance per step.
constexpr float kMoveShare = 0.08f;
// A target is reached when within this distance in x and in y.
constexpr float kArrived = 0.1f;
// Copies are half transparent.
constexpr float kCopyAlpha = 128.0f / 255.0f;
// The copy sits just in front of the hand's own depth.
constexpr float kCopyDepth = 0.01f;
// How long the copy stays at the slot before the hand jumps back.
constexpr float kResetDelay = 0.5f;
// Picture folder of the shape game's items.
constexpr const char* kShapePath = "ShapeObjects/Game3/";
constexpr int kShapeGameType = 3;
// Children of the hand: 1..3 the three hint copies, 4 the last-item copy.
constexpr size_t kLastCopyChild = 4;

float quantise(float c) { return std::round(c * 255.0f) / 255.0f; }
}  // namespace

void Tutorial::start() { startStep(); }

void Tutorial::startStep() {
  RandomItemNum = eng::engine().random().range(1, 4);
  FirstPosition = object().position();
  BaseFlag = true;
  TutorialFlag = true;
  Position = 0;
  Position2 = 0;
}

void Tutorial::Rebase() {
  startStep();
  LastObjFlag = false;
}

eng::Vec3 Tutorial::targetItem(int k) const {
  switch (k) {
    case 1: return TargetItem1;
    case 2: return TargetItem2;
    case 3: return TargetItem3;
    default: return TargetItemLast;
  }
}

eng::Vec3 Tutorial::targetSlot(int k) const {
  switch (k) {
    case 1: return TargetSlot1;
    case 2: return TargetSlot2;
    case 3: return TargetSlot3;
    default: return TargetSlotLast;
  }
}

eng::Object* Tutorial::copyItem(eng::Object& item, int index, bool scaleFirst, int logKind) {
  Item* data = item.getComponent<Item>();
  eng::Object* copy = eng::scene().createObject("CloneItem" + std::to_string(index));
  TutorialObj1 = copy->ref();
  if (logKind == 1)
    eng::log("POS: " + SavedKeys::floatText(data->FirstX) + "-" + SavedKeys::floatText(data->FirstY));
  else if (logKind > 1)
    eng::log(Path + data->imageName);

  auto* sr = copy->addComponent<eng::SpriteRenderer>();
  sr->sprite = eng::engine().resources().sprite(Path + data->imageName);
  // Drawn just under the hand picture, so it shows above the items it passes.
  if (eng::Object* hand = object().child(0))
    if (auto* handSr = hand->getComponent<eng::SpriteRenderer>()) sr->sortingOrder = handSr->sortingOrder - 1;

  if (scaleFirst) copy->setLocalScale(item.localScale());
  copy->setParent(&object(), true);
  if (!scaleFirst) copy->setLocalScale(item.localScale());

  sr->color = eng::Color{quantise(sr->color.r), quantise(sr->color.g), quantise(sr->color.b), kCopyAlpha};
  copy->setLocalPosition(eng::Vec3(0, 0, copy->position().z + kCopyDepth));
  sr->setEnabled(false);
  return copy;
}

void Tutorial::GetValues(const std::vector<eng::Object*>& list, bool flag) {
  auto& rnd = eng::engine().random();
  RandomValue1 = rnd.range(1, 3);
  RandomValue2 = rnd.range(3, 5);
  RandomValue3 = rnd.range(5, int(list.size()));
  if (SavedKeys::gameType() == kShapeGameType) Path = kShapePath;

  const int indices[3] = {RandomValue1, RandomValue2, RandomValue3};
  eng::Vec3* items[3] = {&TargetItem1, &TargetItem2, &TargetItem3};
  eng::Vec3* slots[3] = {&TargetSlot1, &TargetSlot2, &TargetSlot3};
  for (int k = 0; k < 3; ++k) {
    const int index = indices[k];
    eng::Object* item = index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
    Item* data = item ? item->getComponent<Item>() : nullptr;
    if (!data) {
      eng::log("TUTORIAL: hint " + std::to_string(k + 1) + " has no item at index " + std::to_string(index) +
               " of " + std::to_string(list.size()) + "; it is skipped");
      continue;
    }
    copyItem(*item, index, false, k + 1);
    *items[k] = eng::Vec3(data->FirstX, data->FirstY, 0);
    *slots[k] = eng::Vec3(data->TrueSlot.x, data->TrueSlot.y, 0);
  }
  BaseFlag = flag;
}

bool Tutorial::moveToward(const eng::Vec3& target) {
  eng::Vec3 p = object().position();
  object().translate(eng::Vec3(kMoveShare * (target.x - p.x), kMoveShare * (target.y - p.y), 0));
  p = object().position();
  return std::fabs(target.x - p.x) <= kArrived && std::fabs(target.y - p.y) <= kArrived;
}

void Tutorial::setChildRenderer(size_t index, bool on) {
  eng::Object* c = object().child(index);
  if (!c) return;
  if (auto* sr = c->getComponent<eng::SpriteRenderer>()) sr->setEnabled(on);
}

void Tutorial::update() {
  if (!BaseFlag) return;
  const int k = RandomItemNum == 1 || RandomItemNum == 2 ? RandomItemNum : 3;
  if (!TutorialFlag) return;
  if (Position == 0) {
    if (moveToward(targetItem(k))) {
      Position = 1;
      setChildRenderer(size_t(k), true);
    }
  } else if (Position == 1) {
    if (moveToward(targetSlot(k))) {
      Reset();
      Position = 2;
    }
  }
}

void Tutorial::fixedUpdate() {
  eng::log(std::string(LastObjFlag ? "True" : "False") + "-LAST");
  eng::log(std::to_string(Position2) + "-POS");
  if (!LastObjFlag) return;
  if (Position2 == 0) {
    BaseFlag = false;
    if (moveToward(TargetItemLast)) {
      Position2 = 1;
      if (object().childCount() > kLastCopyChild) setChildRenderer(kLastCopyChild, true);
    }
  } else if (Position2 == 1) {
    BaseFlag = false;
    if (moveToward(TargetSlotLast)) {
      startRoutine(ResetDelay());
      Position2 = 2;
    }
  }
}

void Tutorial::Reset() { startRoutine(ResetDelay()); }

eng::Routine Tutorial::ResetDelay() {
  co_await eng::wait(kResetDelay);
  object().setPosition(FirstPosition);
  Position = 0;
  TutorialFlag = false;
  for (size_t c = 1; c <= 3; ++c) setChildRenderer(c, false);
  if (object().childCount() == kLastCopyChild + 1) setChildRenderer(kLastCopyChild, false);
}

bool Tutorial::findLastObjects() {
  eng::log("LAST OBJ-----------------------------");
  allObjects.clear();
  eng::Object* group = eng::find("EightObjects");
  size_t count = 8;
  if (!group) {
    group = eng::find("NineObjects");
    count = 9;
  }
  if (!group) {
    eng::log("TUTORIAL: neither \"EightObjects\" nor \"NineObjects\" is active; no last-item hint");
    return false;
  }
  for (size_t c = 0; c < count && c < group->childCount(); ++c) allObjects.push_back(group->child(c)->ref());

  // With no item free to show, the hint is not started: the hand would glide
  // to stale targets with nothing in it.
  bool found = false;
  for (const auto& ref : allObjects) {
    eng::Object* obj = ref.get();
    if (!obj) continue;
    auto* sr = obj->getComponent<eng::SpriteRenderer>();
    if (!sr || !sr->enabled()) continue;
    eng::log(obj->name());
    if (obj->name().starts_with("_")) continue;
    auto* box = obj->getComponent<eng::BoxCollider2D>();
    Item* data = obj->getComponent<Item>();
    if (!box || !box->enabled() || !data) continue;
    copyItem(*obj, RandomValue3, true, 0);
    TargetItemLast = eng::Vec3(data->FirstX, data->FirstY, 0);
    TargetSlotLast = eng::Vec3(data->TrueSlot.x, data->TrueSlot.y, 0);
    BaseFlag = false;
    found = true;
  }
  if (found) LastObjFlag = true;
  return found;
}

}  // namespace game
