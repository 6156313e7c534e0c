// LoadLevel and LoadingScript: the overlay's fill and delay before a scene
// change, the music start and the music/sound buttons of the shell scenes,
// the button sounds, and clearing the level orders when the application quits.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/common/audio_controller.h"
#include "game/shell/load_level.h"
#include "game/shell/loading_script.h"
#include "shell_scenes.h"

namespace {

using game::AudioController;
using game::LoadingScript;
using game::LoadLevel;

// Runs the shell components in small scenes that the fixture writes into its own asset folder.
// Opening a scene and stepping once starts its components, which begin the music and connect the
// buttons. openScene on LoadLevel switches on the LoadingScript overlay, which fills its bar over
// the delay and then changes the scene. The AudioController outlives scene changes, so its play
// counters add up within a test. The on and off states and the level orders are kept in the
// engine's prefs.
template <class T>
T* componentOn(const char* name) {
  eng::Object* o = eng::scene().findAny(name);
  return o ? o->getComponent<T>() : nullptr;
}

// A missing object, a missing image and a switched-off image all give false, so a false result
// alone does not prove that the mark exists.
bool markShown(const char* name) {
  auto* img = componentOn<eng::Image>(name);
  return img && img->enabled();
}

class LoadLevelTest : public ::testing::Test {
 protected:
  LoadLevelTest() : engine_(assets_.config()) {
    game::registerGameComponents(engine_.registry());
    const std::string shell = shell_test::audioControllerXml(true) + shell_test::loadingXml();
    // Scene 1 has the shell and the menu buttons, scene 2 the shell alone, and scene 3 only the
    // controller, so nothing there starts the music.
    assets_.writeScene(1, shell + shell_test::menuButtonsXml());
    assets_.writeScene(2, shell);
    assets_.writeScene(3, shell_test::audioControllerXml(true) + "  <object name=\"GamePlay\"/>\n");
  }

  // The step after the load lets the components start, and without it neither music nor listeners
  // would be in place. A failed load is only recorded, since a fatal check cannot be used in a
  // function that returns a value.
  AudioController* open(int scene) {
    EXPECT_TRUE(engine_.loadSceneNow(scene));
    engine_.step();
    return componentOn<AudioController>("AudioController");
  }

  // Has to stay declared before engine_, whose configuration is taken from it during construction.
  // It is then also destroyed after the engine.
  shell_test::AssetDir assets_;
  eng::Engine engine_;
};

TEST_F(LoadLevelTest, ShellScenesStartTheMusicWhenItIsSilent) {
  struct Case {
    int scene;
    bool plays;
  };
  for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.scene);
    AudioController* ac = open(c.scene);
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->musicSource->isPlaying(), c.plays);
    // The controller lives on into the next scene, so music left playing here would make scene 3
    // look as if it had started it.
    ac->stopMusicClip();
  }
}

TEST_F(LoadLevelTest, EnteringAShellSceneWhileTheMusicPlaysDoesNotRestartIt) {
  AudioController* ac = open(1);
  ASSERT_EQ(ac->musicClipsPlayed, 1);
  for (int scene : {2, 1, 2}) {
    SCOPED_TRACE(scene);
    // Each scene describes a controller of its own, yet the lookup must still return the first
    // one.
    EXPECT_EQ(open(scene), ac) << "the persistent controller lives on";
    EXPECT_EQ(ac->musicClipsPlayed, 1);
    EXPECT_TRUE(ac->musicSource->isPlaying());
  }
}

TEST_F(LoadLevelTest, WithMusicSwitchedOffNothingStartsAndTheMarkShows) {
  // Both states are stored before the scene opens, because they are read when it starts. With
  // nothing stored, music counts as on, as the tests above rely on.
  engine_.prefs().setInt("musicState", 0);
  engine_.prefs().setInt("soundState", 0);
  AudioController* ac = open(1);
  EXPECT_FALSE(ac->musicSource->isPlaying());
  EXPECT_EQ(ac->musicClipsPlayed, 0);
  EXPECT_TRUE(markShown("MusicOff"));
  EXPECT_TRUE(markShown("SoundOff"));
  open(2);
  EXPECT_FALSE(ac->musicSource->isPlaying());
}

