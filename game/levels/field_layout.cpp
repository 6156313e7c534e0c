/*
 * Shifts and scales holders and items from their 4:3 places towards a wide or a tall layout, as
 * far as the screen's shape asks, and keeps parked props out of view and the background covering
 * it. target works out the shift, placeHolders and placeItems apply it, and settle records the
 * screen size and item growth in use. update compares that size with the camera's and calls refit,
 * which does the work again for the board in play. refit needs the holder set that placeHolders
 * stored.
 */
#include "game/levels/field_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/platform/camera.h"
#include "engine/render/sprite.h"
#include "game/common/touch_size.h"
#include "game/levels/game_controller.h"
#include "game/levels/level_builder.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/playfield/tutorial.h"

namespace game {

namespace {

// "x y; x y; ..." in world units; empty when the text is not such a list.
std::vector<eng::Vec2> parsePoints(const std::string& text) {
  std::vector<eng::Vec2> out;
  std::stringstream all(text);
  for (std::string part; std::getline(all, part, ';');) {
    std::istringstream in(part);
    float x = 0, y = 0;
    std::string rest;
    // Blank parts are skipped, so a closing ';' is allowed: "1 2; 3 4;" gives two points.
    if (part.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    // One bad part, such as "1 2 3" or "1 x", empties the whole list, so the count test in target
    // fails instead of a partial layout being used.
    if (!(in >> x >> y) || (in >> rest) || !std::isfinite(x) || !std::isfinite(y)) return {};
    out.push_back({x, y});
  }
  return out;
}

// The top of everything drawn in `o`'s subtree, or `o`'s own y with nothing drawn.
float drawnTop(eng::Object& o) {
  float top = o.position().y;
  bool any = false;
  std::vector<eng::Object*> todo{&o};
  while (!todo.empty()) {
    eng::Object* cur = todo.back();
    todo.pop_back();
    if (auto* sr = cur->getComponent<eng::SpriteRenderer>(); sr && sr->sprite) {
      const eng::Bounds b = sr->bounds();
      // The first sprite found replaces the object's own y even when it is lower, so pictures
      // hanging below the origin give their real top.
      top = any ? std::max(top, b.center.y + b.extents.y) : b.center.y + b.extents.y;
      any = true;
    }
    for (size_t i = 0; i < cur->childCount(); ++i) todo.push_back(cur->child(i));
  }
  return top;
}

}  // namespace

FieldLayout* fieldLayout(const eng::Scene& scene) {
  eng::Object* gamePlay = scene.find("GamePlay");
  return gamePlay ? gamePlay->getComponent<FieldLayout>() : nullptr;
}

void FieldLayout::start() { parkProps(); }

FieldLayout::Target FieldLayout::target(bool nine, size_t holderCount) const {
  Target out;
  const GameController* gc = object().getComponent<GameController>();
  out.base = gc ? (nine ? &gc->positionsNine : &gc->positionsEight) : nullptr;
  const size_t count = nine ? 9 : 8;
  if (out.base && out.base->size() < count) out.base = nullptr;
  const float t = context().camera().shapeTowards(wideAspect, tallAspect);
  // k is the share of the way from the reference place (0) to the listed one. At 0 the lists are
  // not even parsed, but base stays set so that refit can bring items back.
  out.k = std::fabs(t);
  if (out.k <= 0) return out;
  const bool wide = t > 0;
  out.items = parsePoints(wide ? (nine ? nineWide : eightWide) : (nine ? nineTall : eightTall));
  out.holders =
      parsePoints(wide ? (nine ? nineHoldersWide : eightHoldersWide) : (nine ? nineHoldersTall : eightHoldersTall));
  // Growth follows the same share: with k 0.5 and a full growth of 1.2 the factor is 1 + 0.5 * 0.2
  // = 1.1.
  out.itemGrow = 1 + out.k * ((wide ? itemGrowWide : itemGrowTall) - 1);
  out.holderGrow = 1 + out.k * ((wide ? holderGrowWide : holderGrowTall) - 1);
  if (out.items.size() != count || out.holders.size() != holderCount || !out.base) {
    eng::log("LEVEL: the screen layout of the " + std::string(nine ? "nine" : "eight") +
             " layout does not fit it; the level keeps the 4:3 places");
    out.k = 0;
  }
  return out;
}

void FieldLayout::placeHolders(bool nine, eng::Object& holderSet) {
  const Target to = target(nine, holderSet.childCount());
  for (size_t i = 0; i < holderSet.childCount(); ++i) {
    eng::Object* h = holderSet.child(i);
    if (!h) continue;
    // The reference places are the scene's, kept from the first sight; a
    // builder that sets the holder's scale (the size game) gives a new base.
    auto [at, fresh] = holderHome_.try_emplace(h, HolderHome{h->localPosition(), h->localScale(), h->localScale()});
    // try_emplace leaves an existing entry alone, so later calls start from the first place again
    // and shifts do not add up.
    HolderHome& home = at->second;
    // A scale other than the one left here last was set by someone else. With growth 1.1, a holder
    // now found at 0.8 gets 0.8 as its base and is set to 0.88.
    if (!fresh && h->localScale() != home.lastScale) home.scale = h->localScale();
    // With k 0 a holder that was not moved is left alone, while one moved earlier goes back to its
    // reference place.
    if (to.k > 0 || home.moved) {
      const eng::Vec3 p = home.position;
      const eng::Vec2 q = to.k > 0 ? to.holders[i] : eng::Vec2(p);
      h->setLocalPosition({p.x + to.k * (q.x - p.x), p.y + to.k * (q.y - p.y), p.z});
      h->setLocalScale(home.scale * to.holderGrow);
      home.moved = to.k > 0;
    }
    // Read back after the change, so that the growth applied here is not taken for a new base next
    // time.
    home.lastScale = h->localScale();
    TouchSize::fit(*h);
  }
  holderSet_ = holderSet.ref();
}

void FieldLayout::placeItems(bool nine) {
  const int count = nine ? 9 : 8;
  const Target to = target(nine, nine ? 3 : 2);
  for (int j = 1; j <= count; ++j) {
    eng::Object* item = scene().find("Item" + std::to_string(j));
    if (!item) continue;
    if (to.k > 0) {
      // Item names count from 1 and the lists from 0. With p.x 2, q.x 4 and k 0.25 the item goes
      // to x 2.5.
      const eng::Vec3 p = (*to.base)[size_t(j - 1)];
      const eng::Vec2 q = to.items[size_t(j - 1)];
      item->setLocalPosition({p.x + to.k * (q.x - p.x), p.y + to.k * (q.y - p.y), item->localPosition().z});
      // Multiplies the present scale, so the items must come in ungrown; a second call on the same
      // items would grow them again.
      item->setLocalScale(item->localScale() * to.itemGrow);
      if (auto* it = item->getComponent<Item>()) it->setPositions();
    }
    TouchSize::fit(*item);
  }
  nine_ = nine;
  settle(to.itemGrow);
}

void FieldLayout::settle(float itemGrow) {
  itemGrow_ = itemGrow;
  const eng::Camera& cam = context().camera();
  seenW_ = cam.screenWidth();
  seenH_ = cam.screenHeight();
  parkProps();
  coverBackground();
}

void FieldLayout::update() {
  const eng::Camera& cam = context().camera();
  // A negative seenW_ means that no layout has been settled yet, as settle stores the camera's
  // width there.
  if (seenW_ < 0 || (cam.screenWidth() == seenW_ && cam.screenHeight() == seenH_)) return;
  refit();
}

void FieldLayout::refit() {
  eng::Object* set = holderSet_.get();
  // Leaving here skips settle, so the old screen size stays recorded and update tries again on the
  // next frame until the set is active.
  if (!set || !set->activeInHierarchy()) return;
  // Holders go first, because the items below copy the holders' new positions into TrueSlot.
  placeHolders(nine_, *set);
  // Items: new homes for all still to be placed; those resting at home go
  // there now with a fresh box, the others find it when they come home.
  const Target to = target(nine_, set->childCount());
  const int count = nine_ ? 9 : 8;
  for (int j = 1; j <= count; ++j) {
    eng::Object* item = scene().find("Item" + std::to_string(j));
    auto* it = item ? item->getComponent<Item>() : nullptr;
    if (!it || it->Position == 3 || !to.base) continue;
    const eng::Vec3 p = (*to.base)[size_t(j - 1)];
    const eng::Vec2 q = to.k > 0 ? to.items[size_t(j - 1)] : eng::Vec2(p);
    const eng::Vec3 home{p.x + to.k * (q.x - p.x), p.y + to.k * (q.y - p.y), 0};
    // The scale still contains the old growth: going from 1.1 to 1.2 multiplies it by 1.2 / 1.1,
    // which keeps the item's own scale intact.
    if (itemGrow_ > 0) item->setLocalScale(item->localScale() * (to.itemGrow / itemGrow_));
    for (size_t i = 0; i < set->childCount(); ++i) {
      eng::Object* h = set->child(i);
      auto* slot = h ? h->getComponent<Slot>() : nullptr;
      if (slot && slot->Properity == it->Properity) {
        it->TrueSlot = h->position();
        break;
      }
    }
    if (it->Position == 1 && !it->TouchFlag) {
      item->setPosition({home.x, home.y, item->position().z});
      it->setPositions();
      TouchSize::fit(*item);
    } else {
      it->FirstX = home.x;
      it->FirstY = home.y;
    }
  }
  // Comes last because it overwrites itemGrow_, which the loop above needs as the old growth.
  settle(to.itemGrow);
}

void FieldLayout::parkProps() {
  const eng::ViewRect view = context().camera().view();
  const float floor = view.bottom - parkGap;
  // The hint hand carries item copies centred on its place: keep the largest
  // item out of sight too.
  float itemHalf = 0;
  for (int j = 1; j <= 9; ++j)
    if (eng::Object* item = scene().find("Item" + std::to_string(j)))
      if (auto* sr = item->getComponent<eng::SpriteRenderer>(); sr && sr->sprite)
        itemHalf = std::max(itemHalf, sr->bounds().extents.y);
  for (const char* name : {"TutorialOrigin", "Gift"}) {
    eng::Object* o = scene().find(name);
    if (!o) continue;
    eng::Vec3 p = o->position();
    float above = drawnTop(*o) - p.y;
    if (std::string(name) == "TutorialOrigin") above = std::max(above, itemHalf);
    // With floor at -6 and the drawn top 1.5 above the object's y, it is parked at -7.5, its top
    // just at the floor. One that is already lower stays there.
    const float parked = floor - above;
    if (p.y <= parked) continue;
    // The hand rests where its Tutorial says; a hand on its way to an item
    // keeps going and comes back to the new rest place.
    auto* hand = o->getComponent<Tutorial>();
    // Decided before FirstPosition changes below, since it compares with the old rest place. An
    // object without a Tutorial counts as resting.
    const bool resting =
        !hand || (std::fabs(hand->FirstPosition.x - p.x) < 1e-4f && std::fabs(hand->FirstPosition.y - p.y) < 1e-4f);
    if (hand) hand->FirstPosition.y = std::min(hand->FirstPosition.y, parked);
    if (resting) {
      p.y = parked;
      o->setPosition(p);
    }
  }
}

void FieldLayout::coverBackground() {
  eng::Object* bg = scene().find("MainBG");
  auto* sr = bg ? bg->getComponent<eng::SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite) return;
  const eng::ViewRect view = context().camera().view();
  const eng::Vec3 s = bg->localScale();
  const eng::Bounds b = sr->bounds();
  if (b.extents.x <= 0 || b.extents.y <= 0 || s.x <= 0 || s.y <= 0) return;
  // Dividing by the present scale gives the unscaled size, so repeated calls find the same need
  // instead of growing the picture further.
  const float w = b.extents.x * 2 / s.x, h = b.extents.y * 2 / s.y;  // at scale 1
  const eng::Vec3 c = bg->position();
  // The farther edge decides, as the picture may be off centre: a view from -8 to 8, centre 1 and
  // w 16 need 2 * 9 / 16 = 1.125.
  const float needX = 2 * std::max(view.right - c.x, c.x - view.left) / w;
  const float needY = 2 * std::max(view.top - c.y, c.y - view.bottom) / h;
  // One factor for both axes keeps the picture's proportions, and the 1 keeps it from shrinking
  // below its own size.
  const float need = std::max({1.0f, needX, needY});
  // Only a background that leaves a band uncovered is touched.
  if (std::fabs(need - s.x) > 1e-4f && (need > 1.0f || s.x != 1.0f)) bg->setLocalScale({need, need, s.z});
}

void FieldLayout::describe(eng::TypeBuilder<FieldLayout>& t) {
  t.field("wideAspect", &FieldLayout::wideAspect)
      .field("tallAspect", &FieldLayout::tallAspect)
      .field("nineWide", &FieldLayout::nineWide)
      .field("eightWide", &FieldLayout::eightWide)
      .field("nineHoldersWide", &FieldLayout::nineHoldersWide)
      .field("eightHoldersWide", &FieldLayout::eightHoldersWide)
      .field("nineTall", &FieldLayout::nineTall)
      .field("eightTall", &FieldLayout::eightTall)
      .field("nineHoldersTall", &FieldLayout::nineHoldersTall)
      .field("eightHoldersTall", &FieldLayout::eightHoldersTall)
      .field("itemGrowWide", &FieldLayout::itemGrowWide)
      .field("holderGrowWide", &FieldLayout::holderGrowWide)
      .field("itemGrowTall", &FieldLayout::itemGrowTall)
      .field("holderGrowTall", &FieldLayout::holderGrowTall)
      .field("parkGap", &FieldLayout::parkGap);
}

}  // namespace game
