// The capsule-box narrow phase on its own, in a bare Bullet collision world: the depth, normal
// and point of the one contact for a fighter-sized capsule standing, lying, leaning and tilted
// against a box, where the capsule's axis lies in one region outside the box and where it
// crosses from one region into another.

#include "engine/physics/CapsuleBoxCollisionAlgorithm.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::physics::CapsuleBoxCollisionAlgorithm;

constexpr btScalar Radius = 0.35f;
constexpr btScalar HalfHeight = 0.6f;  // of the straight part
const btVector3 BoxHalf(5.0f, 0.5f, 5.0f);
const btScalar Top = 0.5f;  // the box's top face and its +x side
const btScalar Side = 5.0f;

struct Contact {
  btScalar Depth = 0;
  btVector3 Normal;  // out of the box, toward the capsule
  btVector3 PointOnBox;
};

class ContactOnly final : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    found = Contact{point.getDistance(), point.m_normalWorldOnB, point.getPositionWorldOnB()};
    ++count;
    return 0;
  }
  std::optional<Contact> found;
  int count = 0;
};

class CapsuleBox : public ::testing::Test {
 protected:
  CapsuleBox() {
    swapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &direct);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &swapped);
    // Pair tests ask for closest points, which Bullet looks up in a table of their own.
    dispatcher.registerClosestPointsCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &direct);
    dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &swapped);
    capsule.setCollisionShape(&capsuleShape);
    box.setCollisionShape(&boxShape);
    box.setWorldTransform(btTransform::getIdentity());
  }

  // The contact between the capsule placed so and the box at the origin, asked in both orders;
  // both must agree.
  std::optional<Contact> Touch(const btVector3& centre, const btQuaternion& rotation = btQuaternion::getIdentity()) {
    capsule.setWorldTransform(btTransform(rotation, centre));
    ContactOnly capsuleFirst;
    world.contactPairTest(&capsule, &box, capsuleFirst);
    ContactOnly boxFirst;
    world.contactPairTest(&box, &capsule, boxFirst);
    EXPECT_LE(capsuleFirst.count, 1);
    EXPECT_EQ(capsuleFirst.found.has_value(), boxFirst.found.has_value());
    if (capsuleFirst.found && boxFirst.found) {
      EXPECT_NEAR(capsuleFirst.found->Depth, boxFirst.found->Depth, 1e-4f);
    }
    return capsuleFirst.found;
  }

  CapsuleBoxCollisionAlgorithm::CreateFunc direct;
  CapsuleBoxCollisionAlgorithm::CreateFunc swapped;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  btCapsuleShape capsuleShape{Radius, 2 * HalfHeight};
  btBoxShape boxShape{BoxHalf};
  btCollisionObject capsule;
  btCollisionObject box;
};

struct Placement {
  std::string Name;
  btVector3 Centre;
  btQuaternion Rotation;
  btScalar Depth;
  btVector3 Normal;
  // None where the axis runs level with the face (all its points are as near): then the point
  // only has to lie on that face.
  std::optional<btVector3> PointOnBox;
};

class CapsuleBoxPlacements : public CapsuleBox, public ::testing::WithParamInterface<Placement> {};

TEST_P(CapsuleBoxPlacements, OneContactWithTheTrueDepthNormalAndPoint) {
  const Placement& placement = GetParam();
  const std::optional<Contact> contact = Touch(placement.Centre, placement.Rotation);
  ASSERT_TRUE(contact.has_value());
  EXPECT_NEAR(contact->Depth, placement.Depth, 2e-3f);
  EXPECT_NEAR(contact->Normal.dot(placement.Normal), 1.0f, 1e-3f);
  if (placement.PointOnBox) EXPECT_NEAR(contact->PointOnBox.distance(*placement.PointOnBox), 0.0f, 5e-3f);
  else EXPECT_NEAR(contact->PointOnBox.dot(placement.Normal), (BoxHalf * placement.Normal).length(), 1e-3f);
}

const btQuaternion Upright = btQuaternion::getIdentity();
const btQuaternion LyingAlongX(btVector3(0, 0, 1), SIMD_HALF_PI);
const btQuaternion TiltedThirty(btVector3(0, 0, 1), SIMD_PI / 6);

INSTANTIATE_TEST_SUITE_P(
    CapsuleBox, CapsuleBoxPlacements,
    ::testing::Values(
        // Sunk 5 cm into the top face: the lower end is nearest.
        Placement{"StandingOnTheTop", {1, Top + HalfHeight + Radius - 0.05f, 2}, Upright, -0.05f, {0, 1, 0}, btVector3(1, Top, 2)},
        // Level with the face: every point of the axis is as near.
        Placement{"LyingOnTheTop", {1, Top + Radius - 0.05f, 2}, LyingAlongX, -0.05f, {0, 1, 0}, std::nullopt},
        // Tilted: the lower end, half a height times cos 30 below the centre, is nearest.
        Placement{"TiltedOverTheTop",
                  {0, Top + HalfHeight * std::cos(SIMD_PI / 6) + Radius - 0.05f, 0},
                  TiltedThirty,
                  -0.05f,
                  {0, 1, 0},
                  btVector3(HalfHeight * std::sin(SIMD_PI / 6), Top, 0)},
        // Lying across the top edge: one end over the face, the other beyond the side.
        Placement{"LyingAcrossTheEdge", {Side, Top + Radius - 0.05f, 0}, LyingAlongX, -0.05f, {0, 1, 0}, std::nullopt},
        // Standing against the side, taller than the box: its ends are above and below it.
        Placement{"LeaningOnTheSide", {Side + Radius - 0.05f, 0, 1}, Upright, -0.05f, {1, 0, 0}, std::nullopt},
        // Standing over a corner, off it by 0.2 on both sides and 0.1 above: 0.3 from it.
        Placement{"OverTheCorner",
                  {Side + 0.2f, Top + 0.1f + HalfHeight, Side + 0.2f},
                  Upright,
                  0.3f - Radius,
                  btVector3(0.2f, 0.1f, 0.2f) / 0.3f,
                  btVector3(Side, Top, Side)}),
    [](const ::testing::TestParamInfo<Placement>& param) { return param.param.Name; });

TEST_F(CapsuleBox, AClearGapGivesNoContact) {
  EXPECT_FALSE(Touch({0, Top + HalfHeight + Radius + 0.5f, 0}).has_value());
  EXPECT_FALSE(Touch({Side + Radius + 0.5f, 0, 0}).has_value());
}

TEST_F(CapsuleBox, AxisInsideTheBoxLeavesThroughTheNearestFace) {
  // The lower end 0.1 under the top face, deep in x and z: out through the top, 0.45 deep.
  const std::optional<Contact> contact = Touch({0, Top - 0.1f + HalfHeight, 0});
  ASSERT_TRUE(contact.has_value());
  EXPECT_NEAR(contact->Depth, -0.1f - Radius, 2e-3f);
  EXPECT_NEAR(contact->Normal.y(), 1.0f, 1e-3f);
}

}  // namespace