TEST_F(LoadLevelTest, TheMenuButtonsToggleMusicAndSound) {
  AudioController* ac = open(1);
  auto* music = componentOn<eng::Button>("MusicOn");
  auto* sound = componentOn<eng::Button>("SoundOn");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(sound, nullptr);
  // Each button must have exactly one listener, since a second would toggle the state straight
  // back on the same click.
  EXPECT_EQ(music->listenerCount(), 1u);
  EXPECT_EQ(sound->listenerCount(), 1u);

  eng::LogCapture log;
  music->click();
  EXPECT_TRUE(log.contains("1-ST"));
  // No value was stored before, so the first click goes from the default "on" to 0 and the second
  // back to 1.
  EXPECT_EQ(engine_.prefs().getInt("musicState"), 0);
  EXPECT_FALSE(ac->musicSource->isPlaying());
  EXPECT_TRUE(markShown("MusicOff"));
  music->click();
  EXPECT_EQ(engine_.prefs().getInt("musicState"), 1);
  EXPECT_TRUE(ac->musicSource->isPlaying());

  sound->click();
  EXPECT_EQ(engine_.prefs().getInt("soundState"), 0);
  EXPECT_TRUE(markShown("SoundOff"));
  sound->click();
  EXPECT_EQ(engine_.prefs().getInt("soundState"), 1);
  EXPECT_FALSE(markShown("SoundOff"));

  // Coming back to the menu wires the buttons afresh, never twice.
  open(2);
  // Scene 2 has no menu buttons, so the ones checked here belong to the newly loaded scene 1.
  open(1);
  EXPECT_EQ(componentOn<eng::Button>("MusicOn")->listenerCount(), 1u);
}

TEST_F(LoadLevelTest, OpenSceneShowsTheOverlayAndChangesSceneAfterTheDelay) {
  open(1);
  auto* overlay = componentOn<LoadingScript>("Loading");
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->isActive);
  // The delay in seconds. At 1 the fill simply equals the seconds waited.
  EXPECT_FLOAT_EQ(overlay->treshold, 1.0f);
  componentOn<LoadLevel>("Shell")->openScene(2);
  EXPECT_TRUE(overlay->isActive);
  EXPECT_TRUE(markShown("Bg"));
  EXPECT_TRUE(markShown("Frame"));
  eng::Object* progress = eng::scene().findAny("Progress");
  EXPECT_TRUE(progress->activeSelf());
  auto* fill = progress->getComponent<eng::Image>();

  const float started = engine_.timeSinceLevelLoad();
  // The limit of 3 seconds ends the loop if the scene never changes, so the test fails and does
  // not hang.
  while (engine_.scene().number() == 1 && engine_.timeSinceLevelLoad() - started < 3) {
    const float elapsed = engine_.timeSinceLevelLoad() - started;
    engine_.step();
    // The fill image belonged to scene 1, so it must not be read once the scene has changed.
    if (engine_.scene().number() != 1) break;
    // the fill follows the time waited, reaching 1 when the scene changes
    EXPECT_NEAR(fill->fillAmount, elapsed + engine_.deltaTime(), 0.02f);
  }
  EXPECT_EQ(engine_.scene().number(), 2);
  EXPECT_GE(engine_.time(), 1.0);
}

