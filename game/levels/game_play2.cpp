/*
 * Turns an order number into a playable field in which items are matched by drawn size. A table
 * row fixes how up to three records, A, B and C, are chosen from one picture group and how they
 * and their fillers are spread over the positions of an item sequence. The position alone decides
 * an item's size key and scale, so the picture has no say in the match. Once the items are
 * dressed, the holders get their keys from the same arrays and the field is handed over, using the
 * holder and fade references that createGame stores at its start.
 */
#include "game/levels/game_play2.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "game/levels/level_builder.h"
#include "game/levels/parse_objects.h"
#include "game/playfield/slot.h"

namespace game {

namespace {

using levels::Test;

// LastRecord takes A from the end of the group's list without touching the random numbers; Anchor
// leaves the choice to levels::anchorIndex, which is given them.
enum class First { LastRecord, Anchor };
enum class BTest { None, OtherColourSameShape, SameColourOtherShape, OtherColourOtherShape };
// C is tested against A and B together: T1 reuses a colour and a shape already picked, T2 brings a
// new colour in a used shape, T3 a new shape in a used colour, T4 a new colour and a new shape. T1
// is the one test that A and B pass themselves.
enum class CTest { None, T1, T2, T3, T4 };
enum class Plan { OnePicture, TwoSections, ThreeSections };
// Under the rows that use it, each rule from F1 to F5 also admits the section's own pick, so a
// filler draw has at least one candidate. A new row has to keep that: F4 asks for A's colour, so
// it suits only rows whose B and C share that colour.
enum class Filler { None, F1, F2, F3, F4, F5 };
// CountA and A act alike in the switch on this value; the record count is logged earlier in
// createGame, by a test on the order numbers, so a row moved to another order needs that test
// changed too.
enum class LogKind { CountA, A, CountAB, Fillers, IndexesFillers };

// One recipe, found by position as kTable[order - 1], so rows cannot be reordered freely. Order 7,
// for example, shows one shape in three colours: B has A's shape in another colour, and T2 gives C
// that shape in a third.
struct Row {
  First a;
  BTest b;
  CTest c;
  Plan plan;
  Filler filler;
  LogKind log;
};

// Orders 1..18; odd orders use the eight layout, even orders the nine layout.
constexpr Row kTable[] = {
    {First::LastRecord, BTest::None, CTest::None, Plan::OnePicture, Filler::None, LogKind::CountA},  // 1
    {First::LastRecord, BTest::None, CTest::None, Plan::OnePicture, Filler::None, LogKind::A},       // 2
    {First::LastRecord, BTest::OtherColourSameShape, CTest::None, Plan::TwoSections, Filler::F1,
     LogKind::CountAB},  // 3
    {First::LastRecord, BTest::OtherColourSameShape, CTest::T1, Plan::ThreeSections, Filler::F2,
     LogKind::Fillers},  // 4
    {First::LastRecord, BTest::SameColourOtherShape, CTest::None, Plan::TwoSections, Filler::F3,
     LogKind::CountAB},  // 5
    {First::LastRecord, BTest::SameColourOtherShape, CTest::T1, Plan::ThreeSections, Filler::F4,
     LogKind::Fillers},  // 6
    {First::LastRecord, BTest::OtherColourSameShape, CTest::T2, Plan::ThreeSections, Filler::F2,
     LogKind::Fillers},  // 7
    {First::LastRecord, BTest::OtherColourSameShape, CTest::T2, Plan::ThreeSections, Filler::F2,
     LogKind::Fillers},  // 8
    {First::LastRecord, BTest::SameColourOtherShape, CTest::T3, Plan::ThreeSections, Filler::F4,
     LogKind::Fillers},  // 9
    {First::LastRecord, BTest::SameColourOtherShape, CTest::T3, Plan::ThreeSections, Filler::F4,
     LogKind::Fillers},  // 10
    {First::LastRecord, BTest::OtherColourOtherShape, CTest::T4, Plan::ThreeSections, Filler::F5,
     LogKind::Fillers},  // 11
    {First::LastRecord, BTest::OtherColourOtherShape, CTest::T4, Plan::ThreeSections, Filler::F5,
     LogKind::Fillers},                                                                                          // 12
    {First::Anchor, BTest::SameColourOtherShape, CTest::None, Plan::TwoSections, Filler::F3, LogKind::CountAB},  // 13
    {First::Anchor, BTest::SameColourOtherShape, CTest::T1, Plan::ThreeSections, Filler::F4, LogKind::Fillers},  // 14
    {First::Anchor, BTest::OtherColourOtherShape, CTest::T3, Plan::ThreeSections, Filler::F5,
     LogKind::IndexesFillers},  // 15
    {First::Anchor, BTest::OtherColourOtherShape, CTest::T3, Plan::ThreeSections, Filler::F5,
     LogKind::IndexesFillers},  // 16
    {First::Anchor, BTest::OtherColourOtherShape, CTest::T4, Plan::ThreeSections, Filler::F5,
     LogKind::IndexesFillers},  // 17
    {First::Anchor, BTest::OtherColourOtherShape, CTest::T4, Plan::ThreeSections, Filler::F5,
     LogKind::IndexesFillers},  // 18
};
// Must equal the number of rows in kTable, since it is the only upper bound checked before the
// table is indexed.
constexpr int kLastOrder = 18;

// Size keys by band, and the item and holder scales of each layout.
constexpr const char* kKeysNine[] = {"g", "m", "s"};
// Items and holders both take their keys from these arrays, which is what makes them match; the
// eight layout has no "m".
constexpr const char* kKeysEight[] = {"g", "s"};
constexpr float kItemScaleNine[] = {1.0f, 0.7f, 0.3f};
constexpr float kItemScaleEight[] = {1.0f, 0.5f};
// Same order as the keys. The small holder of the nine layout is drawn at 0.5 although its items
// are drawn at 0.3.
constexpr float kHolderScaleNine[] = {1.0f, 0.7f, 0.5f};
constexpr float kHolderScaleEight[] = {1.0f, 0.5f};
// Touch area of a small item, in the object's own units.
constexpr eng::Vec2 kSmallColliderSize{5, 5};

const char* houseOrForest(eng::Random& random) {
  return levels::range(random, 0, 2) == 0 ? "Backgrounds/a_orman" : "Backgrounds/a_lumbo_ev";
}

}  // namespace

// The random draws run in a fixed order: picture group, background, A where the row asks for it,
// item sequence, then the fillers. Moving one changes the level that a given random state
// produces.
bool GamePlay2::createGame(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                           const LevelObjects& objects) {
  fade = levels::refOf(ctx_.scene().find("fade"));
  nineHolder = levels::refOf(objects.nineObjectsHolder);
  eightHolder = levels::refOf(objects.eightObjectsHolder);

  if (order <= 0) return false;
  // The upper bound of range is exclusive, so r is 10 to 18 and the nested call finds a table row
  // at once instead of coming back here.
  if (order > kLastOrder) {
    const int r = levels::range(ctx_.random(), 10, 19);
    eng::log(std::to_string(r) + ":RND");
    return createGame(xmlPath, r, myItemValues, objects);
  }
  const Row& row = kTable[order - 1];
  const bool nine = order % 2 == 0;

  // Order 1 is tied to group "g4"; other orders draw "g1" to "g4". The same number later selects
  // the holder picture.
  const int n = order == 1 ? 4 : levels::range(ctx_.random(), 1, 5);
  if (order == 1)
    levels::setBackground(ctx_, houseOrForest(ctx_.random()));
  else
    levels::setBackground(ctx_, n == 3 ? "Backgrounds/a_hangar" : houseOrForest(ctx_.random()));

  const std::string group = "g" + std::to_string(n);
  ParseObjects parser(ctx_.resources(), catalogue_);
  const std::vector<ObjectItem> records = parser.parseObjects(xmlPath, group);
  if (order == 1 || order == 3 || order == 5 || order == 13) eng::log(std::to_string(records.size()));
  levels::requireRecords(records, xmlPath, group);

  // size() - 1 would wrap round on an empty list, so this must stay after the requireRecords call.
  // A, B and C are references into records, which therefore must not change while the level is
  // built.
  const size_t ia = row.a == First::LastRecord ? records.size() - 1 : levels::anchorIndex(ctx_.random(), records);
  const ObjectItem& a = records[ia];
  // Without a partner test B and C stay the same record as A, so the comparisons below need no
  // special case for rows that lack them.
  size_t ib = ia, ic = ia;
  if (row.b != BTest::None) {
    ib = levels::partnerIndex(records, [&](const ObjectItem& r) {
      switch (row.b) {
        case BTest::OtherColourSameShape: return r.color != a.color && r.shape == a.shape;
        case BTest::SameColourOtherShape: return r.color == a.color && r.shape != a.shape;
        case BTest::OtherColourOtherShape: return r.color != a.color && r.shape != a.shape;
        case BTest::None: break;
      }
      return false;
    });
  }
  const ObjectItem& b = records[ib];
  const bool hasC = row.c != CTest::None;
  if (hasC) {
    ic = levels::partnerIndex(records, [&](const ObjectItem& r) {
      const bool pickColour = r.color == a.color || r.color == b.color;
      const bool pickShape = r.shape == a.shape || r.shape == b.shape;
      switch (row.c) {
        case CTest::T1: return pickColour && pickShape;
        case CTest::T2: return !pickColour && pickShape;
        case CTest::T3: return pickColour && !pickShape;
        case CTest::T4: return !pickColour && !pickShape;
        case CTest::None: break;
      }
      return false;
    });
  }
  const ObjectItem& c = records[ic];

  eng::Object* layout = nine ? objects.nineObjects : objects.eightObjects;
  if (!layout) throw LevelError("the item layouts are not assigned in the scene");
  layout->setActive(true);

  switch (row.log) {
    case LogKind::CountA:
    case LogKind::A: eng::log(a.name); break;
    case LogKind::CountAB:
      eng::log(a.name);
      eng::log(b.name);
      break;
    case LogKind::IndexesFillers:
      eng::log("--" + std::to_string(ia));
      eng::log("--" + std::to_string(ib));
      eng::log("--" + std::to_string(ic));
      break;
    case LogKind::Fillers: break;
  }
  const bool logFillers = row.log == LogKind::Fillers || row.log == LogKind::IndexesFillers;

  const int size = nine ? levels::kNine : levels::kEight;
  // Takes the list by reference: for the eight layout the 9 is removed from the controller's own
  // list.
  const std::vector<int> sequence = levels::makeItemSequence(ctx_.random(), myItemValues, size);
  // Number of items per size: three sizes of three, or two sizes of four.
  const size_t bandSize = nine ? 3 : 4;

  for (size_t k = 0; k < sequence.size(); ++k) {
    // Which pick's section position k belongs to, and whether it shows the pick itself.
    const ObjectItem* sectionPick = &a;
    bool showsPick = false;
    switch (row.plan) {
      case Plan::OnePicture: showsPick = true; break;
      case Plan::TwoSections:
        sectionPick = k < 4 ? &a : &b;
        showsPick = k == 0 || k == 4;
        break;
      // Three sections also occur in the eight layout, where they do not line up with the size
      // bands: position 3 starts B's section but is still a big item, and C gets only positions 6
      // and 7.
      case Plan::ThreeSections:
        sectionPick = k < 3 ? &a : k < 6 ? &b : &c;
        showsPick = k == 0 || k == 3 || k == 6;
        break;
    }
    const ObjectItem* pick = sectionPick;
    if (!showsPick) {
      const ObjectItem& own = *sectionPick;
      const auto colourOf = [&](const ObjectItem& r, bool withC) {
        return r.color == a.color || r.color == b.color || (withC && r.color == c.color);
      };
      const auto shapeOf = [&](const ObjectItem& r, bool withC) {
        return r.shape == a.shape || r.shape == b.shape || (withC && r.shape == c.shape);
      };
      const Test fits = [&](const ObjectItem& r) {
        switch (row.filler) {
          case Filler::F1: return colourOf(r, false) && r.shape == a.shape;
          case Filler::F2: return colourOf(r, true) && r.shape == own.shape;
          case Filler::F3: return r.color == own.color && shapeOf(r, false);
          case Filler::F4: return r.color == a.color && shapeOf(r, true);
          case Filler::F5: return colourOf(r, true) && shapeOf(r, true);
          case Filler::None: break;
        }
        return true;
      };
      const std::string what = "size level " + std::to_string(order) + " filler at position " + std::to_string(k);
      pick = &levels::drawRecord(ctx_.random(), records, fits, what);
      if (logFillers) levels::logFiller(*pick);
    }

    // Position 5 gives band 1 in both layouts: 5 / 3 is "m" at scale 0.7, while 5 / 4 is "s" at
    // scale 0.5. A sequence longer than the layout's size would index past the key and scale
    // arrays.
    const size_t band = k / bandSize;
    const std::string key = nine ? kKeysNine[band] : kKeysEight[band];
    const float s = nine ? kItemScaleNine[band] : kItemScaleEight[band];
    eng::Object& item = levels::itemObject(ctx_.scene(), sequence[k]);
    eng::BoxCollider2D& collider = levels::dressItem(ctx_.resources(), item, "ShapeObjects/", *pick, key);
    item.setLocalScale({s, s, s});
    // The collider size is scaled along with the item, so 5 units come to 1.5 at scale 0.3 and 2.5
    // at scale 0.5.
    if (key == "s") collider.setSize(kSmallColliderSize);
  }

  setHolders(nine ? 1 : 0, n);
  return true;
}

// Relies on createGame having stored nineHolder, eightHolder and fade. Groups 1 and 2 share the
// last picture.
void GamePlay2::setHolders(int type, int group) {
  const char* picture = group == 4   ? "Holders/a_klube_scale"
                        : group == 3 ? "Holders/a_alet_scale"
                                     : "Holders/a_cuval_scale";
  const bool nine = type != 0;
  eng::Object& set = levels::activateHolderSet(nine, nineHolder.get(), eightHolder.get());
  const size_t count = nine ? 3 : 2;
  std::vector<std::string> keys;
  for (size_t i = 0; i < count; ++i) {
    eng::Object& holder = levels::childOf(set, i);
    auto* r = holder.getComponent<eng::SpriteRenderer>();
    auto* slot = holder.getComponent<Slot>();
    // Thrown in the middle of the loop, so the holders before this one are already dressed.
    if (!r || !slot) throw LevelError("holder \"" + holder.name() + "\" lacks its sprite renderer or Slot");
    const float s = nine ? kHolderScaleNine[i] : kHolderScaleEight[i];
    keys.push_back(nine ? kKeysNine[i] : kKeysEight[i]);
    r->sprite = ctx_.resources().sprite(picture);
    holder.setLocalScale({s, s, s});
    // The slot gets the key just added to the list, so the keys passed to handOver and those on
    // the holders stay in the same order.
    slot->Properity = keys.back();
    levels::addTrigger(holder);
  }
  // "g" goes to holder 0, "m" to holder 1 and "s" to the last holder: the
  // same as comparing with the holder keys in order.
  levels::handOver(ctx_.scene(), {nine, keys, &set, fade.get(), false});
}

}  // namespace game
