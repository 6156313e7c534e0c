// The parents' zone: clearing the toy room (toys, places and the fridge, and
// nothing else), the second hold in front of it, the progress texts, and the
// shipped scene with its switches and its way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/common/audio_controller.h"
#include "game/shell/parents_zone.h"
#include "game/shell/portrait_shift.h"
#include "game/common/play_clock.h"
#include "engine/platform/camera.h"
#include "engine/platform/clock.h"
#include "shell_scenes.h"
#include "tap_rhythms.h"
#include "headless_config.h"
#include "test_paths.h"

namespace {

using game::ParentsZone;

std::string zoneScene(const std::string& giftNum = "37") {
  return "  <object name=\"Colour\"><UIRect/><Text text=\"Colour game: {}\"/></object>\n"
         "  <object name=\"Size\"><UIRect/><Text text=\"Size game: {}\"/></object>\n"
         "  <object name=\"Shape\"><UIRect/><Text text=\"Shape game: {}\"/></object>\n"
         "  <object name=\"Toys\"><UIRect/><Text text=\"Toys won: {} of {}\"/></object>\n"
         "  <object name=\"ClearHold\"><UIRect/><Text text=\"Keep holding\"/></object>\n"
         "  <object name=\"Cleared\"><UIRect/><Text text=\"Done\"/></object>\n"
         "  <object name=\"Zone\"><ParentsZone giftNum=\"" +
         giftNum +
         "\" giftNamePattern=\"a_toy_\" colourProgress=\"Colour\""
         " sizeProgress=\"Size\" shapeProgress=\"Shape\" toysWon=\"Toys\" ClearHoldText=\"ClearHold\""
         " ClearedText=\"Cleared\"/></object>\n";
}

class ParentsZoneTest : public ::testing::Test {
 protected:
  ParentsZoneTest() : engine_(assets_.config()) {
    game::registerGameComponents(engine_.registry());
    assets_.writeToyPictures("a_toy_", 37);
    assets_.writeScene(2, zoneScene());
  }
  void open() {
    ASSERT_TRUE(engine_.loadSceneNow(2));
    engine_.step();
  }
  ParentsZone* zone() { return engine_.scene().findAny("Zone")->getComponent<ParentsZone>(); }
  eng::Text* text(const char* name) { return engine_.scene().findAny(name)->getComponent<eng::Text>(); }
  eng::Prefs& prefs() { return engine_.prefs(); }

  shell_test::AssetDir assets_;
  eng::Engine engine_;
};

TEST_F(ParentsZoneTest, ClearingResetsEveryToyAndForgetsPlacesAndFridgeOnly) {
  auto& p = prefs();
  p.setInt("a_toy_0", 1);
  p.setInt("a_toy_5", 2);
  p.setString("a_toy_5_x", "1.5");
  p.setString("a_toy_5_y", "-2");
  p.setString("a_toy_5_f_x", "3");
  p.setString("a_toy_5_f_y", "4");
  p.setString("a_toy_36_x", "0.25");
  p.setString("ref", "ref_open");
  // Everything below must come through untouched.
  const std::map<std::string, eng::Prefs::Value> kept = {
      {"musicState", 0}, {"soundState", 1},
      {"game_type", 2},  {"game_order_1", 4},
      {"NewToy", 1},     {"character", std::string("lumbo")},
      {"a_toy_37", 1},   {"a_toy_37_x", std::string("9")},
      {"b_toy_1", 1},
  };
  for (const auto& [k, v] : kept) {
    if (const int* i = std::get_if<int>(&v))
      p.setInt(k, *i);
    else
      p.setString(k, std::get<std::string>(v));
  }
  open();

  eng::LogCapture log;
  zone()->ClearToyRoom();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsSubstring("toy room cleared"));
  for (int n = 0; n < 37; ++n) {
    const std::string t = "a_toy_" + std::to_string(n);
    SCOPED_TRACE(t);
    EXPECT_TRUE(p.hasKey(t));
    EXPECT_EQ(p.getInt(t), 0);
    for (const char* suffix : {"_x", "_y", "_f_x", "_f_y"}) EXPECT_FALSE(p.hasKey(t + suffix)) << suffix;
  }
  EXPECT_FALSE(p.hasKey("ref"));
  for (const auto& [k, v] : kept) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(p.hasKey(k));
    EXPECT_EQ(p.all().at(k), v);
  }
  EXPECT_EQ(p.all().size(), 37 + kept.size());
}

