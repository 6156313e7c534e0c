// Scene files: what a sound file builds, and how a damaged one is refused.

#include <pugixml.hpp>

#include "core_support.h"
#include "engine/resources/scene_file.h"

using namespace coretest;
using eng::Object;
using eng::Vec3;
namespace fs = std::filesystem;

namespace {

// A component with the kinds of fields the game's components have.
class Fields : public eng::Component {
 public:
  int gift = 0;
  float speed = 1;
  // In a scene file a reference is an object's bare name or a slash-separated path. For `probe`
  // the named object must also carry a Probe, or the file is refused.
  eng::Ref<Object> fade;
  eng::Ref<Object> other;
  eng::Ref<Probe> probe;
  std::vector<int> order;
  // Belongs to the class, not to one object, and is registered with staticField; a file that tries
  // to set it on a component is refused.
  static int Score;
  void awake() override { journal().push_back(object().name() + ".Fields.awake"); }
};
int Fields::Score = 0;

// A component that reads nested markup: <Steps><step n="1"/><step n="2"/></Steps>.
class Steps : public eng::Component {
 public:
  std::vector<int> steps;
};

// Gives the test components the names that scene files use for them. The fixture's constructor
// calls it, and gtest builds a fixture per test, so the same names are registered again for each
// test in this suite.
void registerTypes() {
  auto& reg = eng::Registry::instance();
  reg.add<Probe>("CoreProbe",
                 [](eng::TypeBuilder<Probe>& t) { t.field("tag", &Probe::tag).field("value", &Probe::value); });
  reg.add<Fields>("CoreFields", [](eng::TypeBuilder<Fields>& t) {
    t.field("gift", &Fields::gift)
        .field("speed", &Fields::speed)
        .field("fade", &Fields::fade)
        .field("other", &Fields::other)
        .field("probe", &Fields::probe)
        .field("order", &Fields::order)
        .staticField("Score", &Fields::Score);
  });
  reg.add<Steps>("CoreSteps", [](eng::TypeBuilder<Steps>& t) {
    // The handler gets the component as its base class; the cast below holds because this handler
    // is registered for Steps itself.
    t.markup([](eng::Component& c, const pugi::xml_node& node, eng::LoadContext&) {
      for (auto step : node.children("step")) {
        if (!step.attribute("n")) throw eng::FieldError("a step without n", step.offset_debug());
        static_cast<Steps&>(c).steps.push_back(step.attribute("n").as_int());
      }
    });
  });
}

class SceneFileTest : public EngineTest {
 protected:
  SceneFileTest() { registerTypes(); }
  // Loads text into the current scene under a fixed file name, which the error tests expect back
  // in error.file and at the start of error.text().
  bool load(const std::string& text, eng::SceneLoadError* error = nullptr) {
    return eng::loadSceneText(text, "scenes/test.xml", scene(), error);
  }
};

// GamePlay comes first and refers to objects further down, so its references can't be resolved
// while its own element is being read. Short forms are mixed in on purpose for the checks below:
// one number for a rotation or scale, two for a position.
const char* kGoodScene = R"(<?xml version="1.0"?>
<!-- a small but complete scene -->
<scene number="3" name="Game" background="0.5 0.25 1 1">
  <object name="GamePlay" position="1 2 3" rotation="-15" scale="2">
    <CoreFields gift="2" speed="0.5" fade="fade" other="Layout/Item1" probe="Layout/Item2" order="3;1;2"/>
    <CoreProbe tag="gp" enabled="false"/>
  </object>
  <object name="Layout" active="false" rotation="0 0 90" scale="1 2 1">
    <object name="Item1" position="4 5"><CoreProbe value="7"/></object>
    <object name="Item2"><CoreProbe/></object>
  </object>
  <object name="fade"/>
  <object name="Audio" persistent="true"><CoreSteps><step n="4"/><step n="5"/></CoreSteps></object>
</scene>
)";

