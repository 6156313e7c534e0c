// Keyframe states (forward, backwards, looping, every channel), the scene-file
// markup for states and animator rules, and the animator's choice of state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/render/particles.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/resources/scene_file.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "core_support.h"

using namespace eng;

namespace {

// Drives keyframe states and the animator's choice among them by stepping a small engine by hand
// and comparing sprites, transforms and particles with values worked out from the frame count. A
// test builds its object in code or parses it from scene markup, starts a state, steps some frames
// and reads the result. Animator tests instead set parameters and let the rules start the states
// during those steps. A frame is 1/64 second, a power of two, so times add up without rounding and
// many checks can ask for the exact end of a state: 64 frames make one second.
constexpr float kFrame = 1.0f / 64.0f;  // adds up exactly

// Gives each test a fresh engine with an empty scene, so the objects, clocks and parameters of one
// test do not reach the next. The helpers work on that scene, and the pointers they return belong
// to it, not to the caller.
class AnimationTest : public ::testing::Test {
 protected:
  // The components are registered before the engine and its scene are made, as the scene text used
  // below names them by element.
  void SetUp() override {
    registerEngineComponents();
    engine = std::make_unique<Engine>(coretest::testConfig(kFrame, 5));
    engine->newEmptyScene(0);
  }
  // Drops the engine, and with it the scene that owns the objects a test still points to.
  void TearDown() override { engine.reset(); }
  // Steps the engine n times, which moves game time on by n/64 second.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step();
  }

  // The screen fade: alpha 0 -> 1 over one second.
  Animation* fadeObject(const char* name = "fade") {
    // The sprite and the image both start at alpha 0.5, which is neither end of the fade, so a
    // first key that was applied shows up as a change to 0 or 1.
    Object* o = engine->scene().createObject(name);
    o->addComponent<SpriteRenderer>()->color.a = 0.5f;
    o->addComponent<Image>()->color.a = 0.5f;
    auto* a = o->addComponent<Animation>();
    // Two keys one second apart make alpha equal to the state's time, so a test can read the
    // expected alpha straight from the frames stepped: 16 frames give 16/64 = 0.25.
    AnimationState s;
    s.name = "fade";
    s.length = 1;
    Keyframe k0, k1;
    k0.t = 0;
    k0.alpha = 0.0f;
    k1.t = 1;
    k1.alpha = 1.0f;
    s.keys = {k0, k1};
    // The state is copied into the component here, so later changes have to go through
    // a->state("fade") and not through the local s.
    a->states.push_back(s);
    a->defaultClip = "fade";
    return a;
  }
  // Reads the alpha from the sprite on the animated object, so it shows what the animation wrote
  // and not what it worked out inside.
  static float alpha(Animation* a) { return a->object().getComponent<SpriteRenderer>()->color.a; }
  static float imageAlpha(Animation* a) { return a->object().getComponent<Image>()->color.a; }

  Object* load(const std::string& body, SceneLoadError* err = nullptr) {
    SceneLoadError local;
    std::string text = "<scene number=\"0\">\n" + body + "\n</scene>\n";
    if (!loadSceneText(text, "anim.xml", engine->scene(), err ? err : &local)) return nullptr;
    return engine->scene().findAny("A");
  }

  std::unique_ptr<Engine> engine;
};

// The steps add up: after 16, 32, 56 and 64 frames the time is 0.25, 0.5, 0.875 and 1. The last
// step goes 10 frames beyond the end to show that the final alpha is held once playing has
// stopped.
TEST_F(AnimationTest, FadeForwardGivesAlphaAtKnownTimes) {
  Animation* a = fadeObject();
  a->state("fade")->speed = 1;
  a->state("fade")->time = 0;
  ASSERT_TRUE(a->play("fade"));
  EXPECT_FLOAT_EQ(alpha(a), 0.0f);  // applied at once
  struct Step {
    int frames;
    float alpha;
    bool playing;
  };
  for (const Step& s : {Step{16, 0.25f, true}, Step{16, 0.5f, true}, Step{24, 0.875f, true}, Step{8, 1.0f, false},
                        Step{10, 1.0f, false}}) {
    frames(s.frames);
    EXPECT_FLOAT_EQ(alpha(a), s.alpha);
    // The image has to follow the sprite, since one alpha channel drives both components of the
    // object.
    EXPECT_FLOAT_EQ(imageAlpha(a), s.alpha);
    EXPECT_EQ(a->isPlaying(), s.playing);
  }
  EXPECT_EQ(a->state("fade")->time, 0.0f);  // an ended state is rewound
}