TEST_F(ParentsZoneTest, ProgressShowsThisRunsLevelsAndTheToysWon) {
  auto& p = prefs();
  // Keys 1 and 3 feed the colour and shape lines. Key 2 is left unset on purpose, to show the
  // wording for a game not yet played.
  p.setInt("game_order_1", 3);
  p.setInt("game_order_3", 1);
  p.setInt("a_toy_2", 1);
  p.setInt("a_toy_20", 2);
  p.setInt("a_toy_21", 0);
  p.setInt("a_toy_22", 7);  // not a toy state: not counted
  open();
  EXPECT_EQ(text("Colour")->text, "Colour game: level 3");
  EXPECT_EQ(text("Size")->text, "Size game: not played yet");
  EXPECT_EQ(text("Shape")->text, "Shape game: level 1");
  EXPECT_EQ(text("Toys")->text, "Toys won: 2 of 37");
  EXPECT_FALSE(text("Cleared")->enabled());

  zone()->ClearToyRoom();
  // No step is taken after clearing, so the call itself has to refresh the toy text and show the
  // confirmation.
  EXPECT_EQ(text("Toys")->text, "Toys won: 0 of 37");
  EXPECT_TRUE(text("Cleared")->enabled());
  EXPECT_EQ(text("Colour")->text, "Colour game: level 3") << "progress is not part of the toy room";
}

// A damaged toy count: progress and clearing stop at the toys there are, so
// no key is written for a toy that does not exist (and a count in the
// billions does not stall the zone).
TEST_F(ParentsZoneTest, AToyCountBeyondTheToysThereIsBoundedWithOneLine) {
  assets_.writeScene(2, zoneScene("2000000000"));
  prefs().setInt("a_toy_3", 1);
  eng::LogCapture log;
  open();
  EXPECT_EQ(zone()->giftNum, 37);
  EXPECT_EQ(log.count("PARENTSZONE: giftNum 2000000000 is more than the 37 toys there are; toys 0 to 36 are given"),
            1u);
  EXPECT_EQ(text("Toys")->text, "Toys won: 1 of 37");
  zone()->ClearToyRoom();
  EXPECT_FALSE(prefs().hasKey("a_toy_37"));
  EXPECT_EQ(prefs().all().size(), 37u);
}

TEST_F(ParentsZoneTest, AFullSecondHoldAsksTheSumAndClearsNothingYet) {
  prefs().setInt("a_toy_4", 1);
  open();
  // A tap is not enough.
  zone()->ClearButtonDown();
  engine_.step();
  zone()->ClearButtonUp();
  for (int i = 0; i < 120; ++i) engine_.step();
  EXPECT_EQ(zone()->rightAnswer(), -1);
  EXPECT_FALSE(text("ClearHold")->enabled());

  // Held: the sum is asked after about 1.8 s, once; the hold ends with it,
  // and nothing is cleared before the answer.
  eng::LogCapture log;
  zone()->ClearButtonDown();
  int frames = 0;
  while (zone()->rightAnswer() < 0 && frames < 200) {
    engine_.step();
    EXPECT_TRUE(text("ClearHold")->enabled());
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 1.8f, 3 / 60.0f);
  EXPECT_FALSE(zone()->ClearActivity);
  for (int i = 0; i < 200; ++i) engine_.step();
  EXPECT_EQ(prefs().getInt("a_toy_4"), 1) << "nothing is deleted before the step succeeds";
  EXPECT_FALSE(log.containsSubstring("toy room cleared"));
}

