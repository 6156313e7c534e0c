/*
 * Helpers for building a level on a loaded scene, from picking catalogue records to starting play.
 * Records are chosen by anchor, partner or filler draw, and makeItemSequence shuffles the item
 * numbers they can be spread over. The item objects have to be dressed before handOver, which
 * compares the keys dressItem wrote on them with the holders' keys. Missing items, holders and
 * records end in an exception, while handOver passes over optional parts such as the tutorial, the
 * shadows or the fade.
 */
#include "game/levels/level_builder.h"

#include <algorithm>
#include <utility>

#include "engine/animation/animation.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/levels/field_layout.h"
#include "game/levels/parse_objects.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/shadow_creator.h"
#include "game/playfield/slot.h"
#include "game/playfield/tutorial.h"
#include "game/playfield/voice_guide.h"

namespace game::levels {

eng::Ref<eng::Object> refOf(eng::Object* o) { return o ? o->ref() : eng::Ref<eng::Object>(); }

eng::Object& require(const eng::Scene& scene, const std::string& name) {
  eng::Object* o = scene.find(name);
  if (!o) throw LevelError("no active scene object \"" + name + "\"");
  return *o;
}

eng::Object& itemObject(const eng::Scene& scene, int number) { return require(scene, "Item" + std::to_string(number)); }

eng::Object& childOf(eng::Object& parent, size_t index) {
  eng::Object* c = parent.child(index);
  if (!c) throw LevelError("\"" + parent.name() + "\" has no child " + std::to_string(index));
  return *c;
}

int range(eng::Random& random, int a, int b) { return random.range(a, b); }

void setBackground(eng::Context& ctx, const std::string& spritePath) {
  eng::Object& bg = require(ctx.scene(), "MainBG");
  auto* r = bg.getComponent<eng::SpriteRenderer>();
  if (!r) throw LevelError("\"MainBG\" has no sprite renderer");
  r->sprite = ctx.resources().sprite(spritePath);
}

void requireRecords(const std::vector<ObjectItem>& records, const std::string& xmlPath, const std::string& group) {
  if (records.empty()) throw CatalogueError(xmlPath, "group \"" + group + "\" has no records");
}

// The upper bound is exclusive, so 5 records give 0 to 4. The list must not be empty, which
// requireRecords can make sure of.
size_t anchorIndex(eng::Random& random, const std::vector<ObjectItem>& records) {
  return size_t(range(random, 0, int(records.size())));
}

// A search without a match also gives the last index, so the result alone does not show whether
// that record passes. An empty list gives 0, which indexes nothing, so requireRecords belongs
// before this.
size_t partnerIndex(const std::vector<ObjectItem>& records, const Test& test) {
  for (size_t i = 0; i < records.size(); ++i)
    if (test(records[i])) return i;
  return records.empty() ? 0 : records.size() - 1;
}

// The result refers into records or one of the wider lists, so those must outlive its use.
const ObjectItem& drawRecord(eng::Random& random, const std::vector<ObjectItem>& records, const Test& test,
                             const std::string& what, std::initializer_list<const std::vector<ObjectItem>*> wider) {
  if (records.empty()) throw LevelError(what + ": no records to draw from");
  size_t pick = 0;
  // Records are not taken out once drawn, so the same one can come up repeatedly and a fitting one
  // can be missed; the bound ends the loop when nothing fits.
  for (int n = 0; n < kDrawBound; ++n) {
    pick = size_t(range(random, 0, int(records.size())));
    if (test(records[pick])) return records[pick];
  }
  // The catalogue cannot give what this draw looks for (or only rarely): take
  // the first record that fits, else keep the last draw.
  const auto firstFitting = [&](const std::vector<ObjectItem>& list) -> const ObjectItem* {
    for (const ObjectItem& r : list)
      if (test(r)) return &r;
    return nullptr;
  };
  const ObjectItem* fallback = firstFitting(records);
  // The wider lists are tried in the order given, and only while nothing has been found; null
  // entries are skipped.
  for (const std::vector<ObjectItem>* list : wider)
    if (!fallback && list) fallback = firstFitting(*list);
  if (fallback) {
    eng::log("LEVEL: " + what + " found nothing in " + std::to_string(kDrawBound) +
             " draws; taking the first fitting record " + fallback->name);
    return *fallback;
  }
  eng::log("LEVEL: " + what + ": no record fits; keeping the last draw " + records[pick].name);
  return records[pick];
}

std::vector<int> makeItemSequence(eng::Random& random, std::vector<int>& myItemValues, int size) {
  eng::Generator gen = random.newGenerator();
  // This changes the caller's list: 1 to 9 becomes 1 to 8. A later call finds only 8 numbers and
  // removes nothing more.
  if (size == kEight && myItemValues.size() > 8) myItemValues.erase(myItemValues.begin() + 8);
  std::vector<std::pair<int, int>> keyed;  // (shuffle key, number)
  keyed.reserve(myItemValues.size());
  for (int v : myItemValues) keyed.emplace_back(gen.next(), v);
  // Only the keys are compared, so numbers with equal keys keep their list order. Keys 50, 20, 90
  // for the numbers 1, 2, 3 give 2, 1, 3.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A list already cut to eight numbers cannot serve the nine layout and ends here.
  if (int(keyed.size()) < size)
    throw LevelError("the item list holds " + std::to_string(keyed.size()) + " numbers, the layout needs " +
                     std::to_string(size));
  std::vector<int> sequence;
  for (int i = 0; i < size; ++i) sequence.push_back(keyed[size_t(i)].second);
  return sequence;
}

eng::BoxCollider2D& dressItem(eng::Resources& resources, eng::Object& item, const std::string& folder,
                              const ObjectItem& record, const std::string& key) {
  auto* r = item.getComponent<eng::SpriteRenderer>();
  auto* it = item.getComponent<Item>();
  // Checked before anything is written, so a failed call leaves the item as it was.
  if (!r || !it) throw LevelError("\"" + item.name() + "\" lacks its sprite renderer or Item");
  r->sprite = resources.sprite(folder + record.name);
  it->Properity = key;
  it->imageName = record.name;
  eng::BoxCollider2D* collider = item.addComponent<eng::BoxCollider2D>();
  item.setLocalScale({1, 1, 1});
  return *collider;
}

void logFiller(const ObjectItem& record) { eng::log(record.name + "--" + record.colorWeight); }

eng::Object& activateHolderSet(bool nine, eng::Object* nineHolder, eng::Object* eightHolder) {
  // Both sets are needed whichever layout is chosen, as one is switched on and the other off.
  if (!nineHolder || !eightHolder) throw LevelError("the holder sets are not assigned in the scene");
  (nine ? eightHolder : nineHolder)->setActive(false);
  eng::Object* on = nine ? nineHolder : eightHolder;
  on->setActive(true);
  return *on;
}

void addTrigger(eng::Object& holder) {
  // One trigger per holder: the previous level's is replaced, not stacked
  // (stacked triggers touch each other and every item many times over).
  if (auto* old = holder.getComponent<eng::BoxCollider2D>()) holder.destroyComponent(old);
  holder.addComponent<eng::BoxCollider2D>()->isTrigger = true;
}

void handOver(eng::Scene& scene, const HandOver& h) {
  const int count = h.nine ? kNine : kEight;
  FieldLayout* layout = fieldLayout(scene);
  // Holders are placed before the loop because it copies their positions into TrueSlot.
  if (layout && h.holderSet) layout->placeHolders(h.nine, *h.holderSet);
  for (int j = 1; j <= count; ++j) {
    eng::Object& item = itemObject(scene, j);
    if (auto* it = item.getComponent<Item>()) {
      // The first equal key wins, so with keys a, b, b an item of key b gets the position of child
      // 1. An item matching no key keeps the TrueSlot it had.
      for (size_t k = 0; k < h.keys.size(); ++k) {
        if (it->Properity == h.keys[k]) {
          it->TrueSlot = childOf(*h.holderSet, k).position();
          break;
        }
      }
    }
    if (auto* anim = item.getComponent<ObjectAnimations>()) {
      anim->setEnabled(true);
      anim->RestartAnim();
      anim->objectSwing = true;
    }
    if (h.resetItemScale) item.setLocalScale({1, 1, 1});
  }
  if (layout) layout->placeItems(h.nine);

  DragDrop::Score = DragDrop::MaxScore = count;
  eng::Object* gamePlay = scene.find("GamePlay");
  if (gamePlay) {
    if (auto* dd = gamePlay->getComponent<DragDrop>()) {
      // LevelPictures reacts to this flag turning true, so clearing it lets the next level end be
      // noticed.
      dd->FinishFlag = false;
      dd->LastObjFlag = false;
    }
  }
  if (eng::Object* origin = scene.find("TutorialOrigin")) {
    if (auto* t = origin->getComponent<Tutorial>()) t->Rebase();
  }
  if (gamePlay) {
    if (auto* sc = gamePlay->getComponent<ShadowCreator>()) sc->Loop();
  }
  // After the hints are prepared: the task line names the first hint's item.
  if (VoiceGuide* guide = VoiceGuide::find(scene)) guide->levelStarted(h.keys, h.holderSet);

  // The fade cover is rewound only when it has a width (a collapsed cover
  // means the scene does not use it).
  if (h.fade) {
    auto* rect = h.fade->getComponent<eng::UIRect>();
    auto* anim = h.fade->getComponent<eng::Animation>();
    if (rect && anim && rect->sizeDelta.x != 0) {
      if (eng::AnimationState* s = anim->state("fade")) {
        // Starting at the clip's end with speed -1 plays it in reverse, from its last frame back
        // to the first.
        s->speed = -1;
        s->time = s->length;
        anim->play("fade");
      }
    }
  }
}

}  // namespace game::levels
