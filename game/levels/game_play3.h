#pragma once
// GamePlay3 builds the levels of the shape game: one box per shape, and the
// pictures of one shape differ in colour, pattern or version so that the
// child looks at the outline. Orders 1 to 18 are designed one by one; every
// order from 19 on mixes the three picture groups.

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

class GamePlay3 {
 public:
  // Builds in the scene of `ctx` (the game controller's), with its random
  // numbers and pictures. Reads the catalogue through `catalogue` (the
  // game's records, read once), or, without one, from its file at every build.
  explicit GamePlay3(eng::Context& ctx, CatalogueCache* catalogue = nullptr) : ctx_(ctx), catalogue_(catalogue) {}

  eng::Ref<eng::Object> fade;
  eng::Ref<eng::Object> nineHolder;
  eng::Ref<eng::Object> eightHolder;

  // Builds level `order` in place (see GamePlay1::createGame).
  bool createGame(const std::string& xmlPath, int order, std::vector<int>& myItemValues, const LevelObjects& objects);
  // Dresses the shape boxes (type 1: three, 0: two) and hands the field over.
  void setHolders(int type, const std::string& shape1, const std::string& shape2,
                  const std::optional<std::string>& shape3);

 private:
  eng::Context& ctx_;  // the game controller's: its scene, random numbers and pictures
  CatalogueCache* catalogue_ = nullptr;

  // Orders past the table: one shape from each of the three groups.
  void createCrossGroup(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                        const LevelObjects& objects);
  // Orders 1..18: the table row's family, group, tilt and log.
  void createDesigned(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                      const LevelObjects& objects);
};

}  // namespace game
