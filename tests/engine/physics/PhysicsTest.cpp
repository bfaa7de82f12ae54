// Ray casts through Physics::Raycast: the nearest hit, layer masks, reach, misses, and what a
// ray does not see (triggers, the collider it starts in).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Vector3;
using engine::physics::Physics;
using engine::physics::TriggerQuery;
using testing_support::PhysicsFixture;

namespace {

// Casts rays at small scenes and compares the object, distance, point and normal that come back.
// Most cases are rows of a table, shot at one fixed set of pieces; the tests after it build their
// own scene because they change a piece between two rays or need a special one. Physics::Raycast
// takes no world, so it works on the current one, which the fixture provides. No test here runs a
// simulation step, so what a ray sees comes from the setters and, in one test, an explicit sync.
struct RayCase {
  std::string Name;
  Vector3 Origin;
  Vector3 Direction;
  float MaxDistance;
  // Bit n lets the ray see layer n, so 1u is layer 0 and 1u << 3 is layer 3.
  std::uint32_t LayerMask;
  std::string ExpectedObject;  // empty: nothing is hit
  // Distance and normal are not looked at when a miss is expected. The default normal suits rays
  // that land on a level top.
  float ExpectedDistance = 0.0f;
  Vector3 ExpectedNormal{0.0f, 1.0f, 0.0f};
};

class RaycastTable : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {
 protected:
  // The pieces stand apart in x and z so that each ray meets the ones its row is about. Platform
  // and Ground overlap from above on purpose, to give a ray two surfaces to choose from.
  void SetUp() override {
    Ground();                                                        // top at y = 0, layer 0
    Box("Platform", {0.0f, 2.0f, 0.0f}, {2.0f, 0.2f, 2.0f});         // top at y = 2.1
    Box("Crate", {5.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 3);         // top at y = 1, layer 3
    Volume("Entrance", {-5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});     // a trigger, layer 0
    auto& ball = scene.CreateObject("Post");
    ball.GetTransform().SetPosition({0.0f, 0.5f, 5.0f});
    ball.AddComponent<engine::physics::SphereCollider>();           // radius 0.5
  }
};

constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
constexpr std::uint32_t All = Physics::AllLayers;

TEST_P(RaycastTable, FindsTheExpectedHit) {
  const RayCase& ray = GetParam();
  const auto hit = Physics::Raycast(ray.Origin, ray.Direction, ray.MaxDistance, ray.LayerMask);
  if (ray.ExpectedObject.empty()) {
    // The message is evaluated only when the check fails, which is when hit holds a value, so
    // reading it there is valid.
    EXPECT_FALSE(hit.has_value()) << "hit " << hit->HitCollider->GetGameObject().Name();
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), ray.ExpectedObject);
  EXPECT_NEAR(hit->Distance, ray.ExpectedDistance, 1e-3f);
  // Distance is a length, not a multiple of Direction, so the direction is normalised first: {0,
  // -5, 0} with 7.9 still gives y = 10 - 7.9 = 2.1. The zero direction expects a miss and has
  // returned before this division.
  const Vector3 along = ray.Direction / std::sqrt(glm::dot(ray.Direction, ray.Direction));
  const Vector3 expectedPoint = ray.Origin + along * ray.ExpectedDistance;
  EXPECT_NEAR(hit->Point.x, expectedPoint.x, 1e-3f);
  EXPECT_NEAR(hit->Point.y, expectedPoint.y, 1e-3f);
  EXPECT_NEAR(hit->Point.z, expectedPoint.z, 1e-3f);
  EXPECT_NEAR(hit->Normal.x, ray.ExpectedNormal.x, 1e-3f);
  EXPECT_NEAR(hit->Normal.y, ray.ExpectedNormal.y, 1e-3f);
  EXPECT_NEAR(hit->Normal.z, ray.ExpectedNormal.z, 1e-3f);
}

// From y = 10 the platform's top at 2.1 is 7.9 away, and reaches of 7.89 and 7.91 bracket it. The
// ray from y = 2.05 starts within the platform, which spans 1.9 to 2.1, and goes on to the ground.
// The side ray runs from x = -10 to the near side of the post at -0.5, which makes 9.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTable,
    ::testing::Values(
        RayCase{"NearestOfTwoPiecesBelowIsHit", {0, 10, 0}, Down, 100, All, "Platform", 7.9f},
        RayCase{"LayerMaskOneSkipsPiecesOnOtherLayers", {5, 10, 0}, Down, 100, 1u, "Ground", 10.0f},
        RayCase{"LayerMaskOfALayerHitsItsPieces", {5, 10, 0}, Down, 100, 1u << 3, "Crate", 9.0f},
        RayCase{"EmptyLayerMaskHitsNothing", {0, 10, 0}, Down, 100, 0u, ""},
        RayCase{"MaxDistanceShortOfTheSurfaceMisses", {0, 10, 0}, Down, 7.89f, All, ""},
        RayCase{"MaxDistanceJustReachingTheSurfaceHits", {0, 10, 0}, Down, 7.91f, All, "Platform", 7.9f},
        RayCase{"RayIntoEmptySkyMisses", {0, 10, 0}, {0, 1, 0}, 2000, All, ""},
        RayCase{"TriggerVolumesAreNotHit", {-5, 10, 0}, Down, 100, All, "Ground", 10.0f},
        RayCase{"RayStartingInsideAPieceSeesWhatLiesBeyond", {0, 2.05f, 0}, Down, 100, All, "Ground", 2.05f},
        RayCase{"DirectionNeedNotBeOfUnitLength", {0, 10, 0}, {0, -5, 0}, 100, All, "Platform", 7.9f},
        RayCase{"SideHitReportsTheSurfaceNormal", {-10, 0.5f, 5}, {1, 0, 0}, 100, All, "Post", 9.5f, {-1, 0, 0}},
        RayCase{"ZeroDirectionHitsNothing", {0, 10, 0}, {0, 0, 0}, 100, All, ""},
        RayCase{"NegativeMaxDistanceHitsNothing", {0, 10, 0}, Down, -1, All, ""},
        RayCase{"InfiniteMaxDistanceReachesFarPieces", {0, 10, 0}, Down, INFINITY, All, "Platform", 7.9f}),
    [](const ::testing::TestParamInfo<RayCase>& tested) { return tested.param.Name; });

