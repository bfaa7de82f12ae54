// Trigger volumes: enter, stays and exit in order, to every component of both objects; what
// deactivation, destruction and pooled reuse inside a volume report; pairs that never report.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Folded;
using testing_support::Of;
using testing_support::PhysicsFixture;
using testing_support::TriggerRecorder;

namespace {

class Triggers : public PhysicsFixture {
 protected:
  // A 2-unit volume at the origin and a ball that starts inside it; one step reports the enter.
  void BallInsideVolume() {
    Volume("Volume", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Ball("Ball", {0.0f, 1.0f, 0.0f});
    Steps(1);
    // Both sides are told, but this helper leaves open which comes first. The journal is emptied
    // afterwards, so a test sees only what happens after the enter.
    ASSERT_THAT(journal, testing::UnorderedElementsAre("Volume.Enter(Ball)", "Ball.Enter(Volume)"));
    journal.clear();
  }
};

TEST_F(Triggers, BodyMovingThroughAVolumeGetsEnterThenStaysThenExit) {
  Volume("Volume", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  auto& ball = Ball("Ball", {-3.0f, 1.0f, 0.0f});
  BodyOf(ball).SetVelocity({5.0f, 0.0f, 0.0f});
  Steps(60);  // 6 units: through the volume and out again

  // Overlapping while |x| < 1.25, that is 25 steps of 0.1 units: one enter and 24 stays.
  EXPECT_THAT(Folded(Of(journal, "Volume")),
              ElementsAre("Volume.Enter(Ball)", "Volume.Stay(Ball) x24", "Volume.Exit(Ball)"));
  EXPECT_THAT(Folded(Of(journal, "Ball")), ElementsAre("Ball.Enter(Volume)", "Ball.Stay(Volume) x24", "Ball.Exit(Volume)"));
}

TEST_F(Triggers, FighterStandingDeepInsideABuildingVolumeStaysAtEveryStep) {
  Ground();
  Volume("Shop", {0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f});
  auto& hero = Fighter("Hero", {0.5f, 0.0f, 0.0f});
  // Balls and volumes come with a recorder under their own name; a fighter needs one added.
  hero.AddComponent<TriggerRecorder>(journal, "Hero");
  // The hero is 2.5 units or more from the volume's side walls, so the overlap has to be reported
  // without any wall being touched. 50 steps give one enter and 49 stays.
  Steps(50);
  EXPECT_THAT(Folded(Of(journal, "Shop")), ElementsAre("Shop.Enter(Hero)", "Shop.Stay(Hero) x49"));
  EXPECT_THAT(Folded(Of(journal, "Hero")), ElementsAre("Hero.Enter(Shop)", "Hero.Stay(Shop) x49"));
}

TEST_F(Triggers, EveryEnabledComponentOfTheObjectIsTold) {
  auto& volume = Volume("Volume", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  volume.AddComponent<TriggerRecorder>(journal, "Second");
  volume.AddComponent<TriggerRecorder>(journal, "Disabled").SetEnabled(false);
  Ball("Ball", {0.0f, 1.0f, 0.0f});
  Steps(1);
  EXPECT_THAT(Of(journal, "Second"), ElementsAre("Second.Enter(Ball)"));
  EXPECT_THAT(Of(journal, "Disabled"), IsEmpty());
}

TEST_F(Triggers, TriggerBodyPassesThroughSolidPiecesAndReportsThem) {
  Box("Wall", {0.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 2.0f}).AddComponent<TriggerRecorder>(journal, "Wall");
  auto& probe = Ball("Probe", {-2.0f, 1.0f, 0.0f});
  // Makes the moving side the trigger and leaves the wall solid, the reverse of a volume. The
  // wall's own recorder must hear of it all the same.
  probe.GetComponent<engine::physics::SphereCollider>()->SetIsTrigger(true);
  BodyOf(probe).SetVelocity({5.0f, 0.0f, 0.0f});
  Steps(40);
  // Unhindered, 40 steps of 0.1 units lead from -2 to 2; a solid ball would have stopped at the
  // wall.
  EXPECT_GT(PositionOf(probe).x, 1.5f);
  EXPECT_EQ(Folded(Of(journal, "Wall")).front(), "Wall.Enter(Probe)");
  EXPECT_EQ(Folded(Of(journal, "Wall")).back(), "Wall.Exit(Probe)");
}

TEST_F(Triggers, SolidPiecesTouchingEachOtherReportNothing) {
  Ground().AddComponent<TriggerRecorder>(journal, "Ground");
  // The ball has a radius of 0.25, so it starts out touching the ground and the contact is real.
  // It is left out only because neither side is a trigger.
  auto& ball = Ball("Ball", {0.0f, 0.25f, 0.0f});
  BodyOf(ball).SetUseGravity(true);
  Steps(10);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Triggers, StaticVolumeLyingOnAStaticPieceReportsNothing) {
  Box("Wall", {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}).AddComponent<TriggerRecorder>(journal, "Wall");
  auto& volume = Volume("Volume", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  // Steps first, so that the move below happens in a running world. Neither object has a
  // Rigidbody, and such a pair is not reported even when it overlaps.
  Steps(2);
  volume.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});  // moved onto the wall by game code
  Steps(3);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Triggers, VolumeMovedOntoARestingBodyReportsTheEnter) {
  Ball("Ball", {0.0f, 1.0f, 0.0f});
  auto& volume = Volume("Volume", {5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  Steps(2);
  ASSERT_THAT(journal, IsEmpty());
  // Only the volume moves. The ball has been at rest since it was made, yet the very next step
  // must report the pair.
  volume.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  Steps(1);
  EXPECT_THAT(Of(journal, "Volume"), ElementsAre("Volume.Enter(Ball)"));
}

TEST_F(Triggers, DeactivatingTheBodyInsideEndsTheOverlapSilentlyAndReactivatingEntersAfresh) {
  BallInsideVolume();
  GameObject& ball = *scene.Find("Ball");
  ball.SetActive(false);
  Steps(3);
  EXPECT_THAT(journal, IsEmpty());

  ball.SetActive(true);
  Steps(2);
  // The overlap starts over with an enter. A stay at first would mean that the old pair had
  // outlived the deactivation.
  EXPECT_THAT(Of(journal, "Volume"), ElementsAre("Volume.Enter(Ball)", "Volume.Stay(Ball)"));
}

// The same rule from the other side: the object that goes away is the volume, and the ball that
// remains hears of no exit.
TEST_F(Triggers, DeactivatingTheVolumeAroundABodyEndsTheOverlapSilently) {
  BallInsideVolume();
  GameObject& volume = *scene.Find("Volume");
  volume.SetActive(false);
  Steps(3);
  EXPECT_THAT(journal, IsEmpty());

  volume.SetActive(true);
  Steps(1);
  EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.Enter(Volume)"));
}

TEST_F(Triggers, PooledBodyReturningInAnotherVolumeOnlyEntersThatOne) {
  BallInsideVolume();
  Volume("Other", {10.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  GameObject& ball = *scene.Find("Ball");
  ball.SetActive(false);  // back to its pool
  // Moved while inactive, so the ball never travels between the volumes: the old one must report
  // neither a stay nor an exit.
  ball.GetTransform().SetPosition({10.0f, 1.0f, 0.0f});
  ball.SetActive(true);   // delivered again, elsewhere
  Steps(2);
  EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.Enter(Other)", "Ball.Stay(Other)"));
  EXPECT_THAT(Of(journal, "Volume"), IsEmpty());
}

TEST_F(Triggers, PooledBodyPutAwayAndBackWithinOneFrameStartsFresh) {
  BallInsideVolume();
  GameObject& ball = *scene.Find("Ball");
  ball.SetActive(false);
  // No step runs between the two calls, so comparing the overlaps of one step with the next would
  // show no change. The deactivation itself has to end the pair, or this would be reported as a
  // stay.
  ball.SetActive(true);
  Steps(1);
  EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.Enter(Volume)"));
}

TEST_F(Triggers, DestroyingTheBodyInsideReportsNoExit) {
  BallInsideVolume();
  scene.Destroy(*scene.Find("Ball"));
  // Carries out the destruction now, so the steps below run without the ball.
  scene.FlushDestroyed();
  Steps(3);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Triggers, HookThatDeactivatesTheOtherObjectStopsItsReport) {
  auto& volume = Volume("Volume", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  // The hook runs in the middle of a report, after the volume is told and before the ball is. The
  // ball must be checked again at its turn, so the journal has no Ball.Enter, and no stays follow.
  volume.GetComponent<TriggerRecorder>()->OnNextEnter = [](engine::physics::Collider& other) {
    other.GetGameObject().SetActive(false);
  };
  Ball("Ball", {0.0f, 1.0f, 0.0f});  // joins after the volume, so the volume is told first
  Steps(3);
  EXPECT_THAT(journal, ElementsAre("Volume.Enter(Ball)"));
}

TEST_F(Triggers, FailingHookIsLoggedAndTheOtherSideIsStillTold) {
  // Must exist before the step, to catch what is logged during it.
  testing_support::LogCapture log;
  auto& volume = Volume("Volume", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  volume.GetComponent<TriggerRecorder>()->OnNextEnter = [](engine::physics::Collider&) {
    // The exception is caught around the single hook. It reaches neither the step nor the ball's
    // report, and the log names the hook, the component, the object and the reason.
    throw std::runtime_error("shop closed");
  };
  Ball("Ball", {0.0f, 1.0f, 0.0f});
  Steps(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnTriggerEnter of TriggerRecorder on 'Volume' failed: shop closed"));
  EXPECT_THAT(Of(journal, "Ball"), ElementsAre("Ball.Enter(Volume)"));
}

TEST_F(Triggers, TwoBodiesInOneVolumeAreSeparatePairs) {
  Volume("Volume", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 2.0f});
  Ball("Left", {-1.0f, 1.0f, 0.0f});
  auto& right = Ball("Right", {1.0f, 1.0f, 0.0f});
  Steps(1);
  // Ends the pair of the right ball alone; the left one goes on to its stay in the same step.
  right.SetActive(false);
  Steps(1);
  EXPECT_THAT(Of(journal, "Volume"),
              testing::UnorderedElementsAre("Volume.Enter(Left)", "Volume.Enter(Right)", "Volume.Stay(Left)"));
}

}  // namespace