// With speed -1 the start has to be put at the state's length by hand, because playing by name
// goes on from the stored time. Alpha then falls by 1/64 a frame: 0.75 after 16 frames, 0.25 after
// 48 and 0 after 64, where the state ends.
TEST_F(AnimationTest, FadePlayedBackwardsFromItsEnd) {
  Animation* a = fadeObject();
  AnimationState* s = a->state("fade");
  s->speed = -1;
  s->time = s->length;
  ASSERT_TRUE(a->play("fade"));
  EXPECT_FLOAT_EQ(alpha(a), 1.0f);
  frames(16);
  EXPECT_FLOAT_EQ(alpha(a), 0.75f);
  frames(32);
  EXPECT_FLOAT_EQ(alpha(a), 0.25f);
  EXPECT_TRUE(a->isPlaying());
  frames(16);
  EXPECT_FLOAT_EQ(alpha(a), 0.0f);
  EXPECT_FALSE(a->isPlaying());
  frames(5);
  EXPECT_FLOAT_EQ(alpha(a), 0.0f);
}

// Playing by name keeps the stored time, so a start at 0.5 leaves half a second, or 32 frames, to
// the end.
TEST_F(AnimationTest, PlayGoesOnFromTheCurrentTime) {
  Animation* a = fadeObject();
  a->state("fade")->time = 0.5f;
  a->play("fade");
  EXPECT_FLOAT_EQ(alpha(a), 0.5f);
  frames(32);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(alpha(a), 1.0f);
}

// Playing without a name rewinds first, unlike playing by name: the stored 0.75 is dropped, alpha
// begins at 0 and the whole 64 frames are needed to finish.
TEST_F(AnimationTest, DefaultClipPlaysFromTheStart) {
  Animation* a = fadeObject();
  a->state("fade")->time = 0.75f;
  ASSERT_TRUE(a->play());
  EXPECT_EQ(a->playingState(), "fade");
  EXPECT_FLOAT_EQ(alpha(a), 0.0f);
  frames(64);
  EXPECT_FALSE(a->isPlaying());

  a->state("fade")->speed = -1;  // a backwards default clip starts at its end
  ASSERT_TRUE(a->play());
  EXPECT_FLOAT_EQ(alpha(a), 1.0f);
}

// The flag is set when the template's component already exists, so it does not start the template
// itself. The copy takes the flag along and starts during its own awake, inside instantiate.
TEST_F(AnimationTest, PlayOnAwakeStartsTheDefaultClipOfACopy) {
  Animation* a = fadeObject("template");
  a->playOnAwake = true;
  Object* copy = engine->scene().instantiate(a->object(), Vec3(1, 2, 0), identityQuat());
  auto* c = copy->getComponent<Animation>();
  EXPECT_TRUE(c->isPlaying());
  EXPECT_FALSE(a->isPlaying());
  frames(32);
  // The two values of 0.5 have different sources: the copy reached it after 32 frames of the fade,
  // while the template still has the alpha it was created with.
  EXPECT_FLOAT_EQ(copy->getComponent<SpriteRenderer>()->color.a, 0.5f);
  EXPECT_FLOAT_EQ(alpha(a), 0.5f);  // the template keeps its own alpha
}

// A name that matches no state makes play return false and write one log line, whether the name
// was passed in or came from defaultClip. That is why two lines are expected at the end.
TEST_F(AnimationTest, UnknownStateIsLoggedAndRefused) {
  Animation* a = fadeObject();
  LogCapture log;
  EXPECT_FALSE(a->play("nope"));
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(log.containsSubstring("ANIMATION: no state \"nope\" on fade"));
  a->defaultClip = "missing";
  EXPECT_FALSE(a->play());
  EXPECT_EQ(log.lines().size(), 2u);
}

