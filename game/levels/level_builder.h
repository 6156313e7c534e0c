#pragma once
// The steps every level builder shares: finding scene objects, the item
// sequence, dressing an item, the partner search and the bounded filler
// draw, activating a holder set and handing the laid-out field over to the
// drag-and-drop controller. The builders themselves are plain classes
// (GamePlay1..3); this is helper code, not a base class. The builders are
// given the game controller's context; each helper takes the scene or the
// service it uses.

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/levels/object_item.h"

namespace eng {
class BoxCollider2D;
class Context;
class Object;
class Random;
class Resources;
class Scene;
}  // namespace eng

namespace game {

// A level that cannot be built (a scene object the level needs is missing,
// a catalogue group is empty). GameController logs it in one line.
struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The scene objects a level is laid out on, as the game controller holds
// them: the two item layouts and the two holder sets.
struct LevelObjects {
  eng::Object* nineObjects = nullptr;         // "NineObjects": items 1..9
  eng::Object* eightObjects = nullptr;        // "EightObjects": items 1..8
  eng::Object* nineObjectsHolder = nullptr;   // three holders
  eng::Object* eightObjectsHolder = nullptr;  // two holders
};

namespace levels {

// Number of random draws after which a draw that may never end gives up and
// falls back: first to the first record in catalogue order that fits, else
// to its own last pick (logged).
constexpr int kDrawBound = 1000;

// Item-sequence sizes of the two layouts.
constexpr int kNine = 9;
constexpr int kEight = 8;

using Test = std::function<bool(const ObjectItem&)>;

// A handle to `o` (empty for null).
eng::Ref<eng::Object> refOf(eng::Object* o);
// The active object `name` of `scene`; throws LevelError when there is none.
eng::Object& require(const eng::Scene& scene, const std::string& name);
// The item object "Item" + number in the active layout; throws LevelError.
eng::Object& itemObject(const eng::Scene& scene, int number);
// Child `index` of `parent`; throws LevelError naming both.
eng::Object& childOf(eng::Object& parent, size_t index);

// A random integer in [a, b) from the engine's generator.
int range(eng::Random& random, int a, int b);

// The sprite of the scene's "MainBG" becomes `spritePath`.
void setBackground(eng::Context& ctx, const std::string& spritePath);

// Throws CatalogueError when the group has no record to pick from.
void requireRecords(const std::vector<ObjectItem>& records, const std::string& xmlPath, const std::string& group);
// Anchor: a uniformly random index in [0, count).
size_t anchorIndex(eng::Random& random, const std::vector<ObjectItem>& records);
// Partner: the first index in catalogue order passing `test`, else the last index.
size_t partnerIndex(const std::vector<ObjectItem>& records, const Test& test);
// Filler: the record at random indices until one passes `test`. After
// kDrawBound draws it falls back to the first passing record of `records`,
// then of each list of `wider` in turn, else keeps its last draw; the
// fallback is logged with `what` naming the draw.
const ObjectItem& drawRecord(eng::Random& random, const std::vector<ObjectItem>& records, const Test& test,
                             const std::string& what, std::initializer_list<const std::vector<ObjectItem>*> wider = {});

// The item sequence: eight layout first removes the 9 (index 8) from
// `myItemValues`; every number gets one shuffle key from a fresh generator,
// the numbers are ordered by key (stable) and the first `size` taken.
std::vector<int> makeItemSequence(eng::Random& random, std::vector<int>& myItemValues, int size);

// Dresses an item object: sprite `folder` + name, Item.Properity := key,
// Item.imageName := name, a new box collider (returned), local scale (1, 1, 1).
eng::BoxCollider2D& dressItem(eng::Resources& resources, eng::Object& item, const std::string& folder,
                              const ObjectItem& record, const std::string& key);
// Filler log line: name + "--" + colorWeight.
void logFiller(const ObjectItem& record);

// Makes the holder set of the layout active and the other inactive; returns
// the active set. `nine` selects the nine layout.
eng::Object& activateHolderSet(bool nine, eng::Object* nineHolder, eng::Object* eightHolder);
// Adds a new box collider to `holder`, marked as a trigger.
void addTrigger(eng::Object& holder);

struct HandOver {
  bool nine = true;                  // nine layout (items 1..9) or eight (1..8)
  std::vector<std::string> keys;     // key of holder 0, 1 (, 2)
  eng::Object* holderSet = nullptr;  // the active holder set
  eng::Object* fade = nullptr;       // the "fade" object, or null
  bool resetItemScale = false;       // also put every item back to scale 1
};
// TrueSlot of every item, its animations, the score, the drag controller's
// flags, the hint hand's rebase, the drop shadows and the fade rewind.
void handOver(eng::Scene& scene, const HandOver& h);

}  // namespace levels
}  // namespace game
