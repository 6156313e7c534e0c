// The shell's real scenes, driven through the input layer as a child would:
// splash to menu, a game and back, the one audio controller across them, the
// music and sound switches kept across runs, the buttons' size and pressed
// look, and the back key in each scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/data/prefs.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/common/audio_controller.h"
#include "game/shell/loading_script.h"
#include "game/shell/main_menu.h"
#include "game/shell/pressed_look.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;
using game::AudioController;

class ShellFlow : public ::testing::Test {
 protected:
  ShellFlow() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = fs::path(::testing::TempDir()) / ("kidsort_shell_flow_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(data_);
    start();
  }
  ~ShellFlow() override {
    engine_.reset();
    fs::remove_all(data_);
  }

  // A new run of the application on the same saved data.
  void start() {
    engine_.reset();
    eng::EngineConfig c;
    c.headless = true;
    c.render = false;
    c.seed = 11;
    c.assetDir = test_paths::assetDir();
    c.dataDir = data_;
    engine_ = std::make_unique<eng::Engine>(c);
    game::registerGameComponents(engine_->registry());
  }

  void open(int scene) {
    ASSERT_TRUE(engine_->loadSceneNow(scene));
    engine_->step();
  }
  void seconds(float s) {
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine_->step();
  }
  bool waitForScene(int scene, float limit = 8) {
    const double t0 = engine_->time();
    while (engine_->scene().number() != scene && engine_->time() - t0 < limit) engine_->step();
    return engine_->scene().number() == scene;
  }
  // A finger's tap on the middle of a UI object.
  void tap(const char* name) {
    eng::Object* o = eng::find(name);
    ASSERT_NE(o, nullptr) << name;
    auto r = o->getComponent<eng::UIRect>()->screenRect();
    eng::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    engine_->input().press(p);
    engine_->step();
    engine_->input().release(p);
    engine_->step();
  }
  void backKey(float held) {
    engine_->input().backPress();
    engine_->step();
    seconds(held);
    engine_->input().backRelease();
    engine_->step();
  }
  AudioController* audio() const {
    eng::Object* o = eng::find("AudioController");
    return o ? o->getComponent<AudioController>() : nullptr;
  }
  bool shown(const char* name) const {
    eng::Object* o = eng::find(name);
    auto* img = o ? o->getComponent<eng::Image>() : nullptr;
    return img && img->enabled();
  }

  fs::path data_;
  std::unique_ptr<eng::Engine> engine_;
};

TEST_F(ShellFlow, SplashMenuGameAndBackWithOneAudioController) {
  open(0);
  AudioController* ac = audio();
  ASSERT_NE(ac, nullptr);
  EXPECT_FALSE(ac->musicSource->isPlaying()) << "the splash is quiet";
  ASSERT_TRUE(waitForScene(1, 3));
  EXPECT_EQ(audio(), ac) << "the splash's controller lives on, the menu's removed itself";
  engine_->step();
  EXPECT_TRUE(ac->musicSource->isPlaying()) << "the menu starts the music";

  for (const auto& [button, type] : {std::pair{"GameRenk", 1}, std::pair{"GameBoyut", 2}, std::pair{"GameSekil", 3}}) {
    SCOPED_TRACE(button);
    tap(button);
    ASSERT_TRUE(waitForScene(3));
    EXPECT_EQ(engine_->prefs().getInt("game_type"), type);
    engine_->step();
    EXPECT_EQ(audio(), ac);
    EXPECT_FALSE(ac->musicSource->isPlaying()) << "the game stops the music";
    backKey(0.1f);
    EXPECT_EQ(ac->lastSoundClip, 1) << "the back sound";
    ASSERT_TRUE(waitForScene(1));
    engine_->step();
    EXPECT_TRUE(ac->musicSource->isPlaying()) << "back in the menu the music plays again";
  }
}