// Going forwards, 80 frames are 1.25 seconds, which wraps to 0.25 in a state of length 1. At speed
// -2, 16 frames go back 0.5, so 0.25 becomes -0.25 and wraps to 0.75.
TEST_F(AnimationTest, LoopingStateWrapsBothWays) {
  Animation* a = fadeObject();
  AnimationState* s = a->state("fade");
  s->loop = true;
  a->play("fade");
  frames(64 + 16);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(s->time, 0.25f);
  EXPECT_FLOAT_EQ(alpha(a), 0.25f);
  s->speed = -2;
  frames(16);  // back half a second, through the start
  EXPECT_FLOAT_EQ(s->time, 0.75f);
  // Stopping leaves the time where it was, so the four frames after it change nothing.
  a->stop();
  frames(4);
  EXPECT_FLOAT_EQ(s->time, 0.75f);
}

// Position, scale and rotation are blended between keys, while the sprite and the active flag
// switch when their key is reached. A channel missing from a key is not reset by it: the third key
// names no scale, rotation or sprite, so those keep the values of the second.
TEST_F(AnimationTest, EveryChannelFromTheSceneFile) {
  Object* o = load(R"(<object name="A" position="9 9 0">
    <SpriteRenderer/>
    <Animation default="move" playOnAwake="true">
      <state name="move" length="2">
        <key t="0" position="0 0 0" scale="1" rotation="0" sprite="Pics/one"/>
        <key t="1" position="2 4 0" scale="2 3 1" rotation="90" sprite="Pics/two"/>
        <key t="2" position="2 0 0" active="false"/>
      </state>
    </Animation>
  </object>)");
  ASSERT_NE(o, nullptr);
  auto* a = o->getComponent<Animation>();
  ASSERT_EQ(a->states.size(), 1u);
  EXPECT_EQ(a->states[0].keys.size(), 3u);
  EXPECT_TRUE(a->isPlaying());
  // The first key has already replaced the position 9 9 0 before any frame is stepped, because the
  // state starts on awake.
  EXPECT_EQ(o->localPosition(), Vec3(0, 0, 0));
  frames(32);  // t = 0.5
  // Halfway between the first two keys: x is half of 2, y half of 4, the y scale lies between 1
  // and 3, and the rotation is half of 90. The sprite still belongs to the first key.
  EXPECT_NEAR(o->localPosition().x, 1, 1e-5f);
  EXPECT_NEAR(o->localPosition().y, 2, 1e-5f);
  EXPECT_NEAR(o->localScale().y, 2, 1e-5f);
  EXPECT_NEAR(o->localEulerAngles().z, 45, 1e-3f);
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->spritePath(), "Pics/one");
  frames(48);  // t = 1.25: past the second key
  // A quarter of the way from y = 4 to y = 0 gives 4 - 0.25 * 4 = 3.
  EXPECT_NEAR(o->localPosition().y, 3, 1e-5f);
  EXPECT_NEAR(o->localScale().x, 2, 1e-5f);  // held after its last key
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->spritePath(), "Pics/two");
  EXPECT_TRUE(o->activeSelf());
  frames(48);  // the end: the object switches itself off
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(a->isPlaying());
  EXPECT_NEAR(o->localPosition().y, 0, 1e-5f);
}

// A bounce drawn around a holder: the drawing channels reach the sprites of
// the object and of its children but never the transform the game reads.
TEST_F(AnimationTest, DrawingChannelsChangeOnlyHowTheSubtreeIsDrawn) {
  // The object gets a position and scale of its own, different from the drawing values in the
  // keys, so a drawing channel that leaked into the transform would show.
  Object* o = load(R"(<object name="A" position="3 -5 0" scale="0.5 0.5 1">
    <SpriteRenderer/>
    <Animation>
      <state name="take" length="1">
        <key t="0" drawScale="1" drawOffset="0 0"/>
        <key t="0.5" drawScale="1.2" drawOffset="0.4 -0.2"/>
        <key t="1" drawScale="1" drawOffset="0 0"/>
      </state>
    </Animation>
    <object name="Box"><SpriteRenderer/></object>
  </object>)");
  ASSERT_NE(o, nullptr);
  auto* a = o->getComponent<Animation>();
  ASSERT_TRUE(a->play("take"));
  frames(32);  // t = 0.5
  // The child has no Animation, so its values can only come from the one on its parent.
  for (Object* each : {o, o->child(0)}) {
    auto* sr = each->getComponent<SpriteRenderer>();
    EXPECT_NEAR(sr->drawScale, 1.2f, 1e-4f) << each->name();
    EXPECT_NEAR(sr->drawOffset.x, 0.4f, 1e-4f) << each->name();
    EXPECT_NEAR(sr->drawOffset.y, -0.2f, 1e-4f) << each->name();
  }
  EXPECT_EQ(o->localPosition(), Vec3(3, -5, 0));
  EXPECT_EQ(o->localScale(), Vec3(0.5f, 0.5f, 1));
  // 72 frames in all, beyond the 64 of the state, so the last key's plain scale holds and playing
  // has ended.
  frames(40);  // past the end: back to plain drawing
  EXPECT_FLOAT_EQ(o->child(0)->getComponent<SpriteRenderer>()->drawScale, 1.0f);
  EXPECT_FALSE(a->isPlaying());
}

