#include "game/playfield/tutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "engine/platform/camera.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "game/playfield/item.h"
#include "game/common/saved_keys.h"
#include "engine/core/registry.h"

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

// The drawn path: legs shorter than this run straight; longer ones may bend
// sideways by up to kBendSteps steps of kBendStep world units at the middle.
// The bend dies out before the last tenth of a leg, so the hand is drawn at
// the very place it arrives at.
constexpr float kMinBendLeg = 1.5f;
constexpr float kBendStep = 0.9f;
constexpr int kBendSteps = 4;
constexpr float kBendEnd = 0.9f;
constexpr int kBendSamples = 24;
// How much of a picture's half size is ink (item pictures fill about 85 % of
// their canvas), and the reach of the empty hand.
constexpr float kInkShare = 0.85f;
constexpr float kHandReach = 0.8f;

float quantise(float c) { return std::round(c * 255.0f) / 255.0f; }

float bump(float t) {
  if (t <= 0.0f || t >= kBendEnd) return 0.0f;
  return std::sin(3.14159265f * t / kBendEnd);
}

float reach(const eng::SpriteRenderer& sr) {
  const eng::Bounds b = sr.bounds();
  return kInkShare * std::max(b.extents.x, b.extents.y);
}

bool onStage(eng::Vec2 p) {
  return std::fabs(p.x) <= eng::kReferenceWidth / 2 && std::fabs(p.y) <= eng::kReferenceHeight / 2;
}
}  // namespace

void Tutorial::start() { startStep(); }

void Tutorial::startStep() {
  RandomItemNum = context().random().range(1, 4);
  FirstPosition = object().position();
  BaseFlag = true;
  TutorialFlag = true;
  Position = 0;
  Position2 = 0;
}

void Tutorial::Rebase() {
  startStep();
  LastObjFlag = false;
  legActive_ = false;
  setDrawnOffset(eng::Vec2(0, 0));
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
  eng::Object* copy = scene().createObject("CloneItem" + std::to_string(index));
  TutorialObj1 = copy->ref();
  if (logKind == 1)
    eng::log("POS: " + SavedKeys::floatText(data->FirstX) + "-" + SavedKeys::floatText(data->FirstY));
  else if (logKind > 1)
    eng::log(Path + data->imageName);

  auto* sr = copy->addComponent<eng::SpriteRenderer>();
  sr->sprite = context().resources().sprite(Path + data->imageName);
  // Drawn just under the hand picture, so it shows above the items it passes.
  if (eng::Object* hand = object().child(0))
    if (auto* handSr = hand->getComponent<eng::SpriteRenderer>()) sr->sortingOrder = handSr->sortingOrder - 1;

  if (scaleFirst) copy->setLocalScale(item.localScale());
  copy->setParent(&object(), true);
  if (!scaleFirst) copy->setLocalScale(item.localScale());

  sr->color = eng::Color{quantise(sr->color.r), quantise(sr->color.g), quantise(sr->color.b), kCopyAlpha};
  copy->setLocalPosition(eng::Vec3(0, 0, copy->position().z + kCopyDepth));
  sr->drawOffset = drawnOffset_;  // drawn with the hand, even when made half-way along a leg
  sr->setEnabled(false);
  return copy;
}

void Tutorial::GetValues(const std::vector<eng::Object*>& list, bool flag) {
  auto& rnd = context().random();
  RandomValue1 = rnd.range(1, 3);
  RandomValue2 = rnd.range(3, 5);
  RandomValue3 = rnd.range(5, int(list.size()));
  if (SavedKeys::gameType(context().prefs()) == kShapeGameType) Path = kShapePath;

  levelItems_.clear();
  for (eng::Object* o : list)
    if (o) levelItems_.push_back(o->ref());

  for (auto& key : hintKeys_) key.clear();
  againCopy_ = {};
  const int indices[3] = {RandomValue1, RandomValue2, RandomValue3};
  eng::Vec3* items[3] = {&TargetItem1, &TargetItem2, &TargetItem3};
  eng::Vec3* slots[3] = {&TargetSlot1, &TargetSlot2, &TargetSlot3};
  for (int k = 0; k < 3; ++k) {
    const int index = indices[k];
    eng::Object* item = index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
    Item* data = item ? item->getComponent<Item>() : nullptr;
    if (!data) {
      eng::log("TUTORIAL: hint " + std::to_string(k + 1) + " has no item at index " + std::to_string(index) + " of " +
               std::to_string(list.size()) + "; it is skipped");
      continue;
    }
    copyItem(*item, index, false, k + 1);
    hintKeys_[k] = data->Properity;
    *items[k] = eng::Vec3(data->FirstX, data->FirstY, 0);
    *slots[k] = eng::Vec3(data->TrueSlot.x, data->TrueSlot.y, 0);
  }
  BaseFlag = flag;
}