TEST_F(ShellFlow, MusicAndSoundSwitchesAreSavedShownAndRestoredOnTheNextRun) {
  open(1);
  EXPECT_FALSE(shown("MusicOff"));
  EXPECT_FALSE(shown("SoundOff"));
  EXPECT_FALSE(engine_->prefs().hasKey("musicState")) << "nothing is written before a toggle";
  tap("MusicOn");
  tap("SoundOn");
  EXPECT_TRUE(shown("MusicOff"));
  EXPECT_TRUE(shown("SoundOff"));
  EXPECT_FALSE(audio()->musicSource->isPlaying());
  engine_->quit();

  start();
  open(0);
  ASSERT_TRUE(waitForScene(1, 3));
  engine_->step();
  EXPECT_TRUE(shown("MusicOff"));
  EXPECT_TRUE(shown("SoundOff"));
  EXPECT_FALSE(audio()->musicSource->isPlaying());
  const int before = audio()->soundClipsPlayed;
  seconds(1);
  EXPECT_EQ(audio()->soundClipsPlayed, before) << "the characters' calls are silent too";

  tap("MusicOn");
  EXPECT_FALSE(shown("MusicOff"));
  EXPECT_TRUE(audio()->musicSource->isPlaying());
  engine_->quit();
  start();
  open(1);
  EXPECT_FALSE(shown("MusicOff"));
  EXPECT_TRUE(shown("SoundOff"));
  EXPECT_EQ(engine_->prefs().getInt("musicState"), 1);
  EXPECT_EQ(engine_->prefs().getInt("soundState"), 0);
}

// Big enough for a small finger, and each shows that it is pressed.
TEST_F(ShellFlow, EveryMenuButtonIsBigAndLooksPressed) {
  open(1);
  int buttons = 0;
  eng::scene().forEach([&](eng::Object& o) {
    auto* b = o.getComponent<eng::Button>();
    if (!b || !b->interactable || o.name() == "Characters") return;
    ++buttons;
    SCOPED_TRACE(o.path());
    auto* rect = o.getComponent<eng::UIRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_GE(rect->sizeDelta.x, 160);
    EXPECT_GE(rect->sizeDelta.y, 160);
    EXPECT_NE(o.getComponent<game::PressedLook>(), nullptr);
  });
  EXPECT_GE(buttons, 7) << "three games, toy room, music, sound, parents' zone";

  // Held, the colour game's button shrinks and darkens; let go, it springs back.
  eng::Object* renk = eng::find("GameRenk");
  auto* rect = renk->getComponent<eng::UIRect>();
  auto* img = renk->getComponent<eng::Image>();
  const eng::Vec2 size = rect->sizeDelta;
  auto r = rect->screenRect();
  // Near the edge: the press survives the button shrinking under the finger.
  eng::Vec2 p{r.x + 3, r.y + r.h / 2};
  engine_->input().press(p);
  engine_->step();
  engine_->step();
  EXPECT_LT(rect->sizeDelta.x, size.x);
  EXPECT_LT(img->color.r, 1.0f);
  engine_->input().release(p);
  engine_->step();
  engine_->step();
  EXPECT_EQ(rect->sizeDelta, size);
  EXPECT_FLOAT_EQ(img->color.r, 1.0f);
  auto* menu = eng::find("MainMenu")->getComponent<game::MainMenu>();
  EXPECT_TRUE(menu->gameOpening()) << "the tap at the edge chose the game";
}