// The level-end burst: an emit key bursts the emitters below the object when
// it is reached playing forwards, and stays quiet when the state is played
// backwards over it (the fade is rewound at every new level).
TEST_F(AnimationTest, EmitKeysBurstOnlyPlayingForwards) {
  // Neither emitter plays on awake, so the particles counted come from the emit key. Their
  // lifetime of 5 seconds outlasts the frames stepped, so a count that stays at 12 means no second
  // burst and not that old particles were replaced.
  Object* o = load(R"(<object name="A">
    <Animation>
      <state name="fade" length="1">
        <key t="0" alpha="0" emit="true"/>
        <key t="1" alpha="1"/>
      </state>
    </Animation>
    <object name="Confetti"><ParticleEmitter burstCount="12" lifetime="5" playOnAwake="false"/></object>
    <object name="Stars"><ParticleEmitter burstCount="5" lifetime="5" playOnAwake="false"/></object>
  </object>)");
  ASSERT_NE(o, nullptr);
  auto* confetti = o->child(0)->getComponent<ParticleEmitter>();
  auto* stars = o->child(1)->getComponent<ParticleEmitter>();
  auto* a = o->getComponent<Animation>();
  AnimationState* s = a->state("fade");

  // Starts at the end and runs backwards for 80 frames, more than the 64 needed, so the key at
  // time 0 is surely reached.
  s->speed = -1;
  s->time = s->length;
  a->play("fade");
  frames(80);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(confetti->particles().size(), 0u) << "rewinding over the key";

  // Set up again by hand for a forward run. The emit key sits at the very start, so it has to
  // count as reached although no time before it was played.
  s->speed = 1;
  s->time = 0;
  a->play("fade");
  frames(1);
  EXPECT_EQ(confetti->particles().size(), 12u);
  EXPECT_EQ(stars->particles().size(), 5u);
  frames(80);
  EXPECT_EQ(confetti->particles().size(), 12u) << "one burst per play";
}

// The keys stand in the file as 0.5 and then 0.25. They are sorted by time on loading, and the
// largest time becomes the length when none is given. A state without keys gets a length of 1, not
// 0.
TEST_F(AnimationTest, StateLengthDefaultsToTheLastKey) {
  Object* o = load(R"(<object name="A"><Animation>
      <state name="s"><key t="0.5" alpha="0"/><key t="0.25" alpha="1"/></state>
      <state name="empty"/>
    </Animation></object>)");
  ASSERT_NE(o, nullptr);
  auto* a = o->getComponent<Animation>();
  EXPECT_FLOAT_EQ(a->state("s")->length, 0.5f);
  EXPECT_FLOAT_EQ(a->state("s")->keys.front().t, 0.25f);  // keys in time order
  EXPECT_FLOAT_EQ(a->state("empty")->length, 1.0f);
  EXPECT_TRUE(a->play("empty"));  // no keys: nothing to apply, no harm
}

