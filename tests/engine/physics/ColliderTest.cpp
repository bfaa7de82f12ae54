// Collider shapes and settings: dimensions, centre offsets and scale as ray casts see them,
// loading from template files, rejected values, copies.

#include <ostream>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::Vector3;
using engine::physics::BoxCollider;
using engine::physics::CapsuleCollider;
using engine::physics::Physics;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;
using testing_support::PhysicsFixture;

namespace {

// These tests judge colliders mostly from outside: a test places shapes in the scene, and a
// vertical ray through TopAt reports the height of the surface it meets, so a wrong dimension,
// offset or scale shows up as a wrong number. Rejected values and loaded templates are checked by
// reading the properties back instead, and the copied fighter by stepping the world. The ray tests
// run no step between building or resizing a shape and casting. The registry and template tests
// need no scene, but register the component types first.
class Colliders : public PhysicsFixture {
 protected:
  // The height of the first surface a ray from high above (x, z) finds, or NaN.
  static float TopAt(float x, float z) {
    // The ray runs from y = 50 down to y = -50, so shapes under test have to lie between those
    // heights.
    const auto hit = Physics::Raycast({x, 50.0f, z}, {0, -1, 0}, 100);
    // NaN compares false with everything, so a miss fails EXPECT_NEAR instead of passing for some
    // height. Tests that expect a miss ask std::isnan.
    return hit ? hit->Point.y : std::numeric_limits<float>::quiet_NaN();
  }
};

// Direction counts the axes: 0 is x, 1 is y, 2 is z.
struct CapsuleCase {
  int Direction;
  float TopAtCentre;  // capsule of radius 0.5 and height 3 centred at y = 10
};

void PrintTo(const CapsuleCase& c, std::ostream* out) { *out << "axis " << c.Direction; }

// The scene fixture is already a gtest fixture, so only WithParamInterface is added; TestWithParam
// would bring in testing::Test a second time.
class CapsuleAxes : public Colliders, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(CapsuleAxes, HeightRunsAlongTheChosenAxis) {
  GameObject& object = scene.CreateObject("Capsule");
  object.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
  auto& capsule = object.AddComponent<CapsuleCollider>();
  capsule.SetHeight(3.0f);
  capsule.SetDirection(GetParam().Direction);
  // The height includes the round caps: standing, the top is 10 + 3 / 2 = 11.5; lying along x or
  // z, only the radius counts, 10 + 0.5 = 10.5.
  EXPECT_NEAR(TopAt(0.0f, 0.0f), GetParam().TopAtCentre, 1e-3f);
  // Along the length, 1.2 from the centre, a lying capsule is still there; a standing one not.
  const bool lyingAlongX = GetParam().Direction == 0;
  // This tells x from z, which give the same top at the centre. Along x the capsule reaches 1.5
  // from its centre, so 1.2 still meets a cap; along y or z it reaches only 0.5 sideways.
  EXPECT_EQ(std::isnan(TopAt(1.2f, 0.0f)), !lyingAlongX);
}

INSTANTIATE_TEST_SUITE_P(Colliders, CapsuleAxes,
                         ::testing::Values(CapsuleCase{0, 10.5f}, CapsuleCase{1, 11.5f}, CapsuleCase{2, 10.5f}));

TEST_F(Colliders, CentreOffsetsTheShapeInTheObjectsFrame) {
  GameObject& object = scene.CreateObject("Crate");
  object.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // local +z is world +x
  object.AddComponent<BoxCollider>().SetCenter({0.0f, 0.0f, 3.0f});
  // The turned offset puts the unit box at world x = 3, with its top at half its size. An offset
  // applied without the rotation would leave it at z = 3, and this ray would miss.
  EXPECT_NEAR(TopAt(3.0f, 0.0f), 0.5f, 1e-3f);
  EXPECT_TRUE(std::isnan(TopAt(0.0f, 0.0f)));
}

TEST_F(Colliders, ScaleOfAParentScalesSizeAndCentre) {
  GameObject& parent = scene.CreateObject("Map");
  parent.GetTransform().SetLocalScale(Vector3(2.0f));
  GameObject& piece = parent.CreateChild("Block");
  auto& box = piece.AddComponent<BoxCollider>();
  box.SetCenter({0.0f, 0.5f, 0.0f});
  EXPECT_NEAR(TopAt(0.0f, 0.0f), 2.0f, 1e-3f);  // (0.5 + 0.5) · 2
}

TEST_F(Colliders, SphereUnderUnevenScaleTakesTheLargestAxis) {
  GameObject& object = scene.CreateObject("Ball");
  object.GetTransform().SetLocalScale({1.0f, 3.0f, 2.0f});
  object.AddComponent<SphereCollider>();
  // The default radius 0.5 times the largest factor, 3, gives 1.5; the shape stays a sphere.
  EXPECT_NEAR(TopAt(0.0f, 0.0f), 1.5f, 1e-3f);
}

TEST_F(Colliders, ChangedSizeCountsAtOnce) {
  auto& crate = Box("Crate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  // Height 6 around y = 0 puts the top at 3, where the old size would still give 0.5.
  crate.GetComponent<BoxCollider>()->SetSize({1.0f, 6.0f, 1.0f});
  EXPECT_NEAR(TopAt(0.0f, 0.0f), 3.0f, 1e-3f);
}

// Name becomes part of the gtest test name, so it must be unique and free of spaces and
// punctuation. Set makes the one call that has to throw.
struct BadValue {
  std::string Name;
  std::function<void(GameObject&)> Set;
};

class RejectedValues : public Colliders, public ::testing::WithParamInterface<BadValue> {};

// One object carries all three colliders, so each case finds the component it asks for. The
// references are used after further AddComponent calls, which relies on components staying where
// they are in memory.
TEST_P(RejectedValues, ThrowAndKeepThePreviousValue) {
  GameObject& object = scene.CreateObject("Piece");
  auto& box = object.AddComponent<BoxCollider>();
  auto& capsule = object.AddComponent<CapsuleCollider>();
  auto& sphere = object.AddComponent<SphereCollider>();
  EXPECT_ANY_THROW(GetParam().Set(object));
  // Nothing was set before the bad call, so the previous values are the defaults. All of them are
  // checked in every case, which also catches a setter that stores first and validates afterwards.
  EXPECT_EQ(box.Size(), Vector3(1.0f));
  EXPECT_EQ(capsule.Radius(), 0.5f);
  EXPECT_EQ(capsule.Height(), 2.0f);
  EXPECT_EQ(capsule.Direction(), 1);
  EXPECT_EQ(sphere.Radius(), 0.5f);
  EXPECT_EQ(box.Friction(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, RejectedValues,
    ::testing::Values(
        BadValue{"NegativeBoxSize", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetSize({1, -1, 1}); }},
        BadValue{"NegativeCapsuleRadius", [](GameObject& o) { o.GetComponent<CapsuleCollider>()->SetRadius(-0.1f); }},
        BadValue{"NegativeCapsuleHeight", [](GameObject& o) { o.GetComponent<CapsuleCollider>()->SetHeight(-2); }},
        BadValue{"CapsuleDirectionThree", [](GameObject& o) { o.GetComponent<CapsuleCollider>()->SetDirection(3); }},
        BadValue{"NegativeSphereRadius", [](GameObject& o) { o.GetComponent<SphereCollider>()->SetRadius(-1); }},
        BadValue{"NegativeFriction", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetFriction(-0.5f); }}),
    [](const auto& tested) { return tested.param.Name; });

TEST(PhysicsComponents, RegisteredUnderTheirTypeNames) {
  // Other tests here make this call too, so that each can run alone; registering again in the same
  // process must therefore be harmless.
  engine::physics::RegisterComponents();
  for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider"}) {
    auto component = engine::ComponentRegistry::Create(name);
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(component->TypeName(), name);
  }
}

// The capsule's centre at 0.9 is half its height of 1.8, which puts the fighter's feet at its
// origin.
constexpr const char* FighterTemplate = R"({
  "name": "Fighter", "layer": 8,
  "components": [
    {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8, "direction": 1},
    {"type": "Rigidbody", "mass": 70, "useGravity": true, "freezeRotation": true},
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true, "friction": 0.5}
  ]
})";

