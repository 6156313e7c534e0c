// MainMenu and Splash on small scenes written by the test: the splash timing,
// the call cycle of the shown character, the new-toy glow, the first-run
// placement, the three game choices with their wait, and the tap that brings
// the next character forward.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/render/sprite.h"
#include "game/register.h"
#include "game/common/audio_controller.h"
#include "game/shell/loading_script.h"
#include "game/shell/main_menu.h"
#include "shell_scenes.h"

namespace {

using game::AudioController;
using game::MainMenu;

// One engine step, given that seconds() counts 60 steps to the second. Timing tolerances are
// multiples of it: 2.5 * kFrame is about 0.042 s.
constexpr float kFrame = 1.0f / 60.0f;

// One character whose "state" starts at 0, so a 1 read later was set by the menu. Position, scale
// and order differ per caller, because the placement tests compare them with what the menu writes.
std::string characterXml(const char* name, const char* position, const char* scale, int order) {
  return std::string("  <object name=\"") + name + "\" position=\"" + position + "\" scale=\"" + scale + "\">\n" +
         "    <SpriteRenderer sortingOrder=\"" + std::to_string(order) + "\" color=\"1 1 1 0.5\"/>\n" +
         "    <Animator><param name=\"state\" type=\"int\" value=\"0\"/></Animator>\n  </object>\n";
}

// The menu as the tests need it: the three characters (lumbo placed away from
// objectStart, half transparent, so the first-run placement shows), the glow,
// the menu component with `menuAttrs` added, and the shell pieces.
std::string menuXml(const std::string& menuAttrs = "") {
  // `menuAttrs` lands inside the MainMenu tag, so it has to be attribute text such as
  // currentCharacter="2". The object names here must match the lumbo, zarvelSpr and dopsySpr
  // attributes below.
  return shell_test::audioControllerXml(true) + shell_test::loadingXml() + shell_test::menuButtonsXml() +
         characterXml("lumbo", "7 7 0", "0.3", 0) + characterXml("zarvel", "3 -4 0", "0.5", 0) +
         characterXml("dopsy", "-3 -4 0", "0.5", 0) +
         "  <object name=\"isima\"><Animator><param name=\"play\" type=\"bool\" value=\"false\"/></Animator></object>\n"
         "  <object name=\"Menu\">\n"
         "    <MainMenu objectLoading=\"Loading\" lumbo=\"lumbo\" zarvelSpr=\"zarvel\" dopsySpr=\"dopsy\"\n"
         "              objectStart=\"0 -1 0\" objectRight=\"3 -4 0\" objectLeft=\"-3 -4 0\" front=\"1 1 1\"\n"
         "              back=\"0.5 0.5 1\" " +
         menuAttrs + "/>\n  </object>\n";
}

// Scene 1 is the menu and scene 3 the one a game choice leads to. Prefs belong to the engine, not
// to a scene, so within one test they survive each open().
class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : engine_(assets_.config()) {
    game::registerGameComponents(engine_.registry());
    // The three game-choice lines last differently, so each wait shows.
    shell_test::writeWav(assets_.root() / "Audio" / "s6.wav", 0.5f);
    // s6, s9 and s12 are the clips later read back as 6, 9 and 12, the choice lines of characters
    // 0, 1 and 2. The `line` column of the game-choice table must repeat these lengths.
    shell_test::writeWav(assets_.root() / "Audio" / "s9.wav", 1.25f);
    shell_test::writeWav(assets_.root() / "Audio" / "s12.wav", 2.0f);
    assets_.writeScene(1, menuXml());
    // The target scene needs no working game: the tests check only that its number is reached.
    assets_.writeScene(3, shell_test::audioControllerXml(true) + "  <object name=\"GamePlay\"/>\n");
  }

  // The single step runs the menu's first frame, so callers see its first call and placement
  // already done. Opening again replaces the scene, so pointers fetched before must be looked up
  // anew. EXPECT is used because gtest's ASSERT macros need a function returning void.
  MainMenu* open(int scene = 1) {
    EXPECT_TRUE(engine_.loadSceneNow(scene));
    engine_.step();
    return menu();
  }
  MainMenu* menu() const {
    eng::Object* o = eng::find("Menu");
    return o ? o->getComponent<MainMenu>() : nullptr;
  }
  AudioController* audio() const {
    eng::Object* o = eng::find("AudioController");
    return o ? o->getComponent<AudioController>() : nullptr;
  }
  // Gives 1 while the character talks and 0 while it rests. There is no null check: the named
  // object must be in the scene and carry an Animator.
  int talking(const char* name) const { return eng::find(name)->getComponent<eng::Animator>()->getInteger("state"); }

