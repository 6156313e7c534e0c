#pragma once
// GamePlay1 builds the levels of the colour game: two or three colours, one
// holder per colour, every item belongs to the holder of its colour. Orders 1
// to 21 each follow their own plan; later orders replay a random one of 7..21.

#include <optional>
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

class GamePlay1 {
 public:
  // Builds in the scene of `ctx` (the game controller's), with its random
  // numbers and pictures. Reads the catalogue through `catalogue` (the
  // game's records, read once), or, without one, from its file at every build.
  explicit GamePlay1(eng::Context& ctx, CatalogueCache* catalogue = nullptr) : ctx_(ctx), catalogue_(catalogue) {}

  eng::Ref<eng::Object> fade;
  eng::Ref<eng::Object> nineHolder;
  eng::Ref<eng::Object> eightHolder;
  int gameOrder = 0;

  // Builds level `order` in place. `myItemValues` is the controller's list
  // 1..9; an eight-layout level removes its 9. Returns whether a level was
  // laid out (an order below 1 lays out nothing). Throws CatalogueError or
  // LevelError when the level cannot be built.
  bool createGame(const std::string& xmlPath, int order, std::vector<int>& myItemValues, const LevelObjects& objects);
  // Dresses the holders (type 1: nine layout, 0: eight layout) with the
  // colours as keys and hands the field over. `group` picks the holder pictures.
  void setHolders(int type, const std::string& color1, const std::string& color2,
                  const std::optional<std::string>& color3, int group);

 private:
  eng::Context& ctx_;  // the game controller's: its scene, random numbers and pictures
  CatalogueCache* catalogue_ = nullptr;
};

}  // namespace game