TEST_F(SceneFileTest, ASoundFileBuildsObjectsFieldsAndReferences) {
  eng::SceneLoadError error;
  ASSERT_TRUE(load(kGoodScene, &error)) << error.text();
  EXPECT_EQ(scene().number(), 3);
  EXPECT_EQ(scene().background(), (eng::Color{0.5f, 0.25f, 1, 1}));
  // GamePlay, Layout, fade and Audio; Item1 and Item2 are children of Layout and don't count as
  // roots.
  ASSERT_EQ(scene().roots().size(), 4u);

  Object* gp = scene().find("GamePlay");
  ASSERT_NE(gp, nullptr);
  EXPECT_EQ(gp->localPosition(), Vec3(1, 2, 3));
  // A single number is the angle about z, and angles read back from 0 up to 360: -15 + 360 = 345.
  EXPECT_NEAR(gp->localEulerAngles().z, 345.0f, 1e-3);
  // A single number scales x, y and z alike.
  EXPECT_EQ(gp->localScale(), Vec3(2, 2, 2));
  auto* f = gp->getComponent<Fields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->gift, 2);
  EXPECT_FLOAT_EQ(f->speed, 0.5f);
  // The list is split at the semicolons and keeps the order of the file; it is not sorted.
  EXPECT_EQ(f->order, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(f->fade.get(), scene().find("fade"));  // a bare name
  Object* item1 = scene().findPath("Layout/Item1");
  ASSERT_NE(item1, nullptr);
  EXPECT_EQ(f->other.get(), item1);  // a path, pointing forward, to an inactive object
  // The path names an object, but the reference holds the Probe found on it.
  EXPECT_EQ(f->probe.get(), scene().findPath("Layout/Item2")->getComponent<Probe>());
  EXPECT_FALSE(gp->getComponent<Probe>()->enabled());

  // Layout is inactive, so it is looked up with findAny; find passes over inactive objects.
  Object* layout = scene().findAny("Layout");
  EXPECT_FALSE(layout->activeSelf());
  EXPECT_NEAR(layout->localEulerAngles().z, 90.0f, 1e-3);
  EXPECT_EQ(layout->localScale(), Vec3(1, 2, 1));
  // The file gives only "4 5"; the z left out becomes 0.
  EXPECT_EQ(item1->localPosition(), Vec3(4, 5, 0));
  EXPECT_EQ(item1->getComponent<Probe>()->value, 7);

  Object* audio = scene().find("Audio");
  EXPECT_TRUE(audio->survivesLoad());
  EXPECT_FALSE(gp->survivesLoad());
  EXPECT_EQ(audio->getComponent<Steps>()->steps, (std::vector<int>{4, 5}));

  // Awake after everything was built, only for active objects.
  EXPECT_EQ(entriesOf("GamePlay.Fields"), (std::vector<std::string>{"GamePlay.Fields.awake"}));
  // Item1 is active itself but sits under the inactive Layout, so its Probe has not been awoken
  // yet.
  EXPECT_TRUE(entriesOf("Item1").empty());
  // Switching the parent on wakes the child within the call, without a frame in between: awake
  // first, then onEnable.
  layout->setActive(true);
  EXPECT_EQ(entriesOf("Item1."), (std::vector<std::string>{"Item1.awake", "Item1.onEnable"}));
}

// Loading adds to the scene and doesn't clear it; new roots go after the old ones.
TEST_F(SceneFileTest, ALaterFileGoesAfterTheObjectsAlreadyThere) {
  make("Existing");
  ASSERT_TRUE(load(R"(<scene><object name="New"/></scene>)"));
  ASSERT_EQ(scene().roots().size(), 2u);
  EXPECT_EQ(scene().roots()[1]->name(), "New");
  EXPECT_EQ(scene().number(), 0);  // no number in the file: unchanged
}

struct BadFile {
  const char* what;
  const char* text;
  // Only a part of the message, searched for anywhere in it, so the words around it are free to
  // change.
  const char* fragment;
  int line;
};

