// Rays against boxes solved directly: BoxRay's own answers (where it decides and where it leaves
// the ray to Bullet), and ray casts through a world with boxes of every kind, each cast twice,
// solved directly and by Bullet's general cast, which must find the same hit.

#include "engine/physics/BoxRay.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Vector3;
using engine::physics::BoxRay;
using engine::physics::Physics;
using engine::physics::RaycastHit;
using engine::physics::TriggerQuery;
using testing_support::PhysicsFixture;

namespace {

struct SolveCase {
  std::string Name;
  btVector3 From;
  btVector3 To;
  BoxRay::Outcome Expected;
  btScalar Fraction = 0;
  btVector3 Normal{0, 0, 0};
};

class BoxRaySolve : public ::testing::TestWithParam<SolveCase> {};

// A box 4 x 2 x 6 (half 2, 1, 3) with a margin of 0.1 at (10, 0, 0), turned a quarter round y:
// in world space it reaches 3 along x and 2 along z from its centre.
TEST_P(BoxRaySolve, DecidesWhereBulletsCastLandsOnAFace) {
  const SolveCase& ray = GetParam();
  btBoxShape box(btVector3(2, 1, 3));
  box.setMargin(0.1f);
  const btTransform placement(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(10, 0, 0));
  const BoxRay::Answer answer = BoxRay::Solve(box, placement, ray.From, ray.To);
  ASSERT_EQ(answer.What, ray.Expected);
  if (ray.Expected != BoxRay::Outcome::Hit) return;
  EXPECT_NEAR(answer.Fraction, ray.Fraction, 1e-6f);
  EXPECT_NEAR(answer.Normal.x(), ray.Normal.x(), 1e-6f);
  EXPECT_NEAR(answer.Normal.y(), ray.Normal.y(), 1e-6f);
  EXPECT_NEAR(answer.Normal.z(), ray.Normal.z(), 1e-6f);
}

using Outcome = BoxRay::Outcome;

INSTANTIATE_TEST_SUITE_P(
    Physics, BoxRaySolve,
    ::testing::Values(
        SolveCase{"StraightDownOntoTheTop", {11, 5, 1}, {11, -5, 1}, Outcome::Hit, 0.4f, {0, 1, 0}},
        SolveCase{"SlantedOntoTheTop", {9, 3, 0}, {11, -1, 0}, Outcome::Hit, 0.5f, {0, 1, 0}},
        SolveCase{"OntoATurnedSideFace", {20, 0, 0}, {0, 0, 0}, Outcome::Hit, 0.35f, {1, 0, 0}},
        SolveCase{"OntoTheUnderside", {10, -3, 0}, {10, 1, 0}, Outcome::Hit, 0.5f, {0, -1, 0}},
        SolveCase{"JustOutsideTheFace", {10, 1.01f, 0}, {10, -0.99f, 0}, Outcome::Hit, 0.005f, {0, 1, 0}},
        SolveCase{"TouchingTheFaceIsLeftToBullet", {10, 1.0005f, 0}, {10, -1, 0}, Outcome::Undecided},
        SolveCase{"MovingAwayMisses", {10, 5, 0}, {10, 9, 0}, Outcome::Miss},
        SolveCase{"AlongTheFaceMisses", {10, 5, 0}, {12, 5, 0}, Outcome::Miss},
        SolveCase{"StoppingShortMisses", {10, 5, 0}, {10, 1.5f, 0}, Outcome::Miss},
        SolveCase{"OffACornerIsLeftToBullet", {20, 5, 5}, {10, 0, 0}, Outcome::Undecided},
        SolveCase{"OffAnEdgeIsLeftToBullet", {20, 5, 0}, {10, 0, 0}, Outcome::Undecided},
        SolveCase{"BesideTheCoreUnderTheRimIsLeftToBullet", {12.95f, 5, 0}, {12.95f, -5, 0}, Outcome::Undecided},
        SolveCase{"MeetingThePlaneBeyondTheCoreIsLeftToBullet", {10, 2, 0}, {20, 0, 0}, Outcome::Undecided}),
    [](const auto& ray) { return ray.param.Name; });

// Every ray is cast twice, once with boxes solved directly and once by Bullet's cast alone.
class BoxRaysMatchBullet : public PhysicsFixture {
 protected:
  void SetUp() override {
    Ground();
    Box("Tilted", {10.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 3.0f}).GetTransform().SetEulerAngles({20.0f, 35.0f, 10.0f});
    Box("Scaled", {-10.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}).GetTransform().SetLocalScale({2.0f, 0.5f, 1.5f});
    Box("Thin", {0.0f, 3.0f, 10.0f}, {4.0f, 0.02f, 4.0f});
    Box("Crate", {0.0f, 0.5f, -10.0f}, {1.0f, 1.0f, 1.0f}, 3);
    Volume("Entrance", {-10.0f, 1.0f, -10.0f}, {2.0f, 2.0f, 2.0f});
    auto& cart = Box("Cart", {10.0f, 1.0f, 10.0f}, {2.0f, 1.0f, 1.0f});
    cart.AddComponent<engine::physics::Rigidbody>().SetUseGravity(false);
    Fighter("Fighter", {0.0f, 0.0f, 0.0f});
    world.SyncTransforms();  // the turned and scaled boxes take their places
  }

