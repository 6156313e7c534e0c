// AudioController: the stored switches and their off marks, the toggles, the
// channels that ignore play requests, ids outside the lists, and the single
// persistent instance across scene loads.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/common/audio_controller.h"
#include "shell_scenes.h"

namespace {

using game::AudioController;

// A missing object, a missing Image and a disabled Image all give false, so callers need no null
// checks of their own.
bool markShown(const char* name) {
  eng::Object* o = eng::scene().findAny(name);
  auto* img = o ? o->getComponent<eng::Image>() : nullptr;
  return img && img->enabled();
}

// Fixture that writes small scene files, loads one through open() and hands the test its live
// controller. Scenes 4 and 5 carry a persistent controller and scene 7 one that goes with its
// scene, so the scene number decides whether state survives a load.
class AudioControllerTest : public ::testing::Test {
 protected:
  AudioControllerTest() : engine_(assets_.config()) {
    game::registerGameComponents(engine_.registry());
    assets_.writeScene(4, shell_test::audioControllerXml(true) + shell_test::menuButtonsXml());
    assets_.writeScene(5, shell_test::audioControllerXml(true) + "  <object name=\"Other\"/>\n");
    // A controller that does not live on, so that each load reads the switches afresh.
    assets_.writeScene(7, shell_test::audioControllerXml(false) + shell_test::menuButtonsXml());
  }

  // Loads scene 4 (optionally with stored switches) and runs its first frame.
  AudioController* open(int music = -1, int sound = -1, int scene = 4) {
    // A negative argument leaves the key unset, which is how a first run is simulated, while 0 is
    // a real value and is stored. The switches must be in prefs before the load, because the
    // controller takes its state from them as its scene starts.
    if (music >= 0) engine_.prefs().setInt("musicState", music);
    if (sound >= 0) engine_.prefs().setInt("soundState", sound);
    EXPECT_TRUE(engine_.loadSceneNow(scene));
    engine_.step();
    eng::Object* o = eng::find("AudioController");
    return o ? o->getComponent<AudioController>() : nullptr;
  }

  // Declared before engine_ because members are built in declaration order and engine_ is
  // constructed from assets_.config(). Destruction runs in reverse, so the assets also outlast the
  // engine.
  shell_test::AssetDir assets_;
  eng::Engine engine_;
};

TEST_F(AudioControllerTest, FirstRunHasBothOnWithMarksHiddenAndWritesNothing) {
  AudioController* ac = open();
  ASSERT_NE(ac, nullptr);
  EXPECT_EQ(ac->musicState, 1);
  EXPECT_EQ(ac->soundState, 1);
  EXPECT_FALSE(markShown("MusicOff"));
  EXPECT_FALSE(markShown("SoundOff"));
  // Checks for the key rather than its value: the state of 1 above has to come from a default, not
  // from something written to prefs.
  EXPECT_FALSE(engine_.prefs().hasKey("musicState"));
  EXPECT_FALSE(engine_.prefs().hasKey("soundState"));
  EXPECT_FALSE(ac->musicSource->isPlaying()) << "no music is started by the controller itself";
  ASSERT_EQ(ac->soundList.size(), 17u);
  ASSERT_EQ(ac->musicList.size(), 1u);
}

TEST_F(AudioControllerTest, StoredSwitchesDecideTheMarksAndWhatPlays) {
  struct Case {
    int music, sound;
    bool musicMark, soundMark, musicPlays, soundPlays;
  };
  const Case cases[] = {
      {0, 0, true, true, false, false},
      {1, 1, false, false, true, true},
      {1, 0, false, true, true, false},
      {0, 1, true, false, false, true},
      // neither 0 nor 1: no mark (it is not 0) and yet nothing plays (it is not 1)
      {2, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.sound));
    AudioController* ac = open(c.music, c.sound, 7);
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(markShown("MusicOff"), c.musicMark);
    EXPECT_EQ(markShown("SoundOff"), c.soundMark);
    // The controller starts no music by itself, so what plays below is the result of these two
    // requests alone.
    ac->playMusicClip(0, 1);
    ac->playSoundClip(3, 1);
    EXPECT_EQ(ac->musicSource->isPlaying(), c.musicPlays);
    EXPECT_EQ(ac->soundSource->isPlaying(), c.soundPlays);
    // -1 is the value before any sound has played. It relies on each case having a new controller:
    // after 1/1 leaves 3 behind, a reused one would still show 3 in the 1/0 case.
    EXPECT_EQ(ac->lastSoundClip, c.soundPlays ? 3 : -1);
    EXPECT_EQ(engine_.prefs().getInt("musicState"), c.music) << "reading writes nothing back";
  }
}