TEST_F(LoadLevelTest, RestartingTheOverlayRestartsTheFillButAFullFillStays) {
  open(1);
  auto* overlay = componentOn<LoadingScript>("Loading");
  auto* fill = componentOn<eng::Image>("Progress");
  overlay->treshold = 100;  // long enough to watch the fill without a scene change
  overlay->setActive();
  for (int i = 0; i < 60; ++i) engine_.step();
  const float after1s = fill->fillAmount;
  // 60 steps are one second, and 1 / 100 of the delay gives 0.01.
  EXPECT_NEAR(after1s, 0.01f, 0.001f);
  overlay->setActive();
  engine_.step();
  // The second setActive sets the waited time back to zero, so after one step the fill is about
  // 0.00017.
  EXPECT_LT(fill->fillAmount, after1s);

  // Set by hand while the delay is still running. The overlay leaves a full bar alone, where it
  // would otherwise write a small fraction again on the next step.
  fill->fillAmount = 1.0f;
  for (int i = 0; i < 10; ++i) engine_.step();
  EXPECT_EQ(fill->fillAmount, 1.0f);
}

TEST_F(LoadLevelTest, OpeningAMissingSceneKeepsTheCurrentOne) {
  open(1);
  eng::LogCapture log;
  componentOn<LoadLevel>("Shell")->openScene(42);
  // 90 steps are 1.5 seconds, enough to pass the overlay's delay of 1 second, so the change has
  // been tried by then.
  for (int i = 0; i < 90; ++i) engine_.step();
  EXPECT_EQ(engine_.scene().number(), 1);
  EXPECT_TRUE(log.containsSubstring("42"));
}

TEST_F(LoadLevelTest, ButtonSoundsPlayClipsZeroAndOneLoudly) {
  AudioController* ac = open(2);
  auto* shell = componentOn<LoadLevel>("Shell");
  shell->playGameSound();
  EXPECT_EQ(ac->lastSoundClip, 0);
  EXPECT_FLOAT_EQ(ac->lastSoundVolume, 1.5f);
  shell->backGameSound();
  EXPECT_EQ(ac->lastSoundClip, 1);
  EXPECT_FLOAT_EQ(ac->lastSoundVolume, 1.5f);
  // One clip per call, which shows that neither button plays a sound twice.
  EXPECT_EQ(ac->soundClipsPlayed, 2);

  // Without a controller the buttons are silent and nothing breaks.
  eng::destroy(eng::find("AudioController"));
  shell->playGameSound();
  shell->backGameSound();
}

TEST_F(LoadLevelTest, QuittingDeletesTheThreeLevelOrdersAndKeepsEverythingElse) {
  open(2);
  auto& prefs = engine_.prefs();
  // Key 0 is set as well, to show that only the orders 1 to 3 are deleted and not everything that
  // begins with game_order_.
  for (int type : {0, 1, 2, 3}) prefs.setInt("game_order_" + std::to_string(type), 5);
  prefs.setInt("game_type", 2);
  prefs.setInt("musicState", 0);
  prefs.setInt("a_toy_4", 2);
  prefs.setString("a_toy_4_x", "1.5");
  engine_.quit();
  engine_.run(5);
  for (int type : {1, 2, 3}) EXPECT_FALSE(prefs.hasKey("game_order_" + std::to_string(type))) << type;
  EXPECT_TRUE(prefs.hasKey("game_order_0"));
  // The toy entries, the game type and the music state have to survive the quit with their values
  // unchanged.
  EXPECT_EQ(prefs.getInt("game_type"), 2);
  EXPECT_EQ(prefs.getInt("musicState"), 0);
  EXPECT_EQ(prefs.getInt("a_toy_4"), 2);
  EXPECT_EQ(prefs.getString("a_toy_4_x"), "1.5");
}

TEST_F(LoadLevelTest, WithoutAnOverlayTheSceneStillChanges) {
  open(2);
  auto* shell = componentOn<LoadLevel>("Shell");
  // Clears the link to the overlay, so openScene has nothing to show or to wait for.
  shell->objectLoading = {};
  eng::LogCapture log;
  shell->openScene(1);
  // A single step is enough here, because without the overlay there is no delay. The missing
  // overlay is reported in the log.
  engine_.step();
  EXPECT_EQ(engine_.scene().number(), 1);
  EXPECT_TRUE(log.containsSubstring("LoadingScript"));
}

}  // namespace
