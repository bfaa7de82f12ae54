// Bodies: velocity-driven motion, gravity, mass, frozen rotation, teleports, walls that stop a
// runner, fighters that stand on the ground and push each other apart.

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::physics::Physics;
using engine::physics::Rigidbody;
using testing_support::PhysicsFixture;

namespace {

// Height is dropped before measuring, so fighters standing at slightly different heights are still
// compared by the gap between their upright axes.
float HorizontalDistance(Vector3 a, Vector3 b) { return glm::length(Vector3(a.x - b.x, 0.0f, a.z - b.z)); }

// Degrees of turn that separate two rotations. The absolute value treats q and -q as the same
// rotation, and the cap at 1 keeps a dot product rounded just above 1 out of acos, which would
// give NaN. A dot product of 0.5 gives 2 * 60 = 120 degrees.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, VelocityMovesTheBodyOverSeveralFixedSteps) {
  auto& ball = Ball("Ball", {1.0f, 5.0f, 0.0f});
  BodyOf(ball).SetVelocity({2.0f, 0.0f, -1.0f});
  // 50 steps of 0.02 s make one second, so the ball ends at x = 1 + 2 = 3 and z = 0 - 1 = -1.
  // Ball() switches gravity off, which is why y has to stay at 5.
  Steps(50);
  const Vector3 position = PositionOf(ball);
  EXPECT_NEAR(position.x, 3.0f, 1e-3f);
  EXPECT_NEAR(position.y, 5.0f, 1e-3f);
  EXPECT_NEAR(position.z, -1.0f, 1e-3f);
  EXPECT_NEAR(BodyOf(ball).Velocity().x, 2.0f, 1e-4f);
  // Compared exactly: after a step the body and the object's transform must report the very same
  // position.
  EXPECT_EQ(BodyOf(ball).Position(), position);
}

