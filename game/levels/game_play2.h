#pragma once
// GamePlay2 builds the levels of the size game: every item is drawn big,
// medium or small and belongs to the holder of its size; the picture it shows
// plays no part in matching. Orders 1 to 18 each have their own recipe; later
// orders replay a random one of 10..18.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/levels/level_builder.h"

namespace eng {
class Context;
class Object;
}  // namespace eng

namespace game {

class CatalogueCache;

class GamePlay2 {
 public:
  // Builds in the scene of `ctx` (the game controller's), with its random
  // numbers and pictures. Reads the catalogue through `catalogue` (the
  // game's records, read once), or, without one, from its file at every build.
  explicit GamePlay2(eng::Context& ctx, CatalogueCache* catalogue = nullptr) : ctx_(ctx), catalogue_(catalogue) {}

  eng::Ref<eng::Object> fade;
  eng::Ref<eng::Object> nineHolder;
  eng::Ref<eng::Object> eightHolder;

  // Builds level `order` in place (see GamePlay1::createGame).
  bool createGame(const std::string& xmlPath, int order, std::vector<int>& myItemValues, const LevelObjects& objects);
  // Dresses the holders (type != 0: nine layout "g" "m" "s", 0: eight layout
  // "g" "s") with one picture chosen by `group` and hands the field over.
  void setHolders(int type, int group);

 private:
  eng::Context& ctx_;  // the game controller's: its scene, random numbers and pictures
  CatalogueCache* catalogue_ = nullptr;
};

}  // namespace game