// The adult's step: a wrong answer or no step at all clears nothing; the
// right one clears; the undo puts back exactly what was there, missing keys
// included, and only once.
TEST_F(ParentsZoneTest, TheClearIsRefusedWithoutTheStepDoneWithItAndUndone) {
  auto& p = prefs();
  p.setInt("a_toy_1", 1);
  p.setString("a_toy_1_x", "2.5");
  p.setString("a_toy_1_y", "-1");
  p.setInt("a_toy_6", 2);
  p.setString("a_toy_6_f_x", "3");
  p.setString("ref", "ref_open");
  open();
  const auto before = p.all();
  eng::LogCapture log;

  zone()->answer(0);  // no step asked: a stray tap
  EXPECT_EQ(p.all(), before);

  for (int round = 0; round < 20; ++round) {  // wrong answers, with new numbers each time
    zone()->askClear();
    const int right = zone()->rightAnswer();
    ASSERT_GE(right, 0);
    std::set<int> shown;
    for (int n = 0; n < 3; ++n) shown.insert(zone()->shownNumber(n));
    EXPECT_EQ(shown.size(), 3u) << "three different numbers";
    for (int n : shown) EXPECT_GE(n, 0);
    zone()->answer((right + 1 + round % 2) % 3);
    EXPECT_EQ(p.all(), before) << "a wrong answer clears nothing";
    EXPECT_FALSE(zone()->canUndo());
  }
  EXPECT_TRUE(log.lines().empty());

  zone()->askClear();
  zone()->answer(zone()->rightAnswer());
  EXPECT_EQ(log.count("ParentsZone: toy room cleared, 37 toys set to not won"), 1u);
  EXPECT_EQ(p.getInt("a_toy_1"), 0);
  EXPECT_FALSE(p.hasKey("ref"));
  EXPECT_EQ(text("Toys")->text, "Toys won: 0 of 37");
  ASSERT_TRUE(zone()->canUndo());

  zone()->undoClear();
  EXPECT_EQ(log.count("ParentsZone: toy room clear undone, 2 toys won again"), 1u);
  EXPECT_EQ(p.all(), before) << "every key as it was, and no key that was not there";
  EXPECT_EQ(text("Toys")->text, "Toys won: 2 of 37");
  EXPECT_FALSE(zone()->canUndo());
  zone()->undoClear();
  EXPECT_EQ(log.lines().size(), 2u) << "one line for the clear, one for the undo";
}

// The undo lasts only while the zone is shown: a new visit starts without one.
TEST_F(ParentsZoneTest, TheUndoEndsWhenTheZoneIsLeft) {
  prefs().setInt("a_toy_2", 1);
  open();
  zone()->askClear();
  zone()->answer(zone()->rightAnswer());
  ASSERT_TRUE(zone()->canUndo());
  open();
  EXPECT_FALSE(zone()->canUndo());
  zone()->undoClear();
  EXPECT_EQ(prefs().getInt("a_toy_2"), 0);
}

// Taps never fill the clear bar: the sum that stands before the clear is
// never asked, so no answer can clear the toys.
TEST_F(ParentsZoneTest, NoRhythmOfTapsFillsTheClearBar) {
  prefs().setInt("a_toy_4", 1);
  open();
  for (const tap_rhythms::Rhythm& r : tap_rhythms::kTapRhythms) {
    SCOPED_TRACE(r.name);
    for (int frame = 0; frame < tap_rhythms::kFrames; ++frame) {
      const int at = frame % (r.pressed + r.released);
      if (at == 0) zone()->ClearButtonDown();
      if (at == r.pressed) zone()->ClearButtonUp();
      engine_.step();
      ASSERT_EQ(zone()->rightAnswer(), -1) << "frame " << frame;
      ASSERT_EQ(prefs().getInt("a_toy_4"), 1) << "frame " << frame;
    }
    zone()->ClearButtonUp();
    for (int i = 0; i < 120; ++i) engine_.step();
  }
}