TEST(PhysicsTemplates, FieldsLoadFromATemplateFile) {
  engine::physics::RegisterComponents();
  const auto fighter = engine::TemplateReader::ReadTemplate(FighterTemplate, "Prefabs/Fighter.prefab");
  const auto* capsule = fighter->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->Center(), Vector3(0.0f, 0.9f, 0.0f));
  // The comparison is exact: the decimal in the text must arrive as the same float as the literal.
  EXPECT_EQ(capsule->Radius(), 0.3f);
  EXPECT_EQ(capsule->Height(), 1.8f);
  const auto* body = fighter->GetComponent<Rigidbody>();
  EXPECT_EQ(body->Mass(), 70.0f);
  EXPECT_TRUE(body->FreezeRotation());
  const auto* reach = fighter->GetComponent<BoxCollider>();
  EXPECT_TRUE(reach->IsTrigger());
  EXPECT_EQ(reach->Size(), Vector3(2.0f));
  EXPECT_EQ(reach->Friction(), 0.5f);
}

TEST(PhysicsTemplates, BadValueInAFileIsAnErrorNamingTheField) {
  engine::physics::RegisterComponents();
  const std::string text = R"({"name": "Fighter", "components": [{"type": "CapsuleCollider", "radius": -1}]})";
  try {
    engine::TemplateReader::ReadTemplate(text, "Prefabs/Fighter.prefab");
    // FAIL returns from the test and by default throws nothing, so the catch below sees only
    // errors from the reader.
    FAIL() << "a negative radius loaded";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("radius"), std::string::npos) << error.what();
  }
}

TEST_F(Colliders, CopyOfAFighterSimulatesOnItsOwn) {
  Ground();
  auto& original = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  BodyOf(original).SetMass(70.0f);
  BodyOf(original).SetVelocity({1.0f, 0.0f, 0.0f});
  GameObject& copy = engine::Instantiate(original, scene);
  copy.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  // Only the two fighters count as bodies; the ground does not.
  EXPECT_EQ(world.BodyCount(), 2u);
  EXPECT_EQ(BodyOf(copy).Mass(), 70.0f);
  EXPECT_TRUE(BodyOf(copy).FreezeRotation());
  // The copied body must use the capsule of its own object. A pointer carried over from the
  // original would tie the two together.
  EXPECT_EQ(BodyOf(copy).ShapeCollider(), copy.GetComponent<CapsuleCollider>());
  BodyOf(copy).SetVelocity({0.0f, 0.0f, 2.0f});
  Steps(10);
  // Ten steps cover 0.2 s: the original moves 1 · 0.2 along x, the copy 2 · 0.2 from z = 5 to 5.4.
  // The original's z staying at 0 shows that the copy's velocity did not reach it.
  EXPECT_NEAR(PositionOf(original).x, 0.2f, 0.01f);
  EXPECT_NEAR(PositionOf(original).z, 0.0f, 0.01f);
  EXPECT_NEAR(PositionOf(copy).z, 5.4f, 0.01f);
}

}  // namespace