  std::optional<RaycastHit> Cast(bool direct, Vector3 origin, Vector3 direction, float reach, std::uint32_t mask,
                                 TriggerQuery triggers) {
    world.SetDirectBoxRays(direct);
    return Physics::Raycast(origin, direction, reach, mask, triggers);
  }

  // Both casts of one ray agree: the same collider, and the same point, normal and distance as
  // far as Bullet's cast is exact. It stops stepping once it is within BulletCastTouch of the
  // surface, which along a ray that grazes the surface is a longer way; its normal wobbles by
  // a few thousandths (it is worked out from points found to a relative tolerance); and it
  // lands on the underside of the thin box up to one margin inside it (see the test below). The
  // direct solution is exact.
  void ExpectSame(Vector3 origin, Vector3 direction, float reach, std::uint32_t mask, TriggerQuery triggers) {
    const auto direct = Cast(true, origin, direction, reach, mask, triggers);
    const auto general = Cast(false, origin, direction, reach, mask, triggers);
    SCOPED_TRACE(::testing::Message() << "ray from (" << origin.x << ", " << origin.y << ", " << origin.z << ") along ("
                                      << direction.x << ", " << direction.y << ", " << direction.z << ") reach "
                                      << reach << " mask " << mask);
    ASSERT_EQ(direct.has_value(), general.has_value());
    if (!direct) return;
    ++hits;
    EXPECT_EQ(direct->HitCollider, general->HitCollider);
    const float facing = std::abs(glm::dot(glm::normalize(direction), direct->Normal));
    const float thinMargin = general->HitCollider->GetGameObject().Name() == "Thin" ? ThinMargin : 0.0f;
    const float tolerance =
        2e-5f * (1.0f + glm::length(origin) + general->Distance) + (BoxRay::BulletCastTouch + thinMargin) / facing;
    EXPECT_NEAR(direct->Distance, general->Distance, tolerance);
    EXPECT_LE(glm::length(direct->Point - general->Point), tolerance);
    EXPECT_LE(glm::length(direct->Normal - general->Normal), 5e-3f);
  }

  // Ground rays straight down: Bullet's cast reaches the plane in one step, so only rounding
  // parts the two.
  void ExpectSameStraightDown(Vector3 origin, std::uint32_t mask) {
    const Vector3 down{0.0f, -1.0f, 0.0f};
    const auto direct = Cast(true, origin, down, 2000.0f, mask, TriggerQuery::Ignore);
    const auto general = Cast(false, origin, down, 2000.0f, mask, TriggerQuery::Ignore);
    SCOPED_TRACE(::testing::Message() << "ray from (" << origin.x << ", " << origin.y << ", " << origin.z << ")");
    ASSERT_TRUE(direct.has_value());
    ASSERT_TRUE(general.has_value());
    ++hits;
    EXPECT_EQ(direct->HitCollider, general->HitCollider);
    EXPECT_NEAR(direct->Distance, general->Distance, 1e-5f);
    EXPECT_LE(glm::length(direct->Point - general->Point), 2e-5f);
    EXPECT_LE(glm::length(direct->Normal - general->Normal), 5e-3f);
  }