TEST_F(SceneFileTest, DamagedFilesAreRefusedWithFileLineAndProblem) {
  const BadFile cases[] = {
      {"malformed", "<scene>\n<object name=\"A\">\n</scene>", "malformed markup", 3},
      {"not xml", "hello", "malformed markup", 1},
      {"empty", "", "malformed markup", 1},
      {"wrong top", "<level/>", "not <scene>", 1},
      {"unknown component", "<scene>\n  <object name=\"A\">\n    <Nope/>\n  </object>\n</scene>",
       "unknown component \"Nope\"", 3},
      {"unknown field", "<scene>\n<object name=\"A\"><CoreFields gift=\"1\"\n  bogus=\"2\"/></object></scene>",
       "unknown field \"bogus\" of component \"CoreFields\"", 2},
      {"class-wide field", "<scene><object name=\"A\"><CoreFields Score=\"1\"/></object></scene>",
       "class-wide field \"CoreFields.Score\"", 1},
      {"bad int", "<scene>\n\n<object name=\"A\"><CoreFields gift=\"two\"/></object></scene>",
       "bad value for CoreFields.gift: not an integer: \"two\"", 3},
      {"bad list", "<scene><object name=\"A\"><CoreFields order=\"1;x\"/></object></scene>",
       "bad value for CoreFields.order", 1},
      {"bad enabled", "<scene><object name=\"A\"><CoreProbe enabled=\"maybe\"/></object></scene>",
       "bad value for CoreProbe.enabled", 1},
      {"dangling path",
       "<scene>\n<object name=\"A\">\n<CoreFields fade=\"B/C\"/></object>\n<object name=\"B\"/></scene>",
       "dangling reference \"B/C\" in CoreFields.fade", 3},
      {"component missing", "<scene><object name=\"A\"><CoreFields probe=\"A\"/></object></scene>",
       "bad reference in CoreFields.probe", 1},
      {"bad position", "<scene><object name=\"A\" position=\"1 2 3 4\"/></scene>", "bad value for position", 1},
      {"bad rotation", "<scene><object name=\"A\" rotation=\"1 2\"/></scene>", "bad value for rotation", 1},
      {"bad scale", "<scene><object name=\"A\" scale=\"big\"/></scene>", "bad value for scale", 1},
      {"bad active", "<scene><object name=\"A\" active=\"nah\"/></scene>", "bad value for active", 1},
      {"unknown attribute", "<scene><object name=\"A\" colour=\"red\"/></scene>", "unknown attribute \"colour\"", 1},
      {"nameless", "<scene>\n<object/></scene>", "object without a name", 2},
      {"persistent child", "<scene><object name=\"A\"><object name=\"B\" persistent=\"true\"/></object></scene>",
       "root objects only", 1},
      {"stray element", "<scene><thing/></scene>", "unexpected element <thing>", 1},
      {"stray text", "<scene><object name=\"A\">words</object></scene>", "unexpected text", 1},
      {"nested in plain component", "<scene><object name=\"A\"><CoreProbe><x/></CoreProbe></object></scene>",
       "takes no nested elements", 1},
      {"markup error", "<scene><object name=\"A\"><CoreSteps>\n<step n=\"1\"/>\n<step/></CoreSteps></object></scene>",
       "bad markup in CoreSteps: a step without n", 3},
      {"bad scene number", "<scene number=\"three\"/>", "bad value for scene number", 1},
      {"bad background", "<scene background=\"#12\"/>", "bad value for scene background", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An object from before the load, which a refused file must leave alone.
    make("Kept");
    // Cleared after make, so that an entry found at the end of the pass can only come from the
    // load.
    journal().clear();
    eng::SceneLoadError error;
    EXPECT_FALSE(load(c.text, &error));
    EXPECT_EQ(error.file, "scenes/test.xml");
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.fragment), std::string::npos) << error.message;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the file name.
    EXPECT_EQ(error.text().rfind("scenes/test.xml", 0), 0u);
    // Nothing of a refused file is kept, nothing of it was awoken.
    ASSERT_EQ(scene().roots().size(), 1u);
    EXPECT_EQ(scene().roots()[0]->name(), "Kept");
    EXPECT_EQ(scene().number(), 0);
    EXPECT_TRUE(journal().empty());
    // Drops "Kept" before the next case; otherwise the second pass would find two roots and stop
    // at the ASSERT above.
    engine.newEmptyScene();
  }
}

// The 5000 levels are opened and closed correctly, so it is the depth and not broken markup that
// gets the file refused, and the outer levels are not kept either.
TEST_F(SceneFileTest, AbsurdNestingIsRefused) {
  std::string text = "<scene>";
  for (int i = 0; i < 5000; ++i) text += "<object name=\"n\">";
  for (int i = 0; i < 5000; ++i) text += "</object>";
  text += "</scene>";
  eng::SceneLoadError error;
  EXPECT_FALSE(load(text, &error));
  EXPECT_NE(error.message.find("nested more than"), std::string::npos) << error.message;
  EXPECT_TRUE(scene().roots().empty());
}

TEST_F(SceneFileTest, ErrorTextNamesFileAndLine) {
  eng::SceneLoadError e{"scenes/scene3.xml", 12, "unknown component \"Foo\""};
  EXPECT_EQ(e.text(), "scenes/scene3.xml:12: unknown component \"Foo\"");
}

// Scene files share the bound of text resources: a larger one is refused
// before anything is read (the file here is sparse, so it costs no disk).
TEST_F(SceneFileTest, OversizedFileIsRefusedUnread) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("kidsort_scene_size_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "scene9.xml";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // load below opens the file.
  std::ofstream(file) << "<scene><object name=\"A\"/></scene>";
  eng::SceneLoadError error;
  // Shows first that the markup itself is sound, so the refusal after the resize is due to size
  // alone.
  EXPECT_TRUE(eng::loadSceneFile(file, scene(), &error)) << error.text();
  // Growing the file fills it with zero bytes; this is one byte past the bound.
  fs::resize_file(file, eng::kMaxSceneFileBytes + 1);
  EXPECT_FALSE(eng::loadSceneFile(file, scene(), &error));
  EXPECT_NE(error.message.find("file too large"), std::string::npos) << error.message;
  EXPECT_EQ(scene().roots().size(), 1u);
  fs::resize_file(file, eng::kMaxSceneFileBytes);  // at the bound: read whole (the markup ends at the first NUL)
  EXPECT_TRUE(eng::loadSceneFile(file, scene(), &error)) << error.text();
  // The second successful load adds another "A": a name already taken is no error.
  EXPECT_EQ(scene().roots().size(), 2u);
  // Reached even when a check above fails, since EXPECT, unlike ASSERT, lets the test go on.
  fs::remove_all(dir);
}

TEST_F(SceneFileTest, MissingFileIsAnError) {
  eng::SceneLoadError error;
  EXPECT_FALSE(eng::loadSceneFile("/nonexistent/scene.xml", scene(), &error));
  EXPECT_NE(error.message.find("cannot open"), std::string::npos);
}

}  // namespace
