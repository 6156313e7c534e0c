// The builders' shared frame: the item sequence, partner search and bounded
// draws, and the hand-over (TrueSlot by first equal key, fade rewind only
// when the cover has a width).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/level_builder.h"
#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;
namespace lv = game::levels;

// Tests the free functions that level builders call in turn: makeItemSequence orders the layout's
// numbers, partnerIndex and drawRecord pick records from a list, and handOver gives the dressed
// items their targets. A World built from a seed supplies the engine, its random generator and the
// scene objects that these functions work on. The record lists are made by hand and differ only in
// number and name, so a test can tell by the name which record was picked.
std::vector<ObjectItem> records(std::initializer_list<const char*> names) {
  std::vector<ObjectItem> out;
  int id = 0;
  for (const char* n : names) out.emplace_back(++id, n, "g1", "kare", "w", "mavi", "duz", "v1");
  return out;
}

TEST(LevelFrame, ItemSequenceIsASeededShuffleOfTheLayoutsNumbers) {
  for (unsigned long long seed : {1ull, 9ull, 123ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int size : {8, 9}) {
      // A new World for each size starts the generator at the seed again. Otherwise the second
      // size would continue the first one's draws and miss the expected sequence.
      World w(seed);
      // The list starts with nine numbers for both sizes, and the function itself shortens it.
      std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8, 9};
      const std::vector<int> seq = lv::makeItemSequence(eng::engine().random(), values, size);
      EXPECT_EQ(seq, expectedSequence(seed, size));
      std::vector<int> sorted = seq;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> all(size);
      for (int i = 0; i < size; ++i) all[i] = i + 1;
      EXPECT_EQ(sorted, all) << "every number once; the eight layout never has a 9";
      EXPECT_EQ(values.size(), size_t(size)) << "the eight layout removes the 9 from the caller's list";
    }
  }
}

TEST(LevelFrame, PartnerIsTheFirstPassingRecordElseTheLast) {
  const auto list = records({"a", "b", "c", "d"});
  // Both "b" and "c" pass, and the earlier one, index 1, wins.
  EXPECT_EQ(lv::partnerIndex(list, [](const ObjectItem& r) { return r.name == "b" || r.name == "c"; }), 1u);
  EXPECT_EQ(lv::partnerIndex(list, [](const ObjectItem&) { return false; }), 3u);
  // For an empty list the result is 0, which is no usable index there, so a caller has to rule out
  // an empty list before reading with it.
  EXPECT_EQ(lv::partnerIndex({}, [](const ObjectItem&) { return true; }), 0u);
}

TEST(LevelFrame, DrawsAreBoundedAndFallBack) {
  World w(2);
  const auto list = records({"a", "b", "c", "d"});
  {
    // Passes at once for "c" only: found by drawing.
    eng::LogCapture log;
    // One record in four fits, so missing it in 1000 draws is practically impossible and no
    // fallback line may appear.
    EXPECT_EQ(lv::drawRecord(
                  eng::engine().random(), list, [](const ObjectItem& r) { return r.name == "c"; }, "test draw")
                  .name,
              "c");
    EXPECT_FALSE(log.containsSubstring("LEVEL:"));
  }
  {
    // A test that refuses every drawn record: after the bound the first
    // passing record in catalogue order is taken.
    int calls = 0;
    eng::LogCapture log;
    // The counter refuses the first 1000 calls, which uses up the draws. The search in list order
    // then asks for "a" on call 1001, refused by name, and for "b" on call 1002, which passes.
    const auto& r = lv::drawRecord(
        eng::engine().random(), list, [&](const ObjectItem& x) { return ++calls > lv::kDrawBound && x.name != "a"; },
        "test draw");
    EXPECT_EQ(r.name, "b");
    EXPECT_TRUE(log.contains("LEVEL: test draw found nothing in 1000 draws; taking the first fitting record b"));
  }
  {
    // Nothing fits anywhere: the last draw stands.
    eng::LogCapture log;
    // The caller still gets a record, though it does not pass the test, and the log line is the
    // only sign of it.
    const auto& r = lv::drawRecord(
        eng::engine().random(), list, [](const ObjectItem&) { return false; }, "test draw");
    EXPECT_TRUE(log.contains("LEVEL: test draw: no record fits; keeping the last draw " + r.name));
  }
  {
    // A wider list is searched when the drawn one has nothing.
    const auto other = records({"x", "y"});
    eng::LogCapture log;
    // "y" is found only in the extra list, which is reached after the first list has given
    // nothing.
    EXPECT_EQ(lv::drawRecord(eng::engine().random(), list, [](const ObjectItem& x) { return x.name == "y"; },
                             "test draw", {&other})
                  .name,
              "y");
  }
  // With no records there is no last draw to fall back on, so even a test that accepts everything
  // ends in an exception.
  EXPECT_THROW(lv::drawRecord(
                   eng::engine().random(), {}, [](const ObjectItem&) { return true; }, "test draw"),
               game::LevelError);
}