  // The thin box is 0.02 thick: its margin is a quarter of that.
  static constexpr float ThinMargin = 0.005f;
  int hits = 0;
};

TEST_F(BoxRaysMatchBullet, GroundRaysOfACrowdFindTheSameGround) {
  for (float x = -12.0f; x <= 12.0f; x += 0.75f) {
    for (float z = -12.0f; z <= 12.0f; z += 0.75f) {
      ExpectSameStraightDown({x, 1.0f, z}, 1u);
      ExpectSameStraightDown({x, 8.0f, z}, Physics::AllLayers);
    }
  }
  EXPECT_EQ(hits, 2 * 33 * 33);
}

TEST_F(BoxRaysMatchBullet, RaysFromEverySideWithEveryMaskFindTheSameHit) {
  const std::vector<Vector3> directions = {{0, -1, 0}, {0, 1, 0},   {1, 0, 0},     {-1, 0, 0},   {0, 0, 1},
                                           {0, 0, -1}, {1, -2, 0.5f}, {-0.3f, -1, 0.7f}, {2, 1, -1}, {0.2f, -0.1f, -1}};
  const std::vector<std::uint32_t> masks = {Physics::AllLayers, 1u, 1u << 3, 1u << 8, 0u};
  for (float x = -14.0f; x <= 14.0f; x += 2.0f) {
    for (float y : {-0.2f, 0.5f, 1.2f, 2.5f, 6.0f}) {
      for (float z = -14.0f; z <= 14.0f; z += 2.0f) {
        for (const Vector3& direction : directions) {
          for (std::uint32_t mask : masks) ExpectSame({x, y, z}, direction, 40.0f, mask, TriggerQuery::Ignore);
          ExpectSame({x, y, z}, direction, 3.0f, Physics::AllLayers, TriggerQuery::Collide);
        }
      }
    }
  }
  EXPECT_GT(hits, 1000);
}

TEST_F(BoxRaysMatchBullet, TheThinBoxIsHitOnItsSurfaceFromEitherSide) {
  const auto fromAbove = Cast(true, {0.0f, 5.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, 1u, TriggerQuery::Ignore);
  const auto fromBelow = Cast(true, {0.0f, 0.5f, 10.0f}, {0.0f, 1.0f, 0.0f}, 100.0f, 1u, TriggerQuery::Ignore);
  ASSERT_TRUE(fromAbove.has_value());
  ASSERT_TRUE(fromBelow.has_value());
  EXPECT_NEAR(fromAbove->Point.y, 3.01f, 1e-5f);
  EXPECT_NEAR(fromBelow->Point.y, 2.99f, 1e-5f);
  EXPECT_EQ(fromBelow->Normal, Vector3(0.0f, -1.0f, 0.0f));
  // Bullet's cast from below stops inside the box, by no more than its margin.
  const auto general = Cast(false, {0.0f, 0.5f, 10.0f}, {0.0f, 1.0f, 0.0f}, 100.0f, 1u, TriggerQuery::Ignore);
  ASSERT_TRUE(general.has_value());
  EXPECT_GE(general->Point.y, 2.99f - 1e-5f);
  EXPECT_LE(general->Point.y, 2.99f + ThinMargin + 1e-5f);
}

TEST_F(BoxRaysMatchBullet, TriggersAndMasksDecideBeforeTheBoxIsSolved) {
  const Vector3 down{0.0f, -1.0f, 0.0f};
  world.SetDirectBoxRays(true);
  const auto pastVolume = Physics::Raycast({-10.0f, 5.0f, -10.0f}, down, 100.0f);
  ASSERT_TRUE(pastVolume.has_value());
  EXPECT_EQ(pastVolume->HitCollider->GetGameObject().Name(), "Ground");
  const auto onVolume = Physics::Raycast({-10.0f, 5.0f, -10.0f}, down, 100.0f, Physics::AllLayers, TriggerQuery::Collide);
  ASSERT_TRUE(onVolume.has_value());
  EXPECT_EQ(onVolume->HitCollider->GetGameObject().Name(), "Entrance");
  EXPECT_NEAR(onVolume->Distance, 3.0f, 1e-5f);
  const auto pastCrate = Physics::Raycast({0.0f, 5.0f, -10.0f}, down, 100.0f, 1u);
  ASSERT_TRUE(pastCrate.has_value());
  EXPECT_EQ(pastCrate->HitCollider->GetGameObject().Name(), "Ground");
  EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, -10.0f}, down, 100.0f, 1u << 5).has_value());
}

TEST_F(BoxRaysMatchBullet, AMovedBoxIsSolvedWhereItIsNow) {
  auto& cart = *scene.Find("Cart");
  BodyOf(cart).SetPosition({20.0f, 4.0f, 20.0f});
  for (bool direct : {true, false}) {
    const auto hit = Cast(direct, {20.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, 1u, TriggerQuery::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), "Cart");
    EXPECT_NEAR(hit->Distance, 5.5f, 1e-5f);
  }
}

}  // namespace
