#pragma once
// A small play field built in code for the hint-hand and shadow tests: the
// two layout groups with their items, the hint hand with its picture, and
// "GamePlay" with the shadow creator. Items stand on a row at y = 2 and
// belong to slots on a row at y = -4.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/shadow_creator.h"
#include "game/playfield/tutorial.h"
#include "headless_config.h"

namespace effects_test {

inline eng::EngineConfig headlessConfig(float frameTime = 1.0f / 60.0f, unsigned long long seed = 21) {
  eng::EngineConfig c = test_paths::headlessConfig(seed, {});
  c.fixedFrameTime = frameTime;
  return c;
}

struct Field {
  eng::Object* nine = nullptr;
  eng::Object* eight = nullptr;
  std::vector<eng::Object*> items;  // of the active group, Item1 first
  eng::Object* hand = nullptr;      // "TutorialOrigin"
  game::Tutorial* tutorial = nullptr;
  game::ShadowCreator* shadows = nullptr;
};

inline eng::Vec3 itemPlace(int n) { return {-9.0f + 2.0f * float(n), 2.0f, 0.0f}; }
inline eng::Vec3 slotPlace(int n) { return {-5.0f + float(n), -4.0f, 0.0f}; }

// Builds the field with `count` items (8 or 9) in the matching group; the
// other group is inactive (both active when bothActive). The hint hand is
// left disabled so that it does not move before a test asks it to.
inline Field buildField(int count, bool bothActive = false) {
  Field f;
  eng::Scene& s = eng::scene();
  f.eight = s.createObject("EightObjects");
  f.nine = s.createObject("NineObjects");
  for (int group = 8; group <= 9; ++group) {
    eng::Object* parent = group == 8 ? f.eight : f.nine;
    for (int n = 1; n <= group; ++n) {
      eng::Object* item = s.createObject("Item" + std::to_string(n), parent);
      item->setPosition(itemPlace(n));
      auto* sr = item->addComponent<eng::SpriteRenderer>();
      sr->sortingOrder = 2;
      sr->color = eng::Color{1, 1, 1, 1};
      item->addComponent<eng::BoxCollider2D>();
      auto* data = item->addComponent<game::Item>();
      data->FirstX = itemPlace(n).x;
      data->FirstY = itemPlace(n).y;
      data->imageName = "pic" + std::to_string(n);
      data->TrueSlot = slotPlace(n);
      item->addComponent<game::ObjectAnimations>();
      if (group == count) f.items.push_back(item);
    }
  }
  (count == 8 ? f.nine : f.eight)->setActive(bothActive);

  f.hand = s.createObject("TutorialOrigin");
  f.hand->setPosition(eng::Vec3(8, 6, 0));
  eng::Object* picture = s.createObject("Hand", f.hand);
  picture->addComponent<eng::SpriteRenderer>()->sortingOrder = 40;
  f.tutorial = f.hand->addComponent<game::Tutorial>();
  f.tutorial->Path = "ShapeObjects/";

  eng::Object* gamePlay = s.createObject("GamePlay");
  f.shadows = gamePlay->addComponent<game::ShadowCreator>();
  f.shadows->MarginX = 0.25f;
  f.shadows->MarginY = -0.15f;

  eng::engine().step();  // awake and start of everything
  // The hand then waits disabled at its rest place, as after a level reset,
  // and the builder rebases it.
  f.tutorial->setEnabled(false);
  f.hand->setPosition(eng::Vec3(8, 6, 0));
  f.tutorial->Rebase();
  return f;
}

}  // namespace effects_test
