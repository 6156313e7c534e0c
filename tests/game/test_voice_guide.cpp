// What lumbo says during play and the help that goes with it, seen the way a
// child hears it: the SOUND lines the audio layer writes for every clip it
// starts. The task line at each level's start names the level's holders,
// the level end always praises, the voice switch silences the spoken lines
// and nothing else, hints come back after the prepared ones are spent, the
// right holder pulses after two wrong drops of one item, and the music dips
// under every spoken line.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/render/particles.h"
#include "engine/ui/ui.h"
#include "game/playfield/voice_guide.h"
#include "game/common/saved_keys.h"
#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

constexpr const char* kSpoken = "SOUND: Audio/say_";

class VoiceGuideTest : public GameScene {
 protected:
  game::VoiceGuide* guide() { return game::VoiceGuide::find(eng::scene()); }

  // The clips of the SOUND lines captured so far whose path starts with `prefix`.
  static std::vector<std::string> heard(const eng::LogCapture& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(std::string("SOUND: ").size()));
    return out;
  }

  std::vector<std::string> holderKeys() {
    std::vector<std::string> keys;
    for (const auto& h : holders()->children())
      if (auto* slot = h->getComponent<game::Slot>()) keys.push_back(slot->Properity);
    return keys;
  }

  // A free item and the holders that take and refuse it.
  struct Pick {
    eng::Object* item = nullptr;
    eng::Object* right = nullptr;
    eng::Object* wrong = nullptr;
  };
  Pick pick(int n) {
    Pick p;
    p.item = item(n);
    if (!p.item) return p;
    p.right = holderFor(itemOf(*p.item).Properity, true);
    p.wrong = holderFor(itemOf(*p.item).Properity, false);
    return p;
  }
  // Drags `p.item` onto `holder` and waits until it is home again or placed.
  void dropOn(eng::Object& itemObj, eng::Object& holder) {
    drag(itemObj, holder.position());
    step(90);
  }
};

// Each game's task line comes once soon after the level is laid out, names
// the level's own holders, and is said again with the first hint (7 idle s).
TEST_F(VoiceGuideTest, EachGameSaysItsTaskAtTheLevelStartAndAgainWithTheFirstHint) {
  struct Case {
    int type;
    const char* what;
  };
  for (const Case& c : {Case{1, "colour"}, Case{2, "size"}, Case{3, "shape"}}) {
    SCOPED_TRACE(c.what);
    eng::LogCapture log;
    load(c.type);
    stepSeconds(3);
    const std::vector<std::string> first = heard(log, kSpoken);
    ASSERT_EQ(first.size(), 1u) << "one task line per level start";
    const std::vector<std::string> keys = holderKeys();
    if (c.type == 2) {
      EXPECT_EQ(first[0], keys.size() == 3 ? "Audio/say_big_middle_small 1" : "Audio/say_big_small 1");
    } else {
      // The line names the key of one of the level's holders.
      bool named = false;
      for (const auto& k : keys) named |= first[0] == "Audio/say_" + k + " 1";
      EXPECT_TRUE(named) << first[0];
    }
    stepSeconds(5);
    const std::vector<std::string> again = heard(log, kSpoken);
    ASSERT_EQ(again.size(), 2u) << "said again with the first hint";
    EXPECT_EQ(again[1], first[0]);
    EXPECT_TRUE(guide()->promptClip() >= 0);
  }
}

// The next level has its own task line.
TEST_F(VoiceGuideTest, TheNextLevelSaysItsTaskToo) {
  load(1);
  stepSeconds(2);
  eng::LogCapture log;
  ASSERT_TRUE(runToNextLevel());
  stepSeconds(2);
  EXPECT_EQ(heard(log, kSpoken).size(), 1u);
}

// The level end always praises, taking turns between its lines, and the
// fanfare still plays.
TEST_F(VoiceGuideTest, EveryLevelEndPraises) {
  load(2);
  stepSeconds(2);
  std::vector<std::string> ends;
  for (int level = 0; level < 2; ++level) {
    eng::LogCapture log;
    ASSERT_TRUE(runToNextLevel());
    const auto praise = heard(log, "SOUND: Audio/praise_");
    ASSERT_EQ(praise.size(), 1u) << "level end " << level;
    ends.push_back(praise[0]);
    EXPECT_TRUE(log.contains("SOUND: Audio/level_fanfare 1"));
  }
  EXPECT_NE(ends[0], ends[1]) << "the level-end lines take turns";
}

