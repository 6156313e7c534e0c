// The table of saved keys: key names, which row a concrete key belongs to,
// type guarding on writes, floats kept as text, and the missing-key defaults.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "game/common/saved_keys.h"
#include "headless_config.h"

namespace {

using game::SavedKeys;
using Field = SavedKeys::ToyField;

eng::EngineConfig config() { return test_paths::headlessConfig(1, {}); }

// The key makers are compared as plain text, so this test builds no engine and stores nothing.
TEST(SavedKeyNames, AreMadeFromTheirPatterns) {
  struct Case {
    std::string made, expected;
  };
  // Without a field, toyKey gives the same text as toyName. The park fields add "_f" before the
  // axis, so toy 12 has "a_toy_12_f_x" beside the plain "_x" form. The last row passes a finished
  // toy name instead of prefix and number, and both forms must agree on the pattern.
  const Case cases[] = {
      {SavedKeys::gameOrderKey(1), "game_order_1"},
      {SavedKeys::gameOrderKey(3), "game_order_3"},
      {SavedKeys::gameOrderKey(0), "game_order_0"},
      {SavedKeys::toyName("a_toy_", 6), "a_toy_6"},
      {SavedKeys::toyKey("a_toy_", 6), "a_toy_6"},
      {SavedKeys::toyKey("a_toy_", 36, Field::X), "a_toy_36_x"},
      {SavedKeys::toyKey("a_toy_", 0, Field::Y), "a_toy_0_y"},
      {SavedKeys::toyKey("a_toy_", 12, Field::ParkX), "a_toy_12_f_x"},
      {SavedKeys::toyKey("a_toy_12", Field::ParkY), "a_toy_12_f_y"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(SavedKeyTable, EveryConcreteKeyFindsItsRowAndType) {
  struct Case {
    const char* key;
    bool known;
    SavedKeys::Type type;
  };
  using T = SavedKeys::Type;
  // Where `known` is false the type is only filler and is never compared. A pattern needs a
  // number: "game_order_" and "game_order_x" find no row, and "a_toy_6_f" fails because it stops
  // before the axis. Toy positions are String rows since floats are kept as text.
  const Case cases[] = {
      {"game_type", true, T::Int},    {"game_order_1", true, T::Int},   {"game_order_0", true, T::Int},
      {"game_order_", false, T::Int}, {"game_order_x", false, T::Int},  {"musicState", true, T::Int},
      {"soundState", true, T::Int},   {"character", true, T::String},   {"NewToy", true, T::Int},
      {"ref", true, T::String},       {"a_toy_6", true, T::Int},        {"a_toy_6_x", true, T::String},
      {"a_toy_6_y", true, T::String}, {"a_toy_6_f_x", true, T::String}, {"a_toy_36_f_y", true, T::String},
      {"a_toy_", false, T::Int},      {"a_toy_x", false, T::Int},       {"a_toy_6_z", false, T::Int},
      {"a_toy_6_f", false, T::Int},   {"unknown", false, T::Int},       {"", false, T::Int},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const SavedKeys::Entry* e = SavedKeys::describe(c.key);
    // A mismatch here ends the whole test, so the cases after it are not run.
    ASSERT_EQ(e != nullptr, c.known);
    if (e) {
      EXPECT_EQ(e->type, c.type);
    }
  }
  // Another toy-name prefix is matched when given.
  ASSERT_NE(SavedKeys::describe("b_toy_3_x", "b_toy_"), nullptr);
  // With no prefix given only the "a_toy_" names match, so the same key finds no row.
  EXPECT_EQ(SavedKeys::describe("b_toy_3_x"), nullptr);
}

// Googletest makes a new fixture for each test, so each has its own engine. It must exist before a
// test body calls eng::engine(); the tests write through that call and read back through
// `engine_`.
class SavedKeysStore : public ::testing::Test {
 protected:
  SavedKeysStore() : engine_(config()) {}
  eng::Engine engine_;
};

TEST_F(SavedKeysStore, MissingSwitchesReadAsOnWithoutWritingAndGameTypeAsZero) {
  EXPECT_EQ(SavedKeys::musicState(eng::engine().prefs()), 1);
  EXPECT_EQ(SavedKeys::soundState(eng::engine().prefs()), 1);
  EXPECT_EQ(SavedKeys::gameType(eng::engine().prefs()), 0);
  EXPECT_FALSE(SavedKeys::hasGameOrder(eng::engine().prefs(), 1));
  // Must come before the setters below: it shows that reading a default leaves no key behind.
  EXPECT_TRUE(engine_.prefs().all().empty());
  SavedKeys::setMusicState(eng::engine().prefs(), 0);
  SavedKeys::setSoundState(eng::engine().prefs(), 2);
  EXPECT_EQ(SavedKeys::musicState(eng::engine().prefs()), 0);
  // The switch keeps the 2 as given; the setter does not narrow it to 0 or 1.
  EXPECT_EQ(SavedKeys::soundState(eng::engine().prefs()), 2);
}

TEST_F(SavedKeysStore, AWriteOfTheWrongTypeIsRefusedAndTheStoredValueKept) {
  SavedKeys::setInt(eng::engine().prefs(), "musicState", 0);
  SavedKeys::setString(eng::engine().prefs(), "character", "lumbo");
  eng::LogCapture log;
  SavedKeys::setString(eng::engine().prefs(), "musicState", "on");
  SavedKeys::setInt(eng::engine().prefs(), "character", 3);
  SavedKeys::setInt(eng::engine().prefs(), "a_toy_5_x", 3);
  // One line for each refused write; the two valid writes came before the capture began.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(engine_.prefs().getInt("musicState"), 0);
  EXPECT_EQ(engine_.prefs().getString("character"), "lumbo");
  // Nothing was stored under this key before, so the refusal comes from the row's String type, not
  // from an older value.
  EXPECT_FALSE(engine_.prefs().hasKey("a_toy_5_x"));
  // keys outside the table are not the table's business
  SavedKeys::setInt(eng::engine().prefs(), "other", 1);
  EXPECT_EQ(engine_.prefs().getInt("other"), 1);
}

TEST_F(SavedKeysStore, FloatsReadBackAsWritten) {
  for (float v : {0.0f, 2.5f, -3.0f, 0.1f, -7.123456f, 1e-5f, 12345.678f}) {
    SCOPED_TRACE(v);
    SavedKeys::setFloatText(eng::engine().prefs(), "a_toy_1_x", v);
    auto back = SavedKeys::getFloatText(eng::engine().prefs(), "a_toy_1_x");
    ASSERT_TRUE(back.has_value());
    // Exact equality on purpose: the text must carry enough digits to give back the same float,
    // even for values such as 0.1f.
    EXPECT_EQ(*back, v);
  }
  EXPECT_EQ(SavedKeys::floatText(2.5f), "2.5");
  EXPECT_EQ(SavedKeys::floatText(-3.0f), "-3");
}

TEST_F(SavedKeysStore, DamagedFloatTextIsReportedAndReadAsMissing) {
  // The closing "x" spoils a million digits, which makes the text both invalid and far too long to
  // log whole.
  const std::string huge = std::string(1000000, '7') + "x";
  // A valid start is not enough: "1.5x" counts as damage, and so do "nan", "inf" and a decimal
  // comma.
  for (const std::string& text : {std::string("abc"), std::string(), std::string("1.5x"), std::string("nan"),
                                  std::string("inf"), std::string("1,5"), huge}) {
    SCOPED_TRACE(text.substr(0, 20));
    engine_.prefs().setString("a_toy_2_y", text);
    eng::LogCapture log;
    EXPECT_FALSE(SavedKeys::getFloatText(eng::engine().prefs(), "a_toy_2_y").has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].size(), 300u) << "the text is quoted only as far as the log's bound";
  }
  eng::LogCapture log;
  EXPECT_FALSE(SavedKeys::getFloatText(eng::engine().prefs(), "a_toy_3_y").has_value());
  EXPECT_TRUE(log.lines().empty()) << "a missing key is normal, not damage";
}

TEST_F(SavedKeysStore, ClearingTheLevelOrdersTouchesOnlyTheThreeGames) {
  // Types 0 and 4 lie just outside the games 1 to 3, so a clear that reaches one too far on either
  // side is caught below.
  for (int type : {0, 1, 2, 3, 4}) SavedKeys::setGameOrder(eng::engine().prefs(), type, 7);
  SavedKeys::setGameType(eng::engine().prefs(), 3);
  SavedKeys::clearGameOrders(eng::engine().prefs());
  for (int type : {1, 2, 3}) EXPECT_FALSE(SavedKeys::hasGameOrder(eng::engine().prefs(), type)) << type;
  EXPECT_EQ(SavedKeys::gameOrder(eng::engine().prefs(), 0), 7);
  EXPECT_EQ(SavedKeys::gameOrder(eng::engine().prefs(), 4), 7);
  EXPECT_EQ(SavedKeys::gameType(eng::engine().prefs()), 3);
  SavedKeys::clearGameOrders(eng::engine().prefs());  // nothing left to delete: harmless
}

}  // namespace