// The shipped scene, with the build's assets.
class ShippedParentsZone : public ::testing::Test {
 protected:
  static eng::EngineConfig config() { return test_paths::headlessConfig(5); }
  ShippedParentsZone() : engine_(config()) { game::registerGameComponents(engine_.registry()); }
  template <class T>
  T* on(const char* path) {
    eng::Object* o = engine_.scene().findPath(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  eng::Engine engine_;
};

TEST_F(ShippedParentsZone, SwitchesToggleTheSavedStatesAndShowTheirMarks) {
  // Only the sound is saved as off; musicState is left unset, so the checks below also show that
  // music without a saved state is on.
  engine_.prefs().setInt("soundState", 0);
  eng::LogCapture log;
  ASSERT_TRUE(engine_.loadSceneNow(2));
  engine_.step();
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("UI:"), std::string::npos) << "every binding resolves: " << line;
  auto* ac = on<game::AudioController>("AudioController");
  ASSERT_NE(ac, nullptr);
  EXPECT_TRUE(ac->musicSource->isPlaying()) << "the music carries on in the parents' zone";
  // The MusicOff and SoundOff images are the marks for a switched-off state, so they are enabled
  // exactly when the state is 0.
  EXPECT_FALSE(on<eng::Image>("MusicOn/MusicOff")->enabled());
  EXPECT_TRUE(on<eng::Image>("SoundOn/SoundOff")->enabled());

  on<eng::Button>("MusicOn")->click();
  // The click saves the new state, shows the mark and stops the source within the call; no frame
  // is run in between.
  EXPECT_EQ(engine_.prefs().getInt("musicState"), 0);
  EXPECT_TRUE(on<eng::Image>("MusicOn/MusicOff")->enabled());
  EXPECT_FALSE(ac->musicSource->isPlaying());
  on<eng::Button>("SoundOn")->click();
  EXPECT_EQ(engine_.prefs().getInt("soundState"), 1);
  EXPECT_FALSE(on<eng::Image>("SoundOn/SoundOff")->enabled());

  EXPECT_EQ(on<eng::Button>("BackButton")->boundCount(), 2u);
  EXPECT_EQ(on<eng::Button>("ClearButton")->boundCount(), 0u);  // press and release, no click
  EXPECT_EQ(on<ParentsZone>("ParentsZone")->giftNum, 37);
}

// The parents' choices, through the shipped buttons: each is saved at once
// and shown; more time today only while a limit is on.
TEST_F(ShippedParentsZone, ChoicesAreSavedAndShown) {
  auto& p = engine_.prefs();
  engine_.setToday(*eng::parseCalendarDay("2027-01-06"));
  p.setString("play_day", "2027-01-06");
  p.setInt("play_today_s", 25 * 60);
  ASSERT_TRUE(engine_.loadSceneNow(2));
  engine_.step();
  auto colour = [&](const char* path) { return on<eng::Image>(path)->color; };
  auto* zone = on<ParentsZone>("ParentsZone");
  EXPECT_EQ(colour("Limit0"), zone->chosenColor) << "off by default";
  EXPECT_EQ(engine_.scene().find("MoreTime"), nullptr);
  EXPECT_EQ(on<eng::Text>("PlayedToday")->text, "Today: 25 min");
  EXPECT_EQ(on<eng::Text>("KeepLevels/Label")->text, "Off");
  EXPECT_EQ(on<eng::Text>("MenuButtons/Label")->text, "On");

  on<eng::Button>("Limit20")->click();
  EXPECT_EQ(p.getInt("play_limit_min"), 20);
  EXPECT_EQ(colour("Limit20"), zone->chosenColor);
  EXPECT_EQ(colour("Limit0"), zone->choiceColor);
  EXPECT_EQ(on<eng::Text>("PlayedToday")->text, "Today: 25 min of 20 min");
  EXPECT_TRUE(game::PlayClock::timeIsUp(eng::engine()));
  ASSERT_NE(engine_.scene().find("MoreTime"), nullptr);
  on<eng::Button>("MoreTime")->click();
  // The time given counts from now: 25 played, 10 more.
  EXPECT_EQ(on<eng::Text>("PlayedToday")->text, "Today: 25 min of 35 min");
  EXPECT_FALSE(game::PlayClock::timeIsUp(eng::engine()));

  on<eng::Button>("KeepLevels")->click();
  on<eng::Button>("MenuButtons")->click();
  EXPECT_EQ(p.getInt("keep_levels"), 1);
  EXPECT_EQ(p.getInt("menu_sound_buttons"), 0);
  EXPECT_EQ(on<eng::Text>("KeepLevels/Label")->text, "On");
  EXPECT_EQ(on<eng::Text>("MenuButtons/Label")->text, "Off");
  on<eng::Button>("Limit0")->click();
  EXPECT_EQ(p.getInt("play_limit_min"), 0);
  EXPECT_EQ(engine_.scene().find("MoreTime"), nullptr);
}

// On a portrait screen the right-hand column stands below the left one,
// every part of it on the screen.
TEST_F(ShippedParentsZone, APortraitScreenStacksTheColumns) {
  ASSERT_TRUE(engine_.loadSceneNow(2));
  engine_.step();
  const auto landscape = on<eng::UIRect>("ToysWon")->screenRect({1080, 810});
  engine_.camera().setScreenSize(1080, 1920);
  engine_.step();
  for (const char* name : {"PanelLeft", "PanelRight", "ToysWon", "ClearButton", "Limit30", "MusicOn"}) {
    SCOPED_TRACE(name);
    const auto r = on<eng::UIRect>(name)->screenRect({1080, 1920});
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, 1080);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.h, 1920);
  }
  EXPECT_GT(on<eng::UIRect>("PanelRight")->screenRect({1080, 1920}).y,
            on<eng::UIRect>("PanelLeft")->screenRect({1080, 1920}).y +
                on<eng::UIRect>("PanelLeft")->screenRect({1080, 1920}).h);
  EXPECT_NE(landscape.x, on<eng::UIRect>("ToysWon")->screenRect({1080, 810}).x);
}