TEST_F(AnimationTest, BadMarkupIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string component;
    const char* message;
    int line;
  };
  const std::vector<Case> cases{
      {"state without name", "<Animation>\n<state length=\"1\"/></Animation>", "<state> without a name", 3},
      {"two states of one name", "<Animation><state name=\"a\"/>\n<state name=\"a\"/></Animation>",
       "two states named \"a\"", 3},
      {"stray element", "<Animation>\n<clip/></Animation>", "unexpected <clip>", 3},
      {"key without time", "<Animation><state name=\"a\">\n<key alpha=\"1\"/></state></Animation>", "without t", 3},
      {"negative time", "<Animation><state name=\"a\"><key t=\"-1\"/></state></Animation>", "negative t", 2},
      {"negative length", "<Animation><state name=\"a\" length=\"-2\"/></Animation>", "negative length", 2},
      {"bad alpha", "<Animation><state name=\"a\"><key t=\"0\" alpha=\"lots\"/></state></Animation>", "bad alpha", 2},
      {"bad position", "<Animation><state name=\"a\"><key t=\"0\" position=\"1 up 3\"/></state></Animation>",
       "bad position", 2},
      {"typo in key", "<Animation><state name=\"a\"><key t=\"0\" alfa=\"1\"/></state></Animation>",
       "unknown attribute \"alfa\"", 2},
      {"param of unknown type", "<Animator>\n<param name=\"p\" type=\"float\"/></Animator>", "has type \"float\"", 3},
      {"rule on unknown param", "<Animator><rule state=\"x\" when=\"ghost == 1\"/></Animator>",
       "unknown parameter \"ghost\"", 2},
      {"rule without state", "<Animator><param name=\"b\" type=\"bool\"/><rule when=\"b\"/></Animator>",
       "without a state", 2},
      {"int tested as bool", "<Animator><param name=\"n\" type=\"int\"/><rule state=\"x\" when=\"n\"/></Animator>",
       "cannot test the int parameter", 2},
      {"bool compared", "<Animator><param name=\"b\" type=\"bool\"/><rule state=\"x\" when=\"b == 1\"/></Animator>",
       "which is not an int", 2},
      {"comparison with text",
       "<Animator><param name=\"n\" type=\"int\"/><rule state=\"x\" when=\"n == two\"/></Animator>", "not an integer",
       2},
      {"unknown comparison", "<Animator><param name=\"n\" type=\"int\"/><rule state=\"x\" when=\"n =~ 2\"/></Animator>",
       "unknown comparison", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Error and log capture are made anew for each case, so a message left by an earlier case
    // cannot satisfy a later one.
    SceneLoadError err;
    LogCapture log;
    // Null alone would also fit a scene that loaded without an "A", so the message and line
    // checked next are what prove the refusal.
    EXPECT_EQ(load("<object name=\"A\">" + c.component + "</object>", &err), nullptr);
    EXPECT_NE(err.message.find(c.message), std::string::npos) << err.message;
    EXPECT_EQ(err.line, c.line) << err.message;
    // A refused text leaves no object behind in the scene, which the following cases share.
    EXPECT_EQ(engine->scene().findAny("A"), nullptr);
  }
}

// --- the animator --------------------------------------------------------------

class AnimatorTest : public AnimationTest {
 protected:
  // States idle/talk (looping), glow, and a one-second "splash".
  Object* character() {
    // The rules are tried in the order written and the first that holds wins; when none holds, the
    // default state plays. So with state 1, "talk" beats "glow" even when play is true. The rules
    // stand before the parameters they name, which the loader has to accept.
    return load(R"(<object name="A">
      <Animation>
        <state name="idle" length="1" loop="true"/>
        <state name="talk" length="1" loop="true"/>
        <state name="glow" length="1" loop="true"/>
        <state name="splash" length="1"><key t="0" alpha="0"/><key t="1" alpha="1"/></state>
      </Animation>
      <SpriteRenderer/>
      <Animator default="idle">
        <rule state="splash" when="Splash"/>
        <rule state="talk" when="state == 1"/>
        <rule state="glow" when="play"/>
        <rule state="talk" when="state > 5"/>
        <param name="state" type="int" value="0"/>
        <param name="play" type="bool"/>
        <param name="Splash" type="trigger"/>
      </Animator>
    </object>)");
  }
};

