// The state dump: its shape, what it lists and in which order.

#include <fstream>

#include "core_support.h"
#include "engine/data/prefs.h"
#include "engine/platform/camera.h"
#include "engine/render/sprite.h"
#include "engine/state_dump.h"

using namespace coretest;
using eng::Object;
using nlohmann::json;

namespace {

class Scored : public eng::Component {
 public:
  int gift = 3;
  eng::Ref<Object> target;
  // One value for the class, which the dump still lists with the fields of each Scored component.
  static int Score;
};
int Scored::Score = 8;

class StateDumpTest : public EngineTest {
 protected:
  // Registers the type under "CoreScored", the key its components get in the dump.
  StateDumpTest() {
    eng::Registry::instance().add<Scored>("CoreScored", [](eng::TypeBuilder<Scored>& t) {
      t.field("gift", &Scored::gift).field("target", &Scored::target).staticField("Score", &Scored::Score);
    });
  }
};

// Builds five objects of which three are active in the hierarchy, runs two frames, then compares
// the dump piece by piece.
TEST_F(StateDumpTest, ListsActiveObjectsInHierarchyOrderWithFieldsAndPrefs) {
  Object* a = make("A");
  a->setPosition({1, 2, 0});
  a->setLocalEulerAngles({0, 0, -15});
  a->setLocalScale({2, 2, 1});
  auto* sr = a->addComponent<eng::SpriteRenderer>();
  // A sprite with no picture behind it is enough here, as the dump gives only its name.
  sr->sprite = eng::emptySprite("Holders/a_kutu");
  sr->sortingOrder = 4;
  sr->color.a = 0.5f;
  Object* kid = make("Kid", a);
  auto* s = kid->addComponent<Scored>();
  s->target = a->ref();
  // A second component of the same type on one object; it tests how the dump keeps the two apart.
  kid->addComponent<Scored>()->gift = 5;
  Object* hidden = make("Hidden", a);
  hidden->setActive(false);
  // Active itself, but under an inactive parent, so it must be missing from the dump just like
  // Hidden.
  make("Under", hidden);
  make("B");
  engine.prefs().setInt("game_type", 2);
  engine.prefs().setString("a_toy_1_yer", "fridge");
  steps(2);

  json d = eng::dumpState(engine);
  EXPECT_EQ(d["scene"], 0);
  EXPECT_EQ(d["frame"], 2);
  // Two frames of 1/60 s each, so the time doesn't depend on how fast the test runs.
  EXPECT_NEAR(d["time"].get<double>(), 2.0 / 60, 1e-6);
  // Checked with ASSERT because the lines below index the array. A child follows its parent and
  // comes before the next root: A, A/Kid, B.
  ASSERT_EQ(d["objects"].size(), 3u);
  EXPECT_EQ(d["objects"][0]["path"], "A");
  EXPECT_EQ(d["objects"][1]["path"], "A/Kid");
  EXPECT_EQ(d["objects"][2]["path"], "B");

  const json& oa = d["objects"][0];
  EXPECT_EQ(oa["name"], "A");
  EXPECT_EQ(oa["active"], true);
  EXPECT_EQ(oa["position"], json::array({1.0, 2.0, 0.0}));
  // Set as -15, dumped in the range from 0 up to 360.
  EXPECT_NEAR(oa["rotationZ"].get<double>(), 345.0, 1e-3);
  EXPECT_EQ(oa["scale"], json::array({2.0, 2.0, 1.0}));
  EXPECT_EQ(oa["sprite"], "Holders/a_kutu");
  EXPECT_EQ(oa["spriteEnabled"], true);
  EXPECT_EQ(oa["sortingOrder"], 4);
  // 0.5 has an exact binary form, so widening the float to a double changes nothing and an exact
  // comparison works.
  EXPECT_EQ(oa["alpha"], 0.5);
  EXPECT_EQ(oa["components"]["SpriteRenderer"]["sortingOrder"], 4);

  const json& ok = d["objects"][1];
  // Without a SpriteRenderer the keys are still there and hold null, so a reader needn't test for
  // their presence.
  EXPECT_TRUE(ok["sprite"].is_null());
  EXPECT_TRUE(ok["alpha"].is_null());
  EXPECT_EQ(ok["components"]["CoreScored"]["gift"], 3);
  // A reference is written as text that identifies the object, not as a nested copy of it.
  EXPECT_EQ(ok["components"]["CoreScored"]["target"], "A");
  EXPECT_EQ(ok["components"]["CoreScored"]["Score"], 8);
  EXPECT_EQ(ok["components"]["CoreScored"]["enabled"], true);
  // JSON keys must differ within an object, so the second component of a type gets "#2" while the
  // first keeps the plain name.
  EXPECT_EQ(ok["components"]["CoreScored#2"]["gift"], 5);

  // Values keep their type, a number or a string, and no other entries may appear.
  EXPECT_EQ(d["prefs"], (json{{"game_type", 2}, {"a_toy_1_yer", "fridge"}}));

  // A destroyed object leaves the dump at once, its children with it.
  eng::destroy(a);
  // Dumped again without a frame in between, so the object must be left out even before another
  // step has run.
  d = eng::dumpState(engine);
  ASSERT_EQ(d["objects"].size(), 1u);
  EXPECT_EQ(d["objects"][0]["path"], "B");
}

TEST_F(StateDumpTest, UnregisteredComponentsAppearByTheirCppName) {
  struct Local : eng::Component {};
  make("O")->addComponent<Local>();
  json d = eng::dumpState(engine);
  ASSERT_EQ(d["objects"].size(), 1u);
  const json& comps = d["objects"][0]["components"];
  ASSERT_EQ(comps.size(), 1u);
  // Only a part is looked for, since the full spelling of a C++ type name differs between
  // compilers.
  EXPECT_NE(comps.begin().key().find("Local"), std::string::npos);
}

TEST_F(StateDumpTest, WritesAFileOrSaysWhyNot) {
  TempAssets dir;
  make("O");
  auto file = dir.root() / "state.json";
  ASSERT_TRUE(eng::writeStateDump(engine, file));
  std::ifstream in(file);
  json d = json::parse(in);
  EXPECT_EQ(d["objects"][0]["name"], "O");
  eng::LogCapture log;
  // Missing directories are not created: the call returns false and logs the reason.
  EXPECT_FALSE(eng::writeStateDump(engine, dir.root() / "no" / "such" / "dir" / "state.json"));
  EXPECT_TRUE(log.containsSubstring("cannot write the state dump"));
}

}  // namespace

