// The item pictures and the item places of the game scene fit together: every
// item picture has one canvas big enough for a small finger, and in both
// layouts no two items at full size overlap, none overlaps a holder and every
// item stays inside the reference area, even at the widest level tilt.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/picture_decoder.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr float kHalfWidth = 10.24f, kHalfHeight = 7.68f;  // the reference area
constexpr float kWidestTiltDegrees = 15.0f;                // the shape game's level tilt
constexpr float kMinCanvasUnits = 2.2f;

bool generated() { return fs::exists(test_paths::assetDir() / ".generated"); }

// A picture's size in world units: its pixels over its own density.
struct Size {
  float w = 0, h = 0;
  auto operator<=>(const Size&) const = default;
};

Size pictureSize(const fs::path& file) {
  const eng::PictureHeader h = eng::readPictureHeader(file);
  if (!h.error.empty()) return {};
  return {float(h.width) / h.pixelsPerUnit, float(h.height) / h.pixelsPerUnit};
}

// Every PNG of a folder (not its subfolders), by file name.
std::map<std::string, Size> pictures(const fs::path& folder) {
  std::map<std::string, Size> out;
  if (!fs::is_directory(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".png") out[e.path().filename().string()] = pictureSize(e.path());
  return out;
}

struct Box {
  std::string name;
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The axis-aligned box of a w x h picture at (x, y) turned by `degrees`.
Box boxAt(const std::string& name, float x, float y, float w, float h, float degrees) {
  float a = degrees * 3.14159265f / 180.0f;
  float hw = 0.5f * (w * std::cos(a) + h * std::sin(a));
  float hh = 0.5f * (w * std::sin(a) + h * std::cos(a));
  return {name, x - hw, y - hh, x + hw, y + hh};
}

std::vector<std::pair<std::string, std::pair<float, float>>> childPlaces(pugi::xml_node group) {
  std::vector<std::pair<std::string, std::pair<float, float>>> out;
  for (pugi::xml_node o : group.children("object")) {
    std::istringstream in(o.attribute("position").value());
    float x = 0, y = 0;
    in >> x >> y;
    out.push_back({o.attribute("name").value(), {x, y}});
  }
  return out;
}

std::string str(const Box& b) {
  std::ostringstream s;
  s << b.name << " [" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
  return s.str();
}

TEST(ItemLayout, EveryItemPictureHasTheSameCanvasBigEnoughForAFinger) {
  if (!generated()) GTEST_SKIP() << "this build does not generate pictures";
  std::set<Size> sizes;
  for (const char* folder : {"ShapeObjects", "ShapeObjects/Game3"})
    for (const auto& [name, s] : pictures(test_paths::assetDir() / folder)) {
      EXPECT_GE(s.w, kMinCanvasUnits) << folder << "/" << name;
      EXPECT_GE(s.h, kMinCanvasUnits) << folder << "/" << name;
      sizes.insert(s);
    }
  EXPECT_EQ(sizes.size(), 1u) << "item pictures of different canvas sizes";
}

TEST(ItemLayout, ItemsAtFullSizeNeitherOverlapNorLeaveTheReferenceArea) {
  if (!generated()) GTEST_SKIP() << "this build does not generate pictures";
  Size item;
  for (const char* folder : {"ShapeObjects", "ShapeObjects/Game3"})
    for (const auto& [name, s] : pictures(test_paths::assetDir() / folder))
      item = {std::max(item.w, s.w), std::max(item.h, s.h)};
  Size holder;
  for (const auto& [name, s] : pictures(test_paths::assetDir() / "Holders"))
    holder = {std::max(holder.w, s.w), std::max(holder.h, s.h)};
  ASSERT_GT(item.w, 0);
  ASSERT_GT(holder.w, 0);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((test_paths::sourceDir() / "assets/scenes/scene3.xml").c_str()));
  pugi::xml_node scene = doc.child("scene");
  const std::pair<const char*, const char*> layouts[] = {{"NineObjects", "NineObjectsHolder"},
                                                         {"EightObjects", "EightObjectsHolder"}};
  for (const auto& [items, holders] : layouts) {
    SCOPED_TRACE(items);
    std::vector<Box> boxes;
    for (const auto& [name, p] : childPlaces(scene.find_child_by_attribute("object", "name", items)))
      boxes.push_back(boxAt(name, p.first, p.second, item.w, item.h, kWidestTiltDegrees));
    ASSERT_GE(boxes.size(), 8u);
    std::vector<Box> holderBoxes;
    for (const auto& [name, p] : childPlaces(scene.find_child_by_attribute("object", "name", holders)))
      holderBoxes.push_back(boxAt(name, p.first, p.second, holder.w, holder.h, 0));
    ASSERT_GE(holderBoxes.size(), 2u);

    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      EXPECT_TRUE(b.x0 >= -kHalfWidth && b.x1 <= kHalfWidth && b.y0 >= -kHalfHeight && b.y1 <= kHalfHeight)
          << str(b) << " leaves the reference area";
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(b.overlaps(boxes[j])) << str(b) << " overlaps " << str(boxes[j]);
      for (const Box& h : holderBoxes) EXPECT_FALSE(b.overlaps(h)) << str(b) << " overlaps the holder " << str(h);
    }
  }
}

}  // namespace
