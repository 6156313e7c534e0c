#include "game/playfield/shadow_creator.h"

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/tutorial.h"
#include "engine/core/registry.h"

namespace game {

namespace {
// Shadow tint: dark grey at half opacity.
const eng::Color kShadowColor{12.0f / 255.0f, 12.0f / 255.0f, 12.0f / 255.0f, 128.0f / 255.0f};
// Shadows sit behind the items (z 0) and the dragged item (z -1).
constexpr float kShadowZ = 1.0f;
}  // namespace

void ShadowCreator::Loop() {
  eng::log("SHADOW");
  eng::Object* group = scene().find("NineObjects");
  if (!group) group = scene().find("EightObjects");
  if (group)
    holder = group->ref();
  else
    group = holder.get();
  if (!group) return;

  std::vector<eng::Object*> list(group->childCount(), nullptr);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string name = "Item" + std::to_string(i + 1);
    // Names are unique among active objects while one group is shown; looking
    // in the chosen group first keeps that true even if both were left active.
    eng::Object* item = group->findChild(name);
    if (!item) item = scene().find(name);
    list[i] = item;
    if (!item) {
      eng::log("SHADOW: no active \"" + name + "\"; it gets no shadow");
      continue;
    }
    eng::Object* shadow = scene().instantiate(*item, item->position(), eng::identityQuat(), nullptr);
    // A shadow is one flat picture. Whatever the item already carried below it
    // (an earlier shadow, when a level is laid out again without the level end
    // having removed it) is not copied along, or shadows would nest and double
    // at every rebuild.
    while (shadow->childCount() > 0) scene().destroy(shadow->child(0));
    // The shadow is only a picture: it cannot be touched, takes part in no
    // contact and does not animate.
    if (auto* c = shadow->getComponent<Item>()) shadow->destroyComponent(c);
    if (auto* box = shadow->getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
    if (auto* col = shadow->getComponent<eng::Collider2D>()) shadow->destroyComponent(col);
    if (auto* anim = shadow->getComponent<ObjectAnimations>()) shadow->destroyComponent(anim);

    auto* sr = shadow->getComponent<eng::SpriteRenderer>();
    if (sr) sr->color = kShadowColor;
    shadow->setParent(item, true);
    shadow->setLocalEulerAngles(eng::Vec3(0, 0, 0));
    if (sr) {
      auto* itemSr = item->getComponent<eng::SpriteRenderer>();
      sr->sortingOrder = (itemSr ? itemSr->sortingOrder : sr->sortingOrder) - 1;
    }
    const eng::Vec3 p = shadow->position();
    shadow->setPosition(eng::Vec3(p.x + MarginX, p.y + MarginY, kShadowZ));
    shadow->setActive(false);
  }

  eng::Object* origin = scene().find("TutorialOrigin");
  Tutorial* tutorial = origin ? origin->getComponent<Tutorial>() : nullptr;
  if (!tutorial) {
    eng::log("SHADOW: no active \"TutorialOrigin\" with a Tutorial; no hints this level");
    return;
  }
  tutorial->GetValues(list, true);
}

void ShadowCreator::describe(eng::TypeBuilder<ShadowCreator>& t) {
  t.field("MarginX", &ShadowCreator::MarginX)
      .field("MarginY", &ShadowCreator::MarginY)
      .method("Loop", &ShadowCreator::Loop);
}

}  // namespace game