namespace {

// The camera entry turns any dumped position into screen pixels: a point at
// the view's left edge is pixel 0, one at its right edge the screen's width.
TEST_F(StateDumpTest, TheCameraEntrySaysWhatTheScreenShows) {
  struct Shape {
    int w, h;
  };
  // The 4:3 shape of the reference area, then a wide and a tall screen, where more than that area
  // is in view.
  for (Shape s : {Shape{1024, 768}, Shape{2340, 1080}, Shape{1080, 2340}}) {
    engine.camera().setScreenSize(s.w, s.h);
    json c = eng::dumpState(engine)["camera"];
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    EXPECT_EQ(c["pixels"], json::array({s.w, s.h}));
    const double ppu = c["pixelsPerUnit"].get<double>();
    // The view is left, bottom, right, top in world units; width or height times pixels per unit
    // must give the screen's size.
    const json v = c["view"];
    EXPECT_NEAR((v[2].get<double>() - v[0].get<double>()) * ppu, s.w, 1e-2);
    EXPECT_NEAR((v[3].get<double>() - v[1].get<double>()) * ppu, s.h, 1e-2);
    // The 20.48 x 15.36 reference area is always shown whole.
    EXPECT_LE(v[0].get<double>(), -10.239);
    // Half of 15.36 is 7.68; the bound is 0.001 lower to leave room for rounding.
    EXPECT_GE(v[3].get<double>(), 7.679);
  }
}

}  // namespace
