// The toy room's scene: every toy has its object and its put-away picture,
// the toys lie side by side inside the reference area clear of the holders,
// the put-away pictures sit on their holders; a scene that lacks some of it
// still opens; the present waits just off the screen; the way back.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/ui/ui.h"
#include "game/shell/loading_script.h"
#include "game/toyroom/holders.h"
#include "game/toyroom/set_gift_image.h"
#include "game/toyroom/toy_controller.h"
#include "toy_room_fixture.h"

namespace toyroom_test {
namespace {

constexpr int kTeddyToy = 0;

// Two boxes overlap when their centres are closer than the sum of their half sizes on both axes.
// The comparison is strict, so boxes that merely touch do not count: with half widths of 1,
// centres 2 apart are clear and 1.9 apart overlap if the y axis agrees.
bool overlap(const eng::Bounds& a, const eng::Bounds& b) {
  return std::abs(a.center.x - b.center.x) < a.extents.x + b.extents.x &&
         std::abs(a.center.y - b.center.y) < a.extents.y + b.extents.y;
}

// Edges may coincide here, so a box counts as inside itself. A collider exactly as large as its
// picture therefore passes.
bool inside(const eng::Bounds& inner, const eng::Bounds& outer) {
  return inner.center.x - inner.extents.x >= outer.center.x - outer.extents.x &&
         inner.center.x + inner.extents.x <= outer.center.x + outer.extents.x &&
         inner.center.y - inner.extents.y >= outer.center.y - outer.extents.y &&
         inner.center.y + inner.extents.y <= outer.center.y + outer.extents.y;
}

TEST_F(ToyRoom, EveryToyLiesOnTheFloorApartFromTheOthersAndClearOfTheHolders) {
  // With no keys given no toy is won, so the toys are hidden and their colliders are off. The
  // checks read positions and bounds, which do not depend on that.
  open();
  auto* controller = object("ToyRoom")->getComponent<game::ToyController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->giftNum, 37);
  EXPECT_EQ(controller->giftNamePattern, "a_toy_");
  // Bounds take a centre and half sizes, so this is the 4:3 view: x from -10.24 to 10.24 and y
  // from -7.68 to 7.68.
  const eng::Bounds area{{0, 0, 0}, {20.48f / 2, 15.36f / 2, 0}};
  const eng::Bounds fridgeTrigger = object("refr")->getComponent<eng::BoxCollider2D>()->bounds();
  const eng::Bounds shelfTrigger = object("lib")->getComponent<eng::BoxCollider2D>()->bounds();
  std::vector<eng::Bounds> placed;
  for (int n = 0; n < 37; ++n) {
    SCOPED_TRACE(name(n));
    eng::Object* t = toy(n);
    ASSERT_NE(t, nullptr);
    auto* mover = t->getComponent<game::MoveToys>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->giftNum, 37);
    EXPECT_EQ(mover->giftNamePattern, "a_toy_");
    EXPECT_EQ(sprite(name(n))->spritePath(), "ToyRoom/" + name(n));
    EXPECT_FALSE(sprite(name(n))->sprite->empty()) << "the picture exists";
    const eng::Bounds b = sprite(name(n))->bounds();
    EXPECT_TRUE(inside(b, area));
    EXPECT_TRUE(inside(box(n)->bounds(), b)) << "the collider is no larger than the picture";
    EXPECT_FALSE(overlap(box(n)->bounds(), fridgeTrigger));
    EXPECT_FALSE(overlap(box(n)->bounds(), shelfTrigger));
    // Each toy is compared only with those placed before it, which covers every pair once: 37 x 36
    // / 2 = 666 comparisons.
    for (size_t k = 0; k < placed.size(); ++k) EXPECT_FALSE(overlap(b, placed[k])) << "overlaps a_toy_" << k;
    placed.push_back(b);
    ASSERT_NE(sprite(name(n) + "_yer"), nullptr);
    EXPECT_EQ(sprite(name(n) + "_yer")->spritePath(), "ToyRoom/" + name(n) + "_yer");
  }
}