  // Steps until the scene is no longer `scene`; returns the seconds that took.
  float secondsUntilLeaving(int scene, float limit = 10) {
    // Measured in engine time, not wall-clock time. If the scene never changes, the loop gives up
    // after `limit` seconds, and the caller's check of the scene number then fails instead of the
    // test hanging.
    const double t0 = engine_.time();
    while (engine_.scene().number() == scene && engine_.time() - t0 < limit) engine_.step();
    return float(engine_.time() - t0);
  }
  void seconds(float s) {
    // Adding 0.5 before the cut to int rounds to the nearest frame; otherwise a product just under
    // a whole number would lose one. For 1.25 s less two frames this gives 73 steps.
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine_.step();
  }

  // Must stay declared before engine_: the constructor takes the engine's config from it, and
  // members are built in declaration order and destroyed in reverse, so the directory also
  // outlives the engine.
  shell_test::AssetDir assets_;
  eng::Engine engine_;
};

TEST(SplashTest, PopsTheLogoAndOpensTheMenuAfterTwoPointThreeSeconds) {
  shell_test::AssetDir assets;
  eng::Engine engine(assets.config());
  game::registerGameComponents(engine.registry());
  assets.writeScene(
      0, shell_test::audioControllerXml(true) +
             "  <object name=\"Logo\">\n"
             "    <Animation><state name=\"pop\" length=\"0.5\"><key t=\"0\" scale=\"0.2\"/>"
             "<key t=\"0.5\" scale=\"1\"/></state></Animation>\n"
             "    <Animator><param name=\"Splash\" type=\"trigger\"/><rule state=\"pop\" when=\"Splash\"/></Animator>\n"
             "    <Splash Bubble=\"Audio/s5\"/>\n  </object>\n");
  assets.writeScene(1, "  <object name=\"Menu\"/>\n");
  ASSERT_TRUE(engine.loadSceneNow(0));
  engine.step();
  auto* animation = eng::find("Logo")->getComponent<eng::Animation>();
  // One step after loading is enough: the trigger is set and the rule that leads to "pop" has
  // already been applied.
  EXPECT_EQ(animation->playingState(), "pop") << "the Splash trigger starts the pop";
  auto* ac = eng::find("AudioController")->getComponent<AudioController>();
  EXPECT_TRUE(ac->soundSource->isPlaying()) << "the bubble sounds with the pop";

  while (engine.scene().number() == 0 && engine.time() < 5) engine.step();
  EXPECT_EQ(engine.scene().number(), 1);
  // Time runs from the engine's start, and the loop above stops at 5 s, so a splash that never
  // ends fails here and at the scene check.
  EXPECT_NEAR(engine.time(), 2.3, 2.5 * kFrame);
}

TEST(SplashTest, TheBubbleIsSilentWithSoundsOff) {
  shell_test::AssetDir assets;
  eng::Engine engine(assets.config());
  game::registerGameComponents(engine.registry());
  // Set before the scene loads, since the bubble would sound within the first step.
  engine.prefs().setInt("soundState", 0);
  assets.writeScene(
      0, shell_test::audioControllerXml(true) + "  <object name=\"Logo\"><Splash Bubble=\"Audio/s5\"/></object>\n");
  ASSERT_TRUE(engine.loadSceneNow(0));
  engine.step();
  EXPECT_FALSE(eng::find("AudioController")->getComponent<AudioController>()->soundSource->isPlaying());
}

