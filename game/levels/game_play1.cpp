/*
 * Builds a level of the colour game from a table of rules, one row per order. It picks up to three
 * records, a, b and c, from a random catalogue group, related by colour and shape as the row asks.
 * The item sequence is then cut into bands, each dressed in the colour of its own record, with a
 * scale set by the row. Last, each holder gets a sprite and a slot key from the same colours, and
 * the level is handed over. Items and holders agree only because both take their colours from
 * these records.
 */
#include "game/levels/game_play1.h"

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

// Partner b never has a's colour; the rule decides only whether it shares a's shape.
enum class BRule { SameShape, OtherShape };
// "Third" means a colour that neither a nor b has, "Known" one that either has; the same goes for
// shapes. Third colours give the nine layout its third holder, while known colours leave the eight
// layout with two.
enum class CRule {
  None,
  ThirdColourSameShape,
  ThirdColourKnownShape,
  ThirdColourNewShape,
  KnownColourNewShape,
  KnownColourKnownShape
};
// How a band is filled after its first item. Copies repeats the band's record; open fillers keep
// its colour but may take the shape of a, b or c; strict fillers keep both colour and shape. The
// CIfFits plans also put c itself into the band of its colour.
enum class Plan { Copies, OpenFillers, StrictFillers, CIfFitsOpen, CIfFitsStrict };
enum class ScaleRule { None, TwoSize, ThreeSize, All09, ThreeSize09 };
enum class LogKind { None, CountAB, AB, ABC, Fillers };

// Rows must stay consistent, as the builder follows c without a null check: a nine row or a
// CIfFits plan needs a CRule other than None.
struct Row {
  bool nine;
  BRule b;
  CRule c;
  Plan plan;
  ScaleRule scale;
  LogKind log;
};

// Orders 1..21, one row each.
constexpr Row kTable[] = {
    {false, BRule::SameShape, CRule::None, Plan::Copies, ScaleRule::None, LogKind::CountAB},                        // 1
    {true, BRule::SameShape, CRule::ThirdColourSameShape, Plan::Copies, ScaleRule::None, LogKind::ABC},             // 2
    {false, BRule::OtherShape, CRule::None, Plan::OpenFillers, ScaleRule::None, LogKind::AB},                       // 3
    {true, BRule::OtherShape, CRule::ThirdColourKnownShape, Plan::OpenFillers, ScaleRule::None, LogKind::Fillers},  // 4
    {false, BRule::OtherShape, CRule::KnownColourNewShape, Plan::CIfFitsOpen, ScaleRule::None, LogKind::ABC},       // 5
    {true, BRule::OtherShape, CRule::ThirdColourNewShape, Plan::OpenFillers, ScaleRule::None, LogKind::Fillers},    // 6
    {false, BRule::SameShape, CRule::None, Plan::Copies, ScaleRule::TwoSize, LogKind::CountAB},                     // 7
    {true, BRule::SameShape, CRule::ThirdColourSameShape, Plan::Copies, ScaleRule::TwoSize, LogKind::ABC},          // 8
    {false, BRule::OtherShape, CRule::None, Plan::OpenFillers, ScaleRule::TwoSize, LogKind::AB},                    // 9
    {true, BRule::OtherShape, CRule::ThirdColourKnownShape, Plan::OpenFillers, ScaleRule::TwoSize,
     LogKind::Fillers},  // 10
    {true, BRule::OtherShape, CRule::ThirdColourNewShape, Plan::OpenFillers, ScaleRule::TwoSize,
     LogKind::Fillers},                                                                         // 11
    {false, BRule::SameShape, CRule::None, Plan::StrictFillers, ScaleRule::None, LogKind::AB},  // 12
    {true, BRule::SameShape, CRule::ThirdColourKnownShape, Plan::StrictFillers, ScaleRule::All09,
     LogKind::Fillers},  // 13
    {true, BRule::OtherShape, CRule::ThirdColourKnownShape, Plan::StrictFillers, ScaleRule::All09,
     LogKind::Fillers},  // 14
    {true, BRule::OtherShape, CRule::ThirdColourNewShape, Plan::StrictFillers, ScaleRule::All09,
     LogKind::Fillers},  // 15
    {false, BRule::SameShape, CRule::KnownColourKnownShape, Plan::CIfFitsStrict, ScaleRule::All09,
     LogKind::None},                                                                                               // 16
    {true, BRule::SameShape, CRule::ThirdColourKnownShape, Plan::StrictFillers, ScaleRule::All09, LogKind::None},  // 17
    {false, BRule::OtherShape, CRule::KnownColourNewShape, Plan::CIfFitsOpen, ScaleRule::ThreeSize,
     LogKind::ABC},  // 18
    {true, BRule::OtherShape, CRule::ThirdColourNewShape, Plan::OpenFillers, ScaleRule::ThreeSize,
     LogKind::Fillers},  // 19
    {false, BRule::OtherShape, CRule::KnownColourNewShape, Plan::CIfFitsOpen, ScaleRule::ThreeSize09,
     LogKind::None},  // 20
    {true, BRule::OtherShape, CRule::ThirdColourNewShape, Plan::OpenFillers, ScaleRule::ThreeSize09,
     LogKind::Fillers},  // 21
};
// Must equal the number of rows in kTable, which is indexed by order - 1.
constexpr int kLastOrder = 21;

