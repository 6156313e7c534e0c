// Scene objects: lookup by name and path, destruction, weak handles, clone.

#include <glm/gtc/epsilon.hpp>

#include "core_support.h"
#include "engine/core/scene.h"

using namespace coretest;
using eng::Object;
using eng::Ref;
using eng::Vec3;

namespace {

class SceneTest : public EngineTest {};

TEST_F(SceneTest, FindSeesActiveObjectsOnlyFirstInHierarchyOrder) {
  // Root1 { A(inactive) { X }, B { X } }, Root2 { X }
  Object* root1 = make("Root1");
  Object* a = make("A", root1);
  Object* xa = make("X", a);
  Object* b = make("B", root1);
  Object* xb = make("X", b);
  Object* root2 = make("Root2");
  Object* x2 = make("X", root2);
  a->setActive(false);

  EXPECT_EQ(scene().find("X"), xb);  // the one inside inactive A is not seen
  EXPECT_EQ(scene().find("A"), nullptr);
  EXPECT_EQ(scene().findAny("A"), a);
  EXPECT_EQ(scene().findAny("X"), xa);
  EXPECT_FALSE(xa->activeInHierarchy());
  EXPECT_TRUE(xa->activeSelf());

  b->setActive(false);
  EXPECT_EQ(scene().find("X"), x2);
  a->setActive(true);
  EXPECT_EQ(scene().find("X"), xa);
  EXPECT_EQ(root1->findChild("X"), xa);
  EXPECT_EQ(root2->findChild("X"), x2);
  EXPECT_EQ(root2->findChild("Root2"), nullptr);  // descendants only
}

TEST_F(SceneTest, FindPathReachesInactiveObjectsAndRepeatedNames) {
  Object* first = make("R");
  make("Other", first);
  Object* second = make("R");
  Object* c = make("C", second);
  second->setActive(false);

  EXPECT_EQ(scene().findPath("R/C"), c);  // the first "R" has no "C"
  EXPECT_EQ(scene().findPath("R"), first);
  EXPECT_EQ(scene().findPath("R/Missing"), nullptr);
  EXPECT_EQ(scene().findPath(""), nullptr);
  EXPECT_EQ(c->path(), "R/C");
}

TEST_F(SceneTest, DestroyTakesTheSubtreeOutAtOnceAndFreesAtTheEndOfTheFrame) {
  Object* parent = make("Parent");
  Object* item = make("Item", parent);
  Object* shadow = make("Shadow", item);
  probe(item);
  probe(shadow);
  std::weak_ptr<Object> memory = item->weak_from_this();
  Ref<Object> ref = shadow->ref();
  Ref<Probe> probeRef = eng::refTo(shadow->getComponent<Probe>());

  scene().destroy(item);

  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(scene().find("Item"), nullptr);
  EXPECT_EQ(scene().find("Shadow"), nullptr);
  EXPECT_EQ(scene().findAny("Shadow"), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(entriesOf("Item.onDestroy").size(), 1u);
  EXPECT_EQ(entriesOf("Shadow.onDestroy").size(), 1u);
  EXPECT_FALSE(memory.expired());  // still there for the rest of the frame

  scene().destroy(item);  // a second destroy is a no-op
  EXPECT_EQ(entriesOf("Item.onDestroy").size(), 1u);

  engine.step();
  EXPECT_TRUE(memory.expired());
}

// Destroys an object (its own or another) during its update.
class Destroyer : public eng::Component {
 public:
  Object* victim = nullptr;
  void update() override {
    eng::destroy(victim);
    victim = nullptr;
  }
};

TEST_F(SceneTest, DestroyingDuringUpdateIsSafeAndSkipsNobodyElse) {
  Object* a = make("A");
  Object* b = make("B");
  Object* c = make("C");
  auto* da = a->addComponent<Destroyer>();
  da->victim = a;  // itself
  probe(a);
  Probe* pb = probe(b);
  probe(c);
  auto* db = b->addComponent<Destroyer>();
  db->victim = c;  // a later sibling, before its update

  engine.step();

  // A and C are freed by now; the journal tells what they got.
  EXPECT_TRUE(entriesOf("A.update").empty());  // its object went before its turn came
  EXPECT_EQ(pb->updates, 1);                   // not skipped though A left the root list
  EXPECT_TRUE(entriesOf("C.update").empty());
  EXPECT_EQ(entriesOf("C.onDestroy").size(), 1u);
  ASSERT_EQ(scene().roots().size(), 1u);
  EXPECT_EQ(scene().roots()[0].get(), b);
  engine.step();
  EXPECT_EQ(pb->updates, 2);
}

// Destroys another object from its own teardown.
class TakesAlong : public eng::Component {
 public:
  Object* victim = nullptr;
  void onDestroy() override { eng::destroy(victim); }
};

// Tearing down every root: in order, each seeing the later ones still in the
// queries, persistent roots kept when asked, a root destroyed by an earlier
// one's teardown torn down once, and objects made during teardown kept.
TEST_F(SceneTest, DestroyRootsTearsDownInOrderOnce) {
  Object* a = make("A");
  Object* b = make("B");
  Object* c = make("C");
  Object* keep = make("Keep");
  Object* d = make("D");
  for (Object* o : {a, b, c, keep, d}) probe(o);
  keep->dontDestroyOnLoad();
  a->addComponent<TakesAlong>()->victim = c;  // C goes during A's teardown
  struct LooksAhead : eng::Component {
    bool sawD = false;
    void onDestroy() override {
      sawD = eng::Engine::get().scene().find("D") != nullptr;
      eng::Engine::get().scene().createObject("MadeLate");
    }
  };
  auto* look = b->addComponent<LooksAhead>();

  scene().destroyRoots(true);

  EXPECT_EQ(entriesOf("A.onDestroy").size(), 1u);
  EXPECT_EQ(entriesOf("C.onDestroy").size(), 1u);
  EXPECT_TRUE(look->sawD);
  std::vector<std::string> order;
  for (const auto& e : journal())
    if (e.find(".onDestroy") != std::string::npos) order.push_back(e);
  EXPECT_EQ(order, (std::vector<std::string>{"A.onDestroy", "C.onDestroy", "B.onDestroy", "D.onDestroy"}));
  std::vector<std::string> left;
  for (const auto& r : scene().roots()) left.push_back(r->name());
  EXPECT_EQ(left, (std::vector<std::string>{"Keep", "MadeLate"}));

  scene().destroyRoots(false);
  EXPECT_TRUE(scene().roots().empty());
  EXPECT_EQ(entriesOf("Keep.onDestroy").size(), 1u);
}

// Adds a component and destroys another while the loop walks the components.
class Reshuffler : public eng::Component {
 public:
  eng::Component* victim = nullptr;
  bool done = false;
  void update() override {
    if (done) return;
    done = true;
    object().addComponent<Probe>();  // journals as "O"
    object().destroyComponent(victim);
  }
};

TEST_F(SceneTest, ComponentsAddedAndDestroyedDuringIterationAreSafe) {
  Object* o = make("O");
  auto* r = o->addComponent<Reshuffler>();
  Probe* victim = probe(o, "victim");
  r->victim = victim;
  Ref<Probe> victimRef = eng::refTo(victim);
  journal().clear();

  engine.step();
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(entriesOf("victim.update").size(), 0u);
  EXPECT_EQ(entriesOf("victim.onDestroy").size(), 1u);
  EXPECT_EQ(entriesOf("O."), (std::vector<std::string>{"O.awake", "O.onEnable"}));
  ASSERT_NE(o->getComponent<Probe>(), nullptr);
  EXPECT_EQ(o->getComponent<Probe>()->tag, "");
  EXPECT_EQ(o->getComponents<Probe>().size(), 1u);

  engine.step();
  EXPECT_EQ(o->components().size(), 2u);  // the destroyed one is gone from the list too
  EXPECT_EQ(entriesOf("O."), (std::vector<std::string>{"O.awake", "O.onEnable", "O.start", "O.update"}));
}

TEST_F(SceneTest, DestroyedComponentCanBeReplacedAtOnce) {
  Object* o = make("O");
  Probe* old = probe(o, "old");
  o->destroyComponent(old);
  Probe* fresh = probe(o, "fresh");
  EXPECT_EQ(o->getComponent<Probe>(), fresh);
  engine.step();
  EXPECT_TRUE(entriesOf("old.update").empty());
  EXPECT_EQ(fresh->updates, 1);
}

TEST_F(SceneTest, CloneCopiesTheSubtreeWithComponentsFieldsAndActiveFlags) {
  Object* target = make("Target");
  Object* src = make("Item");
  src->setLocalScale({2, 2, 1});
  Probe* p = probe(src);
  p->value = 7;
  Object* kid = make("Shadow", src);
  kid->setActive(false);
  probe(kid, "kid");
  struct Holder : eng::Component {
    Ref<Object> other;
  };
  src->addComponent<Holder>()->other = target->ref();
  journal().clear();

  Object* copy = scene().instantiate(*src, {3, 4, 0}, eng::quatFromEuler({0, 0, 90}));

  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, src);
  EXPECT_EQ(copy->name(), "Item");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->position(), Vec3(3, 4, 0));
  EXPECT_NEAR(copy->eulerAngles().z, 90.0f, 1e-3);
  EXPECT_EQ(copy->localScale(), Vec3(2, 2, 1));
  ASSERT_NE(copy->getComponent<Probe>(), nullptr);
  EXPECT_NE(copy->getComponent<Probe>(), p);
  EXPECT_EQ(copy->getComponent<Probe>()->value, 7);
  EXPECT_EQ(copy->getComponent<Holder>()->other.get(), target);  // references are not remapped
  ASSERT_EQ(copy->childCount(), 1u);
  EXPECT_EQ(copy->child(0)->name(), "Shadow");
  EXPECT_FALSE(copy->child(0)->activeSelf());
  // Awake at once for the active copy; the inactive child waits for activation.
  EXPECT_EQ(journal(), (std::vector<std::string>{"Item.awake", "Item.onEnable"}));
  copy->child(0)->setActive(true);
  EXPECT_EQ(entriesOf("kid."), (std::vector<std::string>{"kid.awake", "kid.onEnable"}));
  // The copy starts at the next frame, like anything made between frames.
  engine.step();
  EXPECT_EQ(copy->getComponent<Probe>()->updates, 1);
}

