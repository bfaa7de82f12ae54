// The world as a frame system: fixed steps per frame, the current world that components join,
// static pieces moved by game code, and teardown in either order.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::Vector3;
using engine::physics::PhysicsWorld;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;
using testing_support::PhysicsFixture;

namespace {

// Uses a ball that drifts at one unit per second without gravity, so that its x position reads as
// the simulated time. With it the tests count the fixed steps a frame runs, and follow bodies and
// colliders in and out of the world as worlds and scenes come and go. Components join the current
// world when they are enabled, so whether the world or the ball is made first matters in each
// test. The last group moves static pieces through their transforms and checks when the world
// notices.
GameObject& MovingBall(engine::Scene& scene) {
  GameObject& ball = scene.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({1.0f, 0.0f, 0.0f});
  return ball;
}

TEST(PhysicsWorldInApplication, FrameRunsAsManyFixedStepsAsItsTimeNeedsUpToTheCap) {
  engine::Application app(engine::ApplicationSettings{});
  // The world has to exist before the ball is made, or the ball would not join it.
  PhysicsWorld world;
  app.AddSystem(world);
  GameObject& ball = MovingBall(app.GetScene());

  app.RunFrame(0.1f);  // five steps of 0.02 s
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.1f, 1e-4f);
  app.RunFrame(0.01f);  // not yet a whole step
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.1f, 1e-4f);
  // The 0.01 s left over from the frame before is kept, and with this one makes a whole step.
  app.RunFrame(0.01f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.12f, 1e-4f);
  // One second would need 50 steps; eight run, so the ball gains 0.16 and stands at 0.28.
  app.RunFrame(1.0f);  // capped at eight steps
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.12f + 8 * 0.02f, 1e-4f);
  // The world is declared after the application and so is destroyed first; it is taken out while
  // both still live.
  app.RemoveSystem(world);
}

TEST(PhysicsWorldCurrent, IsTheLiveWorldOrNone) {
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  {
    PhysicsWorld world;
    EXPECT_EQ(PhysicsWorld::Current(), &world);
  }
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

// Outside a world the body still keeps the velocity it was given. Joining happens on enabling, so
// the ball is switched off and on once a world is there.
TEST(PhysicsWorldCurrent, ComponentsEnabledWithoutAWorldJoinTheNextOneWhenReEnabled) {
  engine::Scene scene;
  GameObject& ball = MovingBall(scene);
  EXPECT_FALSE(ball.GetComponent<Rigidbody>()->IsInWorld());
  EXPECT_EQ(ball.GetComponent<Rigidbody>()->Velocity(), Vector3(1.0f, 0.0f, 0.0f));
  PhysicsWorld world;
  ball.SetActive(false);
  ball.SetActive(true);
  EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsInWorld());
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.ColliderCount(), 1u);
}

// The ball outlives its world, so the world has to release its components as it goes; otherwise
// they would still count themselves as inside.
TEST(PhysicsWorldTeardown, WorldDestroyedBeforeItsSceneLeavesTheComponentsOutside) {
  engine::Scene scene;
  auto world = std::make_unique<PhysicsWorld>();
  GameObject& ball = MovingBall(scene);
  world.reset();
  EXPECT_FALSE(ball.GetComponent<Rigidbody>()->IsInWorld());
  EXPECT_FALSE(ball.GetComponent<SphereCollider>()->IsInWorld());
  ball.SetActive(false);  // leaving a world that is gone is harmless
}

// The inner scope ends the scene first, and its components must take themselves out of the world
// that remains.
TEST(PhysicsWorldTeardown, SceneDestroyedBeforeItsWorldEmptiesTheWorld) {
  PhysicsWorld world;
  {
    engine::Scene scene;
    MovingBall(scene);
    EXPECT_EQ(world.BodyCount(), 1u);
  }
  EXPECT_EQ(world.BodyCount(), 0u);
  EXPECT_EQ(world.ColliderCount(), 0u);
}

class StaticPieces : public PhysicsFixture {};

TEST_F(StaticPieces, WallPlacedByGameCodeStopsARunnerFromTheNextStep) {
  Ground();
  auto& wall = Box("Wall", {50.0f, 1.5f, 50.0f}, {0.5f, 3.0f, 10.0f});
  auto& fighter = Fighter("Hero", {0.0f, 0.0f, 0.0f});
  // One step runs with the wall far away, so the move that follows is a change to a piece the
  // world already knows.
  Steps(1);
  wall.GetTransform().SetPosition({2.0f, 1.5f, 0.0f});
  for (int i = 0; i < 60; ++i) {
    // The push is renewed before each step because the wall takes the speed away; the vertical
    // speed is kept so that gravity goes on working.
    BodyOf(fighter).SetVelocity({5.0f, BodyOf(fighter).Velocity().y, 0.0f});
    Steps(1);
  }
  // The wall's near face is at 2 - 0.25 = 1.75 and the capsule's radius is 0.3, so the centre
  // stops near 1.45, with 0.02 of slack. Unhindered, 60 steps at speed 5 would carry it to 6.
  EXPECT_LT(PositionOf(fighter).x, 1.75f - 0.3f + 0.02f);
}

TEST_F(StaticPieces, SyncTransformsLetsRaysSeeAMovedPieceBeforeTheStep) {
  auto& crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
  crate.GetTransform().SetPosition({10.0f, 0.5f, 0.0f});
  // Until the sync, rays still find the crate where it was, not where its transform says.
  EXPECT_TRUE(engine::physics::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100).has_value());
  world.SyncTransforms();
  EXPECT_FALSE(engine::physics::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100).has_value());
  EXPECT_TRUE(engine::physics::Physics::Raycast({10, 10, 0}, {0, -1, 0}, 100).has_value());
}

TEST_F(StaticPieces, ChildPiecesFollowTheirMovedParent) {
  GameObject& map = scene.CreateObject("Map");
  GameObject& crate = map.CreateChild("Crate");
  crate.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  crate.AddComponent<engine::physics::BoxCollider>();
  // The parent alone is moved and has no collider itself; the step must notice that the child's
  // world position changed with it.
  map.GetTransform().SetPosition({-20.0f, 0.0f, 0.0f});
  Steps(1);
  const auto hit = engine::physics::Physics::Raycast({-20, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), "Crate");
}

}  // namespace