// The cases run one after another on the same character, so each is also a change from the state
// chosen before it. State 3 matches neither "== 1" nor "> 5" and falls back to "idle", while 7
// reaches "talk" through the last rule.
TEST_F(AnimatorTest, IntAndBoolRulesPickTheState) {
  Object* o = character();
  ASSERT_NE(o, nullptr);
  auto* animator = o->getComponent<Animator>();
  auto* anim = o->getComponent<Animation>();
  struct Case {
    int state;
    bool play;
    const char* expect;
  };
  const std::vector<Case> cases{
      {0, false, "idle"}, {1, false, "talk"}, {1, true, "talk"},  {0, true, "glow"},
      {7, false, "talk"}, {3, false, "idle"}, {0, false, "idle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.play);
    animator->setInteger("state", c.state);
    animator->setBool("play", c.play);
    // Setting a parameter does not switch the state at once; the rules are looked at while the
    // engine steps.
    frames(2);
    EXPECT_EQ(animator->currentState(), c.expect);
    EXPECT_EQ(anim->playingState(), c.expect);
  }
  EXPECT_EQ(animator->getInteger("state"), 0);
  // Asking for a parameter that does not exist gives false.
  EXPECT_FALSE(animator->getBool("missing"));
}

// Choosing the state that already plays must leave its time alone, or a looping state would be
// stuck at its first frame. The time is taken after 17 frames, and one more frame has to add
// exactly kFrame.
TEST_F(AnimatorTest, SameSelectionDoesNotRestartTheState) {
  Object* o = character();
  auto* animator = o->getComponent<Animator>();
  auto* anim = o->getComponent<Animation>();
  animator->setInteger("state", 1);
  frames(17);
  float t = anim->state("talk")->time;
  EXPECT_GT(t, 0.2f);
  animator->setBool("play", true);  // a later rule: "talk" still wins
  frames(1);
  EXPECT_FLOAT_EQ(anim->state("talk")->time, t + kFrame);
}

// A state started by a trigger plays to its end even though the trigger is used up at once and
// another rule holds all along. Only then do the rules choose again.
TEST_F(AnimatorTest, TriggerPlaysItsStateOnceThenTheRulesResume) {
  Object* o = character();
  auto* animator = o->getComponent<Animator>();
  auto* anim = o->getComponent<Animation>();
  animator->setInteger("state", 1);
  frames(2);
  EXPECT_EQ(animator->currentState(), "talk");
  animator->setTrigger("Splash");
  frames(1);
  EXPECT_EQ(animator->currentState(), "splash");
  EXPECT_FALSE(animator->triggers["Splash"]);  // used up
  frames(32);                                  // the int rule holds all along, yet the splash plays on
  EXPECT_EQ(anim->playingState(), "splash");
  // The tolerance of 0.05 is about three frames, leaving room for the frame in which the splash
  // begins.
  EXPECT_NEAR(o->getComponent<SpriteRenderer>()->color.a, 0.5f, 0.05f);
  // With these, 73 frames have passed since the trigger, beyond the 64 of the splash. "talk" has
  // no keys, so the alpha of 1 from the end of the splash stays.
  frames(40);
  EXPECT_EQ(animator->currentState(), "talk");
  EXPECT_FLOAT_EQ(o->getComponent<SpriteRenderer>()->color.a, 1.0f);
}

// The animator wants its default state on every frame, so five frames with a single log line show
// that the message is not repeated.
TEST_F(AnimatorTest, WithoutAnAnimationItLogsOnce) {
  Object* o = engine->scene().createObject("Lonely");
  auto* a = o->addComponent<Animator>();
  a->defaultState = "idle";
  LogCapture log;
  frames(5);
  EXPECT_EQ(log.count("ANIMATION: animator on Lonely has no Animation to play"), 1u);
}

TEST_F(AnimatorTest, UnknownStateInARuleIsLoggedOnceNotEveryFrame) {
  Object* o = character();
  auto* animator = o->getComponent<Animator>();
  // Put in front of the other rules so that it wins as soon as play is true. It names a state the
  // Animation does not have, which the loader had no chance to see.
  animator->rules.insert(animator->rules.begin(), Animator::Rule{"dance", "play", Animator::Rule::IsTrue, 0});
  animator->setBool("play", true);
  LogCapture log;
  frames(10);
  EXPECT_EQ(log.lines().size(), 1u);
  // The animator still holds the unknown state as its choice, so the same choice on later frames
  // is no change and gives no further log line.
  EXPECT_EQ(animator->currentState(), "dance");
}

}  // namespace
