// The parents' play-time limit and what a parent reads: time counted per day
// and week while a play scene is shown, the level let finish at the limit,
// the menu's goodbye (tiles resting, a tap answered), more time, the next
// day, a restart; the levels kept between runs; the menu without its sound
// buttons; damaged values.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/platform/clock.h"
#include "engine/ui/ui.h"
#include "game/scene_numbers.h"
#include "game/shell/goodbye.h"
#include "game/shell/main_menu.h"
#include "game/common/play_clock.h"
#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

namespace fs = std::filesystem;
using game::PlayClock;

const int kToday = *eng::parseCalendarDay("2027-01-06");  // a Wednesday

class PlayTimeTest : public GameScene {
 protected:
  // A headless engine on `kToday`, with `setUp` writing saved keys before
  // scene `scene` is loaded.
  template <class F>
  void open(int scene, F setUp, const fs::path& dataDir = {}) {
    resetShared();
    eng::EngineConfig cfg = test_paths::headlessConfig(7);
    if (!dataDir.empty()) {
      cfg.memoryPrefs = false;
      cfg.dataDir = dataDir;
    }
    cfg.today = kToday;
    engine = std::make_unique<eng::Engine>(cfg);
    game::registerGameComponents(engine->registry());
    engine->prefs().setInt("game_type", 1);
    setUp(engine->prefs());
    ASSERT_TRUE(engine->loadSceneNow(scene));
    step();
  }
  void open(int scene) {
    open(scene, [](eng::Prefs&) {});
  }
  int scene() { return engine->scene().number(); }
  game::Goodbye* goodbye() {
    eng::Object* o = eng::find("GoodbyeControl");
    return o ? o->getComponent<game::Goodbye>() : nullptr;
  }
  // Finishes the level being played and runs until the next one is built or
  // another scene opened.
  void finishTheLevel() {
    finishLevelNow();
    step();
    stepUntil([&] { return scene() != game::kGameScene || !dragDrop()->FinishFlag; }, 5000);
    step(2);  // a scene asked for is built at the end of the frame and starts on the next
  }
  static void today(eng::Prefs& p, int seconds, int dayOffset = 0) {
    p.setString("play_day", eng::calendarDayText(kToday + dayOffset));
    p.setInt("play_today_s", seconds);
  }
};