// The voice switch silences every spoken line, keeps the music and the
// sounds, and is remembered under "voiceState".
TEST_F(VoiceGuideTest, TheVoiceSwitchSilencesVoicesButNotMusicOrSounds) {
  load(1);
  game::AudioController* a = audio();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->voiceState, 1) << "voices are on at first";
  a->changeVoiceState(0);
  EXPECT_EQ(engine->prefs().getInt(game::SavedKeys::kVoiceState), 0);
  eng::LogCapture log;
  a->playMusicClip(0);
  a->playSoundClip(7, 1.5f);                 // a character's call
  a->playVoiceClip(a->soundList[37], 1.0f);  // a line given by clip (the menu's goodbye plays so)
  stepSeconds(3);                            // the task line's time
  ASSERT_TRUE(runToNextLevel());
  EXPECT_TRUE(log.contains("SOUND: Audio/music_0 1"));
  EXPECT_TRUE(log.contains("SOUND: Audio/level_fanfare 1"));
  EXPECT_TRUE(heard(log, kSpoken).empty());
  EXPECT_TRUE(heard(log, "SOUND: Audio/praise_").empty());
  EXPECT_TRUE(heard(log, "SOUND: Audio/lumbo_").empty());
  EXPECT_TRUE(heard(log, "SOUND: Audio/reward_").empty());
  EXPECT_EQ(a->musicState, 1);
  EXPECT_EQ(a->soundState, 1);

  a->VoiceState();
  EXPECT_EQ(a->voiceState, 1);
  eng::LogCapture back;
  a->playSoundClip(7, 1.5f);
  EXPECT_TRUE(back.contains("SOUND: Audio/lumbo_call_1 1.5"));
}

// The parents' zone has the voice switch: a tap turns the voices off and
// shows its off mark; music and sounds keep their switches.
TEST_F(VoiceGuideTest, TheParentsZoneButtonTogglesTheVoices) {
  resetShared();
  engine = std::make_unique<eng::Engine>(test_paths::headlessConfig(7));
  game::registerGameComponents(engine->registry());
  ASSERT_TRUE(engine->loadSceneNow(2));
  step(2);
  eng::Object* on = eng::find("VoiceOn");
  ASSERT_NE(on, nullptr);
  auto* off = eng::find("VoiceOff")->getComponent<eng::Image>();
  EXPECT_FALSE(off->enabled());
  on->getComponent<eng::Button>()->click();
  step();
  EXPECT_EQ(audio()->voiceState, 0);
  EXPECT_TRUE(off->enabled());
  EXPECT_EQ(audio()->musicState, 1);
  EXPECT_EQ(audio()->soundState, 1);
}

// Once an item is placed the prepared hints are spent; a child idle for
// the hint interval is still shown a free item going home, again and again.
TEST_F(VoiceGuideTest, HelpComesBackAfterThePreparedHintsAreSpent) {
  load(1);
  Pick p = pick(1);
  ASSERT_NE(p.right, nullptr);
  dropOn(*p.item, *p.right);
  ASSERT_LT(game::DragDrop::Score, game::DragDrop::MaxScore);
  ASSERT_GE(game::DragDrop::Score, 2);
  eng::LogCapture log;
  stepSeconds(3 * 7.5f);
  int hints = 0;
  for (const auto& line : log.lines()) hints += line.rfind("HINT AGAIN: Item", 0) == 0;
  EXPECT_GE(hints, 3) << "a hint for every idle spell of 7 s";
  auto* hand = eng::find("TutorialOrigin")->getComponent<game::Tutorial>();
  EXPECT_TRUE(hand->LastObjFlag);
  EXPECT_TRUE(hand->enabled());
}

