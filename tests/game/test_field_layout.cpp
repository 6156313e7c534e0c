// The level on the screens children play on: a phone held sideways, 4:3 and
// 16:10 tablets, the 4:3 desktop window and a phone held upright, in the three
// games at levels of the eight and the nine layout. Every item and holder
// lies inside the view, no two touch boxes overlap (an item's would make a
// press ambiguous, an item's over a holder would judge it unasked), and on
// phones and tablets every touch box is at least 1.5 cm on its shorter side.
// At 1024 x 768 the level keeps its 4:3 places.
//
// KIDSORT_PRINT_TOUCH=1 prints the smallest boxes in centimetres, with the
// screen layout and without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/data/prefs.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/common/touch_size.h"
#include "game/levels/field_layout.h"
#include "game/levels/game_controller.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/tutorial.h"
#include "game/register.h"
#include "headless_config.h"

namespace {

struct Screen {
  const char* name;
  int w, h;
  float inches;  // diagonal; 0: a desktop that does not say
};
constexpr Screen kScreens[] = {
    {"phone 2340x1080 6.5in", 2340, 1080, 6.5f},   {"tablet 2048x1536 9.7in", 2048, 1536, 9.7f},
    {"tablet 1920x1200 10in", 1920, 1200, 10.0f},  {"desktop 1024x768", 1024, 768, 0.0f},
    {"upright 1080x2340 6.5in", 1080, 2340, 6.5f},
};
struct Level {
  int game, order;
};
// Eight- and nine-layout levels of each game, the size game's smallest items among them.
constexpr Level kLevels[] = {{1, 1}, {1, 5}, {1, 11}, {2, 1}, {2, 4}, {2, 12}, {3, 1}, {3, 4}, {3, 19}};

struct Box {
  std::string name;
  eng::Vec2 c, ax, ay;  // centre and the two half-axes in the world
  float shorter() const { return 2 * std::min(glm::length(ax), glm::length(ay)); }
};

Box boxOf(eng::BoxCollider2D& b) {
  const auto p = b.pose();
  const float cs = std::cos(p.angle), sn = std::sin(p.angle);
  const eng::Vec2 c = p.position + eng::Vec2(cs * p.center.x - sn * p.center.y, sn * p.center.x + cs * p.center.y);
  return {b.object().path(), c, {cs * p.half.x, sn * p.half.x}, {-sn * p.half.y, cs * p.half.y}};
}

// Separating axes: true when the two boxes share some area (touching edges do not count).
bool overlap(const Box& a, const Box& b) {
  for (eng::Vec2 axis : {a.ax, a.ay, b.ax, b.ay}) {
    const float len = glm::length(axis);
    if (len <= 0) continue;
    const eng::Vec2 n = axis / len;
    const float ra = std::fabs(glm::dot(a.ax, n)) + std::fabs(glm::dot(a.ay, n));
    const float rb = std::fabs(glm::dot(b.ax, n)) + std::fabs(glm::dot(b.ay, n));
    if (std::fabs(glm::dot(b.c - a.c, n)) >= ra + rb - 1e-4f) return false;
  }
  return true;
}

struct Field {
  std::vector<Box> items, holders;
  std::vector<eng::Object*> itemObjects;
  eng::ViewRect view;
  float unitsPerCm = 0;
};

// A headless engine with the game's types, on the screen's pixels and density.
std::unique_ptr<eng::Engine> engineOn(const Screen& s) {
  game::registerGameComponents(eng::Registry::instance());
  eng::EngineConfig cfg = test_paths::headlessConfig(11);
  cfg.screenWidth = s.w;
  cfg.screenHeight = s.h;
  if (s.inches > 0) cfg.pixelsPerInch = std::hypot(float(s.w), float(s.h)) / s.inches;
  auto engine = std::make_unique<eng::Engine>(cfg);
  game::registerGameComponents(engine->registry());
  return engine;
}

class FieldLayoutTable : public ::testing::Test {
 protected:
  void TearDown() override { engine.reset(); }