TEST_F(Bodies, GravityAcceleratesAFallingBody) {
  auto& ball = Ball("Ball", {0.0f, 100.0f, 0.0f});
  BodyOf(ball).SetUseGravity(true);
  Steps(50);
  // Each step adds g·dt to the velocity and then moves by it: after n steps the drop is
  // g·dt²·n(n+1)/2.
  EXPECT_NEAR(BodyOf(ball).Velocity().y, -9.81f, 1e-3f);
  // 0.0004 is the step squared, so the drop is 9.81 * 0.0004 * 1275, about 5.003. The continuous
  // formula g·t²/2 would give 4.905, which lies outside the tolerance, so this pins the order in
  // which a step updates velocity and position.
  EXPECT_NEAR(PositionOf(ball).y, 100.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
}

TEST_F(Bodies, BodyWithoutGravityKeepsItsHeight) {
  auto& ball = Ball("Ball", {0.0f, 3.0f, 0.0f});
  Steps(50);
  EXPECT_EQ(PositionOf(ball).y, 3.0f);
}

TEST_F(Bodies, WorldGravityCanBeChanged) {
  world.SetGravity({0.0f, -1.0f, 0.0f});
  auto& ball = Ball("Ball", {0.0f, 3.0f, 0.0f});
  BodyOf(ball).SetUseGravity(true);
  Steps(50);
  EXPECT_NEAR(BodyOf(ball).Velocity().y, -1.0f, 1e-4f);
}

struct TipCase {
  bool Frozen;
  bool KeepsRotation;
};

// GoogleTest finds this overload through the argument's namespace and prints the case with it
// instead of raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const TipCase& c, std::ostream* out) { *out << (c.Frozen ? "rotation frozen" : "rotation free"); }

class TippingBox : public PhysicsFixture, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TippingBox, ResultDependsOnFrozenRotation) {
  Ground();
  // Tilted by 20 degrees, the lowest corner is still about 0.17 above the ground, so the post
  // starts clear of it. Its centre lies beyond the supporting edge once the lean passes atan(0.25
  // / 1), about 14 degrees, so a free post must fall over.
  auto& box = Box("Post", {0.0f, 1.2f, 0.0f}, {0.5f, 2.0f, 0.5f});
  box.GetTransform().SetEulerAngles({0.0f, 0.0f, 20.0f});  // leaning: it falls over unless frozen
  const Quaternion start = box.GetTransform().Rotation();
  // Box() builds only a collider. The body is added after the tilt, so it starts out leaning.
  auto& body = box.AddComponent<Rigidbody>();
  body.SetFreezeRotation(GetParam().Frozen);
  Steps(150);
  const float turned = AngleBetween(box.GetTransform().Rotation(), start);
  // A free post that ends on its side has turned about 70 degrees from its lean of 20, well clear
  // of the threshold of 30.
  if (GetParam().KeepsRotation) EXPECT_LT(turned, 1e-3f);
  else EXPECT_GT(turned, 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, TippingBox, ::testing::Values(TipCase{true, true}, TipCase{false, false}),
                         [](const auto& tested) { return tested.param.Frozen ? "FrozenStaysUpright" : "FreeTopples"; });

TEST_F(Bodies, GameCodeStillTurnsAFrozenBody) {
  auto& fighter = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  // One step first, so that the turn below changes a body already in motion rather than its
  // starting pose. With no ground here the fighter keeps falling, which doesn't matter because
  // only rotations are compared.
  Steps(1);
  const Quaternion facing = engine::math::LookRotation({1.0f, 0.0f, 0.0f});
  fighter.GetTransform().SetRotation(facing);
  Steps(5);
  // Both sides are checked: the steps must neither write the old rotation back over the transform
  // nor leave the body facing the old way.
  EXPECT_LT(AngleBetween(fighter.GetTransform().Rotation(), facing), 1e-3f);
  EXPECT_LT(AngleBetween(BodyOf(fighter).Rotation(), facing), 1e-3f);
}

TEST_F(Bodies, FighterDroppedOnTheGroundStandsOnIt) {
  Ground();
  auto& fighter = Fighter("Hero", {0.0f, 0.5f, 0.0f});
  // Falling 0.5 takes about 0.32 s; the rest of the two seconds lets the landing settle.
  Steps(100);
  EXPECT_NEAR(PositionOf(fighter).y, 0.0f, 0.02f);
  EXPECT_NEAR(BodyOf(fighter).Velocity().y, 0.0f, 0.05f);
}

TEST_F(Bodies, RunnerOnTheGroundKeepsItsSpeedAndHeight) {
  Ground();
  auto& fighter = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 50; ++i) {
    // Only the sideways speed is imposed. The vertical speed is read back and passed on, because a
    // fixed 0 would wipe out what gravity and the ground contact did to it in the step before. The
    // later running tests do the same.
    BodyOf(fighter).SetVelocity({4.0f, BodyOf(fighter).Velocity().y, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(PositionOf(fighter).x, 4.0f, 0.02f);
  EXPECT_NEAR(PositionOf(fighter).y, 0.0f, 0.02f);
}

struct SlideCase {
  float GroundFriction;
  float FighterFriction;
  float SpeedAfterHalfASecond;
};

void PrintTo(const SlideCase& c, std::ostream* out) { *out << "friction " << c.GroundFriction << " and " << c.FighterFriction; }
class Sliding : public Bodies, public ::testing::WithParamInterface<SlideCase> {};

// Bullet multiplies the two sides' friction: a fighter sliding on the ground slows by
// g * product, and not at all when either side has none. A fighter without friction slides
// beside it in the same steps and keeps its speed (contacts with and without friction are
// solved together).
TEST_P(Sliding, FrictionOfBothSidesSlowsAPushedFighter) {
  Ground().GetComponent<engine::physics::BoxCollider>()->SetFriction(GetParam().GroundFriction);
  auto& fighter = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  fighter.GetComponent<engine::physics::CapsuleCollider>()->SetFriction(GetParam().FighterFriction);
  // Five units away in z and moving parallel to x, so the two fighters never touch.
  auto& skater = Fighter("Skater", {0.0f, 0.0f, 5.0f});
  skater.GetComponent<engine::physics::CapsuleCollider>()->SetFriction(0.0f);
  Steps(10);  // settles on the ground
  BodyOf(fighter).SetVelocity({4.0f, 0.0f, 0.0f});
  BodyOf(skater).SetVelocity({4.0f, 0.0f, 0.0f});
  Steps(25);
  EXPECT_NEAR(BodyOf(fighter).Velocity().x, GetParam().SpeedAfterHalfASecond, 0.15f);
  EXPECT_NEAR(BodyOf(skater).Velocity().x, 4.0f, 1e-3f);
}

// The expected speed is 4 - product * g * 0.5 s: friction 0.5 and 0.5 gives 4 - 1.23 = 2.77, and
// 1.0 and 0.6 gives 4 - 2.94 = 1.06. A new case needs a product below about 0.81, since above that
// the fighter stops within the half second and the formula turns negative.
INSTANTIATE_TEST_SUITE_P(Bodies, Sliding,
                         ::testing::Values(SlideCase{0.0f, 0.0f, 4.0f}, SlideCase{0.5f, 0.0f, 4.0f},
                                           SlideCase{0.5f, 0.5f, 4.0f - 0.25f * 9.81f * 0.5f},
                                           SlideCase{1.0f, 0.6f, 4.0f - 0.6f * 9.81f * 0.5f}));

TEST_F(Bodies, StaticWallStopsARunner) {
  Ground();
  Box("Wall", {3.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 10.0f});  // near face at x = 2.75
  auto& fighter = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 100; ++i) {
    BodyOf(fighter).SetVelocity({5.0f, BodyOf(fighter).Velocity().y, 0.0f});
    Steps(1);
  }
  // Unhindered, the runner would cover 10 units. The lower bound shows that it really reached the
  // wall, and the upper one that its surface, 0.3 ahead of its centre, sank in by no more than
  // 0.02.
  EXPECT_GT(PositionOf(fighter).x, 2.3f);
  EXPECT_LT(PositionOf(fighter).x, 2.75f - 0.3f + 0.02f);
}

TEST_F(Bodies, FastDashDoesNotPassThroughAThinWall) {
  Ground();
  Box("Wall", {3.0f, 1.5f, 0.0f}, {0.2f, 3.0f, 10.0f});
  auto& fighter = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 30; ++i) {
    // Unstopped, the centre would go 0.8, 1.6, 2.4, 3.2. A single step takes it from in front of
    // the wall, which spans 2.9 to 3.1, to beyond the wall's middle, so looking for overlap only
    // at the end of steps would come too late.
    BodyOf(fighter).SetVelocity({40.0f, BodyOf(fighter).Velocity().y, 0.0f});  // 0.8 units a step
    Steps(1);
  }
  EXPECT_LT(PositionOf(fighter).x, 3.0f);
}

TEST_F(Bodies, OverlappingFightersArePushedApart) {
  Ground();
  auto& a = Fighter("A", {0.0f, 0.0f, 0.0f});
  auto& b = Fighter("B", {0.2f, 0.0f, 0.0f});
  Steps(50);
  // Two radii of 0.3 touch at a distance of 0.6, so the pair starts with an overlap of 0.4 and may
  // keep at most 0.02 of it.
  EXPECT_GE(HorizontalDistance(PositionOf(a), PositionOf(b)), 0.58f);
}

TEST_F(Bodies, FightersRunningAtEachOtherDoNotPassThrough) {
  Ground();
  auto& a = Fighter("A", {-2.0f, 0.0f, 0.0f});
  auto& b = Fighter("B", {2.0f, 0.0f, 0.0f});
  // They close at 6 units a second and touch after about 0.57 s, then go on pressing against each
  // other for the rest of the two seconds.
  for (int i = 0; i < 100; ++i) {
    BodyOf(a).SetVelocity({3.0f, BodyOf(a).Velocity().y, 0.0f});
    BodyOf(b).SetVelocity({-3.0f, BodyOf(b).Velocity().y, 0.0f});
    Steps(1);
  }
  // The distance alone would also be met by fighters that had swapped sides, so their order is
  // checked too.
  EXPECT_LT(PositionOf(a).x, PositionOf(b).x);
  EXPECT_GE(HorizontalDistance(PositionOf(a), PositionOf(b)), 0.55f);
}

// A block of fighters that all run at its middle, as a melee presses: each keeps nearly a body's
// width from every other and stays on its feet on the ground, none climbing another.
TEST_F(Bodies, PackedCrowdPressingInwardStaysApartAndOnTheGround) {
  Ground();
  std::vector<GameObject*> crowd;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      // Positions run from -1.75 to 1.75 on both axes. At a spacing of 0.7, neighbours start with
      // a gap of 0.1 between their capsules.
      crowd.push_back(&Fighter("F", {(column - 2.5f) * 0.7f, 0.0f, (row - 2.5f) * 0.7f}));
    }
  }
  for (int i = 0; i < 100; ++i) {
    for (GameObject* fighter : crowd) {
      const Vector3 flat(PositionOf(*fighter).x, 0.0f, PositionOf(*fighter).z);
      // Worked out anew before each step, since the pushing shifts everyone. A fighter practically
      // at the middle gets no direction, because normalizing a zero vector would give NaN.
      const Vector3 inward = glm::length(flat) > 1e-3f ? glm::normalize(-flat) * 3.0f : Vector3(0.0f);
      BodyOf(*fighter).SetVelocity({inward.x, BodyOf(*fighter).Velocity().y, inward.z});
    }
    Steps(1);
  }
  float nearest = 1e9f;
  for (std::size_t a = 0; a < crowd.size(); ++a) {
    EXPECT_NEAR(PositionOf(*crowd[a]).y, 0.0f, 0.05f);
    // Starting at a + 1 visits each pair once and never compares a fighter with itself.
    for (std::size_t b = a + 1; b < crowd.size(); ++b) {
      nearest = std::min(nearest, HorizontalDistance(PositionOf(*crowd[a]), PositionOf(*crowd[b])));
    }
  }
  // Touching capsules are 0.6 apart, so the constant pressure may squeeze a pair by up to 0.1.
  EXPECT_GE(nearest, 0.5f);
}