// Items dressed by hand, handed over with holder keys of our choosing.
void handOverWith(World& w, const std::vector<std::string>& itemKeys, const std::vector<std::string>& holderKeys) {
  w.nineObjects().setActive(true);
  eng::Object& set = lv::activateHolderSet(true, &w.nineHolders(), &w.eightHolders());
  for (int j = 1; j <= 9; ++j) {
    // Item names count from 1 but the keys from 0, hence the j - 1 below.
    auto* it = w.nineObjects().findChild("Item" + std::to_string(j))->getComponent<game::Item>();
    it->Properity = itemKeys[j - 1];
    // A place no holder stands at, so a target that was left alone can be told from one that was
    // set.
    it->TrueSlot = {100, 200, 0};
  }
  lv::handOver(eng::scene(), {true, holderKeys, &set, eng::find("fade"), false});
}

TEST(LevelFrame, TrueSlotIsTheFirstHolderWithAnEqualKey) {
  World w(3);
  // The key "a" belongs to holders 0 and 2, so items 1 and 4 get holder 0. Items 2 and 9 get
  // holder 1. "c", "zzz", the empty key and the capital "B" match nothing and keep their old
  // target.
  handOverWith(w, {"a", "b", "c", "a", "zzz", "", "B", "c", "b"}, {"a", "b", "a"});
  const eng::Vec3 h0 = w.nineHolders().child(0)->position();
  const eng::Vec3 h1 = w.nineHolders().child(1)->position();
  const eng::Vec3 keep{100, 200, 0};
  const eng::Vec3 expected[9] = {h0, h1, keep, h0, keep, keep, keep, keep, h1};
  for (int j = 1; j <= 9; ++j)
    EXPECT_EQ(w.nineObjects().findChild("Item" + std::to_string(j))->getComponent<game::Item>()->TrueSlot,
              expected[j - 1])
        << "Item" << j << ": keys are compared exactly and in holder order";
  // The score counts all nine items, including those without a matching holder.
  EXPECT_EQ(game::DragDrop::Score, 9);
}

TEST(LevelFrame, FadeIsRewoundOnlyWhenItHasAWidth) {
  // The -3 shows that the test is for a width other than zero, not for a positive one.
  for (const char* width : {"0", "8", "-3"}) {
    SCOPED_TRACE(std::string("width ") + width);
    World w(4, SceneSource::Fixture, width);
    handOverWith(w, {"a", "a", "a", "a", "a", "a", "a", "a", "a"}, {"a", "b", "c"});
    auto* anim = eng::find("fade")->getComponent<eng::Animation>();
    if (std::string(width) == "0") {
      EXPECT_FALSE(anim->isPlaying());
    } else {
      EXPECT_EQ(anim->playingState(), "fade");
      // Speed -1 with the time set to the full length plays the clip backwards from its end.
      EXPECT_FLOAT_EQ(anim->state("fade")->speed, -1.0f);
      EXPECT_FLOAT_EQ(anim->state("fade")->time, anim->state("fade")->length);
    }
  }
}

}  // namespace
