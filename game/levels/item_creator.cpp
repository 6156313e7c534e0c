/*
 * Lays out a board of draggable items, either one listed in the scene description or one handed to
 * createItems. readBoard checks the listed items and stores them in reference pixels; start later
 * builds a copy of them and sets the score. createItems makes an object per record, then
 * createFinalImages looks those objects up again by name, so the index in the list is what ties an
 * item to its final image. A list that has been converted holds world coordinates and must not be
 * built from a second time.
 */
#include "game/levels/item_creator.h"

#include <pugixml.hpp>

#include <string>

#include "engine/platform/camera.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/registry.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/reverse.h"

namespace game {

namespace {

constexpr float kFinalImageZ = 0.99f;
constexpr float kSpecificShrink = 1.5f;  // 2 x extent / 1.5: two thirds of the fitted size
// The reference picture the points of a listed board are given in.
constexpr float kPictureWidth = 2048, kPictureHeight = 1536;

float screenWidth(const eng::Camera& camera) { return float(camera.screenWidth()); }
float screenHeight(const eng::Camera& camera) { return float(camera.screenHeight()); }

// Both edges count as inside, so 0 and 2048 pass for x, and 0 and 1536 for y. A NaN fails every
// comparison and so lies outside. The vector must hold two numbers.
bool inPicture(const std::vector<float>& p) {
  return p[0] >= 0 && p[0] <= kPictureWidth && p[1] >= 0 && p[1] <= kPictureHeight;
}

// <item name="..." group="..." start="x y" target="x y"/> children of the
// component's element. An item with a point outside the reference picture
// (which could never be reached or finished) and the items past the most a
// board holds are left out, each with a line when the scene starts; the
// rest of the board plays.
void readBoard(eng::Component& c, const pugi::xml_node& node, eng::LoadContext& context) {
  auto& creator = static_cast<ItemCreator&>(c);
  // Both lists start empty, so reading an element again replaces the earlier board instead of
  // adding to it.
  creator.board.clear();
  creator.leftOut.clear();
  size_t listed = 0;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string(child.name()) != "item")
      throw eng::FieldError("ItemCreator lists <item> elements only, not <" + std::string(child.name()) + ">",
                            child.offset_debug());
    for (pugi::xml_attribute a : child.attributes()) {
      const std::string n = a.name();
      if (n != "name" && n != "group" && n != "start" && n != "target")
        throw eng::FieldError("unknown attribute \"" + n + "\" on <item>", child.offset_debug());
    }
    for (const char* required : {"name", "group", "start", "target"})
      if (!child.attribute(required))
        throw eng::FieldError("<item> needs " + std::string(required), child.offset_debug());
    std::vector<float> start, target;
    try {
      start = eng::parseFloats(child.attribute("start").value(), 2, "start");
      target = eng::parseFloats(child.attribute("target").value(), 2, "target");
    } catch (const eng::FieldError& e) {
      throw eng::FieldError(std::string("<item>: ") + e.what(), child.offset_debug());
    }
    // Counted after the checks above, so a malformed item past the limit still throws. Counted
    // before the picture test below, so an item outside the picture uses up one of the 100 places:
    // 101 listed with the third one outside give a board of 99.
    if (++listed > ItemCreator::kMaxBoardItems) continue;
    const std::string name = child.attribute("name").value();
    if (!inPicture(start) || !inPicture(target)) {
      creator.leftOut.push_back("ITEMCREATOR: " + context.where(child.offset_debug()) + ": item \"" + name +
                                "\" has a point outside the 2048 x 1536 picture; it is left out");
      continue;
    }
    creator.board.emplace_back(start[0], start[1], target[0], target[1], name, child.attribute("group").value());
  }
  if (listed > ItemCreator::kMaxBoardItems)
    creator.leftOut.push_back("ITEMCREATOR: " + context.where(node.offset_debug()) + ": a board holds at most " +
                              std::to_string(ItemCreator::kMaxBoardItems) + " items; the " +
                              std::to_string(listed - ItemCreator::kMaxBoardItems) + " after them are left out");
}

}  // namespace

// Written out as the conversion has always been done, in single precision and
// in this order; the screen size cancels out within rounding.
float ItemCreator::worldX(const eng::Camera& camera, float x) {
  // Works out as x / 100 - 10.24: the left edge 0 maps to -10.24, the right edge 2048 to 10.24,
  // and 300 to -7.24.
  return x * screenWidth(camera) * 0.00048828125f / (screenWidth(camera) / 20.48f) - 10.24f;
}