struct MassCase {
  float RunnerMass;
};

void PrintTo(const MassCase& c, std::ostream* out) { *out << "runner of mass " << c.RunnerMass; }

class Collision : public PhysicsFixture, public ::testing::WithParamInterface<MassCase> {};

TEST_P(Collision, MassDecidesHowHardARunnerPushes) {
  // Both balls are at the same height on the x axis without gravity, so they meet head on. The
  // runner has 1.5 units to go before contact, which takes 0.75 s of the 1.2 s simulated.
  auto& runner = Ball("Runner", {-2.0f, 1.0f, 0.0f});
  auto& target = Ball("Target", {0.0f, 1.0f, 0.0f});
  BodyOf(runner).SetMass(GetParam().RunnerMass);
  BodyOf(runner).SetVelocity({2.0f, 0.0f, 0.0f});
  Steps(60);
  const float mass = GetParam().RunnerMass;
  const float runnerSpeed = BodyOf(runner).Velocity().x;
  const float targetSpeed = BodyOf(target).Velocity().x;
  // The target's mass is never set and the sums take it as 1. The tolerance grows with the
  // runner's mass because the momentum does.
  EXPECT_NEAR(mass * runnerSpeed + targetSpeed, mass * 2.0f, 1e-3f * mass + 1e-3f);  // momentum is kept
  // Without bounce both go on at m·v / (m + 1); a full bounce would give twice that.
  const float shared = mass * 2.0f / (mass + 1.0f);
  // The bounds run from no bounce to a full one, so the test doesn't depend on how bouncy the
  // balls are. For a mass of 10 the shared speed is 20 / 11 = 1.82 and the upper bound 3.64.
  EXPECT_GE(targetSpeed, shared - 0.01f);
  EXPECT_LE(targetSpeed, 2.0f * shared);
  EXPECT_GT(targetSpeed, runnerSpeed - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Collision, ::testing::Values(MassCase{10.0f}, MassCase{1.0f}, MassCase{0.1f}));

TEST_F(Bodies, SettingThePositionTeleportsAtOnceAndKeepsTheVelocity) {
  Ground();
  auto& ball = Ball("Ball", {0.0f, 5.0f, 0.0f}, 0.5f);
  BodyOf(ball).SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(1);
  BodyOf(ball).SetPosition({20.0f, 3.0f, 0.0f});
  EXPECT_EQ(PositionOf(ball), Vector3(20.0f, 3.0f, 0.0f));
  EXPECT_EQ(BodyOf(ball).Position(), Vector3(20.0f, 3.0f, 0.0f));
  // No step has run since the teleport. The ground also lies under x = 20, so a ray that missed a
  // ball left at its old place would report "Ground".
  const auto hit = Physics::Raycast({20.0f, 10.0f, 0.0f}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), "Ball");
  EXPECT_EQ(BodyOf(ball).Velocity(), Vector3(1.0f, 0.0f, 0.0f));
  Steps(10);
  EXPECT_NEAR(PositionOf(ball).x, 20.2f, 1e-3f);
}