TEST_F(ShellFlow, TheBackKeyInEachScene) {
  // The parents' zone, the game, the toy room and the custom board: back to
  // the menu behind the overlay, with the back sound.
  engine_->prefs().setInt("game_type", 1);
  for (int scene : {2, 3, 4, 5}) {
    if (!engine_->hasScene(scene)) continue;
    SCOPED_TRACE(scene);
    open(scene);
    backKey(0);
    EXPECT_EQ(audio()->lastSoundClip, 1);
    EXPECT_EQ(engine_->scene().number(), scene) << "the overlay fills first";
    EXPECT_TRUE(waitForScene(1, 2));
  }

  // The menu: a short press stays, even many of them.
  for (int i = 0; i < 5; ++i) backKey(1.5f);
  EXPECT_FALSE(engine_->quitting());
  EXPECT_EQ(engine_->scene().number(), 1);
  // Held for 2 s it quits, and the level orders go with the quit.
  engine_->prefs().setInt("game_order_1", 4);
  engine_->prefs().setInt("a_toy_3", 1);
  engine_->input().backPress();
  engine_->step();
  const double pressed = engine_->time();
  for (int i = 0; i < 200 && !engine_->quitting(); ++i) engine_->step();
  EXPECT_TRUE(engine_->quitting());
  EXPECT_NEAR(engine_->time() - pressed, 2.0, 1.5 / 60);
  EXPECT_FALSE(engine_->prefs().hasKey("game_order_1"));
  EXPECT_EQ(engine_->prefs().getInt("a_toy_3"), 1);
}

TEST_F(ShellFlow, TheBackKeyHeldOnTheSplashQuitsAndATapWaitsForTheMenu) {
  open(0);
  backKey(0.5f);
  EXPECT_FALSE(engine_->quitting());
  ASSERT_TRUE(waitForScene(1, 3));
  start();
  open(0);
  engine_->input().backPress();
  seconds(2.1f);
  EXPECT_TRUE(engine_->quitting());
}

// The first tap that starts a scene change locks the menu's other
// scene-changing buttons (the games, the toy room, the parents' gate) until
// the scene changes: the scene that opens is the one chosen first, the game
// type is stored only for a game that opens, and the loading bar only fills.
TEST_F(ShellFlow, OneSceneChangeAtATimeFromTheMenu) {
  struct Case {
    const char* first;
    const char* second;  // tapped next; the parents' gate is held
    int scene;
    int gameType;  // 0: not stored
  } cases[] = {
      {"GameRenk", "ToyRoom", 3, 1},
      {"GameRenk", "GameSekil", 3, 1},
      {"GameBoyut", "ParentsZone", 3, 2},
      {"ToyRoom", "GameSekil", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    engine_->prefs().deleteKey("game_type");
    open(1);
    tap(c.first);
    eng::Object* second = eng::find(c.second);
    ASSERT_NE(second, nullptr);
    auto r = second->getComponent<eng::UIRect>()->screenRect();
    const eng::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    const bool hold = std::string(c.second) == "ParentsZone";
    engine_->input().press(p);
    engine_->step();
    if (!hold) {
      engine_->input().release(p);
      engine_->step();
    }
    auto* overlay = eng::find("Loading")->getComponent<game::LoadingScript>();
    eng::Image* fill = overlay->btn->object().getComponent<eng::Image>();
    float lastFill = 0;
    for (int frame = 0; frame < 5 * 60 && engine_->scene().number() == 1; ++frame) {
      EXPECT_GE(fill->fillAmount, lastFill) << "frame " << frame;
      lastFill = fill->fillAmount;
      engine_->step();
    }
    if (hold) engine_->input().release(p);
    EXPECT_EQ(engine_->scene().number(), c.scene);
    EXPECT_EQ(engine_->prefs().hasKey("game_type") ? engine_->prefs().getInt("game_type") : 0, c.gameType);
  }
}

TEST_F(ShellFlow, ButtonsOfScenesThatDoNotExistYetKeepTheChildInTheMenu) {
  open(1);
  for (const char* button : {"ToyRoom", "ParentsZone"}) {
    std::string scene = std::string("scene") + (std::string(button) == "ToyRoom" ? "4" : "2") + ".xml";
    if (fs::exists(test_paths::assetDir() / "scenes" / scene)) continue;
    SCOPED_TRACE(button);
    tap(button);
    seconds(1.5f);
    EXPECT_EQ(engine_->scene().number(), 1);
    EXPECT_FALSE(shown("Loading")) << "no overlay is left over the menu";
  }
}

}  // namespace