// After two wrong drops of one item its right holder pulses until the item
// is placed; one wrong drop is not enough.
TEST_F(VoiceGuideTest, TwoWrongDropsOfOneItemMakeItsHolderGlowUntilPlaced) {
  load(1);
  Pick p = pick(2);
  ASSERT_TRUE(p.right && p.wrong);
  auto* anim = p.right->getComponent<eng::Animation>();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->state("glow"), nullptr);

  dropOn(*p.item, *p.wrong);
  EXPECT_EQ(guide()->glowingHolder(itemOf(*p.item)), nullptr);
  step(60);  // the lock of the wrong drop is lifted
  dropOn(*p.item, *p.wrong);
  EXPECT_EQ(guide()->glowingHolder(itemOf(*p.item)), p.right);
  step();
  EXPECT_EQ(anim->playingState(), "glow");
  step(120);
  EXPECT_EQ(anim->playingState(), "glow") << "the pulse goes on";

  step(60);
  dropOn(*p.item, *p.right);
  EXPECT_EQ(itemOf(*p.item).Position, 3);
  EXPECT_EQ(guide()->glowingHolder(itemOf(*p.item)), nullptr);
  step(60);
  EXPECT_NE(anim->playingState(), "glow");
  EXPECT_FLOAT_EQ(p.right->getComponent<eng::SpriteRenderer>()->drawScale, 1.0f);
}

// The music dips at least 10 dB under a spoken line and comes back after
// it; a plain sound leaves it as it is.
TEST_F(VoiceGuideTest, TheMusicDipsUnderASpokenLineAndComesBack) {
  load(1);
  game::AudioController* a = audio();
  ASSERT_TRUE(a && a->musicSource && a->soundSource);
  a->playMusicClip(0);
  stepSeconds(3);  // past the task line
  ASSERT_FLOAT_EQ(a->musicSource->gain(), 1.0f);

  a->playSoundClip(2, 1.0f);  // the right-drop chime: no dip
  step(10);
  EXPECT_FLOAT_EQ(a->musicSource->gain(), 1.0f);
  stepSeconds(1);

  a->playSoundClip(37, 1.0f);  // "Look what I found for you!"
  const float length = a->soundList[37]->length();
  ASSERT_GT(length, 0.5f);
  stepSeconds(0.3f);
  const float db = 20.0f * std::log10(a->musicSource->gain());
  EXPECT_LE(db, -10.0f) << "the music under the line";
  EXPECT_FLOAT_EQ(a->musicGain(), a->musicSource->gain());
  stepSeconds(length);
  EXPECT_FLOAT_EQ(a->musicSource->gain(), 1.0f) << "back after the line";
}

// Every line the guide says is a spoken line of the audio controller (so the
// voice switch silences it and the music dips under it), and every clip it
// names is in the sound list.
TEST_F(VoiceGuideTest, EveryLineTheGuideSaysIsMarkedSpoken) {
  load(1);
  game::VoiceGuide* g = guide();
  game::AudioController* a = audio();
  ASSERT_TRUE(g && a);
  std::vector<int> said = g->promptClips;
  for (const auto* list : {&g->praiseClips, &g->levelEndClips, &g->oopsClips})
    said.insert(said.end(), list->begin(), list->end());
  said.push_back(g->rewardClip);
  EXPECT_EQ(g->promptClips.size(), g->promptKeys.size());
  for (int clip : said) {
    EXPECT_TRUE(a->isVoiceClip(clip)) << clip;
    ASSERT_GE(clip, 0);
    ASSERT_LT(size_t(clip), a->soundList.size());
    EXPECT_GT(a->soundList[size_t(clip)]->length(), 0.3f) << a->soundList[size_t(clip)]->path();
  }
  EXPECT_FALSE(a->isVoiceClip(2)) << "the right-drop chime is a sound, not a voice";
}

// A refused drop shakes the holder clearly: at least 0.25 world units.
TEST_F(VoiceGuideTest, ARefusingHolderShakesAtLeastAQuarterUnit) {
  load(1);
  for (const auto& h : holders()->children()) {
    auto* anim = h->getComponent<eng::Animation>();
    ASSERT_NE(anim, nullptr);
    eng::AnimationState* refuse = anim->state("refuse");
    ASSERT_NE(refuse, nullptr);
    float widest = 0;
    for (const auto& k : refuse->keys)
      if (k.drawOffset) widest = std::max(widest, std::fabs(k.drawOffset->x));
    EXPECT_GE(widest, 0.25f) << h->name();
  }
}