TEST_F(Bodies, MovingTheTransformFromGameCodeTeleportsTheBody) {
  auto& ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
  BodyOf(ball).SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(5);
  ball.GetTransform().SetPosition({-7.0f, 2.0f, 1.0f});
  Steps(10);
  // Ten steps at speed 1 add 0.2 to -7. Had the move been overwritten by the body's own position,
  // x would be about 0.3.
  EXPECT_NEAR(PositionOf(ball).x, -6.8f, 1e-3f);
  EXPECT_NEAR(PositionOf(ball).y, 2.0f, 1e-3f);
}

// The world tells game code's moves from its own write-back by the object's local values when
// it has no parent, and by its world matrix when it has one; every kind of move teleports.
struct MoveCase {
  const char* Name;
  bool UnderHolder;
  // A plain function pointer, so the lambdas in the case list can't capture anything and get both
  // objects as arguments.
  void (*Move)(GameObject& ball, GameObject& holder);
  Vector3 Expected;  // ten steps after the move, running at 1 along x
};

class GameCodeMoves : public Bodies, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GameCodeMoves, TeleportTheBodyAtTheNextStep) {
  GameObject& holder = scene.CreateObject("Holder");
  auto& ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
  if (GetParam().UnderHolder) ball.SetParent(&holder, true);
  BodyOf(ball).SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(5);  // at x = 0.1
  GetParam().Move(ball, holder);
  Steps(10);
  const Vector3 at = PositionOf(ball);
  EXPECT_LT(glm::length(at - GetParam().Expected), 1e-3f) << at.x << ", " << at.y << ", " << at.z;
}