bool Tutorial::moveToward(const eng::Vec3& target) {
  eng::Vec3 p = object().position();
  if (!legActive_ || legTo_.x != target.x || legTo_.y != target.y) bendToward(p, target);
  object().translate(eng::Vec3(kMoveShare * (target.x - p.x), kMoveShare * (target.y - p.y), 0));
  p = object().position();
  const bool arrived = std::fabs(target.x - p.x) <= kArrived && std::fabs(target.y - p.y) <= kArrived;

  // The hand moves straight toward the target, so how far along the leg it
  // is follows from the distance left.
  const eng::Vec2 d(legTo_.x - legFrom_.x, legTo_.y - legFrom_.y);
  const float length = std::hypot(d.x, d.y);
  eng::Vec2 offset(0, 0);
  if (!arrived && bend_ != 0.0f && length > 0.0f) {
    const float t = std::clamp(1.0f - std::hypot(target.x - p.x, target.y - p.y) / length, 0.0f, 1.0f);
    offset = eng::Vec2(-d.y, d.x) / length * (bend_ * bump(t));
  }
  setDrawnOffset(offset);
  if (arrived) legActive_ = false;
  return arrived;
}

std::vector<eng::Object*> Tutorial::obstacles() const {
  std::vector<eng::Object*> out;
  auto add = [&](const eng::Ref<eng::Object>& ref) {
    eng::Object* o = ref.get();
    if (!o || !o->activeInHierarchy() || std::find(out.begin(), out.end(), o) != out.end()) return;
    auto* sr = o->getComponent<eng::SpriteRenderer>();
    if (sr && sr->enabled() && sr->sprite && !sr->sprite->empty()) out.push_back(o);
  };
  for (const auto& r : levelItems_) add(r);
  for (const auto& r : allObjects) add(r);
  return out;
}

void Tutorial::bendToward(const eng::Vec3& from, const eng::Vec3& target) {
  legFrom_ = from;
  legTo_ = target;
  legActive_ = true;
  bend_ = 0.0f;
  const eng::Vec2 a(from.x, from.y), b(target.x, target.y);
  const eng::Vec2 d = b - a;
  const float length = std::hypot(d.x, d.y);
  if (length < kMinBendLeg) return;
  const eng::Vec2 normal = eng::Vec2(-d.y, d.x) / length;

  // What is carried: the copy on show, else the empty hand.
  float carried = kHandReach;
  for (size_t c = 1; c < object().childCount(); ++c)
    if (auto* sr = object().child(c)->getComponent<eng::SpriteRenderer>(); sr && sr->enabled())
      carried = std::max(carried, reach(*sr));

  // The items to pass: not the ones at either end of the leg (the item
  // being fetched, or the one whose copy is carried away).
  struct Disc {
    eng::Vec2 centre;
    float radius;
  };
  std::vector<Disc> discs;
  for (eng::Object* o : obstacles()) {
    const eng::Vec2 c(o->position().x, o->position().y);
    const float r = reach(*o->getComponent<eng::SpriteRenderer>());
    if (std::hypot(c.x - a.x, c.y - a.y) <= r || std::hypot(c.x - b.x, c.y - b.y) <= r) continue;
    discs.push_back({c, r + carried});
  }
  if (discs.empty()) return;

  // Clearance of a bend: the least room left between the drawn path and any
  // item to pass; a path that leaves the reference area where the straight
  // one stays in it is not taken.
  auto clearance = [&](float bend) {
    float least = 1e9f;
    for (int i = 1; i < kBendSamples; ++i) {
      const float t = kBendEnd * float(i) / kBendSamples;
      const eng::Vec2 straight = a + d * t;
      const eng::Vec2 p = straight + normal * (bend * bump(t));
      if (onStage(straight) && !onStage(p)) return -1e9f;
      for (const Disc& disc : discs)
        least = std::min(least, std::hypot(p.x - disc.centre.x, p.y - disc.centre.y) - disc.radius);
    }
    return least;
  };
  // The smallest bend that clears every item; when none does, the one that
  // leaves the most room.
  float best = 0.0f, bestRoom = clearance(0.0f);
  if (bestRoom >= 0.0f) return;
  for (int step = 1; step <= kBendSteps; ++step) {
    for (float side : {1.0f, -1.0f}) {
      const float bend = side * kBendStep * float(step);
      const float room = clearance(bend);
      if (room >= 0.0f) {
        bend_ = bend;
        return;
      }
      if (room > bestRoom + 0.05f) {
        best = bend;
        bestRoom = room;
      }
    }
  }
  bend_ = best;
}

