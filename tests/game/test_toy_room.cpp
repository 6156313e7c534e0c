// The toy room: what it shows when it opens, dragging toys about and saving
// their places, putting them away on the fridge and the bookshelf, the fridge
// taps, and saved places that cannot be trusted.

#include <cmath>
#include <string>

#include "engine/animation/animation.h"
#include "toy_room_fixture.h"

namespace toyroom_test {
namespace {

using game::MoveToys;

// Fridge toys, bookshelf toys and toys of neither, as the room's lists have them.
constexpr int kFood = 6, kFood2 = 13, kBook = 14, kTeddy = 0, kCar = 2;

// The three states used throughout are 0 for not won, 1 for won and free in the room, and 2 for
// put away on a holder. Toy numbers run from 0 to 36.
TEST_F(ToyRoom, FirstOpeningWithNoKeysStoresEveryToyAsNotWonAndShowsNothing) {
  eng::LogCapture log;
  // NewToy is the one key present before this opening, so the toy keys checked in the loop must
  // have been written by the opening itself.
  open({{"NewToy", 1}});
  EXPECT_EQ(prefs().getInt("NewToy"), 0);
  for (int n = 0; n < 37; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(prefs().hasKey(name(n)));
    EXPECT_EQ(state(n), 0);
    EXPECT_FALSE(shown(n));
    EXPECT_FALSE(putAwayShown(n));
    // The park place of put-away toys is the controller's own place.
    EXPECT_EQ(text(name(n) + "_f_x"), "0");
    EXPECT_EQ(text(name(n) + "_f_y"), "-16");
    // The opening writes the park place but no free place. A free place gets its keys at a
    // release, and then only for a toy in state 1.
    EXPECT_FALSE(prefs().hasKey(name(n) + "_x"));
  }
  // A missing ref is a case of its own beside ref_open and ref_close: the fridge looks shut, but
  // nothing has been recorded about it yet.
  EXPECT_FALSE(prefs().hasKey("ref"));
  EXPECT_EQ(fridgePicture(), "ToyRoom/ref_close") << "the fridge as the scene made it";
  EXPECT_FALSE(log.containsSubstring("WON"));

  // The keys now exist: the next opening names every toy not won yet.
  eng::LogCapture again;
  open();
  EXPECT_EQ(again.count("NOT WON YET: a_toy_0"), 1u);
  EXPECT_EQ(again.count("NOT WON YET: a_toy_36"), 1u);
}

TEST_F(ToyRoom, TheRoomIsSilent) {
  open();
  auto* audio = object("AudioController")->getComponent<game::AudioController>();
  ASSERT_NE(audio, nullptr);
  // Music is started by hand so that the next load of the room has something to stop. Without the
  // check that it plays, the final expectation would also hold for a source that never started.
  audio->playMusicClip(0);
  ASSERT_TRUE(audio->musicSource->isPlaying());
  engine->loadSceneNow(4);  // the persistent controller lives on into the room
  step();
  EXPECT_FALSE(audio->musicSource->isPlaying());
}

TEST_F(ToyRoom, WonToysAreShownMovedSavedOnReleaseAndFoundThereAtTheNextStart) {
  eng::LogCapture log;
  open({{name(kTeddy), 1}, {name(kCar), 1}});
  EXPECT_TRUE(log.contains("WON: a_toy_0"));
  EXPECT_TRUE(log.contains("WON: a_toy_2"));
  ASSERT_TRUE(shown(kTeddy));
  ASSERT_TRUE(shown(kCar));
  // Taken before the drag, so the place saved for the untouched car can be compared with where it
  // really stood.
  const eng::Vec3 carPlace = toy(kCar)->position();

  drag(*toy(kTeddy), emptyFloor());
  EXPECT_NEAR(toy(kTeddy)->position().x, emptyFloor().x, 0.02f);
  EXPECT_NEAR(toy(kTeddy)->position().y, emptyFloor().y, 0.02f);
  // The text is checked as written: a short decimal such as -5.85, which must parse back to the
  // same float. That round trip is why the car's place can be compared for equality after the next
  // start.
  EXPECT_EQ(text("a_toy_0_x"), "0");
  EXPECT_EQ(text("a_toy_0_y"), "-5.85");
  // The car was not touched, yet its place is saved too, to the last bit.
  EXPECT_EQ(game::SavedKeys::parseFloatText(text("a_toy_2_x")), carPlace.x);
  EXPECT_EQ(game::SavedKeys::parseFloatText(text("a_toy_2_y")), carPlace.y);
  EXPECT_EQ(state(kTeddy), 1);

  // Opening with no keys given keeps what is already stored, so this reads back what the release
  // wrote.
  open();
  EXPECT_NEAR(toy(kTeddy)->position().x, 0, 1e-6f);
  EXPECT_NEAR(toy(kTeddy)->position().y, -5.85f, 1e-6f);
  EXPECT_EQ(toy(kCar)->position(), carPlace);
  EXPECT_TRUE(shown(kTeddy));
}

TEST_F(ToyRoom, ATapOnEmptyFloorSavesEveryFreeToyAndTouchesNothingElse) {
  // One toy in each role: two free ones, a put-away book, and toy 5, which has no key and so
  // counts as not won. The release at the end of the tap does the saving, even though no toy was
  // picked.
  open({{name(kTeddy), 1}, {name(kCar), 1}, {name(kBook), 2}});
  tap(emptyFloor());
  EXPECT_TRUE(prefs().hasKey("a_toy_0_x"));
  EXPECT_TRUE(prefs().hasKey("a_toy_2_y"));
  EXPECT_FALSE(prefs().hasKey("a_toy_14_x")) << "a put-away toy has no free place";
  EXPECT_FALSE(prefs().hasKey("a_toy_5_x")) << "nor has a toy not won";
  EXPECT_TRUE(box(kTeddy)->enabled());
  EXPECT_FALSE(box(5)->enabled());
}

TEST_F(ToyRoom, APickedToyIsDrawnOnTopAndTheOthersCannotBePickedUntilTheRelease) {
  open({{name(kTeddy), 1}, {name(kCar), 1}});
  auto* audio = object("AudioController")->getComponent<game::AudioController>();
  // Counted from here, so that sounds played while the room opened do not disturb the check for
  // exactly one pick sound.
  const int soundsBefore = audio->soundClipsPlayed;
  press(toy(kTeddy)->position());
  EXPECT_EQ(audio->lastSoundClip, 15);
  EXPECT_EQ(audio->soundClipsPlayed, soundsBefore + 1);
  // A press enlarges the collider from 2 x 2 to 3 x 3 and the release must shrink it again. A toy
  // left at 3 x 3 would touch a holder from further away than its resting size allows.
  EXPECT_EQ(box(kTeddy)->size, eng::Vec2(3, 3));
  EXPECT_EQ(sprite(name(kTeddy))->sortingOrder, 5);
  // While one toy is held the other colliders are off, so a finger passing over the car cannot
  // pick it up as well.
  EXPECT_FALSE(box(kCar)->enabled());
  EXPECT_EQ(sprite(name(kCar))->sortingOrder, 4);
  EXPECT_EQ(sprite(name(9))->sortingOrder, 4) << "every toy object, won or not";

  release(toy(kTeddy)->position());
  EXPECT_TRUE(box(kTeddy)->enabled());
  EXPECT_EQ(box(kTeddy)->size, eng::Vec2(2, 2));
  EXPECT_TRUE(box(kCar)->enabled());
  // The release may switch on only the colliders of free toys. Enabling all of them would let the
  // child pick toy 9, whose picture is hidden.
  EXPECT_FALSE(box(9)->enabled()) << "a toy not won stays out of reach";
  EXPECT_FALSE(sprite(name(9))->enabled());
}

TEST_F(ToyRoom, APickedToyFollowsTheFingerEvenWhenItRunsAheadAtOnce) {
  open({{name(kTeddy), 1}});
  eng::Object* t = toy(kTeddy);
  const eng::Vec3 from = t->position();
  press(from);
  // The very first move is far beyond the toy's enlarged collider.
  const eng::Vec3 far{from.x + 6, from.y - 1, 0};
  // Six units is far beyond the 1.5 half width of the pressed collider. A toy that followed only
  // while the finger was over it would be left behind by this single move.
  moveTo(far);
  EXPECT_TRUE(t->getComponent<MoveToys>()->moveFlag);
  EXPECT_NEAR(t->position().x, far.x, 0.02f);
  moveTo(emptyFloor());
  EXPECT_NEAR(t->position().x, emptyFloor().x, 0.02f);
  EXPECT_NEAR(t->position().y, emptyFloor().y, 0.02f);
  release(emptyFloor());
  EXPECT_FALSE(t->getComponent<MoveToys>()->moveFlag);
}

TEST_F(ToyRoom, APressOnEmptyGroundMovesNothing) {
  open({{name(kTeddy), 1}});
  const eng::Vec3 before = toy(kTeddy)->position();
  // The finger goes down beside the toy and then moves. Picking is decided at the press, so the
  // later movement must not start a drag, and the toy's collider stays on because nothing was
  // picked.
  press(emptyFloor());
  moveTo({emptyFloor().x + 1, emptyFloor().y, 0});
  EXPECT_TRUE(box(kTeddy)->enabled());
  EXPECT_FALSE(toy(kTeddy)->getComponent<MoveToys>()->moveFlag);
  release({emptyFloor().x + 1, emptyFloor().y, 0});
  EXPECT_EQ(toy(kTeddy)->position(), before);
}

TEST_F(ToyRoom, AToyIsPutAwayOnlyOnTheHolderItBelongsTo) {
  struct Case {
    int toy;
    bool onFridge;  // else the bookshelf
    bool taken;
  };
  for (Case c : {Case{kFood, true, true}, Case{kFood, false, false}, Case{kBook, false, true}, Case{kBook, true, false},
                 Case{kTeddy, true, false}, Case{kTeddy, false, false}}) {
    SCOPED_TRACE(name(c.toy) + (c.onFridge ? " on the fridge" : " on the bookshelf"));
    std::filesystem::remove_all(dataDir);
    eng::LogCapture log;
    open({{name(c.toy), 1}, {"ref", std::string("ref_close")}});
    const eng::Vec3 to = c.onFridge ? fridge() : bookshelf();
    drag(*toy(c.toy), to);
    step(2);
    EXPECT_EQ(state(c.toy), c.taken ? 2 : 1);
    EXPECT_EQ(shown(c.toy), !c.taken);
    EXPECT_EQ(putAwayShown(c.toy), c.taken);
    EXPECT_EQ(log.count(c.onFridge ? "refr" : "lib"), c.taken ? 1u : 0u) << "the holder names itself once";
    if (c.taken) {
      EXPECT_EQ(toy(c.toy)->position(), eng::Vec3(0, -16, 0)) << "parked";
    } else {
      EXPECT_NEAR(toy(c.toy)->position().x, to.x, 0.02f) << "it stays where it was let go";
      EXPECT_TRUE(prefs().hasKey(name(c.toy) + "_x"));
    }
    // A toy put away stays put away at the next start, its free place gone.
    open();
    EXPECT_EQ(state(c.toy), c.taken ? 2 : 1);
    EXPECT_EQ(shown(c.toy), !c.taken);
    EXPECT_EQ(prefs().hasKey(name(c.toy) + "_x"), !c.taken);
  }
}

// Putting a toy away is heard and seen: a jingle and a bounce of the
// holder. A toy dropped on a holder that does not take it is refused where a
// child sees it: the wrong-drop sound, and it slides down off the holder
// until nothing of it lies over the holder; its new place is saved.
TEST_F(ToyRoom, PuttingAwayJinglesAndBouncesAndAWrongHolderSendsTheToyOff) {
  struct Case {
    int toy;
    bool onFridge;
    bool taken;
  };
  for (Case c :
       {Case{kFood, true, true}, Case{kBook, false, true}, Case{kBook, true, false}, Case{kTeddy, false, false}}) {
    SCOPED_TRACE(name(c.toy) + (c.onFridge ? " on the fridge" : " on the bookshelf"));
    std::filesystem::remove_all(dataDir);
    open({{name(c.toy), 1}, {"ref", std::string("ref_close")}});
    eng::Object* holder = object(c.onFridge ? "refr" : "lib");
    auto* anim = holder->getComponent<eng::Animation>();
    ASSERT_NE(anim, nullptr);
    eng::LogCapture log;
    drag(*toy(c.toy), c.onFridge ? fridge() : bookshelf());
    step(2);
    EXPECT_EQ(state(c.toy), c.taken ? 2 : 1);
    EXPECT_EQ(log.contains("SOUND: Audio/spare_jingle 1"), c.taken);
    EXPECT_EQ(log.contains("SOUND: Audio/wrong_boing 1"), !c.taken);
    if (c.taken) {
      EXPECT_EQ(anim->playingState(), "take") << "the holder bounces";
      continue;
    }
    step(120);
    const eng::Bounds h = holder->getComponent<eng::BoxCollider2D>()->bounds();
    const eng::Bounds t = toy(c.toy)->getComponent<eng::BoxCollider2D>()->bounds();
    EXPECT_LE(t.center.y + t.extents.y, h.center.y - h.extents.y + 1e-3f) << "off the holder, below it";
    EXPECT_NEAR(game::SavedKeys::parseFloatText(text(name(c.toy) + "_y")).value_or(99), toy(c.toy)->position().y,
                1e-3f);
    EXPECT_EQ(log.count("SOUND: Audio/wrong_boing 1"), 1u) << "refused once";
  }
}

TEST_F(ToyRoom, AToyHeldOverItsHolderIsNotTakenUntilItIsLetGo) {
  open({{name(kBook), 1}});
  eng::Object* book = toy(kBook);
  press(book->position());
  // The start point is read afresh each time and the book follows the finger, so the steps are not
  // equal. The first covers 1/8 of the way, the second 2/8 of the remaining 7/8, and the last,
  // with factor 8/8, lands on the shelf.
  for (int k = 1; k <= 8; ++k) moveTo(book->position() + (bookshelf() - book->position()) * (float(k) / 8));
  step(10);  // held still over the shelf through many physics steps
  EXPECT_EQ(state(kBook), 1);
  EXPECT_TRUE(shown(kBook));
  release(bookshelf());
  EXPECT_EQ(state(kBook), 1) << "the holder judges at its next contact step";
  step();
  EXPECT_EQ(state(kBook), 2);
  EXPECT_FALSE(shown(kBook));
}

TEST_F(ToyRoom, PressingAToyRightBesideItsHolderDoesNotPutItAway) {
  // Resting just below the shelf: its resting collider is clear of the
  // shelf's trigger, its enlarged collider while pressed is not.
  const float y = 3.7f - 3.3f * 0.85f - 1.0f - 0.1f;
  // The sum gives y = -0.205: 3.7 less 2.805 puts the trigger's lower edge at 0.895, then come 1.0
  // for half the resting collider and a gap of 0.1. The press makes the collider half as large
  // again, which more than closes that gap.
  open({{name(kBook), 1}, {"a_toy_14_x", std::string("6.8")}, {"a_toy_14_y", game::SavedKeys::floatText(y)}});
  press(toy(kBook)->position());
  step(5);
  EXPECT_EQ(state(kBook), 1);
  release(toy(kBook)->position());
  // One step is enough for a holder to take a toy, so three leave time for a contact left over
  // from the enlarged collider to show itself.
  step(3);
  EXPECT_EQ(state(kBook), 1);
  EXPECT_TRUE(shown(kBook));
}

TEST_F(ToyRoom, PutAwayFoodShowsOnlyWhileTheFridgeIsOpenAndBooksAlways) {
  struct Case {
    const char* ref;  // nullptr: never tapped
    bool foodShown;
    const char* picture;
  };
  for (Case c : {Case{"ref_open", true, "ToyRoom/ref_open"}, Case{"ref_close", false, "ToyRoom/ref_close"},
                 Case{nullptr, false, "ToyRoom/ref_close"}}) {
    SCOPED_TRACE(c.ref ? c.ref : "no ref");
    std::filesystem::remove_all(dataDir);
    // The second food is won but still free, which shows that an open fridge reveals only the food
    // that was put into it, not all the food it could hold.
    std::vector<Key> keys{{name(kFood), 2}, {name(kBook), 2}, {name(kFood2), 1}};
    if (c.ref) keys.push_back({"ref", std::string(c.ref)});
    open(keys);
    EXPECT_EQ(fridgePicture(), c.picture);
    EXPECT_EQ(putAwayShown(kFood), c.foodShown);
    EXPECT_TRUE(putAwayShown(kBook));
    EXPECT_FALSE(putAwayShown(kFood2)) << "a free toy's picture stays off its holder";
    EXPECT_FALSE(shown(kFood));
    EXPECT_FALSE(shown(kBook));
  }
}

TEST_F(ToyRoom, TappingTheFridgeOpensAndShutsIt) {
  struct Case {
    const char* ref;  // before the tap; nullptr: no key
    const char* after;
    const char* picture;
    bool foodShown;
  };
  // The first tap with no key only records the fridge as shut.
  for (Case c :
       {Case{nullptr, "ref_close", "ToyRoom/ref_close", false}, Case{"ref_close", "ref_open", "ToyRoom/ref_open", true},
        Case{"ref_open", "ref_close", "ToyRoom/ref_close", false}}) {
    SCOPED_TRACE(c.ref ? c.ref : "no ref");
    std::filesystem::remove_all(dataDir);
    std::vector<Key> keys{{name(kFood), 2}, {name(kBook), 2}};
    if (c.ref) keys.push_back({"ref", std::string(c.ref)});
    open(keys);
    tap(fridge());
    EXPECT_EQ(text("ref"), c.after);
    EXPECT_EQ(fridgePicture(), c.picture);
    EXPECT_EQ(putAwayShown(kFood), c.foodShown);
    EXPECT_TRUE(putAwayShown(kBook));
  }
  // Taps away from the fridge change nothing.
  tap(emptyFloor());
  tap(bookshelf());
  EXPECT_EQ(text("ref"), "ref_close");
}

TEST_F(ToyRoom, FoodPutIntoTheFridgeOpensItWithoutRecordingIt) {
  // The cast gives both list elements the type const char*. A bare nullptr has a type of its own,
  // and the loop could not deduce one element type for the list.
  for (const char* ref : {"ref_close", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(ref ? ref : "no ref");
    std::filesystem::remove_all(dataDir);
    std::vector<Key> keys{{name(kFood), 1}, {name(kFood2), 2}};
    if (ref) keys.push_back({"ref", std::string(ref)});
    open(keys);
    // The fridge must start shut, with the earlier food hidden, or its appearance after the drop
    // would prove nothing.
    ASSERT_FALSE(putAwayShown(kFood2));
    drag(*toy(kFood), fridge());
    EXPECT_EQ(state(kFood), 2);
    EXPECT_EQ(fridgePicture(), "ToyRoom/ref_open");
    EXPECT_TRUE(putAwayShown(kFood));
    EXPECT_TRUE(putAwayShown(kFood2)) << "the fridge shows everything in it";
    // Picture and key part ways here: the fridge looks open while the key still says ref_close or
    // is missing. The next opening goes by the key and would show it shut again.
    EXPECT_EQ(prefs().hasKey("ref"), ref != nullptr);
    if (ref) {
      EXPECT_EQ(text("ref"), ref);
    }
  }
}

TEST_F(ToyRoom, AToyWonAgainAfterBeingPutAwayIsFreeAgainAtItsScenePlace) {
  open();
  // Read in a room without saved places, so this is where the scene itself puts the toy.
  const eng::Vec3 scenePlace = toy(kFood)->position();
  open({{name(kFood), 2}, {"a_toy_6_x", std::string("1.5")}, {"a_toy_6_y", std::string("-2")}});
  EXPECT_FALSE(prefs().hasKey("a_toy_6_x")) << "a put-away toy's free place is deleted";
  EXPECT_FALSE(prefs().hasKey("a_toy_6_y"));
  EXPECT_FALSE(shown(kFood));
  // A game level end wins it again.
  open({{name(kFood), 1}});
  // The free place was deleted by the opening before, so the toy falls back to its scene place.
  // Had the keys survived, it would appear at the old 1.5, -2.
  EXPECT_TRUE(shown(kFood));
  EXPECT_EQ(toy(kFood)->position(), scenePlace);
  EXPECT_FALSE(putAwayShown(kFood));
}

// A toy saved as put away where no holder takes it would be counted as won
// and never seen: it is free in the room, with one line, and stays so.
TEST_F(ToyRoom, AToyPutAwayWhereNoHolderTakesItIsFree) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool atSavedPlace;
  } cases[] = {
      {"with a place",
       {{name(kTeddy), 2}, {name(kFood), 2}, {"a_toy_0_x", std::string("-3.25")}, {"a_toy_0_y", std::string("2.5")}},
       true},
      {"without one", {{name(kTeddy), 2}, {name(kFood), 2}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dataDir);
    open();
    const eng::Vec3 scenePlace = toy(kTeddy)->position();
    eng::LogCapture log;
    open(c.keys);
    EXPECT_TRUE(shown(kTeddy));
    EXPECT_EQ(state(kTeddy), 1);
    if (c.atSavedPlace)
      EXPECT_EQ(toy(kTeddy)->position(), (eng::Vec3{-3.25f, 2.5f, 0}));
    else
      EXPECT_EQ(toy(kTeddy)->position(), scenePlace);
    EXPECT_TRUE(
        log.contains("ToyController: a_toy_0 is saved as put away, but no holder shows it; it is free in "
                     "the room"));
    EXPECT_FALSE(shown(kFood)) << "a toy the fridge takes stays put away";
    EXPECT_EQ(state(kFood), 2);
  }
}

TEST_F(ToyRoom, ASavedPlaceThatCannotBeTrustedNeverLosesTheToy) {
  struct Case {
    const char* x;
    const char* y;
    int width, height;
    bool atScenePlace;  // else: at (wantX, wantY)
    float wantX, wantY;
    bool logged;
  };
  // 4:3 shows x in [-10.24, 10.24] and y in [-7.68, 7.68]; 21:9 (2560 x 1080)
  // shows x up to +-18.2. The teddy is 1.8 units across.
  const std::string huge = std::string(1000000, '7') + "x";
  const Case cases[] = {
      {huge.c_str(), "1", 1024, 768, true, 0, 0, true},
      {"abc", "1", 1024, 768, true, 0, 0, true},
      {"1", "", 1024, 768, true, 0, 0, true},
      {"nan", "1", 1024, 768, true, 0, 0, true},
      {"inf", "1", 1024, 768, true, 0, 0, true},
      {"1e39", "1", 1024, 768, true, 0, 0, true},
      {"2.5x", "1", 1024, 768, true, 0, 0, true},
      {" 2", "1", 1024, 768, true, 0, 0, true},
      {"50", "-2", 1024, 768, false, 10.24f - 0.9f, -2, true},
      {"-3", "-100", 1024, 768, false, -3, -7.68f + 0.9f, true},
      {"15", "0", 2560, 1080, false, 15, 0, false},
      {"15", "0", 1024, 768, false, 10.24f - 0.9f, 0, true},
      {"-3.25", "2.5", 1024, 768, false, -3.25f, 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x).substr(0, 20) + ", " + c.y + " at " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    std::filesystem::remove_all(dataDir);
    open({}, c.width, c.height);
    const eng::Vec3 scenePlace = toy(kTeddy)->position();
    eng::LogCapture log;
    open({{name(kTeddy), 1}, {"a_toy_0_x", std::string(c.x)}, {"a_toy_0_y", std::string(c.y)}}, c.width, c.height);
    EXPECT_TRUE(shown(kTeddy));
    const eng::Vec3 p = toy(kTeddy)->position();
    if (c.atScenePlace) {
      EXPECT_EQ(p, scenePlace);
    } else {
      EXPECT_NEAR(p.x, c.wantX, 1e-4f);
      EXPECT_NEAR(p.y, c.wantY, 1e-4f);
    }
    size_t lines = 0;
    for (const auto& l : log.lines()) {
      if (l.find("a_toy_0") == std::string::npos || l.rfind("WON: ", 0) == 0) continue;
      ++lines;
      EXPECT_LT(l.size(), 600u) << "a saved text is quoted only as far as the log's bound";
      EXPECT_TRUE(eng::Log::instance().isTagged(l)) << "a warning reaches the terminal: " << l;
    }
    EXPECT_EQ(lines, c.logged ? 1u : 0u);
    // The keys are kept as they were until the next release writes them anew.
    EXPECT_EQ(text("a_toy_0_x"), c.x);
    tap(emptyFloor());
    EXPECT_EQ(game::SavedKeys::parseFloatText(text("a_toy_0_x")), p.x);
    EXPECT_EQ(game::SavedKeys::parseFloatText(text("a_toy_0_y")), p.y);
  }
}

TEST_F(ToyRoom, AToyCannotBeDraggedOffTheScreen) {
  open({{name(kTeddy), 1}});
  eng::Object* t = toy(kTeddy);
  press(t->position());
  // A mouse held down can leave the window; the toy stays at the edge.
  engine->input().move({-400, 300});
  step();
  // The left edge of the view is -10.24, and half of the teddy's 1.8 is added so that the whole
  // picture stays visible: -9.34.
  EXPECT_NEAR(t->position().x, -10.24f + 0.9f, 1e-4f);
  release(t->position());
  EXPECT_EQ(game::SavedKeys::parseFloatText(text("a_toy_0_x")), t->position().x);
}

TEST_F(ToyRoom, FreeToysComeBackIntoViewWhenTheWindowNarrows) {
  open({{name(kTeddy), 1}, {"a_toy_0_x", std::string("16")}, {"a_toy_0_y", std::string("1")}}, 2560, 1080);
  ASSERT_NEAR(toy(kTeddy)->position().x, 16, 1e-4f);
  eng::LogCapture log;
  engine->camera().setScreenSize(1024, 768);
  step();
  // Its picture's right edge on the screen's (the toy grew with the wide screen it woke on).
  const float half = toy(kTeddy)->getComponent<eng::SpriteRenderer>()->bounds().extents.x;
  EXPECT_NEAR(toy(kTeddy)->position().x, 10.24f - half, 1e-4f);
  EXPECT_EQ(log.lines().size(), 1u);
  step(3);
  EXPECT_EQ(log.lines().size(), 1u) << "once, not every frame";
}

}  // namespace
}  // namespace toyroom_test
