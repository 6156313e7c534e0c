/*
 * Builds fields in which items are matched by shape while their look, meaning colour, pattern or
 * version, varies as a distraction. Orders in the table choose A, B and sometimes C from one
 * picture group by the row's family, and each position of the item sequence then shows one of them
 * or a filler of the same shape. Later orders take one shape from each of three groups and draw
 * fillers across all of them. Both paths tilt the items and end in setHolders, which needs the
 * references createGame has stored and writes the same shape names to the slots that the items
 * carry as keys.
 */
#include "game/levels/game_play3.h"

#include <functional>
#include <string>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "game/levels/level_builder.h"
#include "game/levels/parse_objects.h"
#include "game/playfield/slot.h"

namespace game {

namespace {

using levels::Test;
using Look = std::string ObjectItem::*;

// The pairs use two shapes with four items each, the triples three shapes with three items each.
// The matched and drawn families show one look throughout and have no fillers; the others mix two
// or three looks.
enum class Family {
  MatchedPair,
  MatchedTriple,
  DrawnTriple,
  TwoLookPair,
  TwoLookTriple,
  ThreeLookPair,
  ThreeLookTriple
};
// FirstNumber gives the whole level one angle, taken from the item sequence; Paired draws two
// angles for the level and chooses between them for each item.
enum class Tilt { FirstNumber, Paired };
// SummaryTwoPerItem also logs C's pattern, so it may be used only with a family that has a C.
enum class LogKind { None, NamesAB, Test, PerItem, SummaryTwoPerItem };

// Found as kTable[order - 1]. The look to compare is not stored here but follows from the group,
// so changing a row's group also changes what its family rule compares.
struct Row {
  const char* group;
  Family family;
  Tilt tilt;
  LogKind log;
};

// Orders 1..18. Odd-numbered families are laid out in the eight layout.
constexpr Row kTable[] = {
    {"g5", Family::MatchedPair, Tilt::FirstNumber, LogKind::NamesAB},              // 1
    {"g6", Family::MatchedPair, Tilt::FirstNumber, LogKind::Test},                 // 2
    {"g5", Family::MatchedTriple, Tilt::FirstNumber, LogKind::None},               // 3
    {"g6", Family::MatchedTriple, Tilt::FirstNumber, LogKind::None},               // 4
    {"g5", Family::TwoLookPair, Tilt::FirstNumber, LogKind::PerItem},              // 5
    {"g6", Family::TwoLookPair, Tilt::FirstNumber, LogKind::PerItem},              // 6
    {"g5", Family::TwoLookTriple, Tilt::FirstNumber, LogKind::PerItem},            // 7
    {"g6", Family::TwoLookTriple, Tilt::FirstNumber, LogKind::PerItem},            // 8
    {"g5", Family::ThreeLookPair, Tilt::FirstNumber, LogKind::PerItem},            // 9
    {"g6", Family::ThreeLookPair, Tilt::FirstNumber, LogKind::SummaryTwoPerItem},  // 10
    {"g5", Family::ThreeLookTriple, Tilt::Paired, LogKind::PerItem},               // 11
    {"g6", Family::ThreeLookTriple, Tilt::Paired, LogKind::PerItem},               // 12
    {"g7", Family::MatchedPair, Tilt::FirstNumber, LogKind::NamesAB},              // 13
    {"g7", Family::DrawnTriple, Tilt::FirstNumber, LogKind::None},                 // 14
    {"g7", Family::TwoLookPair, Tilt::FirstNumber, LogKind::PerItem},              // 15
    {"g7", Family::TwoLookTriple, Tilt::Paired, LogKind::PerItem},                 // 16
    {"g7", Family::ThreeLookPair, Tilt::FirstNumber, LogKind::PerItem},            // 17
    {"g7", Family::ThreeLookTriple, Tilt::Paired, LogKind::PerItem},               // 18
};
// Has to match the number of rows in kTable: it decides which orders index the table and which go
// to createCrossGroup.
constexpr int kLastOrder = 18;
constexpr const char* kFolder = "ShapeObjects/Game3/";
constexpr const char* kBackground = "Backgrounds/a_kutuphane";

// The layout follows the family, not whether the order is odd or even: order 2 is a pair on the
// eight layout, order 3 a triple on the nine. Each family listed here must get a C from pickThird,
// because the third box needs its shape.
bool isNine(Family f) {
  return f == Family::MatchedTriple || f == Family::DrawnTriple || f == Family::TwoLookTriple ||
         f == Family::ThreeLookTriple;
}

// The attribute by which the pictures of one shape differ in a group.
Look lookOf(const std::string& group) {
  // Returns a pointer to a member, so the family rules can be written once as r.*look and work on
  // whichever attribute the group varies.
  if (group == "g6") return &ObjectItem::pattern;
  if (group == "g7") return &ObjectItem::version;
  return &ObjectItem::color;
}

// First-number tilt: one angle for the level from the first item number.
float firstNumberTilt(int first) {
  // A first number of 6 gives 15 degrees, 7 gives 0, and 8 gives 345, which is the same as -15.
  switch (first % 3) {
    case 0: return 15;
    case 1: return 0;
    default: return 345;
  }
}

// Tilt of the level: either one angle, or a pair drawn once with one of the
// two drawn per item.
struct LevelTilt {
  Tilt kind = Tilt::FirstNumber;
  float fixed = 0;
  float pair[2] = {0, 0};
  // Draws a random number only for a paired tilt, where range yields 1 or 2; a fixed tilt leaves
  // the random state alone.
  float next(eng::Random& random) const {
    if (kind == Tilt::FirstNumber) return fixed;
    return levels::range(random, 1, 3) == 1 ? pair[0] : pair[1];
  }
};

// Needs a sequence that is not empty, as the first-number tilt reads its front element.
LevelTilt makeTilt(eng::Random& random, Tilt kind, const std::vector<int>& sequence) {
  LevelTilt t;
  t.kind = kind;
  if (kind == Tilt::FirstNumber) {
    t.fixed = firstNumberTilt(sequence.front());
  } else {
    // The value is 1, 2 or 3, so the default case is the third pair, and the two angles of a pair
    // always differ.
    switch (levels::range(random, 1, 4)) {
      case 1: t.pair[0] = 0, t.pair[1] = 15; break;
      case 2: t.pair[0] = 0, t.pair[1] = 345; break;
      default: t.pair[0] = 15, t.pair[1] = 345; break;
    }
  }
  return t;
}

// The record's shape goes in as the item's key, the counterpart of the shape name that setHolders
// writes to the slot.
void fill(eng::Resources& resources, eng::Object& item, const ObjectItem& record, float angle) {
  levels::dressItem(resources, item, kFolder, record, record.shape);
  item.setLocalEulerAngles({0, 0, angle});
}

std::vector<ObjectItem> readGroup(eng::Resources& resources, CatalogueCache* catalogue, const std::string& xmlPath,
                                  const std::string& group) {
  ParseObjects parser(resources, catalogue);
  std::vector<ObjectItem> records = parser.parseObjects(xmlPath, group);
  levels::requireRecords(records, xmlPath, group);
  return records;
}

// The three records a designed level is made of: A (the anchor), B (its
// partner) and, in every family but the pairs, C.
struct Picks {
  // These point into the caller's list of records and own nothing, so that list must outlive them
  // and stay unchanged.
  const ObjectItem* a = nullptr;
  const ObjectItem* b = nullptr;
  const ObjectItem* c = nullptr;
};

// B by the family's rule: the same look as A in the matched families (drawn
// at random in the drawn triple), another look everywhere else.
const ObjectItem* pickSecond(eng::Random& random, const std::vector<ObjectItem>& records, const Row& row, Look look,
                             const ObjectItem& a, const std::string& level) {
  // Holds for B in every family: two picks of the same shape would leave two boxes with the same
  // key.
  const auto differentShape = [&](const ObjectItem& r) { return r.shape != a.shape; };
  switch (row.family) {
    case Family::MatchedPair:
    case Family::MatchedTriple:
      return &records[levels::partnerIndex(
          records, [&](const ObjectItem& r) { return differentShape(r) && r.*look == a.*look; })];
    // Same condition as the matched families, but drawn with the random numbers; partnerIndex is
    // not given them, so elsewhere B is settled by A and the list.
    case Family::DrawnTriple:
      return &levels::drawRecord(
          random, records, [&](const ObjectItem& r) { return differentShape(r) && r.*look == a.*look; },
          level + " second record");
    default:
      return &records[levels::partnerIndex(
          records, [&](const ObjectItem& r) { return differentShape(r) && r.*look != a.*look; })];
  }
}

// C by the family's rule (none for the matched and two-look pairs).
const ObjectItem* pickThird(eng::Random& random, const std::vector<ObjectItem>& records, const Row& row, Look look,
                            const ObjectItem& a, const ObjectItem& b, const std::string& level) {
  const auto newShape = [&](const ObjectItem& r) { return r.shape != a.shape && r.shape != b.shape; };
  switch (row.family) {
    case Family::MatchedTriple:
      return &records[levels::partnerIndex(
          records, [&](const ObjectItem& r) { return newShape(r) && r.*look == a.*look && r.*look == b.*look; })];
    case Family::DrawnTriple:
      return &levels::drawRecord(
          random, records, [&](const ObjectItem& r) { return newShape(r) && r.*look == a.*look && r.*look == b.*look; },
          level + " third record");
    // C repeats A's or B's look, so the level has three shapes but just two looks.
    case Family::TwoLookTriple:
      return &records[levels::partnerIndex(
          records, [&](const ObjectItem& r) { return newShape(r) && (r.*look == a.*look || r.*look == b.*look); })];
    // Here C is no third shape: it has the shape of A or B and only adds a third look, which is
    // why the level still needs just two boxes.
    case Family::ThreeLookPair:
      return &records[levels::partnerIndex(records, [&](const ObjectItem& r) {
        return (r.shape == a.shape || r.shape == b.shape) && r.*look != a.*look && r.*look != b.*look;
      })];
    case Family::ThreeLookTriple:
      return &records[levels::partnerIndex(
          records, [&](const ObjectItem& r) { return newShape(r) && r.*look != a.*look && r.*look != b.*look; })];
    // Reached by MatchedPair and TwoLookPair. The null is harmless as long as recordAt does not
    // read C for these two families.
    default: return nullptr;
  }
}

using Filler = std::function<const ObjectItem&(const std::string& shape, size_t k)>;

// The record shown at position `k` of the item sequence: A, B and C at their
// family's places, a filler of the position's shape everywhere else.
const ObjectItem& recordAt(Family family, size_t k, const Picks& p, const Filler& filler) {
  const ObjectItem &a = *p.a, &b = *p.b;
  switch (family) {
    case Family::MatchedPair: return k < 4 ? a : b;
    case Family::MatchedTriple:
    case Family::DrawnTriple: return k < 3 ? a : k < 6 ? b : *p.c;
    case Family::TwoLookPair:
      if (k == 0) return a;
      if (k == 4) return b;
      return filler(k < 4 ? a.shape : b.shape, k);
    case Family::TwoLookTriple:
      if (k == 0) return a;
      if (k == 3) return b;
      return filler(k < 3 ? a.shape : k < 6 ? b.shape : p.c->shape, k);
    case Family::ThreeLookPair:
      if (k == 0) return a;
      if (k == 4) return b;
      // C stands right after the pick whose shape it shares. If it has B's shape, position 1
      // becomes a filler of A's shape and C appears at position 5, which keeps four items per
      // shape.
      if (k == 1 && p.c->shape == a.shape) return *p.c;
      if (k == 5 && p.c->shape == b.shape) return *p.c;
      return filler(k < 4 ? a.shape : b.shape, k);
    case Family::ThreeLookTriple:
      if (k == 0) return a;
      if (k == 3) return b;
      if (k == 6) return *p.c;
      return filler(k < 3 ? a.shape : k < 6 ? b.shape : p.c->shape, k);
  }
  return a;
}

}  // namespace

// Stores the references even when the order is below 1 and nothing is laid out; setHolders reads
// them later.
bool GamePlay3::createGame(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                           const LevelObjects& objects) {
  fade = levels::refOf(ctx_.scene().find("fade"));
  nineHolder = levels::refOf(objects.nineObjectsHolder);
  eightHolder = levels::refOf(objects.eightObjectsHolder);
  if (order < 1) return false;
  // Both layouts are required whichever one the level uses, and this is checked before any record
  // is read or random number drawn.
  if (!objects.nineObjects || !objects.eightObjects) throw LevelError("the item layouts are not assigned in the scene");
  if (order > kLastOrder)
    createCrossGroup(xmlPath, order, myItemValues, objects);
  else
    createDesigned(xmlPath, order, myItemValues, objects);
  return true;
}

// The picks are references into the local groups array, so they are valid only within this call.
// With three shapes it always uses the nine layout.
void GamePlay3::createCrossGroup(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                                 const LevelObjects& objects) {
  // One shape from each of the three groups.
  const std::vector<ObjectItem> groups[3] = {readGroup(ctx_.resources(), catalogue_, xmlPath, "g5"),
                                             readGroup(ctx_.resources(), catalogue_, xmlPath, "g6"),
                                             readGroup(ctx_.resources(), catalogue_, xmlPath, "g7")};
  levels::setBackground(ctx_, kBackground);
  const ObjectItem& a = groups[0][levels::anchorIndex(ctx_.random(), groups[0])];
  // Shapes are compared across groups, so the same shape name in two groups counts as one and
  // cannot be picked twice.
  const ObjectItem& b =
      groups[1][levels::partnerIndex(groups[1], [&](const ObjectItem& r) { return r.shape != a.shape; })];
  const ObjectItem& c = groups[2][levels::partnerIndex(
      groups[2], [&](const ObjectItem& r) { return r.shape != a.shape && r.shape != b.shape; })];
  objects.nineObjects->setActive(true);
  const std::vector<int> sequence = levels::makeItemSequence(ctx_.random(), myItemValues, levels::kNine);
  const LevelTilt tilt = makeTilt(ctx_.random(), Tilt::FirstNumber, sequence);
  const ObjectItem* picks[3] = {&a, &b, &c};
  for (size_t k = 0; k < sequence.size(); ++k) {
    eng::log(std::to_string(sequence[k]) + "-");
    // Each pick owns three positions and is shown at the first of them: position 4 gives 4 / 3 =
    // 1, so B's shape, and 4 % 3 = 1, so a filler; position 6 shows C itself.
    const ObjectItem& own = *picks[k / 3];
    const ObjectItem* record = &own;
    if (k % 3 != 0) {
      // The draw gives 1 to 3, hence index 0 to 2. Only the shape is tested afterwards, so fillers
      // here may have any look.
      const std::vector<ObjectItem>& from = groups[levels::range(ctx_.random(), 1, 4) - 1];
      const std::string what = "shape level " + std::to_string(order) + " filler at position " + std::to_string(k);
      // A group without this shape falls back on the three groups in
      // order, so the item always shows a shape that has a box.
      record = &levels::drawRecord(ctx_.random(), from, [&](const ObjectItem& r) { return r.shape == own.shape; }, what,
                                   {&groups[0], &groups[1], &groups[2]});
    }
    fill(ctx_.resources(), levels::itemObject(ctx_.scene(), sequence[k]), *record, tilt.next(ctx_.random()));
  }
  setHolders(1, a.shape, b.shape, c.shape);
}

// Expects an order from 1 to 18, which createGame ensures; the table is indexed without another
// check.
void GamePlay3::createDesigned(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                               const LevelObjects& objects) {
  const Row& row = kTable[order - 1];
  const bool nine = isNine(row.family);
  const Look look = lookOf(row.group);
  if (row.log == LogKind::Test) eng::log("TEST");
  const std::vector<ObjectItem> records = readGroup(ctx_.resources(), catalogue_, xmlPath, row.group);
  levels::setBackground(ctx_, kBackground);

  // A, then B, then C: the order of the random draws is part of the level.
  const std::string level = "shape level " + std::to_string(order);
  Picks p;
  p.a = &records[levels::anchorIndex(ctx_.random(), records)];
  p.b = pickSecond(ctx_.random(), records, row, look, *p.a, level);
  p.c = pickThird(ctx_.random(), records, row, look, *p.a, *p.b, level);
  const ObjectItem &a = *p.a, &b = *p.b;

  // Used by order 10 alone, whose family has a C and whose group "g6" varies in pattern, so the
  // three patterns logged are the three looks.
  if (row.log == LogKind::SummaryTwoPerItem) {
    eng::log("SH1: " + a.pattern);
    eng::log("SH2: " + b.pattern);
    eng::log("SH3: " + p.c->pattern);
  }
  (nine ? objects.nineObjects : objects.eightObjects)->setActive(true);
  if (row.log == LogKind::NamesAB) {
    eng::log(a.name);
    eng::log(b.name);
  }

  const std::vector<int> sequence =
      levels::makeItemSequence(ctx_.random(), myItemValues, nine ? levels::kNine : levels::kEight);
  // Has to follow the sequence, because the first-number tilt is worked out from it.
  const LevelTilt tilt = makeTilt(ctx_.random(), row.tilt, sequence);

  // Looks a filler may show: A's and B's in the two-look pair, A's, B's and
  // C's in every other family with fillers.
  const auto lookAllowed = [&](const ObjectItem& r) {
    if (r.*look == a.*look || r.*look == b.*look) return true;
    // For TwoLookTriple this adds nothing, since C already has A's or B's look; it matters for the
    // three-look families. The test of p.c guards families without a C.
    return row.family != Family::TwoLookPair && p.c && r.*look == p.c->*look;
  };
  // The return type must be written out: without it the lambda would return a copy of the record,
  // and the reference handed on by Filler would dangle. A, B or C itself always meets the
  // condition, so a candidate exists for each shape that recordAt asks for.
  const Filler filler = [&](const std::string& shape, size_t k) -> const ObjectItem& {
    const std::string what = level + " filler at position " + std::to_string(k);
    return levels::drawRecord(
        ctx_.random(), records, [&](const ObjectItem& r) { return r.shape == shape && lookAllowed(r); }, what);
  };

  for (size_t k = 0; k < sequence.size(); ++k) {
    const int number = sequence[k];
    if (row.log == LogKind::PerItem || row.log == LogKind::SummaryTwoPerItem) eng::log(std::to_string(number) + "-");
    // Kept apart from the fill call so that the filler is drawn before the tilt for each item; the
    // order of the random draws shapes the level.
    const ObjectItem& record = recordAt(row.family, k, p, filler);
    eng::Object& item = levels::itemObject(ctx_.scene(), number);
    if (row.log == LogKind::SummaryTwoPerItem) eng::log(item.name());
    fill(ctx_.resources(), item, record, tilt.next(ctx_.random()));
  }

  if (nine)
    setHolders(1, a.shape, b.shape, p.c->shape);
  else
    setHolders(0, a.shape, b.shape, std::nullopt);
}

// With type 0 only two boxes are dressed and shape3 is ignored.
void GamePlay3::setHolders(int type, const std::string& shape1, const std::string& shape2,
                           const std::optional<std::string>& shape3) {
  const bool nine = type != 0;
  eng::Object& set = levels::activateHolderSet(nine, nineHolder.get(), eightHolder.get());
  std::vector<std::string> keys = {shape1, shape2};
  if (nine) keys.push_back(shape3.value_or(std::string()));
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& holder = levels::childOf(set, i);
    auto* r = holder.getComponent<eng::SpriteRenderer>();
    auto* slot = holder.getComponent<Slot>();
    // Each holder needs a first child with a sprite renderer of its own; if it lacks one, the
    // level fails here with the earlier boxes already dressed.
    eng::Object& face = levels::childOf(holder, 0);
    auto* faceRenderer = face.getComponent<eng::SpriteRenderer>();
    if (!r || !slot || !faceRenderer)
      throw LevelError("holder \"" + holder.name() + "\" lacks its sprite renderer, Slot or picture child");
    // The box's own renderer stays off: its first child shows the picture.
    // The sprite is still set on the box so that its collider fits it.
    auto sprite = ctx_.resources().sprite("Holders/a_kutu_" + keys[i]);
    r->sprite = sprite;
    r->setEnabled(false);
    faceRenderer->sprite = sprite;
    // The plain shape name is the matching key, while the sprite name adds a prefix to it, so each
    // shape in the catalogue needs a box picture of that name.
    slot->Properity = keys[i];
    levels::addTrigger(holder);
  }
  levels::handOver(ctx_.scene(), {nine, keys, &set, fade.get(), true});
}

}  // namespace game