TEST_F(ToyRoom, PutAwayPicturesSitOnTheirOwnHolders) {
  open();
  struct Holder {
    const char* name;
    std::vector<std::string> toys;
  };
  for (const Holder& h : {Holder{"refr", game::toyroom::fridgeToys()}, Holder{"lib", game::toyroom::shelfToys()}}) {
    SCOPED_TRACE(h.name);
    auto* holders = object(h.name)->getComponent<game::Holders>();
    ASSERT_NE(holders, nullptr);
    EXPECT_EQ(holders->giftNum, 37);
    EXPECT_TRUE(object(h.name)->getComponent<eng::BoxCollider2D>()->isTrigger);
    const eng::Bounds holder = sprite(h.name)->bounds();
    // Started afresh for each holder, since pictures need separate spots only among those that
    // share a holder.
    std::vector<eng::Bounds> spots;
    for (const std::string& t : h.toys) {
      SCOPED_TRACE(t);
      const eng::Bounds b = sprite(t + "_yer")->bounds();
      EXPECT_TRUE(inside(b, holder));
      for (const auto& other : spots) EXPECT_FALSE(overlap(b, other)) << "each at its own spot";
      spots.push_back(b);
      // The picture needs a higher sorting order than its holder, or the holder would be drawn
      // over it.
      EXPECT_GT(sprite(t + "_yer")->sortingOrder, sprite(h.name)->sortingOrder);
    }
  }
  // Put-away food sits inside the fridge's body, behind its door.
  const eng::Bounds body = object("refr")->getComponent<eng::BoxCollider2D>()->bounds();
  for (const std::string& t : game::toyroom::fridgeToys()) EXPECT_TRUE(inside(sprite(t + "_yer")->bounds(), body)) << t;
}

TEST_F(ToyRoom, ARoomThatLacksAToyOrAPutAwayPictureStillOpens) {
  // The scene with toy 5's object and the book 14's shelf picture taken out.
  std::ifstream in(test_paths::sourceDir() / "assets" / "scenes" / "scene4.xml");
  std::stringstream ss;
  ss << in.rdbuf();
  // The lazy match stops at the first closing tag, even across lines. The quote right after the 5
  // keeps the pattern from also removing the put-away picture a_toy_5_yer.
  std::string xml = std::regex_replace(ss.str(), std::regex(R"(<object name="a_toy_5" [\s\S]*?</object>)"), "");
  xml = std::regex_replace(xml, std::regex(R"(<object name="a_toy_14_yer"[^\n]*</object>)"), "");
  // If the scene's layout changed and a pattern no longer matched, the room would be complete and
  // the test would check nothing it is meant to. These two lines stop it early in that case.
  ASSERT_EQ(xml.find("\"a_toy_5\""), std::string::npos);
  ASSERT_EQ(xml.find("a_toy_14_yer\""), std::string::npos);
  // The altered scene goes into the test's own data folder, and the assets path must be set before
  // open() for the room to be built from it.
  assets = dataDir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // room reads it.
  std::ofstream(assets / "scenes" / "scene4.xml") << xml;

  eng::LogCapture log;
  open({{name(5), 1}, {name(14), 1}, {name(0), 1}});
  EXPECT_EQ(log.count("ToyController: no toy object \"a_toy_5\" in the scene; it is skipped"), 1u);
  EXPECT_EQ(log.count("ToyController: no put-away picture \"a_toy_14_yer\" in the scene"), 1u);
  EXPECT_TRUE(log.contains("WON: a_toy_0"));
  EXPECT_TRUE(shown(0));
  EXPECT_EQ(state(5), 1) << "the toy is kept for a room that has it";
  // The book has nowhere to stand on the shelf, so the shelf leaves it free.
  drag(*toy(14), bookshelf());
  step(3);
  // A refused book stays in state 1 and visible. Had the shelf taken it, the toy would be hidden
  // with no picture to stand for it.
  EXPECT_EQ(state(14), 1);
  EXPECT_TRUE(shown(14));
  tap(emptyFloor());
  // The release at the end of the tap saves the free toys, and toy 5 is won but has no object. It
  // must be passed over with its state unchanged.
  EXPECT_EQ(state(5), 1);
}