// A 6.5-inch phone held upright: the stacked columns grow to the tall screen,
// so that every line of the zone is at least 2.5 mm high, every rectangle
// stays on the screen and inside its own panel, and the panels keep apart.
// Turned back, the landscape layout is exactly the scene's.
TEST_F(ShippedParentsZone, OnAnUprightPhoneTheStackedColumnsGrowToReadableText) {
  constexpr int kW = 1080, kH = 2340;
  constexpr float kDpi = 396.5f;
  ASSERT_TRUE(engine_.loadSceneNow(2));
  engine_.step();
  struct Landscape {
    eng::UIRect* rect;
    eng::Vec2 pos, size;
  };
  std::vector<Landscape> before;
  std::vector<std::pair<eng::Text*, int>> fonts;
  engine_.scene().forEach(
      [&](eng::Object& o) {
        if (auto* r = o.getComponent<eng::UIRect>()) before.push_back({r, r->anchoredPosition, r->sizeDelta});
        if (auto* t = o.getComponent<eng::Text>()) fonts.emplace_back(t, t->fontSize);
      },
      false);

  engine_.camera().setScreenSize(kW, kH);
  engine_.step();
  const eng::Vec2 screen{float(kW), float(kH)};
  const float canvas = std::min(float(kW) / eng::kCanvasWidth, float(kH) / eng::kCanvasHeight);
  auto mm = [&](int fontSize) { return float(std::lround(float(fontSize) * canvas)) / kDpi * 25.4f; };

  // Every text of the two columns, shown now or later (the sum, the undo).
  float smallest = 1e9f;
  std::string smallestName;
  for (const char* column : {"ParentsZone", "RightColumn"}) {
    auto* shift = on<game::PortraitShift>(column);
    ASSERT_NE(shift, nullptr);
    ASSERT_TRUE(shift->portrait());
    const eng::UIRect* panel = nullptr;
    for (const std::string& name : shift->objects) {
      eng::Object* o = engine_.scene().findAny(name);
      ASSERT_NE(o, nullptr) << name;
      if (name.rfind("Panel", 0) == 0) panel = o->getComponent<eng::UIRect>();
      std::vector<eng::Object*> todo{o};
      while (!todo.empty()) {
        eng::Object* d = todo.back();
        todo.pop_back();
        if (auto* t = d->getComponent<eng::Text>())
          if (mm(t->fontSize) < smallest) smallest = mm(t->fontSize), smallestName = d->path();
        for (const auto& c : d->children()) todo.push_back(c.get());
      }
    }
    ASSERT_NE(panel, nullptr);
    const auto p = panel->screenRect(screen);
    for (const std::string& name : shift->objects) {
      SCOPED_TRACE(name);
      const auto r = engine_.scene().findAny(name)->getComponent<eng::UIRect>()->screenRect(screen);
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.w, float(kW));
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.y + r.h, float(kH));
      EXPECT_GE(r.x, p.x - 0.5f);
      EXPECT_LE(r.x + r.w, p.x + p.w + 0.5f);
      EXPECT_GE(r.y, p.y - 0.5f);
      EXPECT_LE(r.y + r.h, p.y + p.h + 0.5f);
    }
  }
  EXPECT_GE(smallest, 2.5f) << smallestName;

  // What is drawn now, in the engine's own font pixels.
  eng::DrawList list;
  eng::DrawListBuilder().build(engine_.scene(), engine_.camera(), kW, kH, list);
  int texts = 0;
  for (const auto& item : list.items) {
    if (item.kind != eng::DrawItem::Kind::Text) continue;
    ++texts;
    EXPECT_GE(float(item.fontPixels) / kDpi * 25.4f, 2.5f) << item.text;
  }
  EXPECT_GT(texts, 0);

  const auto left = on<eng::UIRect>("PanelLeft")->screenRect(screen);
  const auto right = on<eng::UIRect>("PanelRight")->screenRect(screen);
  EXPECT_GT(right.y, left.y + left.h) << "the right column stands below the left one";
  EXPECT_GT(left.w, 0.9f * float(kW)) << "the panels use the screen's width";
  EXPECT_GT(right.y + right.h, 0.9f * float(kH)) << "no empty band below the panels";

  engine_.camera().setScreenSize(1024, 768);
  engine_.step();
  for (const Landscape& l : before) {
    EXPECT_EQ(l.rect->anchoredPosition.x, l.pos.x) << l.rect->object().path();
    EXPECT_EQ(l.rect->anchoredPosition.y, l.pos.y) << l.rect->object().path();
    EXPECT_EQ(l.rect->sizeDelta.x, l.size.x) << l.rect->object().path();
    EXPECT_EQ(l.rect->sizeDelta.y, l.size.y) << l.rect->object().path();
  }
  for (const auto& [t, size] : fonts) EXPECT_EQ(t->fontSize, size) << t->object().path();
}

}  // namespace
