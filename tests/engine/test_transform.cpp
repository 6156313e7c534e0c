// Transforms: Euler conventions, world/local placement, reparenting, own-axis moves.

#include <cmath>

#include "core_support.h"
#include "engine/core/math.h"

using namespace coretest;
using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

// Compares each axis by itself and labels it, so a failure says which one is off.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

// Same rotation (q and -q are the same turn).
void expectSameRotation(const Quat& a, const Quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

struct WrapCase {
  float z;
  // The same turn expressed from 0 up to but not including 360: 719 - 360 = 359, and -360 gives 0.
  float readBack;
};

TEST(EulerTest, ZAnglesReadBackInZeroTo360) {
  const WrapCase cases[] = {{-15, 345}, {15, 15},   {0, 0},     {345, 345}, {370, 10},
                            {-360, 0},  {180, 180}, {-90, 270}, {719, 359}, {1e-6f, 0}};
  for (const auto& c : cases) {
    Vec3 e = eng::eulerFromQuat(eng::quatFromEuler({0, 0, c.z}));
    EXPECT_NEAR(e.z, c.readBack, 1e-3) << "z = " << c.z;
    EXPECT_GE(e.z, 0.0f);
    // 360 itself is not allowed; a full turn must read back as 0.
    EXPECT_LT(e.z, 360.0f);
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
  }
}

TEST(EulerTest, QuaternionZOfAZTurnIsTheSineOfHalfTheAngle) {
  for (float deg : {0.0f, 2.9f, 15.0f, 90.0f, 345.0f, -15.0f}) {
    Quat q = eng::quatFromEuler({0, 0, deg});
    EXPECT_NEAR(q.z, std::sin(glm::radians(deg) / 2), 1e-6) << deg;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
  }
  EXPECT_EQ(eng::identityQuat().w, 1.0f);
}

TEST(EulerTest, TurnsApplyZThenXThenY) {
  // z first, then x: (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1). Another order lands elsewhere.
  expectNear(eng::quatFromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
  // x first, then y: (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0).
  expectNear(eng::quatFromEuler({90, 90, 0}) * Vec3(0, 1, 0), {1, 0, 0});
}

TEST(EulerTest, AnglesRoundTrip) {
  // Includes x at 90 and 270, where y and z turn about the same line and several sets of angles
  // describe one rotation.
  const Vec3 cases[] = {{10, 20, 30}, {0, 0, 345}, {80, 200, 10}, {300, 45, 170}, {90, 30, 0}, {270, 0, 0}};
  for (const auto& e : cases) {
    Quat q = eng::quatFromEuler(e);
    Vec3 back = eng::eulerFromQuat(q);
    // Compares rotations and not the angles themselves, because the angles read back may be
    // another set for the same turn.
    expectSameRotation(eng::quatFromEuler(back), q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, ChildWorldPlacementFollowsParent) {
  Object* parent = make("P");
  parent->setPosition({1, 2, 0});
  parent->setLocalEulerAngles({0, 0, 90});
  parent->setLocalScale({2, 2, 1});
  Object* child = make("C", parent);
  child->setLocalPosition({1, 0, 0});
  child->setLocalEulerAngles({0, 0, 30});
  child->setLocalScale({0.5f, 3, 1});

  // Scale, then turn, then shift: (1,0,0) doubled is (2,0,0), turned by 90 it is (0,2,0), and the
  // parent's (1,2,0) makes it (1,4,0).
  expectNear(child->position(), {1, 4, 0});
  EXPECT_NEAR(child->eulerAngles().z, 120.0f, 1e-3);
  // Multiplied axis by axis: 2 * 0.5, 2 * 3 and 1 * 1.
  expectNear(child->lossyScale(), {1, 6, 1});

  child->setPosition({0, 0, 5});
  expectNear(child->position(), {0, 0, 5});
  // The same steps backwards: (0,0,5) less (1,2,0) is (-1,-2,5), turned back by 90 it is (-2,1,5),
  // and divided by the scale (2,2,1) it is (-1,0.5,5).
  expectNear(child->localPosition(), {-1, 0.5f, 5});
  child->setEulerAngles({0, 0, 0});
  // World angle 0 under a parent turned by 90 needs -90 locally, read back as 270.
  EXPECT_NEAR(child->localEulerAngles().z, 270.0f, 1e-3);
  expectNear(Vec3(child->localToWorld() * glm::vec4(0, 0, 0, 1)), child->position());
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  Object* parent = make("P");
  parent->setPosition({5, 0, 0});
  parent->setLocalEulerAngles({0, 0, 90});
  parent->setLocalScale({2, 2, 2});
  Object* o = make("O");
  o->setPosition({5, 3, 1});
  o->setLocalEulerAngles({0, 0, 100});
  o->setLocalScale({4, 4, 4});

  // By default the world placement stays and the local values are worked out anew: scale 4 / 2 =
  // 2, angle 100 - 90 = 10.
  o->setParent(parent);
  expectNear(o->position(), {5, 3, 1});
  EXPECT_NEAR(o->eulerAngles().z, 100.0f, 1e-3);
  expectNear(o->lossyScale(), {4, 4, 4});
  expectNear(o->localScale(), {2, 2, 2});
  EXPECT_NEAR(o->localEulerAngles().z, 10.0f, 1e-3);
  EXPECT_EQ(parent->child(0), o);
  // O has left the list of roots; only P is there until O is detached again.
  EXPECT_EQ(scene().roots().size(), 1u);

  o->setParent(nullptr);
  expectNear(o->position(), {5, 3, 1});
  expectNear(o->localScale(), {4, 4, 4});
  EXPECT_EQ(scene().roots().size(), 2u);
  EXPECT_EQ(o->siblingIndex(), 1u);  // goes last

  Object* q = make("Q");
  q->setLocalPosition({1, 0, 0});
  // With false the local values stay and the world placement changes: (1,0,0) doubled and turned
  // by 90 is (0,2,0), plus (5,0,0) gives (5,2,0).
  q->setParent(parent, false);
  expectNear(q->localPosition(), {1, 0, 0});
  expectNear(q->position(), {5, 2, 0});
}

TEST_F(TransformTest, ParentingUnderItselfOrADescendantIsRefused) {
  eng::LogCapture log;
  Object* a = make("A");
  Object* b = make("B", a);
  // Would close a loop in the hierarchy. The call changes nothing and logs one line, as does the
  // next, which makes the object its own parent.
  a->setParent(b);
  a->setParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TransformTest, TranslateAndRotateUseOwnAxes) {
  Object* parent = make("P");
  parent->setLocalScale({2, 2, 2});
  Object* o = make("O", parent);
  o->setLocalEulerAngles({0, 0, 90});
  // The distance counts in world units: under a parent of scale 2 the local position moves by just
  // 0.5.
  o->translate({1, 0, 0});
  expectNear(o->position(), {0, 1, 0});  // along its own x (world +y), not scaled twice
  o->rotate({0, 0, 30});
  o->rotate({0, 0, 30});
  // Turns add up on the starting angle: 90 + 30 + 30.
  EXPECT_NEAR(o->localEulerAngles().z, 150.0f, 1e-3);
  Object* r = make("R");
  r->rotate({0, 0, -15});
  EXPECT_NEAR(r->eulerAngles().z, 345.0f, 1e-3);
}

TEST_F(TransformTest, ReparentingChangesActivityAndCallsBack) {
  Object* off = make("Off");
  off->setActive(false);
  Object* o = make("O");
  probe(o);
  // Drops what was recorded while the object first woke, so only the effects of reparenting are
  // compared.
  journal().clear();
  o->setParent(off);
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(scene().find("O"), nullptr);
  o->setParent(nullptr);
  // The callbacks come within setParent, with no frame run here, and the return to activity does
  // not call awake a second time.
  EXPECT_EQ(journal(), (std::vector<std::string>{"O.onDisable", "O.onEnable"}));
}

}  // namespace
