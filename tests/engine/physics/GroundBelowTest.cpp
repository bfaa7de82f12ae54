// The ground query sees the world's static pieces as a straight-down ray would, follows them as
// they are added, moved, switched off or changed, and leaves out what moves.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Vector3;
using engine::physics::Physics;

// Each test builds pieces with the fixture's helpers and asks for the ground height at chosen
// spots through HeightAt, which passes a miss on as an empty optional. The expected heights are
// the tops of boxes, centre plus half the height, or 0 for the ground. Changes to activity, size
// and layer are queried straight away, while a moved transform is synced first and a destroyed
// object flushed first.
class GroundBelow : public testing_support::PhysicsFixture {
 protected:
  // Far below every expected height, so value_or turns a miss into a plain failed comparison.
  static constexpr float NotHit = -1000.0f;
  // The mask has one bit per layer, and the default 1u selects layer 0 alone.
  static std::optional<float> HeightAt(float x, float z, float from = 10.0f, std::uint32_t mask = 1u) {
    const auto hit = Physics::GroundBelow({x, from, z}, 100.0f, mask);
    if (!hit) return std::nullopt;
    return hit->Point.y;
  }
};

TEST_F(GroundBelow, FindsTheHighestPieceUnderTheSpotAndNothingPastTheEdge) {
  Ground();
  Box("Crate", {3.0f, 0.5f, 3.0f}, {1.0f, 1.0f, 1.0f});
  Box("Tower", {-20.0f, 4.0f, 10.0f}, {2.0f, 8.0f, 2.0f});
  EXPECT_NEAR(HeightAt(0.0f, 0.0f).value_or(NotHit), 0.0f, 1e-4f);
  // Off the crate's centre but inside its 2.5 to 3.5 footprint; the top is 0.5 + 0.5 = 1.
  EXPECT_NEAR(HeightAt(3.2f, 2.8f).value_or(NotHit), 1.0f, 1e-4f);
  EXPECT_NEAR(HeightAt(-20.5f, 10.5f, 20.0f).value_or(NotHit), 8.0f, 1e-4f);
  // Below the crate's top, the ray starts inside it and sees the ground under it.
  EXPECT_NEAR(HeightAt(3.0f, 3.0f, 0.5f).value_or(NotHit), 0.0f, 1e-4f);
  EXPECT_EQ(HeightAt(60.0f, 0.0f), std::nullopt);
}

TEST_F(GroundBelow, FollowsPiecesAddedMovedSwitchedOffAndRemovedAfterTheFirstQuery) {
  Ground();
  // Asking before the crate exists matters: whatever the query keeps from this first call has to
  // follow the changes below.
  EXPECT_NEAR(HeightAt(5.0f, 5.0f).value_or(NotHit), 0.0f, 1e-4f);
  engine::GameObject& crate = Box("Crate", {5.0f, 0.5f, 5.0f}, {1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(HeightAt(5.0f, 5.0f).value_or(NotHit), 1.0f, 1e-4f);
  crate.GetTransform().SetPosition({-5.0f, 1.0f, -5.0f});
  world.SyncTransforms();
  // The old spot must fall back to the ground, and the new one must give 1 + 0.5 = 1.5.
  EXPECT_NEAR(HeightAt(5.0f, 5.0f).value_or(NotHit), 0.0f, 1e-4f);
  EXPECT_NEAR(HeightAt(-5.0f, -5.0f).value_or(NotHit), 1.5f, 1e-4f);
  crate.SetActive(false);
  EXPECT_NEAR(HeightAt(-5.0f, -5.0f).value_or(NotHit), 0.0f, 1e-4f);
  crate.SetActive(true);
  EXPECT_NEAR(HeightAt(-5.0f, -5.0f).value_or(NotHit), 1.5f, 1e-4f);
  crate.GetComponent<engine::physics::BoxCollider>()->SetSize({1.0f, 3.0f, 1.0f});
  // The centre stays at y = 1, so the new height of 3 gives 1 + 1.5 = 2.5.
  EXPECT_NEAR(HeightAt(-5.0f, -5.0f).value_or(NotHit), 2.5f, 1e-4f);
  // The crate reference must not be used from here on.
  scene.Destroy(crate);
  scene.FlushDestroyed();
  EXPECT_NEAR(HeightAt(-5.0f, -5.0f).value_or(NotHit), 0.0f, 1e-4f);
}

TEST_F(GroundBelow, LeavesOutTriggersOtherLayersAndWhatMoves) {
  Ground();
  Volume("Shop", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
  engine::GameObject& roof = Box("Roof", {10.0f, 3.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, 3);
  Fighter("Other", {-10.0f, 0.0f, 0.0f}, 0);
  Steps(1);
  // The volume spans y = 0 to 2 here, so counting it would give 2.
  EXPECT_NEAR(HeightAt(0.0f, 0.0f).value_or(NotHit), 0.0f, 1e-4f);
  EXPECT_NEAR(HeightAt(10.0f, 0.0f).value_or(NotHit), 0.0f, 1e-4f);
  // The same spot with only layer 3 selected finds the roof, at 3 + 0.1.
  EXPECT_NEAR(HeightAt(10.0f, 0.0f, 10.0f, 1u << 3).value_or(NotHit), 3.1f, 1e-4f);
  // A fighter on layer 0 is in the ray's way, but it is not ground.
  ASSERT_TRUE(Physics::Raycast({-10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, 1u));
  // A hit above 1 cannot be the ground at 0, so the fighter really stands in the way and the next
  // check means something.
  EXPECT_GT(Physics::Raycast({-10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, 1u)->Point.y, 1.0f);
  EXPECT_NEAR(HeightAt(-10.0f, 0.0f).value_or(NotHit), 0.0f, 1e-4f);
  // A layer changed later counts at once.
  roof.SetLayer(0);
  EXPECT_NEAR(HeightAt(10.0f, 0.0f).value_or(NotHit), 3.1f, 1e-4f);
}

TEST_F(GroundBelow, RefusesWhatAWellFormedRayCouldNotBe) {
  Ground();
  EXPECT_FALSE(Physics::GroundBelow({0.0f, 1.0f, 0.0f}, 0.0f, 1u));
  EXPECT_FALSE(Physics::GroundBelow({0.0f, 1.0f, 0.0f}, -1.0f, 1u));
  EXPECT_FALSE(Physics::GroundBelow({std::nanf(""), 1.0f, 0.0f}, 10.0f, 1u));
  // From y = 1 a reach of 0.5 ends above the ground, while 1.5 passes through it. The hit below
  // shows that the spot has ground, so the refusals come from the arguments.
  EXPECT_FALSE(Physics::GroundBelow({0.0f, 1.0f, 0.0f}, 0.5f, 1u));
  EXPECT_TRUE(Physics::GroundBelow({0.0f, 1.0f, 0.0f}, 1.5f, 1u));
}

}  // namespace