TEST_F(MainMenuTest, TheFirstCallComesOnTheFirstFrameThenEveryFourOrFiveSeconds) {
  MainMenu* m = open();
  AudioController* ac = audio();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(talking("lumbo"), 1) << "lumbo talks from the first frame";
  EXPECT_EQ(m->state, 1);
  EXPECT_FALSE(m->firstTime);
  EXPECT_EQ(ac->soundClipsPlayed, 0) << "the call sounds 0.5 s later";

  struct Call {
    double at;       // frame of the call
    double soundAt;  // when its clip started
    int clip;
  };
  // The first call was made inside open(), before this loop could see it, so it is entered by
  // hand. The -1 values mean that no clip has been heard yet.
  std::vector<Call> calls{{engine_.time(), -1, -1}};
  // randomTimer holds the level time at which the next call is due, so a changed value is how the
  // loop recognises that a call was made.
  float timer = m->randomTimer;
  int played = 0;
  bool quietSeen = false;
  while (engine_.time() < 30) {
    engine_.step();
    // A new clip is credited to the latest call. This pairs them rightly because the clip follows
    // its call by 0.5 s while calls are at least 4 s apart.
    if (ac->soundClipsPlayed > played) {
      played = ac->soundClipsPlayed;
      calls.back().soundAt = engine_.time();
      calls.back().clip = ac->lastSoundClip;
      EXPECT_FLOAT_EQ(ac->lastSoundVolume, 1.5f);
    }
    if (m->randomTimer != timer) {
      calls.push_back({engine_.time(), -1, -1});
      timer = m->randomTimer;
      EXPECT_EQ(talking("lumbo"), 1);
    } else if (timer - engine_.timeSinceLevelLoad() <= 2 && !quietSeen) {
      // From 2 s before the next call the character rests.
      EXPECT_EQ(talking("lumbo"), 0);
      EXPECT_EQ(m->state, 0);
      // Limits the rest check to one per cycle. With a call due at 14 s it is checked at 12 s; at
      // 14 s the timer moves on to 18 or 19, and the next frame, with more than 2.1 s left, arms
      // it again.
      quietSeen = true;
    } else if (timer - engine_.timeSinceLevelLoad() > 2.1f) {
      quietSeen = false;
    }
  }
  // With gaps of at most 5 s, calls near 0, 5, 10, 15, 20 and 25 s are the fewest that fit into 30
  // s.
  ASSERT_GE(calls.size(), 6u);
  std::set<int> clips;
  // The last call is left out: it has no successor to measure a gap to, and its clip may still
  // have been waiting when the loop ended.
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(calls[i].soundAt - calls[i].at, 0.5, 1.5 * kFrame);
    EXPECT_TRUE(calls[i].clip == 7 || calls[i].clip == 8) << calls[i].clip;
    clips.insert(calls[i].clip);
    const double gap = calls[i + 1].at - calls[i].at;
    EXPECT_TRUE(std::abs(gap - 4) < 1.5 * kFrame || std::abs(gap - 5) < 1.5 * kFrame) << gap;
  }
  EXPECT_EQ(clips.size(), 2u) << "both of lumbo's calls are heard";
}

TEST_F(MainMenuTest, WhileTheStartUpSplashShowsTheFirstCallIsSkipped) {
  // Raised before open() because the first call falls in that one step, and lowered straight
  // after, so only this call is affected.
  engine_.setSplashShowing(true);
  MainMenu* m = open();
  engine_.setSplashShowing(false);
  EXPECT_EQ(talking("lumbo"), 0);
  EXPECT_EQ(m->state, 1) << "the cycle runs on";
  seconds(1);
  EXPECT_EQ(audio()->soundClipsPlayed, 0);
  seconds(5);
  // Six seconds in, the second call has come at 4 or 5 s and sounded by 5.5 s, while a third
  // cannot come before 8 s; hence exactly one clip.
  EXPECT_EQ(audio()->soundClipsPlayed, 1) << "the next call of the cycle is heard";
}