  // Builds the level on the screen; `withLayout` false takes the layout away
  // first (the level as the builders alone lay it out).
  Field build(const Screen& s, const Level& l, bool withLayout = true, const std::string& nineWide = "") {
    engine.reset();
    engine = engineOn(s);
    engine->prefs().setInt("game_type", l.game);
    engine->prefs().setInt("game_order_" + std::to_string(l.game), l.order);
    EXPECT_TRUE(engine->loadSceneNow(3));
    if (eng::Object* gp = eng::find("GamePlay"); gp && !withLayout) {
      if (auto* fl = gp->getComponent<game::FieldLayout>()) gp->destroyComponent(fl);
      if (auto* ts = gp->getComponent<game::TouchSize>()) ts->minTouchCm = 0;
    }
    if (eng::Object* gp = eng::find("GamePlay"); gp && !nineWide.empty()) {
      if (auto* fl = gp->getComponent<game::FieldLayout>()) fl->nineWide = nineWide;
    }
    engine->step();
    Field f;
    f.view = engine->camera().view();
    f.unitsPerCm = engine->camera().unitsPerCentimetre();
    const int count = game::DragDrop::MaxScore;
    for (int j = 1; j <= count; ++j) {
      eng::Object* item = eng::find("Item" + std::to_string(j));
      if (!item) continue;
      f.itemObjects.push_back(item);
      if (auto* b = item->getComponent<eng::BoxCollider2D>()) f.items.push_back(boxOf(*b));
    }
    eng::Object* set = eng::find(count == 9 ? "NineObjectsHolder" : "EightObjectsHolder");
    for (size_t i = 0; set && i < set->childCount(); ++i)
      if (auto* b = set->child(i)->getComponent<eng::BoxCollider2D>()) f.holders.push_back(boxOf(*b));
    return f;
  }