// The limit at a level end: the menu's goodbye, or the next level.
TEST_F(PlayTimeTest, ALevelEndOpensTheGoodbyeOnlyOnceTheDaysTimeIsUp) {
  struct Case {
    const char* name;
    int limit;         // minutes; 0 off
    int playedBefore;  // seconds stored for the day
    int dayOffset;     // of the stored day: -1 yesterday
    int moreGiven;     // minutes given today
    bool goodbye;      // the level end opens the menu's goodbye
  };
  const Case cases[] = {
      {"off", 0, 50000, 0, 0, false},
      {"reached while playing", 10, 595, 0, 0, true},
      {"reached before the game", 10, 900, 0, 0, true},
      {"more time given", 10, 700, 0, 10, false},
      {"the next day", 10, 700, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    open(game::kGameScene, [&](eng::Prefs& p) {
      p.setInt("play_limit_min", c.limit);
      today(p, c.playedBefore, c.dayOffset);
      if (c.moreGiven) p.setInt("play_more_min", c.moreGiven);
    });
    stepSeconds(6);
    EXPECT_EQ(scene(), game::kGameScene) << "the level is let finish";
    EXPECT_FALSE(dragDrop()->FinishFlag);
    EXPECT_EQ(log.count("PLAYTIME: limit of 10 min reached"), c.playedBefore == 595 ? 1u : 0u);
    finishTheLevel();
    if (c.goodbye) {
      ASSERT_EQ(scene(), game::kMenuScene);
      ASSERT_NE(goodbye(), nullptr);
      EXPECT_TRUE(goodbye()->showing());
      EXPECT_FALSE(log.contains("CONT"));
      EXPECT_TRUE(engine->scene().findPath("Goodbye")->activeInHierarchy());
    } else {
      EXPECT_EQ(scene(), game::kGameScene);
      EXPECT_TRUE(log.contains("CONT"));
    }
    EXPECT_EQ(engine->prefs().getInt("game_order_1"), 2) << "the level finished counts";
  }
}

TEST_F(PlayTimeTest, TheGoodbyeRestsTheTilesAndAnswersATapWithoutAGame) {
  open(game::kMenuScene, [](eng::Prefs& p) {
    p.setInt("play_limit_min", 15);
    today(p, 15 * 60);
    p.setInt("game_type", 2);
  });
  ASSERT_NE(goodbye(), nullptr);
  ASSERT_TRUE(goodbye()->showing());
  eng::Object* hand = engine->scene().findPath("Goodbye/Hand");
  ASSERT_NE(hand, nullptr);
  const float handAt = hand->localEulerAngles().z;
  stepSeconds(1);
  EXPECT_TRUE(goodbye()->saidGoodbye());
  EXPECT_NE(hand->localEulerAngles().z, handAt) << "the hand waves";
  for (const char* tile : {"GameRenk", "GameBoyut", "GameSekil", "ToyRoom"}) {
    SCOPED_TRACE(tile);
    EXPECT_FALSE(eng::find(tile)->getComponent<eng::Button>()->interactable);
  }
  eng::Object* thatsAll = engine->scene().findPath("Goodbye/ThatsAll");
  ASSERT_NE(thatsAll, nullptr);
  EXPECT_FALSE(thatsAll->activeInHierarchy());

  // A tap on the colour game: the gentle words, and no game.
  auto* rect = eng::find("GameRenk")->getComponent<eng::UIRect>();
  const auto r = rect->screenRect();
  engine->input().press({r.x + r.w / 2, r.y + r.h / 2});
  step();
  engine->input().release({r.x + r.w / 2, r.y + r.h / 2});
  step();
  EXPECT_EQ(goodbye()->thatsAllCount(), 1);
  EXPECT_TRUE(thatsAll->activeInHierarchy());
  stepSeconds(4);
  EXPECT_FALSE(thatsAll->activeInHierarchy()) << "the words go again";
  EXPECT_EQ(scene(), game::kMenuScene);
  EXPECT_EQ(engine->prefs().getInt("game_type"), 2) << "no game was chosen";
  ASSERT_NE(engine->scene().findPath("Loading/Fill"), nullptr);
  EXPECT_FALSE(engine->scene().findPath("Loading/Fill")->activeInHierarchy());
}

TEST_F(PlayTimeTest, TheNextDayOpensTheMenusGamesAgain) {
  open(game::kMenuScene, [](eng::Prefs& p) {
    p.setInt("play_limit_min", 10);
    today(p, 11 * 60);
  });
  ASSERT_TRUE(goodbye()->showing());
  eng::LogCapture log;
  engine->setToday(kToday + 1);
  step(3);
  EXPECT_EQ(scene(), game::kMenuScene);
  ASSERT_NE(goodbye(), nullptr);
  EXPECT_FALSE(goodbye()->showing());
  EXPECT_TRUE(eng::find("GameRenk")->getComponent<eng::Button>()->interactable);
  EXPECT_TRUE(log.contains("PLAYTIME: play time again; the menu opens its games"));
  EXPECT_EQ(PlayClock::secondsToday(eng::engine()), 0);
}

TEST_F(PlayTimeTest, WithoutALimitTheMenuShowsNoGoodbye) {
  open(game::kMenuScene, [](eng::Prefs& p) { today(p, 20 * 3600); });
  ASSERT_NE(goodbye(), nullptr);
  EXPECT_FALSE(goodbye()->showing());
  EXPECT_EQ(eng::find("Goodbye"), nullptr) << "its pictures stay hidden";
  EXPECT_TRUE(eng::find("MainMenu")->getComponent<game::MainMenu>()->enabled());
}

// Today's time and the week's survive a quit; the day's counts start again
// on a new day and the week's on a new week.
TEST_F(PlayTimeTest, TimeIsCountedPerGameDayAndWeekAndOutlivesARestart) {
  const fs::path dir = fs::temp_directory_path() / ("kidsort_play_time_" + std::to_string(getpid()));
  fs::remove_all(dir);
  open(
      game::kGameScene, [](eng::Prefs&) {}, dir);
  stepSeconds(30);
  engine.reset();  // the scene ends and the run with it

  open(
      game::kToyRoomScene, [](eng::Prefs&) {}, dir);
  EXPECT_NEAR(PlayClock::secondsToday(eng::engine()), 30, 1) << "kept across the restart";
  EXPECT_NEAR(PlayClock::gameSecondsToday(eng::engine(), 1), 30, 1);
  stepSeconds(12);
  engine->loadSceneNow(game::kMenuScene);
  step();
  const int inRoom = PlayClock::secondsToday(eng::engine());
  EXPECT_NEAR(inRoom, 42, 1);
  EXPECT_NEAR(PlayClock::gameSecondsToday(eng::engine(), 1), 30, 1) << "the toy room is no game";
  stepSeconds(20);
  EXPECT_EQ(PlayClock::secondsToday(eng::engine()), inRoom) << "the menu does not count";
  EXPECT_EQ(PlayClock::secondsThisWeek(eng::engine()), inRoom);
  EXPECT_EQ(engine->prefs().getInt("play_today_s"), inRoom);

  engine->setToday(kToday + 2);  // Friday, the same week
  EXPECT_EQ(PlayClock::secondsToday(eng::engine()), 0);
  EXPECT_EQ(PlayClock::gameSecondsToday(eng::engine(), 1), 0);
  EXPECT_EQ(PlayClock::secondsThisWeek(eng::engine()), inRoom);
  engine->setToday(kToday + 5);  // Monday: a new week
  EXPECT_EQ(PlayClock::secondsThisWeek(eng::engine()), 0);
  engine.reset();
  fs::remove_all(dir);
}

TEST_F(PlayTimeTest, TheBestLevelIsTheHighestEverPlayed) {
  open(game::kGameScene, [](eng::Prefs& p) {
    p.setInt("game_order_1", 4);
    p.setInt("level_best_1", 9);
  });
  EXPECT_EQ(PlayClock::bestLevel(eng::engine(), 1), 9) << "a lower level leaves the best";
  engine->prefs().setInt("level_best_1", 2);
  finishTheLevel();
  EXPECT_EQ(PlayClock::bestLevel(eng::engine(), 1), 5);
}

TEST_F(PlayTimeTest, TheToyRoomAtTheLimitGoesBackToTheMenusGoodbye) {
  open(game::kToyRoomScene, [](eng::Prefs& p) {
    p.setInt("play_limit_min", 10);
    today(p, 598);
  });
  stepSeconds(1);
  EXPECT_EQ(scene(), game::kToyRoomScene);
  stepSeconds(4);  // the limit, then the loading overlay
  ASSERT_EQ(scene(), game::kMenuScene);
  step();
  EXPECT_TRUE(goodbye()->showing());
}

// Text where a number belongs, negative, huge: the default, with one line.
TEST_F(PlayTimeTest, DamagedValuesFallBackToTheDefaultWithOneLine) {
  struct Case {
    const char* key;
    std::variant<int, std::string> value;
    const char* line;
  };
  const Case cases[] = {
      {"play_limit_min", std::string("ten"),
       "PREFS: \"play_limit_min\" holds the text \"ten\", not a whole number from 0 to 1440; taken as 0"},
      {"play_limit_min", -5, "PREFS: \"play_limit_min\" holds -5, not a whole number from 0 to 1440; taken as 0"},
      {"play_limit_min", 2000000000,
       "PREFS: \"play_limit_min\" holds 2000000000, not a whole number from 0 to 1440; taken as 0"},
      {"menu_sound_buttons", 7, "PREFS: \"menu_sound_buttons\" holds 7, not a whole number from 0 to 1; taken as 1"},
      {"play_day", std::string("yesterday"),
       "PREFS: \"play_day\" holds \"yesterday\", not a date as YYYY-MM-DD; taken as no play counted yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    eng::LogCapture log;
    open(game::kMenuScene, [&](eng::Prefs& p) {
      if (const int* i = std::get_if<int>(&c.value))
        p.setInt(c.key, *i);
      else
        p.setString(c.key, std::get<std::string>(c.value));
      if (std::string(c.key) != "play_limit_min") p.setInt("play_limit_min", 10);
      p.setInt("play_today_s", 5000);
    });
    step(30);
    EXPECT_FALSE(goodbye()->showing()) << "no limit, or no time today";
    EXPECT_EQ(log.count(c.line), 1u);
    EXPECT_EQ(PlayClock::secondsToday(eng::engine()), 0);
    EXPECT_TRUE(eng::find("MusicOn")) << "the menu's sound buttons stay";
  }
}

// A parent may take the music and sound buttons off the menu; the default
// keeps them.
TEST_F(PlayTimeTest, TheMenuShowsItsSoundButtonsUnlessAParentTookThemOff) {
  for (int shown : {1, 0}) {
    SCOPED_TRACE(shown);
    open(game::kMenuScene, [&](eng::Prefs& p) {
      if (!shown) p.setInt("menu_sound_buttons", 0);
    });
    for (const char* name : {"MusicOn", "SoundOn"}) {
      SCOPED_TRACE(name);
      ASSERT_NE(engine->scene().findAny(name), nullptr);
      EXPECT_EQ(engine->scene().findAny(name)->activeInHierarchy(), shown == 1);
    }
    EXPECT_TRUE(audio()->musicSource->isPlaying()) << "the music plays either way";
  }
}

// The level orders are deleted at a quit unless a parent keeps them.
TEST_F(PlayTimeTest, LevelOrdersOutliveAQuitOnlyWhenKept) {
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    open(game::kGameScene, [&](eng::Prefs& p) {
      p.setInt("keep_levels", keep);
      p.setInt("game_order_1", 6);
      p.setInt("game_order_2", 3);
    });
    engine->quit();
    EXPECT_EQ(engine->prefs().hasKey("game_order_1"), keep == 1);
    EXPECT_EQ(engine->prefs().hasKey("game_order_2"), keep == 1);
    if (keep) {
      EXPECT_EQ(engine->prefs().getInt("game_order_1"), 6);
    }
  }
}

}  // namespace
}  // namespace kidsort_test