// The ball is at (0.1, 5, 0) when moved and then runs 0.2 along the world's x. Turning the holder
// by 90 degrees about y takes it to (0, 5, -0.1), hence (0.2, 5, -0.1): the velocity doesn't turn
// with the parent.
INSTANTIATE_TEST_SUITE_P(
    Bodies, GameCodeMoves,
    ::testing::Values(
        MoveCase{"OwnPosition", false,
                 [](GameObject& ball, GameObject&) { ball.GetTransform().SetPosition({-7.0f, 2.0f, 1.0f}); },
                 {-6.8f, 2.0f, 1.0f}},
        MoveCase{"ParentMoved", true,
                 [](GameObject&, GameObject& holder) { holder.GetTransform().SetPosition({0.0f, 0.0f, 10.0f}); },
                 {0.3f, 5.0f, 10.0f}},
        MoveCase{"ParentTurned", true,
                 [](GameObject&, GameObject& holder) { holder.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); },
                 {0.2f, 5.0f, -0.1f}},
        MoveCase{"PutUnderAMovedParent", false,
                 [](GameObject& ball, GameObject& holder) {
                   holder.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
                   // With false the ball keeps its local values, so it jumps by the holder's
                   // offset to z = 10.
                   ball.SetParent(&holder, false);
                 },
                 {0.3f, 5.0f, 10.0f}},
        MoveCase{"TakenFromItsParent", true,
                 [](GameObject& ball, GameObject& holder) {
                   holder.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
                   // No step runs between the two calls, so the ball takes its local (0.1, 5, 0)
                   // as its world position and the holder's z = 10 doesn't show in the result.
                   ball.SetParent(nullptr, false);
                 },
                 {0.3f, 5.0f, 0.0f}}),
    [](const auto& named) { return std::string(named.param.Name); });