// Scenery by catalogue group number n (1..4).
const char* backgroundOf(int n) {
  switch (n) {
    case 3: return "Backgrounds/a_hangar";
    case 4: return "Backgrounds/a_lumbo_ev";
    default: return "Backgrounds/a_orman";
  }
}
// Takes the same group number as backgroundOf, so holders and background change together; groups 1
// and 2 share one look.
const char* holderPrefixOf(int group) {
  switch (group) {
    case 4: return "Holders/a_klube_";
    case 3: return "Holders/a_alet_";
    default: return "Holders/a_cuval_";
  }
}

// k is the place in the shuffled sequence, v the item number found there. The first places have
// fixed sizes so that each size of the rule occurs at least once; later ones follow v. Under
// ThreeSize, k = 3 with v = 4 gives 4 % 3 = 1, so 0.7, while v = 6 gives 1.0 and v = 8 gives 0.5.
float scaleOf(ScaleRule rule, size_t k, int v) {
  switch (rule) {
    case ScaleRule::None: return 1.0f;
    case ScaleRule::All09: return 0.9f;
    case ScaleRule::TwoSize:
      if (k == 0) return 1.0f;
      if (k == 1) return 0.5f;
      return v % 2 == 0 ? 1.0f : 0.5f;
    case ScaleRule::ThreeSize:
    case ScaleRule::ThreeSize09: {
      const float big = rule == ScaleRule::ThreeSize ? 1.0f : 0.9f;
      if (k == 0) return big;
      if (k == 1) return 0.5f;
      if (k == 2) return 0.7f;
      switch (v % 3) {
        case 0: return big;
        case 1: return 0.7f;
        default: return 0.5f;
      }
    }
  }
  return 1.0f;
}

}  // namespace

