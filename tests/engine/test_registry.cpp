// The component registry and the text codecs of field values.

#include <variant>

#include "core_support.h"
#include "engine/core/field_json.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"

using namespace coretest;
using nlohmann::json;

namespace {

// A LoadContext that answers references from a tiny table and hands out empty resources.
class FakeContext : public eng::LoadContext {
 public:
  // Holds each requested path with its callback, so a test decides when, and with which object, a
  // reference is resolved.
  std::vector<std::pair<std::string, std::function<void(eng::Object&)>>> asked;
  void resolveObject(const std::string& path, std::function<void(eng::Object&)> done) override {
    asked.emplace_back(path, std::move(done));
  }
  std::shared_ptr<eng::Sprite> sprite(const std::string& path) override { return eng::emptySprite(path); }
  std::shared_ptr<eng::AudioClip> audioClip(const std::string& path) override { return eng::emptyAudioClip(path); }
};

// Parses the text into a fresh value, then turns it back into JSON through the codec's value form.
// A refused text leaves as the FieldError that parse throws, so no JSON is made.
template <class T>
json roundTrip(const std::string& text) {
  FakeContext ctx;
  T v{};
  eng::FieldCodec<T>::parse(v, text, ctx);
  return eng::toJson(eng::FieldCodec<T>::value(v));
}

// One case: a codec, the text and the JSON it must give, or kRefused.
struct CodecCase {
  const char* text;
  json expected;
  // A plain function pointer, so one table can mix instances of roundTrip for different types.
  json (*run)(const std::string&);
};
// A marker compared by value, so no case can expect this very string as a real result.
const json kRefused = "(refused)";

TEST(CodecTest, TextToValueToJson) {
  // Some rules worth tracing: 99999999999 does not fit an int and is refused, not wrapped. A
  // colour with three parts gets alpha 1, while eight hex digits set it, so #FFFFFF00 has alpha 0.
  // In #ff0080 the last pair is 128, giving 128/255, about 0.502. Plain colour parts are not
  // scaled from 0-255, so 255 0 0 1 is refused. An empty list item is an error for int but null
  // for a clip.
  const CodecCase cases[] = {
      {"42", 42, roundTrip<int>},
      {" -7 ", -7, roundTrip<int>},
      {"+3", 3, roundTrip<int>},
      {"4.5", kRefused, roundTrip<int>},
      {"", kRefused, roundTrip<int>},
      {"12abc", kRefused, roundTrip<int>},
      {"99999999999", kRefused, roundTrip<int>},
      {"0.25", 0.25, roundTrip<float>},
      {"-3", -3.0, roundTrip<float>},
      {"1e2", 100.0, roundTrip<float>},
      {"nan", kRefused, roundTrip<float>},
      {"1,5", kRefused, roundTrip<float>},
      {"true", true, roundTrip<bool>},
      {"False", false, roundTrip<bool>},
      {"1", true, roundTrip<bool>},
      {"yes", kRefused, roundTrip<bool>},
      {"1 2", json::array({1.0, 2.0}), roundTrip<eng::Vec2>},
      {"1 2 3", kRefused, roundTrip<eng::Vec2>},
      {"1.5 -2 3", json::array({1.5, -2.0, 3.0}), roundTrip<eng::Vec3>},
      {"1, 2, 3", json::array({1.0, 2.0, 3.0}), roundTrip<eng::Vec3>},
      {"4 5", kRefused, roundTrip<eng::Vec3>},
      {"1 2 x", kRefused, roundTrip<eng::Vec3>},
      {"1", kRefused, roundTrip<eng::Vec3>},
      {"1 0.5 0 0.25", json::array({1.0, 0.5, 0.0, 0.25}), roundTrip<eng::Color>},
      {"0 0 1", json::array({0.0, 0.0, 1.0, 1.0}), roundTrip<eng::Color>},
      {"#ff0080", json::array({1.0, 0.0, 128 / 255.0, 1.0}), roundTrip<eng::Color>},
      {"#FFFFFF00", json::array({1.0, 1.0, 1.0, 0.0}), roundTrip<eng::Color>},
      {"#ff00", kRefused, roundTrip<eng::Color>},
      {"#gg0000", kRefused, roundTrip<eng::Color>},
      {"255 0 0 1", kRefused, roundTrip<eng::Color>},
      {"1 2", kRefused, roundTrip<eng::Color>},
      {"1;2; 3", json::array({1, 2, 3}), roundTrip<std::vector<int>>},
      {"", json::array(), roundTrip<std::vector<int>>},
      {"1;;3", kRefused, roundTrip<std::vector<int>>},
      {"a; b ;c", json::array({"a", "b", "c"}), roundTrip<std::vector<std::string>>},
      {"  ", json::array(), roundTrip<std::vector<std::string>>},
      {" keep spaces ", " keep spaces ", roundTrip<std::string>},
      {"Holders/a_kutu", "Holders/a_kutu", roundTrip<std::shared_ptr<eng::Sprite>>},
      {"", nullptr, roundTrip<std::shared_ptr<eng::Sprite>>},  // no sprite: null, not an error
      {"Sounds/a; ;Sounds/b", json::array({"Sounds/a", nullptr, "Sounds/b"}),
       roundTrip<std::vector<std::shared_ptr<eng::AudioClip>>>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" -> " + c.expected.dump());
    // Refusals are handled first because running such a case throws, and there would be no value
    // to compare.
    if (c.expected == kRefused) {
      EXPECT_THROW(c.run(c.text), eng::FieldError);
      continue;
    }
    json got = c.run(c.text);
    // Float arrays are compared with a tolerance, since a component such as 128/255 loses digits
    // when stored as a float. The check for an empty expected array must come before the look at
    // its first item. Lists of ints, strings or clips fall through to the exact comparison.
    if (got.is_array() && !c.expected.empty() && c.expected[0].is_number_float()) {
      // The sizes must match before the loop, which indexes the expected array by the length of
      // the result.
      ASSERT_EQ(got.size(), c.expected.size());
      for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i].get<double>(), c.expected[i].get<double>(), 1e-6);
    } else if (got.is_number_float()) {
      EXPECT_NEAR(got.get<double>(), c.expected.get<double>(), 1e-6);
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

// Empty text gives no items rather than one empty item, yet a gap between separators is kept: a;;b
// gives three items. Keeping the gap preserves the positions of the items after it.
TEST(CodecTest, SplitListTrimsAndKeepsInnerEmptyItems) {
  EXPECT_EQ(eng::splitList("a; b ;c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(eng::splitList(""), (std::vector<std::string>{}));
  EXPECT_EQ(eng::splitList("one"), (std::vector<std::string>{"one"}));
  EXPECT_EQ(eng::splitList("a;;b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(eng::trimmed("\t x \n"), "x");
}

// Parsing a reference only hands the context a path and a callback; the reference stays unset
// until the callback is run with an object. This lets a field name an object that does not exist
// yet.
TEST(CodecTest, ObjectReferencesAreResolvedLater) {
  eng::Engine engine(testConfig());
  eng::Object* target = engine.scene().createObject("Target");
  eng::Object* kid = engine.scene().createObject("Kid", target);
  FakeContext ctx;
  eng::Ref<eng::Object> ref;
  eng::FieldCodec<eng::Ref<eng::Object>>::parse(ref, "Target/Kid", ctx);
  EXPECT_FALSE(ref);
  ASSERT_EQ(ctx.asked.size(), 1u);
  EXPECT_EQ(ctx.asked[0].first, "Target/Kid");
  // The test plays the loader's part here. The callback writes into ref, so ref must still be
  // alive at this point.
  ctx.asked[0].second(*kid);
  EXPECT_EQ(ref.get(), kid);
  // The value is written as the path from the root, the same text that was parsed.
  EXPECT_EQ(eng::toJson(eng::FieldCodec<eng::Ref<eng::Object>>::value(ref)), "Target/Kid");
  // The reference is set at this point, so blank text must actively clear it, not just leave it
  // alone.
  eng::FieldCodec<eng::Ref<eng::Object>>::parse(ref, "  ", ctx);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ctx.asked.size(), 1u);  // an empty reference asks for nothing
  EXPECT_TRUE(eng::toJson(eng::FieldCodec<eng::Ref<eng::Object>>::value(ref)).is_null());

  // A component reference needs the component on the object.
  eng::Ref<Probe> probeRef;
  eng::FieldCodec<eng::Ref<Probe>>::parse(probeRef, "Target", ctx);
  // Index 1 is right because the blank reference above added no request. The object has no Probe
  // yet, so the callback refuses it; the same callback succeeds below once the component is added.
  EXPECT_THROW(ctx.asked[1].second(*target), eng::FieldError);
  Probe* p = target->addComponent<Probe>();
  ctx.asked[1].second(*target);
  EXPECT_EQ(probeRef.get(), p);
  // A component reference is written as the path of the object that carries it.
  EXPECT_EQ(eng::toJson(eng::FieldCodec<eng::Ref<Probe>>::value(probeRef)), "Target");
}

// Method arguments arrive as text, and bad or empty text must throw instead of turning into zero.
TEST(CodecTest, MethodArgumentsAreChecked) {
  EXPECT_EQ(eng::parseIntArg("3"), 3);
  EXPECT_FLOAT_EQ(eng::parseFloatArg("1.5"), 1.5f);
  EXPECT_THROW(eng::parseIntArg("three"), eng::FieldError);
  EXPECT_THROW(eng::parseFloatArg(""), eng::FieldError);
}

// A type as the game registers one.
class Registered : public eng::Component {
 public:
  int gift = 0;
  std::string name;
  // Shared by all instances, so it is registered apart from the per-object fields.
  static int Score;
  int hidden = 5;
  int getHidden() const { return hidden; }
  void setHidden(int v) { hidden = v; }
  // poke adds 1 and open adds its argument, so one total shows both which methods ran and what was
  // passed.
  int calls = 0;
  void poke() { ++calls; }
  void open(int n) { calls += n; }
};
// Starts away from zero so that the reset in the test below is visible.
int Registered::Score = 9;

// Each call returns the builder, so the registrations chain. The hidden field goes through its
// getter and setter instead of a member pointer, which covers the property path.
void describeRegistered(eng::TypeBuilder<Registered>& t) {
  t.field("gift", &Registered::gift)
      .field("name", &Registered::name)
      .property("hidden", &Registered::getHidden, &Registered::setHidden)
      .staticField("Score", &Registered::Score)
      .method("poke", &Registered::poke)
      .method("open", &Registered::open);
}

// Walks one type through the registry: lookup by name and by C++ type, creation, fields, methods,
// copying and registering again. The registry is a single shared instance, so the entry outlives
// this test.
TEST(RegistryTest, TypesAreFoundByNameAndTypeWithFieldsAndMethods) {
  auto& reg = eng::Registry::instance();
  reg.add<Registered>("CoreRegistered", &describeRegistered);
  const eng::TypeInfo* byName = reg.find("CoreRegistered");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(reg.find(std::type_index(typeid(Registered))), byName);
  EXPECT_EQ(reg.find("NoSuchType"), nullptr);

  auto c = byName->create();
  // The cast is valid because the entry was registered for exactly this class; it lets the test
  // look at the members directly.
  auto& r = static_cast<Registered&>(*c);
  EXPECT_EQ(c->typeName(), "CoreRegistered");
  FakeContext ctx;
  byName->findField("gift")->set(*c, "12", ctx);
  byName->findField("hidden")->set(*c, "3", ctx);
  EXPECT_EQ(r.gift, 12);
  EXPECT_EQ(r.hidden, 3);
  // Reads back through the getter, after the text 3 went in through the setter.
  EXPECT_EQ(eng::toJson(byName->findField("hidden")->get(*c)), 3);
  EXPECT_EQ(byName->findField("Score"), nullptr);  // class-wide: dumped, never set
  ASSERT_EQ(byName->staticFields.size(), 1u);
  EXPECT_EQ(eng::toJson(byName->staticFields[0].get(*c)), 9);
  // A new run puts a class-wide field back to zero, without a reset of its own.
  reg.resetShared();
  EXPECT_EQ(Registered::Score, 0);
  // Put back because the variable lives as long as the process, and a repeated run expects 9
  // above.
  Registered::Score = 9;
  // Every method is called with a text argument; one without parameters gets an empty string.
  byName->methods.at("poke")(*c, "");
  byName->methods.at("open")(*c, "4");
  // One from poke plus four from open.
  EXPECT_EQ(r.calls, 5);
  EXPECT_THROW(byName->methods.at("open")(*c, "x"), eng::FieldError);

  // The registry's copy maker carries public fields.
  ASSERT_NE(c->cloner(), nullptr);
  // The copy is made from the live object, so it has the 12 set above and not the default 0.
  auto copy = c->cloner()(*c);
  EXPECT_EQ(static_cast<Registered&>(*copy).gift, 12);

  // Registering again replaces the entry instead of adding a second one.
  const size_t count = reg.all().size();
  // The count is taken just before, so the comparison holds however many types other tests have
  // registered.
  reg.add<Registered>("CoreRegistered", &describeRegistered);
  EXPECT_EQ(reg.all().size(), count);
}

}  // namespace