float ItemCreator::worldY(const eng::Camera& camera, float y) {
  // Subtracting from 1536 turns y around, as reference pixels run down and world units run up. It
  // works out as (1536 - y) / 100 - 7.68, so 0 maps to 7.68, 1536 to -7.68 and 260 to 5.08.
  return (1536.0f - y) * screenHeight(camera) / 1536.0f / (screenHeight(camera) / 15.36f) - 7.68f;
}

void ItemCreator::start() {
  // Logged before the empty check, so the reasons still appear when every listed item was left
  // out.
  for (const std::string& line : leftOut) eng::log(line);
  if (board.empty()) return;
  // The listed board stays in reference pixels; the creator converts a copy.
  std::vector<ItemProperities> items = board;
  createItems(items, 0, 0);
  // The play field counts down from the board's size to its end.
  DragDrop::MaxScore = int(items.size());
  DragDrop::Score = DragDrop::MaxScore;
  eng::log("ItemCreator: board of " + std::to_string(items.size()) + " items laid out");
}

void ItemCreator::createItems(std::vector<ItemProperities>& itemList, int level, int type) {
  // Any other type builds no items and leaves the points unconverted, but the final images and the
  // reverse step after this block still run.
  if (type >= 0 && type <= 2) {
    eng::Scene& scene = this->scene();
    const eng::Camera& camera = context().camera();
    for (size_t i = 0; i < itemList.size(); ++i) {
      ItemProperities& record = itemList[i];
      eng::Object* o = scene.createObject("Item" + std::to_string(i));
      auto* sr = o->addComponent<eng::SpriteRenderer>();
      sr->setSprite(context().resources().sprite(sourcePath + record.name));

      // Converted in place, so the caller's list holds world units afterwards; the position and
      // TrueSlot below rely on that.
      record.setCoordinateX1(worldX(camera, record.getCoordinateX1()));
      record.setCoordinateY1(worldY(camera, record.getCoordinateY1()));
      record.setCoordinateX2(worldX(camera, record.getCoordinateX2()));
      record.setCoordinateY2(worldY(camera, record.getCoordinateY2()));
      o->setPosition({record.getCoordinateX1(), record.getCoordinateY1(), 0});

      auto* collider = o->addComponent<eng::BoxCollider2D>();
      if (SpecificCollider) {
        // The collider's own size is read back and then shrunk: a half width of 0.6 gives 1.2 /
        // 1.5 = 0.8 across.
        eng::Bounds b = collider->bounds();
        collider->setSize({2 * b.extents.x / kSpecificShrink, 2 * b.extents.y / kSpecificShrink});
      }

      auto* item = o->addComponent<Item>();
      item->TrueSlot = {record.getCoordinateX2(), record.getCoordinateY2(), 0};
      item->Properity = record.getGroup();

      o->addComponent<ObjectAnimations>()->objectSwing = true;
    }
  }
  createFinalImages(itemList);
  if (auto* reverse = object().getComponent<Reverse>()) reverse->SetReverse();
}

void ItemCreator::createFinalImages(std::vector<ItemProperities>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string itemName = "Item" + std::to_string(i);
    eng::Object* item = scene().find(itemName);
    if (!item) {
      eng::log("ITEMCREATOR: no \"" + itemName + "\" for its final image; skipped");
      continue;
    }
    eng::Object* final = scene().createObject("FinalItem" + std::to_string(i));
    // The picture is the item's own path plus the tag: ToyRoom/ and a_toy_6 with the default tag
    // give ToyRoom/a_toy_6_yer.
    final->addComponent<eng::SpriteRenderer>()->setSprite(
        context().resources().sprite(sourcePath + list[i].getName() + TrueImageTag));
    final->setParent(item, true);
    eng::Vec3 p = item->position();
    // Set after the parent, so whatever parenting does to the position, the image ends at the
    // item's x and y.
    final->setPosition({p.x, p.y, kFinalImageZ});
    final->setActive(false);
  }
}

void ItemCreator::createTutorialImages(std::vector<ItemProperities>& list) {}

void ItemCreator::describe(eng::TypeBuilder<ItemCreator>& t) {
  t.field("sourcePath", &ItemCreator::sourcePath)
      .field("TrueImageTag", &ItemCreator::TrueImageTag)
      .field("SpecificCollider", &ItemCreator::SpecificCollider)
      .markup(&readBoard);
}

}  // namespace game