bool GamePlay1::createGame(const std::string& xmlPath, int order, std::vector<int>& myItemValues,
                           const LevelObjects& objects) {
  fade = levels::refOf(ctx_.scene().find("fade"));
  nineHolder = levels::refOf(objects.nineObjectsHolder);
  eightHolder = levels::refOf(objects.eightObjectsHolder);
  gameOrder = order;

  // Past the table, a random order from 7 upwards is built instead. The redraw comes before
  // myItemValues is used, so the sequence is still made only once, and the member gameOrder ends
  // as the drawn order while the caller's own stays as it was.
  if (order > kLastOrder) {
    const int r = levels::range(ctx_.random(), 7, 22);
    eng::log(std::to_string(r) + ":RND");
    return createGame(xmlPath, r, myItemValues, objects);
  }
  if (order <= 0) return false;
  const Row& row = kTable[order - 1];

  const int n = levels::range(ctx_.random(), 1, 5);
  levels::setBackground(ctx_, backgroundOf(n));
  const std::string group = "g" + std::to_string(n);
  ParseObjects parser(ctx_.resources(), catalogue_);
  const std::vector<ObjectItem> records = parser.parseObjects(xmlPath, group);
  if (row.log == LogKind::CountAB) eng::log(std::to_string(records.size()));
  levels::requireRecords(records, xmlPath, group);

  const ObjectItem& a = records[levels::anchorIndex(ctx_.random(), records)];
  // The result depends on a, so the anchor has to be chosen first; c in turn is tested against
  // both.
  const ObjectItem& b = records[levels::partnerIndex(records, [&](const ObjectItem& r) {
    if (r.color == a.color) return false;
    return row.b == BRule::SameShape ? r.shape == a.shape : r.shape != a.shape;
  })];
  const bool hasC = row.c != CRule::None;
  const ObjectItem* c = nullptr;
  if (hasC) {
    c = &records[levels::partnerIndex(records, [&](const ObjectItem& r) {
      const bool knownColour = r.color == a.color || r.color == b.color;
      const bool knownShape = r.shape == a.shape || r.shape == b.shape;
      switch (row.c) {
        case CRule::ThirdColourSameShape: return !knownColour && r.shape == a.shape && r.shape == b.shape;
        case CRule::ThirdColourKnownShape: return !knownColour && knownShape;
        case CRule::ThirdColourNewShape: return !knownColour && !knownShape;
        case CRule::KnownColourNewShape: return knownColour && !knownShape;
        case CRule::KnownColourKnownShape: return knownColour && knownShape;
        case CRule::None: break;
      }
      return false;
    })];
  }

  switch (row.log) {
    case LogKind::CountAB:
    case LogKind::AB:
      eng::log(a.name);
      eng::log(b.name);
      break;
    case LogKind::ABC:
      eng::log(a.name);
      eng::log(b.name);
      if (c) eng::log(c->name);
      break;
    default: break;
  }

  eng::Object* layout = row.nine ? objects.nineObjects : objects.eightObjects;
  if (!layout) throw LevelError("the item layouts are not assigned in the scene");
  layout->setActive(true);
  const int size = row.nine ? levels::kNine : levels::kEight;
  const std::vector<int> sequence = levels::makeItemSequence(ctx_.random(), myItemValues, size);

  // Eight items in bands of four reach only a and b; nine in bands of three also reach c. That
  // keeps a null c from being dereferenced in the two-record rows.
  const ObjectItem* bandRecord[3] = {&a, &b, c};
  const bool strict = row.plan == Plan::StrictFillers || row.plan == Plan::CIfFitsStrict;
  const bool cIfFits = row.plan == Plan::CIfFitsOpen || row.plan == Plan::CIfFitsStrict;
  const size_t bandSize = row.nine ? 3 : 4;

  for (size_t k = 0; k < sequence.size(); ++k) {
    const size_t band = k / bandSize;
    const ObjectItem& own = *bandRecord[band];
    const ObjectItem* pick = &own;
    const bool first = k % bandSize == 0;
    if (row.plan != Plan::Copies && !first) {
      // c takes the second place of the band with its colour: k = 1 for a's band (0 to 3) or k = 5
      // for b's (4 to 7). As a and b differ in colour, only one of the two can apply.
      if (cIfFits && k == 1 && c->color == a.color) {
        pick = c;
      } else if (cIfFits && k == 5 && c->color == b.color) {
        pick = c;
      } else {
        // The band's own record passes this test, so at least one candidate exists. hasC guards c,
        // which is null in rows without a third record.
        const Test fits = [&](const ObjectItem& r) {
          if (r.color != own.color) return false;
          if (strict) return r.shape == own.shape;
          return r.shape == a.shape || r.shape == b.shape || (hasC && r.shape == c->shape);
        };
        const std::string what = "colour level " + std::to_string(order) + " filler of band " + std::to_string(band);
        pick = &levels::drawRecord(ctx_.random(), records, fits, what);
        if (row.log == LogKind::Fillers) levels::logFiller(*pick);
      }
    }
    // Bands follow the shuffled sequence, not the object numbers, so items of one colour end up
    // scattered over the field.
    eng::Object& item = levels::itemObject(ctx_.scene(), sequence[k]);
    levels::dressItem(ctx_.resources(), item, "ShapeObjects/", *pick, pick->color);
    const float s = scaleOf(row.scale, k, sequence[k]);
    item.setLocalScale({s, s, s});
  }

  if (row.nine)
    setHolders(1, a.color, b.color, c->color, n);
  else
    setHolders(0, a.color, b.color, std::nullopt, n);
  return true;
}

// Type 0 fills two holders of the eight set, any other value three of the nine set. Child i gets
// the colour of band i, so the key order must match bandRecord.
void GamePlay1::setHolders(int type, const std::string& color1, const std::string& color2,
                           const std::optional<std::string>& color3, int group) {
  const std::string prefix = holderPrefixOf(group);
  const bool nine = type != 0;
  eng::Object& set = levels::activateHolderSet(nine, nineHolder.get(), eightHolder.get());
  std::vector<std::string> keys = {color1, color2};
  if (nine) keys.push_back(color3.value_or(std::string()));
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& holder = levels::childOf(set, i);
    auto* r = holder.getComponent<eng::SpriteRenderer>();
    auto* slot = holder.getComponent<Slot>();
    if (!r || !slot) throw LevelError("holder \"" + holder.name() + "\" lacks its sprite renderer or Slot");
    // The sprite path is prefix plus colour: group 3 with the key "red" gives
    // "Holders/a_alet_red".
    r->sprite = ctx_.resources().sprite(prefix + keys[i]);
    slot->Properity = keys[i];
    levels::addTrigger(holder);
  }
  // Comes last, since it passes on the finished keys and the activated holder set.
  levels::handOver(ctx_.scene(), {nine, keys, &set, fade.get(), false});
}

}  // namespace game
