/*
 * Drives the Walker of a spawned fighter and reads the result from its Rigidbody and transform.
 * One Walk call turns the fighter, replaces its horizontal velocity, and puts the body on the
 * ground when it is off by more than SnapTolerance. The vertical velocity is kept, except that the
 * share added by the last walk is taken off again.
 */
#include "game/roles/Walker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

class WalkerTest : public RolesFixture {
 protected:
  // Members are initialised in the order they are declared, and Body and Walk are both obtained
  // from Fighter, so Fighter has to stay first.
  WalkerTest()
      : Fighter(Spawn({"Role_Militia", "Militia", 1, game::RoleData::IdentityType::Ally, 1, 1, {0, 0, 0}, 0})),
        Body(*Fighter.GetComponent<engine::physics::Rigidbody>()),
        Walk(*Fighter.TheWalker()) {}

  game::Role_HumanLike& Fighter;
  engine::physics::Rigidbody& Body;
  game::Walker& Walk;
};

TEST_F(WalkerTest, AZeroDirectionKeepsOnlyTheVerticalVelocityAndDoesNotTurn) {
  Fighter.GetTransform().SetRotation(engine::math::FromEuler({0, 30, 0}));
  const engine::Quaternion before = Fighter.GetTransform().Rotation();
  Body.SetVelocity({3, -2, 4});
  Walk.Walk(engine::Vector3(0.0f), 6.0f, 0.0f);
  EXPECT_EQ(Body.Velocity(), engine::Vector3(0, -2, 0));
  EXPECT_NEAR(glm::dot(Fighter.GetTransform().Rotation(), before), 1.0f, 1e-5f);
}

TEST_F(WalkerTest, ADirectionWithSpeedZeroOnlyTurns) {
  Walk.Walk({1, 0, 0}, 0.0f, 0.0f);
  const engine::Vector3 forward = Fighter.GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
  EXPECT_EQ(Body.Velocity().x, 0.0f);
  EXPECT_EQ(Body.Velocity().z, 0.0f);
}

TEST_F(WalkerTest, RepeatedWalksDriveTheVelocityOnceNotTwice) {
  Walk.Walk({0, 0, 1}, 4.0f, 0.0f);
  Walk.Walk({0, 0, 1}, 4.0f, 0.0f);
  EXPECT_FLOAT_EQ(Body.Velocity().z, 4.0f);
  EXPECT_FLOAT_EQ(Body.Velocity().x, 0.0f);
  Walk.Walk({-1, 0, 0}, 2.0f, 0.0f);
  EXPECT_FLOAT_EQ(Body.Velocity().x, -2.0f);
  EXPECT_FLOAT_EQ(Body.Velocity().z, 0.0f);
}

// A vertical walk adds to the current speed instead of replacing it: -1 + 3 = 2. The next call
// takes that 3 off again and leaves the -1 the body had by itself.
TEST_F(WalkerTest, AVerticalPartOfTheLastWalkIsTakenBack) {
  Body.SetVelocity({0, -1, 0});
  Walk.Walk({0, 1, 0}, 3.0f, 0.0f);
  EXPECT_FLOAT_EQ(Body.Velocity().y, 2.0f);
  Walk.Walk(engine::Vector3(0.0f), 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(Body.Velocity().y, -1.0f);
}

TEST_F(WalkerTest, SnapsToTheGroundBelowButNotOntoOtherFighters) {
  Spawn({"Role_Brute", "Brute", 1, game::RoleData::IdentityType::Enemy, 1, 1, {5, 0, 5}, 0});
  RunFrames(1);
  Body.SetPosition({5, 3.5f, 5});  // above the brute's head
  Walk.Walk({0, 0, 1}, 1.0f, 0.0f);
  EXPECT_NEAR(Body.Position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(Body.Position().x, 5.0f, 1e-4f);
}

// A body that stands on the ground already is left where it is; one further off is moved onto it.
TEST_F(WalkerTest, SnapsOnlyABodyFurtherFromTheGroundThanTheTolerance) {
  constexpr float Tolerance = game::Walker::SnapTolerance;
  struct Case {
    float Height;
    float Expected;
  };
  // Half the tolerance above or below the ground is left alone; three times the tolerance is
  // pulled to 0 from either side. No frame runs in the loop, so a change of position can only come
  // from Walk.
  for (const Case& height : {Case{0.5f * Tolerance, 0.5f * Tolerance}, Case{-0.5f * Tolerance, -0.5f * Tolerance},
                             Case{3.0f * Tolerance, 0.0f}, Case{-3.0f * Tolerance, 0.0f}, Case{0.4f, 0.0f}}) {
    SCOPED_TRACE(height.Height);
    Body.SetPosition({2.0f, height.Height, 3.0f});
    Walk.Walk({0, 0, 1}, 1.0f, 0.0f);
    EXPECT_NEAR(Body.Position().y, height.Expected, 1e-6f);
    EXPECT_NEAR(Body.Position().x, 2.0f, 1e-6f);
    EXPECT_NEAR(Body.Position().z, 3.0f, 1e-6f);
  }
}

TEST_F(WalkerTest, AFighterWalkingOnFlatGroundStaysOnItFrameAfterFrame) {
  for (int frame = 0; frame < 120; ++frame) {
    Walk.Walk({0.6f, 0, 0.8f}, 3.0f, 0.0f);
    RunFrames(1);
    ASSERT_LE(std::abs(Body.Position().y), game::Walker::SnapTolerance) << "frame " << frame;
  }
  // The direction has length 1, so z should advance by 0.8 * 3 = 2.4 a second, about 4.8 in 120
  // frames. Passing 3 shows that the snapping does not hold the fighter back.
  EXPECT_GT(Body.Position().z, 3.0f);
}

}  // namespace
}  // namespace roles_testing