// A held item is drawn a little bigger; let go, it is its own size again.
TEST_F(VoiceGuideTest, AHeldItemIsDrawnBigger) {
  load(1);
  eng::Object* o = item(4);
  auto* sr = o->getComponent<eng::SpriteRenderer>();
  press(o->position());
  moveTo(o->position() + eng::Vec3(0.5f, 0.5f, 0));
  EXPECT_GT(sr->drawScale, 1.05f);
  EXPECT_GT(itemOf(*o).heldScale, 1.0f);
  release(o->position());
  step(3);
  EXPECT_FLOAT_EQ(sr->drawScale, 1.0f);
}

// A refused item wobbles on the holder for its wobble's length before it
// starts home, then goes home as before.
TEST_F(VoiceGuideTest, ARefusedItemWobblesBeforeItFliesHome) {
  load(1);
  Pick p = pick(5);
  ASSERT_TRUE(p.wrong);
  auto* anim = p.item->getComponent<eng::Animation>();
  ASSERT_NE(anim, nullptr);
  const float wobble = anim->state("wobble")->length;
  drag(*p.item, p.wrong->position());
  ASSERT_TRUE(stepUntil([&] { return itemOf(*p.item).BackFlag; }, 30));
  const eng::Vec3 at = p.item->position();
  EXPECT_EQ(anim->playingState(), "wobble");
  stepSeconds(wobble * 0.5f);
  EXPECT_NEAR(glm::distance(p.item->position(), at), 0.0f, 1e-4f) << "still on the holder while it wobbles";
  EXPECT_NE(p.item->getComponent<eng::SpriteRenderer>()->drawOffset.x, 0.0f);
  stepSeconds(wobble);
  EXPECT_GT(glm::distance(p.item->position(), at), 0.1f) << "on its way home";
  ASSERT_TRUE(stepUntil(
      [&] {
        return std::fabs(p.item->position().x - itemOf(*p.item).FirstX) < 0.11f &&
               std::fabs(p.item->position().y - itemOf(*p.item).FirstY) < 0.11f;
      },
      600));
}

// The reward: at the top the gift opens, the won toy is drawn at least a
// third of the view's height, lumbo says the line made for it, and the toy
// leaves a sparkle trail on its way to the house; when it is gone
// everything looks as before.
TEST_F(VoiceGuideTest, TheRewardToyComesOutBigFromTheOpenGift) {
  load(1);
  stepSeconds(2);
  game::DragDrop* dd = dragDrop();
  dd->gift = 1;
  eng::LogCapture log;
  finishLevelNow();
  step();
  ASSERT_TRUE(dd->giftAnim);
  eng::Object* lumbo = dd->lumbo_gift.get();
  eng::Object* toy = dd->toy.get();
  auto* lumboSr = lumbo->getComponent<eng::SpriteRenderer>();
  auto* toySr = toy->getComponent<eng::SpriteRenderer>();
  const auto closed = lumboSr->sprite;
  ASSERT_TRUE(stepUntil([&] { return dd->consVal == 1; }, 600));
  EXPECT_EQ(lumboSr->sprite, dd->giftOpenSprite) << "the gift opens";
  EXPECT_TRUE(log.contains("SOUND: Audio/reward_found 1"));
  stepSeconds(1.5f);
  const float viewHeight = engine->camera().halfExtents().y * 2.0f;
  const float drawn = toySr->sprite->worldSize().y * toy->lossyScale().y * toySr->drawScale;
  EXPECT_GE(drawn, viewHeight / 3.0f) << "the toy at the top, drawn " << drawn << " of " << viewHeight;

  ASSERT_TRUE(stepUntil([&] { return !dd->giftAnimForward; }, 200));
  auto* trail = eng::find("Trail")->getComponent<eng::ParticleEmitter>();
  stepSeconds(0.3f);
  EXPECT_TRUE(trail->alive()) << "sparkles behind the flying toy";
  ASSERT_TRUE(stepUntil([&] { return !dd->giftAnim; }, 1200));
  EXPECT_EQ(lumboSr->sprite, closed);
  EXPECT_FLOAT_EQ(toySr->drawScale, 1.0f);
}

}  // namespace
}  // namespace kidsort_test