TEST_F(AudioControllerTest, MusicToggleLogsStoresAndRestartsTheBackgroundMusic) {
  AudioController* ac = open();
  ac->playMusicClip(0, 1);
  ASSERT_TRUE(ac->musicSource->isPlaying());

  eng::LogCapture log;
  ac->MusicState();
  // The line carries the state before the switch: going from 1 to 0 logs "1-ST", and going back
  // logs "0-ST".
  EXPECT_TRUE(log.contains("1-ST"));
  EXPECT_EQ(ac->musicState, 0);
  EXPECT_EQ(engine_.prefs().getInt("musicState"), 0);
  EXPECT_TRUE(markShown("MusicOff"));
  EXPECT_FALSE(ac->musicSource->isPlaying());

  for (int i = 0; i < 30; ++i) engine_.step();
  // Read after the silent frames, so the +1 below counts only the start made by the second toggle.
  const int starts = ac->musicClipsPlayed;
  ac->MusicState();
  EXPECT_TRUE(log.contains("0-ST"));
  EXPECT_EQ(ac->musicState, 1);
  EXPECT_EQ(engine_.prefs().getInt("musicState"), 1);
  EXPECT_FALSE(markShown("MusicOff"));
  EXPECT_TRUE(ac->musicSource->isPlaying());
  EXPECT_EQ(ac->musicClipsPlayed, starts + 1);
  EXPECT_EQ(ac->lastMusicClip, 0);
  EXPECT_EQ(ac->musicSource->clip, ac->musicList[0]);
}

TEST_F(AudioControllerTest, SwitchingSoundsOffCutsWhatIsPlayingAndOnPlaysNothing) {
  AudioController* ac = open();
  ac->playSoundClip(2, 1);
  // A second clip on top of the first, so that switching off has to cut overlapping sounds and not
  // just one.
  ac->playSoundClip(15, 1);
  ASSERT_TRUE(ac->soundSource->isPlaying());

  ac->SoundState();
  EXPECT_EQ(ac->soundState, 0);
  EXPECT_EQ(engine_.prefs().getInt("soundState"), 0);
  EXPECT_TRUE(markShown("SoundOff"));
  EXPECT_FALSE(ac->soundSource->isPlaying());
  ac->playSoundClip(2, 1);
  EXPECT_FALSE(ac->soundSource->isPlaying()) << "an off channel ignores requests";

  // Taken after the ignored request. An unchanged count shows that switching sounds on replays
  // nothing, unlike music, which starts clip 0 again. changeSoundState sets the given state, where
  // SoundState flips the current one.
  const int played = ac->soundClipsPlayed;
  ac->changeSoundState(1);
  EXPECT_EQ(engine_.prefs().getInt("soundState"), 1);
  EXPECT_FALSE(markShown("SoundOff"));
  EXPECT_FALSE(ac->soundSource->isPlaying());
  EXPECT_EQ(ac->soundClipsPlayed, played);
}

TEST_F(AudioControllerTest, OneShotsOverlapAndStopSoundClipCutsThemAll) {
  AudioController* ac = open();
  ac->playSoundClip(2, 1);
  for (int i = 0; i < 30; ++i) engine_.step();
  ac->playSoundClip(4, 1);
  for (int i = 0; i < 40; ++i) engine_.step();  // the first ended, the second goes on
  // Clip 2 began 70 frames ago and clip 4 only 40, so the source must report playing as long as
  // one of its overlapping clips is still running.
  EXPECT_TRUE(ac->soundSource->isPlaying());
  ac->stopSoundClip();
  EXPECT_FALSE(ac->soundSource->isPlaying());
  ac->playMusicClip(0, 0.1f);
  ac->stopMusicClip();
  EXPECT_FALSE(ac->musicSource->isPlaying());
}