TEST_F(SceneTest, CloneWithoutPlacementKeepsParentAndLocalPlacement) {
  Object* parent = make("Parent");
  parent->setPosition({10, 0, 0});
  Object* src = make("Item", parent);
  src->setLocalPosition({1, 2, 0});
  Object* copy = scene().instantiate(*src);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(copy->siblingIndex(), 1u);

  Object* underParent = scene().instantiate(*src, {0, 0, 0}, eng::identityQuat(), parent);
  EXPECT_EQ(underParent->parent(), parent);
  EXPECT_EQ(underParent->localPosition(), Vec3(-10, 0, 0));
}

// Has no copy constructor: clone cannot carry it.
class Unique : public eng::Component {
 public:
  Unique() = default;
  Unique(const Unique&) = delete;
};

TEST_F(SceneTest, CloneSkipsComponentsThatCannotBeCopiedWithALogLine) {
  eng::LogCapture log;
  Object* src = make("Src");
  src->addComponent<Unique>();
  probe(src);
  Object* copy = scene().instantiate(*src);
  EXPECT_EQ(copy->getComponent<Unique>(), nullptr);
  EXPECT_NE(copy->getComponent<Probe>(), nullptr);
  EXPECT_TRUE(log.containsSubstring("cannot copy component"));
}

}  // namespace
