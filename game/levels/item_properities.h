#pragma once
// ItemProperities: one item description for the item creator: a picture
// name, a match key, and a start and a target point. The points are given in
// pixels of the 2048 x 1536 reference picture (0, 0 at the top-left corner,
// y down); the item creator overwrites them with world coordinates.

#include <string>

namespace game {

class ItemProperities {
 public:
  float PositionX1 = 0;  // start x
  float PositionY1 = 0;  // start y
  float PositionX2 = 0;  // target x
  float PositionY2 = 0;  // target y
  std::string name;      // picture name (below the creator's sourcePath)
  std::string group;     // match key of the item

  ItemProperities() = default;
  ItemProperities(float x1, float y1, float x2, float y2, std::string name, std::string group);

  void setCoordinateX1(float v) { PositionX1 = v; }
  void setCoordinateY1(float v) { PositionY1 = v; }
  void setCoordinateX2(float v) { PositionX2 = v; }
  void setCoordinateY2(float v) { PositionY2 = v; }
  float getCoordinateX1() const { return PositionX1; }
  float getCoordinateY1() const { return PositionY1; }
  float getCoordinateX2() const { return PositionX2; }
  float getCoordinateY2() const { return PositionY2; }
  void setName(const std::string& v) { name = v; }
  const std::string& getName() const { return name; }
  void setGroup(const std::string& v) { group = v; }
  const std::string& getGroup() const { return group; }
};

}  // namespace game