TEST_F(Bodies, ColliderAddedAfterTheBodyBecomesItsShape) {
  Ground();
  GameObject& crate = scene.CreateObject("Crate");
  crate.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
  auto& body = crate.AddComponent<Rigidbody>();
  crate.AddComponent<engine::physics::BoxCollider>();
  Steps(100);
  EXPECT_EQ(body.ShapeCollider(), crate.GetComponent<engine::physics::BoxCollider>());
  // The collider's size is left at its default; resting at 0.5 means half of a box one unit high.
  EXPECT_NEAR(PositionOf(crate).y, 0.5f, 0.02f);
}

TEST_F(Bodies, BodyWhoseColliderIsDisabledFallsThroughTheGround) {
  Ground();
  auto& ball = Ball("Ball", {0.0f, 1.0f, 0.0f});
  BodyOf(ball).SetUseGravity(true);
  ball.GetComponent<engine::physics::SphereCollider>()->SetEnabled(false);
  Steps(50);
  EXPECT_EQ(BodyOf(ball).ShapeCollider(), nullptr);
  // Without a shape the ball still falls, by about 5 to y = -4. The ground's underside is at -1,
  // so below -2 it is clearly through.
  EXPECT_LT(PositionOf(ball).y, -2.0f);
}

TEST_F(Bodies, SolidColliderIsPreferredOverATriggerAsTheBodyShape) {
  GameObject& fighter = scene.CreateObject("Hero");
  auto& reach = fighter.AddComponent<engine::physics::SphereCollider>();
  reach.SetIsTrigger(true);
  reach.SetRadius(2.0f);
  auto& body = fighter.AddComponent<Rigidbody>();
  // While the trigger is the only collider it does serve as the shape; the capsule added next must
  // take that place and leave the trigger unattached.
  ASSERT_EQ(body.ShapeCollider(), &reach);
  auto& capsule = fighter.AddComponent<engine::physics::CapsuleCollider>();
  EXPECT_EQ(body.ShapeCollider(), &capsule);
  EXPECT_EQ(reach.AttachedRigidbody(), nullptr);
}

TEST_F(Bodies, DeactivatedBodyLeavesTheWorldAndComesBackAtRest) {
  auto& ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
  BodyOf(ball).SetVelocity({3.0f, 0.0f, 0.0f});
  Steps(1);
  ball.SetActive(false);
  EXPECT_EQ(world.BodyCount(), 0u);
  // The ray goes through x = 3 * 0.02 = 0.06, where the ball was after its one step.
  EXPECT_FALSE(Physics::Raycast({0.06f, 10.0f, 0.0f}, {0, -1, 0}, 100).has_value());
  ball.SetActive(true);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(BodyOf(ball).Velocity(), Vector3(0.0f));
}

TEST_F(Bodies, VelocitySetWhileInactiveIsUsedOnActivation) {
  auto& ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
  ball.SetActive(false);
  // Unlike a velocity from before deactivation, which is lost, one set while inactive has to
  // survive: 2 * 0.2 s = 0.4.
  BodyOf(ball).SetVelocity({0.0f, 0.0f, 2.0f});
  ball.SetActive(true);
  Steps(10);
  EXPECT_NEAR(PositionOf(ball).z, 0.4f, 1e-3f);
}

TEST_F(Bodies, ChangedSettingsKeepTheMotion) {
  auto& ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
  BodyOf(ball).SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(1);
  BodyOf(ball).SetMass(3.0f);
  BodyOf(ball).SetFreezeRotation(true);
  EXPECT_EQ(BodyOf(ball).Velocity(), Vector3(1.0f, 0.0f, 0.0f));
  // A refused mass must leave the earlier value of 3 in place.
  EXPECT_THROW(BodyOf(ball).SetMass(0.0f), std::invalid_argument);
  EXPECT_EQ(BodyOf(ball).Mass(), 3.0f);
}

}  // namespace