TEST_F(AudioControllerTest, AnIdOutsideItsListIsOneLogLineAndNothingPlays) {
  AudioController* ac = open();
  struct Case {
    bool music;
    int id;
  };
  // The lists hold 17 sounds and 1 music clip, so valid ids are 0 to 16 and just 0. 17 and 1 are
  // the first ids past each end. The controller is shared by the cases, which works because none
  // of them may raise a play count.
  for (Case c : {Case{false, 17}, Case{false, -1}, Case{false, 1000}, Case{true, 1}, Case{true, -3}}) {
    SCOPED_TRACE((c.music ? "music " : "sound ") + std::to_string(c.id));
    // A new capture for each case, so the single line expected below belongs to this request
    // alone.
    eng::LogCapture log;
    if (c.music)
      ac->playMusicClip(c.id, 1);
    else
      ac->playSoundClip(c.id, 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.containsSubstring(std::to_string(c.id)));
    EXPECT_FALSE(ac->musicSource->isPlaying());
    EXPECT_FALSE(ac->soundSource->isPlaying());
    EXPECT_EQ(ac->soundClipsPlayed + ac->musicClipsPlayed, 0);
  }
}

TEST_F(AudioControllerTest, ThePersistentControllerOutlivesSceneLoadsAndLaterOnesRemoveThemselves) {
  AudioController* first = open();
  ASSERT_NE(first, nullptr);
  first->playMusicClip(0, 1);
  // The second pass loads the same scene again, so the surviving controller has to win over a
  // newcomer more than once.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    ASSERT_TRUE(engine_.loadSceneNow(5));
    // The loaded scene brings a controller of its own. The count below is taken after a frame has
    // run, by which time the newcomer must be gone.
    engine_.step();
    EXPECT_NE(eng::find("Other"), nullptr);
    size_t controllers = 0;
    // Walks the objects instead of relying on find, which returns a single match and would not
    // reveal a leftover duplicate.
    eng::scene().forEach([&](eng::Object& o) { controllers += o.getComponent<AudioController>() ? 1 : 0; }, false);
    EXPECT_EQ(controllers, 1u);
    eng::Object* found = eng::find("AudioController");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getComponent<AudioController>(), first);
    EXPECT_EQ(AudioController::instance.get(), first);
    EXPECT_TRUE(first->musicSource->isPlaying()) << "the music goes on across the load";
  }
}

TEST_F(AudioControllerTest, WithoutPersistenceEachNewControllerTakesOver) {
  assets_.writeScene(6, shell_test::audioControllerXml(false));
  ASSERT_TRUE(engine_.loadSceneNow(6));
  engine_.step();
  AudioController* first = AudioController::instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(engine_.loadSceneNow(6));
  engine_.step();
  AudioController* second = AudioController::instance.get();
  ASSERT_NE(second, nullptr);
  // From the second load on, first is only compared as an address and never dereferenced, since
  // its object belonged to the replaced scene.
  EXPECT_NE(second, first);
  EXPECT_EQ(eng::find("AudioController")->getComponent<AudioController>(), second);
}

TEST_F(AudioControllerTest, AControllerWithoutSourcesLogsInsteadOfPlaying) {
  eng::Object* o = eng::scene().createObject("AudioController");
  auto* ac = o->addComponent<AudioController>();
  // One clip in each list makes id 0 valid, so the requests below get past the range check and
  // meet the missing source.
  ac->soundList.push_back(eng::emptyAudioClip("Audio/s0"));
  ac->musicList.push_back(eng::emptyAudioClip("Audio/music_0"));
  engine_.step();
  // Starts after the first frame, so anything logged during start-up stays out of the count.
  eng::LogCapture log;
  ac->playSoundClip(0, 1.5f);
  ac->playMusicClip(0, 1);
  ac->changeSoundState(0);
  ac->changeMusicState(0);
  ac->stopSoundClip();
  ac->stopMusicClip();
  // Six calls may log two lines in total, one for each play request. Switching off and stopping
  // have to cope with the missing sources silently.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