void Tutorial::setDrawnOffset(eng::Vec2 offset) {
  drawnOffset_ = offset;
  // Every picture under the hand: the hand, its palm and the copies.
  std::vector<eng::Object*> stack;
  for (size_t c = 0; c < object().childCount(); ++c) stack.push_back(object().child(c));
  while (!stack.empty()) {
    eng::Object* o = stack.back();
    stack.pop_back();
    if (!o) continue;
    if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->drawOffset = offset;
    for (size_t c = 0; c < o->childCount(); ++c) stack.push_back(o->child(c));
  }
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
      if (eng::Object* again = againCopy_.get()) {
        if (auto* sr = again->getComponent<eng::SpriteRenderer>()) sr->setEnabled(true);
      } else if (object().childCount() > kLastCopyChild) {
        setChildRenderer(kLastCopyChild, true);
      }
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
  legActive_ = false;
  setDrawnOffset(eng::Vec2(0, 0));
  Position = 0;
  TutorialFlag = false;
  for (size_t c = 1; c <= 3; ++c) setChildRenderer(c, false);
  if (object().childCount() == kLastCopyChild + 1) setChildRenderer(kLastCopyChild, false);
  if (eng::Object* again = againCopy_.get())
    if (auto* sr = again->getComponent<eng::SpriteRenderer>()) sr->setEnabled(false);
}

std::string Tutorial::nextHintKey() const {
  const int next = RandomItemNum >= 3 ? 1 : RandomItemNum + 1;
  return hintKeys_[next == 1 || next == 2 ? next - 1 : 2];
}

bool Tutorial::freeItemHint(int turn) {
  eng::Object* group = scene().find("EightObjects");
  if (!group) group = scene().find("NineObjects");
  if (!group) return false;
  // Free: shown, not locked after a wrong drop, not placed, not in a finger.
  std::vector<eng::Object*> free;
  for (size_t c = 0; c < group->childCount(); ++c) {
    eng::Object* obj = group->child(c);
    auto* sr = obj ? obj->getComponent<eng::SpriteRenderer>() : nullptr;
    auto* box = obj ? obj->getComponent<eng::BoxCollider2D>() : nullptr;
    Item* data = obj ? obj->getComponent<Item>() : nullptr;
    if (!sr || !sr->enabled() || !box || !box->enabled() || !data || obj->name().starts_with("_")) continue;
    if (data->Position == 3 || data->TouchFlag) continue;
    free.push_back(obj);
  }
  if (free.empty()) return false;
  eng::Object* obj = free[size_t(std::max(turn, 0)) % free.size()];
  Item* data = obj->getComponent<Item>();
  if (eng::Object* old = againCopy_.get()) scene().destroy(old);
  againCopy_ = copyItem(*obj, RandomValue3, true, 0)->ref();
  TargetItemLast = eng::Vec3(data->FirstX, data->FirstY, 0);
  TargetSlotLast = eng::Vec3(data->TrueSlot.x, data->TrueSlot.y, 0);
  object().setPosition(FirstPosition);
  legActive_ = false;
  BaseFlag = false;
  LastObjFlag = true;
  Position2 = 0;
  eng::log("HINT AGAIN: " + obj->name());
  return true;
}

bool Tutorial::findLastObjects() {
  eng::log("LAST OBJ-----------------------------");
  allObjects.clear();
  eng::Object* group = scene().find("EightObjects");
  size_t count = 8;
  if (!group) {
    group = scene().find("NineObjects");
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

void Tutorial::describe(eng::TypeBuilder<Tutorial>& t) {
  t.field("allObjects", &Tutorial::allObjects)
      .field("FirstPosition", &Tutorial::FirstPosition)
      .field("BaseFlag", &Tutorial::BaseFlag)
      .field("Position", &Tutorial::Position)
      .field("Position2", &Tutorial::Position2)
      .field("Path", &Tutorial::Path)
      .field("LastObjFlag", &Tutorial::LastObjFlag)
      .staticField("TutorialFlag", &Tutorial::TutorialFlag)
      .staticField("RandomItemNum", &Tutorial::RandomItemNum)
      .staticField("RandomValue1", &Tutorial::RandomValue1)
      .staticField("RandomValue2", &Tutorial::RandomValue2)
      .staticField("RandomValue3", &Tutorial::RandomValue3)
      .method("Rebase", &Tutorial::Rebase)
      .method("FindLastObjects", &Tutorial::FindLastObjects);
}

}  // namespace game
