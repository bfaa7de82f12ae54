/*
 * Checks that the camera hangs off its target at the saved tilt and distance and looks back at it.
 * For tilt a and distance d the offset is (0, d sin a, -d cos a), independent of where the target
 * faces. The fixture creates a camera and a hero; a test sets the target and then either calls
 * Follow directly or runs a frame.
 */
#include "game/roles/Camera_FollowPlayer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

struct CameraCase {
  const char* Name;
  float Angle;
  float Distance;
  engine::Vector3 Offset;  // expected camera position minus the hero's
};

class CameraFollow : public RolesFixture, public ::testing::WithParamInterface<CameraCase> {
 protected:
  CameraFollow() {
    engine::GameObject& camera = App->GetScene().CreateObject("Main Camera");
    Follower = &camera.AddComponent<game::Camera_FollowPlayer>();
    // The hero stands away from the origin, so an offset mistaken for a world position would show.
    Hero = &Spawn({"Role_Hero", "Human", 1, game::RoleData::IdentityType::Player, 1, 1, {4, 0, -2}, 0});
  }

  game::Camera_FollowPlayer* Follower = nullptr;
  game::Role_HumanLike* Hero = nullptr;
};

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_P(CameraFollow, StandsAtTheSavedTiltAndDistanceLookingNorth) {
  Front.Data.CameraAngle = GetParam().Angle;
  Front.Data.CameraDistance = GetParam().Distance;
  Follower->SetTarget(Hero->GetTransform());
  Follower->Follow();
  const engine::Transform& camera = Follower->GetTransform();
  ExpectNear(camera.Position() - Hero->GetTransform().Position(), GetParam().Offset);
  // Forward times distance must lead from the camera exactly back to the hero, which ties the
  // rotation to the position.
  ExpectNear(camera.Forward() * GetParam().Distance, -GetParam().Offset);
}

const float Rad50 = 50.0f * 0.017453292f;
INSTANTIATE_TEST_SUITE_P(
    Settings, CameraFollow,
    ::testing::Values(CameraCase{"NewGame", 50.0f, 15.0f, {0, 15.0f * std::sin(Rad50), -15.0f * std::cos(Rad50)}},
                      CameraCase{"StraightDown", 90.0f, 12.0f, {0, 12.0f, 0}},
                      CameraCase{"Level", 0.0f, 8.0f, {0, 0, -8.0f}}),
    [](const auto& param) { return std::string(param.param.Name); });

using CameraFollowRules = CameraFollow;

// Here the parameterized fixture serves as a plain one, so GetParam must not be called in these
// tests.
TEST_F(CameraFollowRules, TurningTheHeroDoesNotTurnTheCamera) {
  Follower->SetTarget(Hero->GetTransform());
  RunFrames(1);
  const engine::Vector3 position = Follower->GetTransform().Position() - Hero->GetTransform().Position();
  const engine::Quaternion rotation = Follower->GetTransform().Rotation();
  Hero->GetTransform().SetRotation(engine::math::FromEuler({0, 135, 0}));
  RunFrames(1);
  ExpectNear(Follower->GetTransform().Position() - Hero->GetTransform().Position(), position);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(Follower->GetTransform().Rotation(), rotation)), 1.0f, 1e-5f);
}

// Covers both reasons to stay: first a game without a target, then a target without a game.
TEST_F(CameraFollowRules, StaysPutWithoutATargetOrWithoutAGame) {
  const engine::Vector3 start{1, 2, 3};
  Follower->GetTransform().SetPosition(start);
  RunFrames(1);
  EXPECT_EQ(Follower->GetTransform().Position(), start);
  Front.HasGame = false;
  Follower->SetTarget(Hero->GetTransform());
  RunFrames(1);
  EXPECT_EQ(Follower->GetTransform().Position(), start);
  EXPECT_EQ(game::Camera_FollowPlayer::Instance, Follower);
}

}  // namespace
}  // namespace roles_testing
