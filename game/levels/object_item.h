#pragma once
// One record of the object catalogue: a picture and the attributes the level
// builders compare (group, shape, colour, pattern, version).

#include <cstdint>
#include <string>

namespace game {

struct ObjectItem {
  ObjectItem() = default;
  ObjectItem(int32_t id, std::string name, std::string group, std::string shape, std::string colorWeight,
             std::string color, std::string pattern, std::string version)
      : id(id),
        name(std::move(name)),
        group(std::move(group)),
        shape(std::move(shape)),
        colorWeight(std::move(colorWeight)),
        color(std::move(color)),
        pattern(std::move(pattern)),
        version(std::move(version)) {}

  int32_t id = 0;           // record number from the file; never used to pick
  std::string name;         // picture name under the builder's picture folder
  std::string group;        // catalogue group ("g1" ...)
  std::string shape;        // shape word
  std::string colorWeight;  // from the child "cweight"; only logged
  std::string color;        // colour word
  std::string pattern;      // pattern word
  std::string version;      // variant word

  // Read/write access under the record's property names.
  int32_t& Id() { return id; }
  std::string& Name() { return name; }
  std::string& Group() { return group; }
  std::string& Shape() { return shape; }
  std::string& ColorWeight() { return colorWeight; }
  std::string& Color() { return color; }
  std::string& Pattern() { return pattern; }
  std::string& Version() { return version; }
  const int32_t& Id() const { return id; }
  const std::string& Name() const { return name; }
  const std::string& Group() const { return group; }
  const std::string& Shape() const { return shape; }
  const std::string& ColorWeight() const { return colorWeight; }
  const std::string& Color() const { return color; }
  const std::string& Pattern() const { return pattern; }
  const std::string& Version() const { return version; }

  bool operator==(const ObjectItem&) const = default;
};

}  // namespace game