// A damaged toy count walks only the toys the room holds: no key is written
// for a toy that does not exist, and the room opens at once.
TEST_F(ToyRoom, AToyCountBeyondTheRoomsToysIsBoundedWithOneLine) {
  std::ifstream in(test_paths::sourceDir() / "assets" / "scenes" / "scene4.xml");
  std::stringstream ss;
  ss << in.rdbuf();
  // The replacement changes every giftNum="37" in the scene text, not just the first. The new
  // number still fits a 32-bit int, so it is read as a valid but far too large count.
  const std::string xml = std::regex_replace(ss.str(), std::regex(R"(giftNum="37")"), R"(giftNum="2000000000")");
  assets = dataDir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "scene4.xml") << xml;

  eng::LogCapture log;
  open({{name(3), 1}});
  EXPECT_EQ(log.count("ToyController: giftNum 2000000000 is more than the 37 toys the scene holds; toys from 37 on "
                      "are left alone"),
            1u);
  EXPECT_TRUE(shown(3));
  // Toys run from 0 to 36, so 37 is the first number beyond the room. It is checked again after
  // the drag, because a release walks the toys too.
  EXPECT_FALSE(prefs().hasKey(name(37)));
  drag(*toy(3), emptyFloor());
  EXPECT_EQ(state(3), 1);
  EXPECT_FALSE(prefs().hasKey(name(37)));
}

TEST_F(ToyRoom, ThePresentWaitsJustBelowTheBottomRightCorner) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1024, 768}, Case{1920, 1080}, Case{2560, 1080}, Case{768, 1024}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    open({}, c.w, c.h);
    eng::Object* gift = object("GiftImage");
    ASSERT_NE(gift->getComponent<game::SetGiftImage>(), nullptr);
    const eng::Bounds b = gift->getComponent<eng::SpriteRenderer>()->bounds();
    const eng::Vec2 half = engine->camera().halfExtents();
    EXPECT_NEAR(b.center.x + b.extents.x, half.x, 1e-4f) << "right edge on the screen's right edge";
    EXPECT_NEAR(b.center.y + b.extents.y, -half.y, 1e-4f) << "top edge on the screen's bottom edge";
    // Taken once: a new window shape does not move it.
    const eng::Vec3 at = gift->position();
    // Doubling the width moves the right edge of the view, at 1024 x 768 from 10.24 to 20.48. A
    // present that placed itself anew would move with it.
    engine->camera().setScreenSize(c.w * 2, c.h);
    step(2);
    EXPECT_EQ(gift->position(), at);
  }
}

TEST_F(ToyRoom, TheBackButtonAndTheBackKeyLeadToTheMenu) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    open({{name(kTeddyToy), 1}});
    auto* button = object("BackButton")->getComponent<eng::Button>();
    ASSERT_NE(button, nullptr);
    // The search starts at the colon, so it checks the method and its argument, scene 1, without
    // fixing which object carries the script.
    EXPECT_NE(button->onClick.find(":LoadLevel.openScene(1)"), std::string::npos);
    if (key) {
      engine->input().backPress();
      step();
      engine->input().backRelease();
    } else {
      // The press goes to the middle of the button as laid out on the screen. A step runs between
      // press and release so that the two arrive in different frames.
      const eng::UIRect::ScreenRect r = object("BackButton")->getComponent<eng::UIRect>()->screenRect();
      engine->input().press({r.x + r.w / 2, r.y + r.h / 2});
      step();
      engine->input().release({r.x + r.w / 2, r.y + r.h / 2});
    }
    step();
    EXPECT_TRUE(object("Loading")->getComponent<game::LoadingScript>()->isActive);
    // The menu follows after the overlay's second.
    step(70);
    // At 60 steps a second, 70 steps are about 1.17 seconds, a little more than the second the
    // overlay stays up.
    EXPECT_EQ(engine->scene().number(), 1);
    open();
    EXPECT_EQ(state(kTeddyToy), 1) << "leaving keeps every toy";
  }
}

}  // namespace
}  // namespace toyroom_test