  std::unique_ptr<eng::Engine> engine;
};

std::string what(const Screen& s, const Level& l) {
  return std::string(s.name) + ", game " + std::to_string(l.game) + " level " + std::to_string(l.order);
}

TEST_F(FieldLayoutTable, EveryScreenShapeKeepsTouchBoxesBigApartAndInView) {
  for (const Screen& s : kScreens) {
    for (const Level& l : kLevels) {
      const Field f = build(s, l);
      SCOPED_TRACE(what(s, l));
      ASSERT_GE(f.items.size(), 8u);
      ASSERT_GE(f.holders.size(), 2u);
      std::vector<Box> all = f.items;
      all.insert(all.end(), f.holders.begin(), f.holders.end());
      for (const Box& b : all) {
        const float ex = std::fabs(b.ax.x) + std::fabs(b.ay.x), ey = std::fabs(b.ax.y) + std::fabs(b.ay.y);
        EXPECT_GE(b.c.x - ex, f.view.left) << b.name << " leaves the view on the left";
        EXPECT_LE(b.c.x + ex, f.view.right) << b.name << " leaves the view on the right";
        EXPECT_GE(b.c.y - ey, f.view.bottom) << b.name << " leaves the view at the bottom";
        EXPECT_LE(b.c.y + ey, f.view.top) << b.name << " leaves the view at the top";
        if (s.inches > 0) {
          EXPECT_GE(b.shorter() / f.unitsPerCm, 1.5f - 1e-3f) << b.name << " is too small to hit";
        }
      }
      for (size_t i = 0; i < f.items.size(); ++i) {
        for (size_t j = i + 1; j < f.items.size(); ++j)
          EXPECT_FALSE(overlap(f.items[i], f.items[j])) << f.items[i].name << " overlaps " << f.items[j].name;
        for (const Box& h : f.holders)
          EXPECT_FALSE(overlap(f.items[i], h)) << f.items[i].name << " overlaps " << h.name;
      }
    }
  }
}

TEST_F(FieldLayoutTable, TheDesktopWindowKeepsTheReferencePlaces) {
  const Screen& desk = kScreens[3];
  for (const Level& l : kLevels) {
    const Field f = build(desk, l);
    SCOPED_TRACE(what(desk, l));
    const auto* gc = eng::find("GamePlay")->getComponent<game::GameController>();
    const auto& places = f.itemObjects.size() == 9 ? gc->positionsNine : gc->positionsEight;
    for (size_t j = 0; j < f.itemObjects.size(); ++j) {
      EXPECT_EQ(f.itemObjects[j]->localPosition(), places[j]) << f.itemObjects[j]->name();
      const auto* it = f.itemObjects[j]->getComponent<game::Item>();
      EXPECT_EQ(eng::Vec2(it->FirstX, it->FirstY), eng::Vec2(places[j])) << f.itemObjects[j]->name();
    }
    const std::vector<float> holderX =
        f.holders.size() == 3 ? std::vector<float>{-6.5f, 0, 6.5f} : std::vector<float>{-4.5f, 4.5f};
    for (size_t i = 0; i < f.holders.size(); ++i) EXPECT_EQ(f.holders[i].c, eng::Vec2(holderX[i], -5.0f));
  }
}

TEST_F(FieldLayoutTable, HintsAndRightSlotsFollowTheNewPlaces) {
  const Field f = build(kScreens[0], {1, 11});
  eng::Object* set = eng::find("NineObjectsHolder");
  ASSERT_NE(set, nullptr);
  for (eng::Object* item : f.itemObjects) {
    const auto* it = item->getComponent<game::Item>();
    EXPECT_EQ(eng::Vec2(it->FirstX, it->FirstY), eng::Vec2(item->position())) << item->name();
    bool atAHolder = false;
    for (size_t i = 0; i < set->childCount(); ++i) atAHolder |= set->child(i)->position() == it->TrueSlot;
    EXPECT_TRUE(atAHolder) << item->name() << "'s right slot is no holder's place";
  }
  // The props wait below the bottom edge the screen shows.
  for (const Screen& s : {kScreens[0], kScreens[4]}) {
    const Field g = build(s, {2, 4});
    for (const char* prop : {"TutorialOrigin", "Gift"})
      EXPECT_LT(eng::find(prop)->position().y, g.view.bottom) << prop << " on " << s.name;
  }
}

// A window resized or switched to full screen in the middle of a level takes
// the level along: the same places as a level built on that screen, right
// slots at the holders, and back at 4:3 the reference places.
TEST_F(FieldLayoutTable, AResizedScreenTakesTheLevelAlong) {
  const Level level{1, 11};
  const Field wide = build(kScreens[0], level);
  std::vector<eng::Vec3> widePlaces;
  for (eng::Object* item : wide.itemObjects) widePlaces.push_back(item->position());

  const Field f = build(kScreens[3], level);
  const auto* gc = eng::find("GamePlay")->getComponent<game::GameController>();
  std::vector<float> scales;
  for (eng::Object* item : f.itemObjects) scales.push_back(item->localScale().x);
  engine->camera().setScreenSize(kScreens[0].w, kScreens[0].h);
  engine->step();
  eng::Object* set = eng::find("NineObjectsHolder");
  for (size_t j = 0; j < f.itemObjects.size(); ++j) {
    eng::Object* item = f.itemObjects[j];
    const auto* it = item->getComponent<game::Item>();
    EXPECT_NEAR(item->position().x, widePlaces[j].x, 1e-3) << item->name();
    EXPECT_NEAR(item->position().y, widePlaces[j].y, 1e-3) << item->name();
    EXPECT_EQ(eng::Vec2(it->FirstX, it->FirstY), eng::Vec2(item->position())) << item->name();
    bool atAHolder = false;
    for (size_t i = 0; i < set->childCount(); ++i) atAHolder |= set->child(i)->position() == it->TrueSlot;
    EXPECT_TRUE(atAHolder) << item->name();
  }

  // Upright: the props wait below the new bottom edge, the hand's rest place too.
  engine->camera().setScreenSize(kScreens[4].w, kScreens[4].h);
  engine->step();
  const float bottom = engine->camera().view().bottom;
  EXPECT_LT(eng::find("Gift")->position().y, bottom);
  EXPECT_LT(eng::find("TutorialOrigin")->position().y, bottom);
  EXPECT_LT(eng::find("TutorialOrigin")->getComponent<game::Tutorial>()->FirstPosition.y, bottom);

  engine->camera().setScreenSize(1024, 768);
  engine->step();
  for (size_t j = 0; j < f.itemObjects.size(); ++j) {
    EXPECT_EQ(f.itemObjects[j]->localPosition(), gc->positionsNine[j]) << f.itemObjects[j]->name();
    EXPECT_NEAR(f.itemObjects[j]->localScale().x, scales[j], 1e-5) << f.itemObjects[j]->name();
  }
  const float holderX[] = {-6.5f, 0, 6.5f};
  for (size_t i = 0; i < set->childCount(); ++i) {
    EXPECT_EQ(set->child(i)->localPosition(), eng::Vec3(holderX[i], -5, 0));
    EXPECT_EQ(set->child(i)->localScale(), eng::Vec3(1, 1, 1));
  }
}

// A wide arrangement the scene gets wrong (too few places, a word for a
// number) is one line on the log; the level keeps its 4:3 places, still
// finger-sized.
TEST_F(FieldLayoutTable, ADamagedArrangementKeepsTheReferencePlaces) {
  for (const char* bad : {"-13.25 -0.48; -6.2 5", "-13.25 -0.48; -6.2 five; 1 1; 1 1; 1 1; 1 1; 1 1; 1 1; 1 1"}) {
    eng::LogCapture log;
    const Field f = build(kScreens[0], {1, 11}, true, bad);
    SCOPED_TRACE(bad);
    EXPECT_TRUE(log.containsSubstring("LEVEL: the screen layout of the nine layout does not fit it"));
    const auto* gc = eng::find("GamePlay")->getComponent<game::GameController>();
    ASSERT_EQ(f.itemObjects.size(), 9u);
    for (size_t j = 0; j < 9; ++j) EXPECT_EQ(f.itemObjects[j]->localPosition(), gc->positionsNine[j]);
    for (const Box& b : f.items) EXPECT_GE(b.shorter() / f.unitsPerCm, 1.5f - 1e-3f) << b.name;
  }
}

TEST_F(FieldLayoutTable, PrintsTheSmallestTouchBoxes) {
  const char* print = std::getenv("KIDSORT_PRINT_TOUCH");
  if (!print || !*print) GTEST_SKIP() << "KIDSORT_PRINT_TOUCH=1 prints the table";
  for (const Screen& s : kScreens) {
    if (s.inches <= 0) continue;
    for (int game = 1; game <= 3; ++game) {
      float minBefore[2] = {1e9f, 1e9f}, minAfter[2] = {1e9f, 1e9f};  // items, holders
      for (const Level& l : kLevels) {
        if (l.game != game) continue;
        for (bool with : {false, true}) {
          const Field f = build(s, l, with);
          float* m = with ? minAfter : minBefore;
          for (const Box& b : f.items) m[0] = std::min(m[0], b.shorter() / f.unitsPerCm);
          for (const Box& b : f.holders) m[1] = std::min(m[1], b.shorter() / f.unitsPerCm);
        }
      }
      std::printf("%-26s game %d  items %.2f -> %.2f cm  holders %.2f -> %.2f cm\n", s.name, game, minBefore[0],
                  minAfter[0], minBefore[1], minAfter[1]);
    }
  }
}

}  // namespace