class Raycast : public PhysicsFixture {};

// The same kind of volume is passed through in the table, where the query is left at its default.
// Here its top at y = 2 stops the ray after 8, ahead of the ground on the same layer.
TEST_F(Raycast, AskedToSeeTriggersHitsTheVolume) {
  Ground();
  Volume("Entrance", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  const auto hit = Physics::Raycast({0, 10, 0}, Down, 100, 1u, TriggerQuery::Collide);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), "Entrance");
  EXPECT_NEAR(hit->Distance, 8.0f, 1e-3f);
}

TEST_F(Raycast, GroundRayOfAFighterOnLayerZeroLandsOnTheGroundUnderItsFeet) {
  Ground();
  auto& fighter = Fighter("Hero", {1.0f, 0.0f, 2.0f}, 0);
  // One unit above the feet is inside the capsule, which reaches from 0 to 1.8. The fighter shares
  // layer 0 with the ground, so the mask does not keep it out; the ray passes because it starts
  // inside.
  const Vector3 origin = PositionOf(fighter) + fighter.GetTransform().Up();
  const auto hit = Physics::Raycast(origin, Down, 2000, 1u);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), "Ground");
  EXPECT_NEAR(hit->Point.y, 0.0f, 1e-3f);
}

// The crate must vanish from its old layer and appear on the new one with no step between. The
// first ray proves it was visible to begin with.
TEST_F(Raycast, ChangedLayerCountsAtOnce) {
  auto& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Down, 100, 1u).has_value());
  crate.SetLayer(4);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Down, 100, 1u).has_value());
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Down, 100, 1u << 4).has_value());
}

// There is no ground here, so a hit could come from nothing but the crate.
TEST_F(Raycast, DeactivatedPiecesAreNotHit) {
  auto& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
  crate.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Down, 100).has_value());
  crate.SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Down, 100).has_value());
}

TEST_F(Raycast, ScaledObjectScalesItsCollider) {
  auto& crate = Box("Crate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  crate.GetTransform().SetLocalScale({1.0f, 4.0f, 1.0f});
  // The scale was changed after the collider joined the world and no step runs here, so the change
  // is passed on by hand. The half height 0.5 times 4 puts the top at 2.
  world.SyncTransforms();
  const auto hit = Physics::Raycast({0, 10, 0}, Down, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->Point.y, 2.0f, 1e-3f);
}

// A plain TEST, since the fixture would create a world. The assertion also catches a world left
// behind by an earlier test.
TEST(RaycastWithoutWorld, HitsNothing) {
  ASSERT_EQ(engine::physics::PhysicsWorld::Current(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Down, 100).has_value());
}

}  // namespace
