/*
 * Checks how a Transform turns positions, rotations and scales into world values, alone and in a
 * parent-child tree. The first tests fix the axis and Euler conventions, and the later ones build
 * scenes and interleave moves with reads, because world values are cached and a stale cache shows
 * only when a read falls between two moves. Expected values are worked out by hand or built
 * straight from glm, then compared within a tolerance. Counts of destroyed transforms and of jumps
 * come from static counters, so those tests compare differences and not totals.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

namespace {

// Compares per axis so that a failure names the axis. The default tolerance absorbs the rounding
// of float trigonometry, which leaves tiny values where the exact answer is 0.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Euler is in degrees; the other three are the world axes expected after that rotation.
struct AxesCase {
  Vector3 Euler;
  Vector3 Forward;
  Vector3 Right;
  Vector3 Up;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter of a failing case in
// place of its raw bytes.
void PrintTo(const AxesCase& c, std::ostream* out) { *out << "euler " << c.Euler.x << ", " << c.Euler.y << ", " << c.Euler.z; }

class EulerAxes : public testing::TestWithParam<AxesCase> {};

}  // namespace

// +x right, +y up, +z forward; positive yaw turns right, positive pitch looks down,
// positive roll lifts the right side.
TEST_P(EulerAxes, RotationGivesTheConventionalAxes) {
  GameObject object("o");
  object.GetTransform().SetEulerAngles(GetParam().Euler);
  ExpectNear(object.GetTransform().Forward(), GetParam().Forward);
  ExpectNear(object.GetTransform().Right(), GetParam().Right);
  ExpectNear(object.GetTransform().Up(), GetParam().Up);
}

// The single-axis cases fix the sign of each angle: a yaw of 90 takes forward from +z to +x and
// right from +x to -z. The last two combine angles, where a different order of rotation would give
// other axes.
INSTANTIATE_TEST_SUITE_P(Transform, EulerAxes,
                         testing::Values(AxesCase{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                         AxesCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                         AxesCase{{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                         AxesCase{{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                                         // z first, then x, then y: the roll stays about the final forward
                                         AxesCase{{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
                                         AxesCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));

// The rightmost factor of a quaternion product acts first, so z stands last. The dot product is
// taken without its sign because q and -q are the same rotation; a magnitude of 1 means the two
// agree.
TEST(Transform, EulerAnglesApplyZThenXThenY) {
  const Vector3 euler{30.0f, 45.0f, 60.0f};
  const Quaternion composed = glm::angleAxis(glm::radians(45.0f), math::Up) *
                              glm::angleAxis(glm::radians(30.0f), math::Right) *
                              glm::angleAxis(glm::radians(60.0f), math::Forward);
  const Quaternion built = math::FromEuler(euler);
  EXPECT_NEAR(std::abs(glm::dot(built, composed)), 1.0f, 1e-5f);
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 270, 0}, {89, 10, 0}, {271, 45, 0}};
  for (const Vector3& euler : cases) {
    const Vector3 back = math::ToEuler(math::FromEuler(euler));
    // Different triples can name one rotation; compare the rotations they make.
    EXPECT_NEAR(std::abs(glm::dot(math::FromEuler(back), math::FromEuler(euler))), 1.0f, 1e-4f)
        << euler.x << "," << euler.y << "," << euler.z;
    // The range is half open: 0 is allowed and 360 is not, so a full turn has to read back as 0.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(back[axis], 0.0f);
      EXPECT_LT(back[axis], 360.0f);
    }
  }
  // Here the triples themselves can be compared, as the pitch is well away from straight up or
  // down. Negative input comes back wrapped: -10 reads as 350 and -90 as 270.
  ExpectNear(math::ToEuler(math::FromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
  ExpectNear(math::ToEuler(math::FromEuler({-10, -90, 0})), {350, 270, 0}, 1e-3f);
}

// The direction is target minus position, (4,0,5) - (1,0,1) = (3,0,4), so forward becomes (0.6, 0,
// 0.8).
TEST(Transform, LookAtTurnsForwardToTheTargetWithUpTowardsWorldUp) {
  GameObject object("o");
  object.GetTransform().SetPosition({1, 0, 1});
  object.GetTransform().LookAt({4, 0, 5});
  ExpectNear(object.GetTransform().Forward(), glm::normalize(Vector3(3, 0, 4)));
  ExpectNear(object.GetTransform().Up(), {0, 1, 0});

  // Looking along world up leaves the roll undetermined, so only forward is checked here.
  object.GetTransform().LookAt({1, 5, 1});  // straight up: forward still points at it
  ExpectNear(object.GetTransform().Forward(), {0, 1, 0});
  object.GetTransform().LookAt({1, 0, 1});  // onto itself: no change of the last facing
  ExpectNear(object.GetTransform().Forward(), {0, 0, 1});
}

// Scale acts first, then rotation, then translation: local (0,0,1) is scaled to (0,0,2), the yaw
// of 90 turns it to (2,0,0), and the parent's position makes it (12,0,0). That read also fills the
// child's cache.
TEST(Transform, ChildWorldValuesFollowTheParentAndStayCachedUntilItMoves) {
  engine::Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = parent.CreateChild("child");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

  parent.GetTransform().SetPosition({0, 5, 0});
  SCOPED_TRACE("a moved parent must refresh its child");
  ExpectNear(child.GetTransform().Position(), {2, 5, 0});

  // Setting a world position has to undo the parent. The offset (0,0,4) turned back by 90 degrees
  // is (-4,0,0), and dividing by the scale of 2 gives (-2,0,0).
  child.GetTransform().SetPosition({0, 5, 4});
  ExpectNear(child.GetTransform().LocalPosition(), {-2, 0, 0});
}

// Moves that find the children still dirty skip them; every read in between must still see the
// latest moves, whichever descendant is read and in whatever order.
TEST(Transform, DescendantsReadBetweenMovesFollowEveryMove) {
  engine::Scene scene;
  GameObject& root = scene.CreateObject("root");
  GameObject& body = root.CreateChild("body");
  GameObject& hand = body.CreateChild("hand");
  GameObject& head = body.CreateChild("head");
  GameObject& shield = root.CreateChild("shield");
  hand.GetTransform().SetLocalPosition({1, 0, 0});
  head.GetTransform().SetLocalPosition({0, 1, 0});
  // The first read after the moves differs by step: root in step 1, hand in steps 2 and 4, shield
  // in step 3. Refreshing one branch must not mark another as up to date.
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    root.GetTransform().SetPosition({static_cast<float>(step), 0, 0});
    root.GetTransform().SetPosition({static_cast<float>(step) * 10, 0, 0});  // a second move before any read
    const float x = static_cast<float>(step) * 10;
    // A different descendant is read first each time; the others must not stay behind.
    if (step % 2 == 0) ExpectNear(hand.GetTransform().Position(), {x + 1, 0, 0});
    if (step == 3) ExpectNear(shield.GetTransform().Position(), {x, 0, 0});
    ExpectNear(root.GetTransform().Position(), {x, 0, 0});
    // Hand and root have just been read, so this move meets descendants that are partly clean.
    // Only hand and head take the new z of 2; shield hangs from root and keeps 0.
    if (step == 4) body.GetTransform().SetLocalPosition({0, 0, 2});
    const float z = step == 4 ? 2.0f : 0.0f;
    ExpectNear(head.GetTransform().Position(), {x, 1, z});
    ExpectNear(hand.GetTransform().Position(), {x + 1, 0, z});
    ExpectNear(shield.GetTransform().Position(), {x, 0, 0});
  }
}

// A pose's unit rotation is stored as given and moves the bone's descendants like any turn.
TEST(Transform, UnitRotationIsStoredAsGivenAndTurnsTheDescendants) {
  engine::Scene scene;
  GameObject& arm = scene.CreateObject("arm");
  GameObject& hand = arm.CreateChild("hand");
  hand.GetTransform().SetLocalPosition({0, 0, 1});
  ExpectNear(hand.GetTransform().Position(), {0, 0, 1});  // both clean now
  const Quaternion quarter = math::FromEuler({0, 90, 0});
  arm.GetTransform().SetLocalUnitRotation(quarter);
  // Exact equality on purpose: normalising the quaternion again could change its last bits.
  EXPECT_EQ(arm.GetTransform().LocalRotation(), quarter);
  ExpectNear(hand.GetTransform().Position(), quarter * Vector3(0, 0, 1));
  // The second call finds the hand still dirty from the first, yet the read must show the later
  // rotation. Two quarter turns make a half turn, so the hand ends at (0,0,-1).
  arm.GetTransform().SetLocalUnitRotation(math::Identity());  // twice before a read
  arm.GetTransform().SetLocalUnitRotation(quarter * quarter);
  ExpectNear(hand.GetTransform().Position(), quarter * quarter * Vector3(0, 0, 1));
}

// A flush with nothing queued must leave the counter alone. Destroying "gone" takes its child
// "under" along, hence 2, while "kept" and root stay.
TEST(Transform, DestroyedCountsEveryTransformThatGoesWithItsObject) {
  engine::Scene scene;
  GameObject& root = scene.CreateObject("root");
  root.CreateChild("kept");
  GameObject& gone = root.CreateChild("gone");
  gone.CreateChild("under");
  const std::uint64_t before = engine::Transform::Destroyed();
  scene.FlushDestroyed();
  EXPECT_EQ(engine::Transform::Destroyed(), before);
  scene.Destroy(gone);
  scene.FlushDestroyed();
  EXPECT_EQ(engine::Transform::Destroyed(), before + 2);
}

// The parent sits at x = 5 and is turned by 180 degrees. With true, the local values are
// recomputed and the world pose stays; with false, local (1,2,3) is turned to (-1,2,-3) and moved
// to (4,2,-3). Detaching with true must keep the world position as well.
TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
  engine::Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  parent.GetTransform().SetPosition({5, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 180, 0});
  GameObject& kept = scene.CreateObject("kept");
  kept.GetTransform().SetPosition({1, 2, 3});
  GameObject& local = scene.CreateObject("local");
  local.GetTransform().SetPosition({1, 2, 3});

  kept.SetParent(&parent, true);
  ExpectNear(kept.GetTransform().Position(), {1, 2, 3});
  ExpectNear(kept.GetTransform().Forward(), {0, 0, 1});

  local.SetParent(&parent, false);
  ExpectNear(local.GetTransform().LocalPosition(), {1, 2, 3});
  ExpectNear(local.GetTransform().Position(), {4, 2, -3});

  kept.SetParent(nullptr, true);
  ExpectNear(kept.GetTransform().Position(), {1, 2, 3});
  EXPECT_EQ(kept.Parent(), nullptr);
}

// Only watched transforms count their jumps, so objects placed from their pools each frame (damage
// numbers, weapons) do not make the fighters' grid rebuild.
TEST(Transform, JumpsCountOnlyFarMovesOfWatchedTransforms) {
  struct Move {
    const char* Name;
    bool Watched;
    Vector3 To;
    std::uint64_t Counted;
  };
  // Each object starts at the origin, so To is also the distance moved. The step of (0.3, 0, 0.3)
  // is about 0.42 long and does not count, while 0.51 does, which puts the limit between the two.
  const Move moves[] = {{"WatchedFar", true, {3, 0, 0}, 1},
                        {"WatchedStep", true, {0.3f, 0, 0.3f}, 0},
                        {"WatchedJustPastTheDistance", true, {0, 0.51f, 0}, 1},
                        {"UnwatchedFar", false, {300, 0, 0}, 0}};
  for (const Move& move : moves) {
    GameObject object("o");
    object.GetTransform().WatchJumps(move.Watched);
    // The counter is shared by all transforms, so only the growth across this one move is
    // meaningful.
    const std::uint64_t before = engine::Transform::Jumps();
    object.GetTransform().SetPosition(move.To);
    EXPECT_EQ(engine::Transform::Jumps() - before, move.Counted) << move.Name;
  }
}