namespace {

// The menu and the toy room on the same screens: every button a child taps
// and every toy answers in at least 1.5 cm on phones and tablets, lies inside
// the screen, and the menu's buttons never share a press.
class ShellOnScreens : public ::testing::Test {
 protected:
  void TearDown() override { engine.reset(); }
  void load(const Screen& s, int scene, bool allToys = false) {
    engine.reset();
    engine = engineOn(s);
    for (int n = 0; allToys && n < 37; ++n) engine->prefs().setInt("a_toy_" + std::to_string(n), 1);
    ASSERT_TRUE(engine->loadSceneNow(scene));
    for (int i = 0; i < 3; ++i) engine->step();
  }
  float cm(float px) const { return px / engine->camera().pixelsPerInch() * 2.54f; }
  std::unique_ptr<eng::Engine> engine;
};

TEST_F(ShellOnScreens, MenuButtonsAndBackButtonsAreFingerSized) {
  struct Where {
    int scene;
    std::vector<const char*> buttons;
  };
  const Where places[] = {
      {1, {"GameRenk", "GameBoyut", "GameSekil", "ToyRoom"}}, {3, {"BackButton"}}, {4, {"BackButton"}}};
  for (const Screen& s : kScreens) {
    for (const Where& w : places) {
      load(s, w.scene);
      SCOPED_TRACE(std::string(s.name) + ", scene " + std::to_string(w.scene));
      std::vector<eng::UIRect::ScreenRect> rects;
      for (const char* name : w.buttons) {
        eng::Object* o = eng::find(name);
        ASSERT_NE(o, nullptr) << name;
        const auto* b = o->getComponent<eng::Button>();
        const auto drawn = o->getComponent<eng::UIRect>()->screenRect();
        EXPECT_GE(drawn.x, 0) << name;
        EXPECT_GE(drawn.y, 0) << name;
        EXPECT_LE(drawn.x + drawn.w, float(s.w) + 0.5f) << name;
        EXPECT_LE(drawn.y + drawn.h, float(s.h) + 0.5f) << name;
        const auto r = b->touchRect();
        if (s.inches > 0) {
          EXPECT_GE(cm(std::min(r.w, r.h)), 1.5f - 1e-3f) << name;
        }
        for (const auto& q : rects)
          EXPECT_FALSE(r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h && q.y < r.y + r.h)
              << name << " shares presses with another button";
        rects.push_back(r);
      }
    }
  }
}

TEST_F(ShellOnScreens, ToysAreFingerSizedInViewAndNoneIsPutAwayUnasked) {
  for (const Screen& s : kScreens) {
    load(s, 4, true);
    SCOPED_TRACE(s.name);
    const eng::ViewRect view = engine->camera().view();
    const float perCm = engine->camera().unitsPerCentimetre();
    std::vector<eng::Bounds> boxes;
    for (int n = 0; n < 37; ++n) {
      const std::string t = "a_toy_" + std::to_string(n);
      EXPECT_EQ(engine->prefs().getInt(t), 1) << t << " was put away without a drop";
      eng::Object* o = eng::find(t);
      ASSERT_NE(o, nullptr);
      auto* box = o->getComponent<eng::BoxCollider2D>();
      ASSERT_NE(box, nullptr);
      const eng::Bounds b = box->bounds();
      EXPECT_GE(b.center.x - b.extents.x, view.left) << t;
      EXPECT_LE(b.center.x + b.extents.x, view.right) << t;
      EXPECT_GE(b.center.y - b.extents.y, view.bottom) << t;
      EXPECT_LE(b.center.y + b.extents.y, view.top) << t;
      if (s.inches > 0) {
        EXPECT_GE(2 * std::min(b.extents.x, b.extents.y) / perCm, 1.5f - 1e-3f) << t;
      }
      // All 37 toys at 1.5 cm do not fit a phone's floor side by side; on
      // tablets and desktops no two share a press.
      if (s.inches == 0 || s.inches > 7.5f) {
        for (const eng::Bounds& q : boxes)
          EXPECT_FALSE(std::fabs(b.center.x - q.center.x) < b.extents.x + q.extents.x - 1e-4f &&
                       std::fabs(b.center.y - q.center.y) < b.extents.y + q.extents.y - 1e-4f)
              << t << " shares presses with another toy";
      }
      boxes.push_back(b);
    }
  }
}

}  // namespace