TEST_F(MainMenuTest, NewToyGlow) {
  struct Case {
    int stored;  // -1: missing
    bool glow;
  };
  for (Case c : {Case{-1, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    // All cases share one engine, so the value left by the case before must be deleted or
    // overwritten here.
    if (c.stored < 0)
      engine_.prefs().deleteKey("NewToy");
    else
      engine_.prefs().setInt("NewToy", c.stored);
    open();
    EXPECT_EQ(eng::find("isima")->getComponent<eng::Animator>()->getBool("play"), c.glow);
    // A missing key is created as 0, while a stored value stays as it was: showing the glow does
    // not use up the 1.
    EXPECT_TRUE(engine_.prefs().hasKey("NewToy"));
    EXPECT_EQ(engine_.prefs().getInt("NewToy"), c.stored < 0 ? 0 : c.stored);
  }
}

TEST_F(MainMenuTest, TheFirstRunPutsLumboInFrontAndLaterRunsLeaveTheScenePlacement) {
  MainMenu* m = open();
  EXPECT_EQ(engine_.prefs().getString("character"), "lumbo");
  EXPECT_EQ(m->lastCharacter, "lumbo");
  eng::Object* lumbo = eng::find("lumbo");
  // The expected place and scale are the menu's objectStart and front, not the 7 7 0 and 0.3
  // written for lumbo in the scene.
  EXPECT_EQ(lumbo->position(), eng::Vec3(0, -1, 0));
  EXPECT_EQ(lumbo->localScale(), eng::Vec3(1, 1, 1));
  auto* sr = lumbo->getComponent<eng::SpriteRenderer>();
  EXPECT_EQ(sr->sortingOrder, 1);
  EXPECT_FLOAT_EQ(sr->color.a, 1.0f);
  EXPECT_EQ(m->lumboSpr.get(), sr);

  // A later run: the key exists, the scene's placement and character stay.
  assets_.writeScene(1, menuXml("currentCharacter=\"2\""));
  // The same engine loads the rewritten scene, so the "character" key stored by the first run is
  // still there.
  m = open();
  lumbo = eng::find("lumbo");
  EXPECT_EQ(lumbo->position(), eng::Vec3(7, 7, 0));
  EXPECT_FLOAT_EQ(lumbo->getComponent<eng::SpriteRenderer>()->color.a, 0.5f);
  EXPECT_EQ(m->currentCharacter, 2);
  // Longer than the 0.5 s between a call and its clip, so the shown character's call has been
  // heard.
  seconds(0.6f);
  EXPECT_TRUE(audio()->lastSoundClip == 13 || audio()->lastSoundClip == 14 || audio()->lastSoundClip == 16)
      << "dopsy calls: " << audio()->lastSoundClip;
}

// Each game button stores its type and opens the game after the character's
// line and the overlay's delay, with or without sounds, and with every character.
TEST_F(MainMenuTest, EachGameChoiceStoresItsTypeAndOpensTheGameAfterTheLineAndTheOverlay) {
  struct Case {
    const char* type;
    int stored;
    int character;
    int clip;
    float line;  // seconds of the character's game-choice clip
    bool sounds;
  };
  // The clip and its length follow the character, the stored number follows the type. The silent
  // rows keep their length because the wait is the same without sound.
  const Case cases[] = {
      {"renk", 1, 0, 6, 0.5f, true},   {"boyut", 2, 1, 9, 1.25f, true}, {"sekil", 3, 2, 12, 2.0f, true},
      {"renk", 1, 1, 9, 1.25f, false}, {"sekil", 3, 0, 6, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " character " + std::to_string(c.character) + (c.sounds ? "" : " silent"));
    engine_.prefs().setInt("soundState", c.sounds ? 1 : 0);
    // Removed for each row, so the check before the overlay cannot see the type stored by the row
    // before.
    engine_.prefs().deleteKey("game_type");
    MainMenu* m = open();
    // Set directly instead of by tapping, so no slide or newcomer's call mixes with the choice.
    m->currentCharacter = c.character;
    AudioController* ac = audio();
    ac->changeSoundState(c.sounds ? 1 : 0);
    const int before = ac->soundClipsPlayed;
    m->openGame(c.type);
    EXPECT_TRUE(m->gameOpening());
    if (c.sounds) {
      EXPECT_EQ(ac->lastSoundClip, c.clip);
      EXPECT_FLOAT_EQ(ac->lastSoundVolume, 1.5f);
      EXPECT_EQ(ac->soundClipsPlayed, before + 1);
    } else {
      EXPECT_EQ(ac->soundClipsPlayed, before) << "silent, yet the menu waits the line's length";
    }
    auto* overlay = eng::find("Loading")->getComponent<game::LoadingScript>();
    // Stops two frames short of the line's end, for example after 28 steps of a 0.5 s line, to
    // show that neither the overlay nor the stored type comes early.
    seconds(c.line - 2 * kFrame);
    EXPECT_FALSE(overlay->isActive) << "the overlay waits for the line";
    EXPECT_FALSE(engine_.prefs().hasKey("game_type"));
    const float left = secondsUntilLeaving(1);
    EXPECT_EQ(engine_.scene().number(), 3);
    EXPECT_EQ(engine_.prefs().getInt("game_type"), c.stored);
    // What remains is the two frames held back above plus the overlay's one second, about 1.033 s
    // in all.
    EXPECT_NEAR(left, 1.0f + 2 * kFrame, 2.5 * kFrame) << "then the overlay's treshold";
  }
}

TEST_F(MainMenuTest, ASecondChoiceWhileOpeningAndLateCallsDoNothing) {
  MainMenu* m = open();
  AudioController* ac = audio();
  seconds(0.2f);  // lumbo's first call is still waiting for its 0.5 s
  m->openGame("boyut");
  m->openGame("sekil");
  m->nextCharacter();
  EXPECT_EQ(m->currentCharacter, 0) << "the characters stay while a game opens";
  // The one clip is the line of the first choice; the second choice and the tap added none.
  EXPECT_EQ(ac->soundClipsPlayed, 1);
  EXPECT_EQ(ac->lastSoundClip, 6);
  // Brings the time since opening to about 0.65 s, past the 0.5 s at which lumbo's call would have
  // sounded.
  seconds(0.45f);
  EXPECT_EQ(ac->soundClipsPlayed, 1) << "the call whose wait ended after the choice stays silent";
  secondsUntilLeaving(1);
  EXPECT_EQ(engine_.prefs().getInt("game_type"), 2);
  EXPECT_EQ(ac->soundClipsPlayed, 1);
}

TEST_F(MainMenuTest, AnUnknownTypeKeepsTheStoredOneAndNoControllerMeansNoWait) {
  // A known value to start from, so that an unknown type overwriting it would show.
  engine_.prefs().setInt("game_type", 2);
  MainMenu* m = open();
  eng::destroy(eng::find("AudioController"));
  // Lets the destruction take effect before the choice is made.
  engine_.step();
  m->openGame("kare");
  const float left = secondsUntilLeaving(1);
  EXPECT_EQ(engine_.scene().number(), 3);
  EXPECT_EQ(engine_.prefs().getInt("game_type"), 2);
  // With no line to wait for, only the overlay's second and about a frame are left.
  EXPECT_NEAR(left, 1.0f + kFrame, 2.5 * kFrame);
}

TEST_F(MainMenuTest, ATapBringsTheNextCharacterForwardAndItCallsAtOnce) {
  MainMenu* m = open();
  AudioController* ac = audio();
  const char* names[] = {"lumbo", "zarvel", "dopsy"};
  // Indexed like `names` by currentCharacter: the clips each character may call with.
  const std::set<int> calls[] = {{7, 8}, {10, 11}, {13, 14, 16}};
  // Starting from 0, three taps go once round and the fourth brings zarvel forward a second time,
  // from places reached by sliding.
  for (int expected : {1, 2, 0, 1}) {
    SCOPED_TRACE(expected);
    const int previous = m->currentCharacter;
    // In the first round lumbo's opening call is still waiting for its 0.5 s at the tap, so the
    // clip check below also shows that it does not replace the newcomer's.
    seconds(0.3f);
    m->nextCharacter();
    EXPECT_EQ(m->currentCharacter, expected);
    EXPECT_EQ(talking(names[previous]), 0) << "the one going back stops talking";
    engine_.step();
    EXPECT_EQ(talking(names[expected]), 1) << "the newcomer calls on the next frame";
    seconds(0.55f);
    EXPECT_EQ(calls[expected].count(ac->lastSoundClip), 1u) << ac->lastSoundClip;
    seconds(2);
    EXPECT_FALSE(m->moveLeft || m->moveRight) << "the slide is over";
    for (int n = 0; n < 3; ++n) {
      eng::Object* o = eng::find(names[n]);
      // Places count from the one in front: 0 front, 1 right, 2 left. The + 3 keeps the remainder
      // from going negative. With expected 2, lumbo gets 1, zarvel 2 and dopsy 0.
      const int place = (n - expected + 3) % 3;
      const eng::Vec3 where = place == 0 ? m->objectStart : place == 1 ? m->objectRight : m->objectLeft;
      EXPECT_EQ(o->position(), where) << names[n];
      EXPECT_EQ(o->localScale(), place == 0 ? m->front : m->back) << names[n];
      EXPECT_EQ(o->getComponent<eng::SpriteRenderer>()->sortingOrder, place == 0 ? 1 : 0) << names[n];
    }
  }
}

TEST_F(MainMenuTest, TheChoiceLineIsTheShownCharacters) {
  MainMenu* m = open();
  // Two taps with no step between them: each moves currentCharacter at once, from 0 to 1 to 2,
  // without waiting for the slide.
  m->nextCharacter();
  m->nextCharacter();
  m->openGame("renk");
  EXPECT_EQ(audio()->lastSoundClip, 12) << "dopsy's line";
}

}  // namespace
