/*
 * Checks how the joystick turns a finger, the mouse or the pad's left stick into a unit direction
 * on the ground, and where it puts the knob. The fixture builds the base with its knob as a child,
 * and tests push frames through Step and read Direction and the knob's position. A finger steers
 * if it went down inside the base, so most cases need a Began frame before the one that moves. The
 * later tests cover hiding, destroying and the choice between finger and pad.
 */
#include "game/input/Joystick_UI.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/input/ControlsFixture.h"

namespace game {
namespace {

using engine::Vector3;
using engine::input::InputFrame;
using engine::input::TouchPhase;
using testing_controls::Fingers;
using testing_controls::Idle;

// The base is centred at (200, 200) with radius 100; the knob is its child.
constexpr float CentreX = 200;
constexpr float CentreY = 200;

class Joystick_UITest : public testing_controls::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    base = &AddElement("Joystick", {CentreX, CentreY}, {200, 200});
    knob = &AddElement("Knob", {100, 100}, {80, 80}, base);  // the base's middle
    joystick = &base->AddComponent<Joystick_UI>();
    joystick->joystickObject = knob;
  }

  // The position on the screen, not within the base: at rest it is (200, 200), although the knob
  // was placed at (100, 100) inside its parent.
  Vector3 Knob() const { return knob->GetTransform().Position(); }

  engine::GameObject* base = nullptr;
  engine::GameObject* knob = nullptr;
  Joystick_UI* joystick = nullptr;
};

// One run of frames on a fresh joystick; the expected values hold after the last frame, and those
// in between are not checked.
struct SteerCase {
  const char* Name;
  std::vector<InputFrame> Frames;
  Vector3 Direction;  // after the last frame
  Vector3 Knob;
};

class Joystick_UISteering : public Joystick_UITest, public testing::WithParamInterface<SteerCase> {};

TEST_P(Joystick_UISteering, TheFingerThatWentDownOnTheBaseGivesAUnitDirectionAndMovesTheKnob) {
  for (const InputFrame& frame : GetParam().Frames) Step(frame);
  const Vector3 direction = joystick->Direction();
  EXPECT_NEAR(direction.x, GetParam().Direction.x, 1e-4f);
  // Screen up becomes world z, so y stays exactly zero and needs no tolerance.
  EXPECT_EQ(direction.y, 0.0f);
  EXPECT_NEAR(direction.z, GetParam().Direction.z, 1e-4f);
  EXPECT_NEAR(Knob().x, GetParam().Knob.x, 1e-3f);
  EXPECT_NEAR(Knob().y, GetParam().Knob.y, 1e-3f);
}

// The direction runs from the base's centre to the finger and is scaled to length 1: a finger at
// (230, 230) is (30, 30) away, giving 0.7071 on both axes. The knob sits under the finger up to
// the rim: a finger at x = 700 is 500 away, so the knob stops at 200 + 100 = 300. A start at x =
// 300 is exactly one radius away and no longer counts. In the last case finger 0 went down off the
// base, so finger 1 steers, and its (0, -50) gives z = -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Joystick_UISteering,
    testing::Values(
        SteerCase{"Right", {Fingers({{0, 200, 200, TouchPhase::Began}}), Fingers({{0, 240, 200, TouchPhase::Moved}})}, {1, 0, 0}, {240, 200, 0}},
        SteerCase{"UpIsWorldForward", {Fingers({{0, 200, 210, TouchPhase::Began}}), Fingers({{0, 200, 260, TouchPhase::Moved}})}, {0, 0, 1}, {200, 260, 0}},
        SteerCase{"Diagonal", {Fingers({{0, 200, 200, TouchPhase::Began}}), Fingers({{0, 230, 230, TouchPhase::Moved}})},
                  {0.70710678f, 0, 0.70710678f}, {230, 230, 0}},
        // No dead zone and no magnitude: a small push is a full-length direction.
        SteerCase{"SmallPushIsFullLength", {Fingers({{0, 200, 200, TouchPhase::Began}}), Fingers({{0, 198, 200, TouchPhase::Moved}})}, {-1, 0, 0}, {198, 200, 0}},
        SteerCase{"DraggedFarOutsideKeepsSteeringWithTheKnobOnTheRim",
                  {Fingers({{0, 210, 200, TouchPhase::Began}}), Fingers({{0, 700, 200, TouchPhase::Moved}})}, {1, 0, 0}, {300, 200, 0}},
        SteerCase{"StartedOutsideAndDraggedOnDoesNotSteer",
                  {Fingers({{0, 320, 200, TouchPhase::Began}}), Fingers({{0, 230, 200, TouchPhase::Moved}})}, {0, 0, 0}, {200, 200, 0}},
        SteerCase{"StartJustOnTheRimDoesNotCount", {Fingers({{0, 300, 200, TouchPhase::Began}}), Fingers({{0, 250, 200, TouchPhase::Moved}})}, {0, 0, 0}, {200, 200, 0}},
        SteerCase{"RestingOnTheCentreGivesZero", {Fingers({{0, 200, 200, TouchPhase::Began}}), Fingers({{0, 200, 200, TouchPhase::Stationary}})}, {0, 0, 0}, {200, 200, 0}},
        SteerCase{"TheLiftFrameStillSteers", {Fingers({{0, 200, 200, TouchPhase::Began}}), Fingers({{0, 260, 200, TouchPhase::Ended}})}, {1, 0, 0}, {260, 200, 0}},
        SteerCase{"TheFrameAfterTheLiftIsZero", {Fingers({{0, 200, 200, TouchPhase::Began}}), Fingers({{0, 260, 200, TouchPhase::Ended}}), Idle()}, {0, 0, 0}, {200, 200, 0}},
        SteerCase{"AFingerFirstSeenMovingNeverSteers", {Fingers({{0, 200, 200, TouchPhase::Moved}}), Fingers({{0, 250, 200, TouchPhase::Moved}})}, {0, 0, 0}, {200, 200, 0}},
        SteerCase{"TheMouseSteersToo", {Fingers({{-100, 200, 200, TouchPhase::Began}}), Fingers({{-100, 200, 100, TouchPhase::Stationary}})}, {0, 0, -1}, {200, 100, 0}},
        // The first finger in table order whose start is on the base owns the joystick.
        SteerCase{"TheFirstQualifyingFingerWins",
                  {Fingers({{0, 900, 300, TouchPhase::Began}, {1, 200, 200, TouchPhase::Began}}),
                   Fingers({{0, 210, 200, TouchPhase::Moved}, {1, 200, 150, TouchPhase::Moved}, {2, 200, 200, TouchPhase::Began}}),
                   Fingers({{0, 210, 200, TouchPhase::Moved}, {1, 200, 150, TouchPhase::Moved}, {2, 250, 200, TouchPhase::Moved}})},
                  {0, 0, -1}, {200, 150, 0}}),
    [](const testing::TestParamInfo<SteerCase>& testCase) { return testCase.param.Name; });

TEST_F(Joystick_UITest, AHiddenJoystickGivesZeroThoughItsDirectionIsKept) {
  EXPECT_EQ(Joystick_UI::Instance, joystick);
  Step(Fingers({{0, 200, 200, TouchPhase::Began}}));
  Step(Fingers({{0, 280, 200, TouchPhase::Moved}}));
  joystick->Close();
  EXPECT_FALSE(base->ActiveInHierarchy());
  // Reads the field itself, since Direction() gives zero for a hidden joystick whatever the field
  // holds.
  EXPECT_EQ(joystick->_direction, Vector3(0)) << "disabling resets";
  // Puts a value in by hand, so that the zero below can come only from the joystick being hidden.
  joystick->_direction = Vector3(1, 0, 0);
  EXPECT_EQ(joystick->Direction(), Vector3(0));
  EXPECT_EQ(Joystick_UI::Instance, joystick) << "the hidden joystick stays the one in use";
  joystick->Show();
  EXPECT_TRUE(base->ActiveInHierarchy());
  EXPECT_EQ(joystick->_direction, Vector3(0)) << "enabling resets";
}

TEST_F(Joystick_UITest, AHiddenJoystickStopsSteeringAndReadsZeroWhenTheParentLayerIsHidden) {
  Step(Fingers({{0, 200, 200, TouchPhase::Began}}));
  Step(Fingers({{0, 280, 200, TouchPhase::Moved}}));
  ASSERT_EQ(joystick->Direction(), Vector3(1, 0, 0));
  // Hides the canvas above the joystick; the base's own active flag is left alone.
  canvas->SetActive(false);
  EXPECT_EQ(joystick->Direction(), Vector3(0));
  // The finger is still down and moving while the layer is hidden; this frame must leave no trace
  // once it is shown again.
  Step(Fingers({{0, 200, 300, TouchPhase::Moved}}));
  canvas->SetActive(true);
  // No frame has run since the layer came back, so this is the state that enabling leaves behind.
  EXPECT_EQ(joystick->Direction(), Vector3(0));
  EXPECT_EQ(Knob(), Vector3(200, 200, 0));
}

TEST_F(Joystick_UITest, ADestroyedJoystickIsNoLongerTheInstance) {
  scene->Destroy(*base);
  // Destroy takes effect with this flush. The fixture's base, knob and joystick pointers must not
  // be used after it.
  scene->FlushDestroyed();
  EXPECT_EQ(Joystick_UI::Instance, nullptr);
}

TEST_F(Joystick_UITest, ThePadsLeftStickSteersAsAUnitDirectionWhileNoFingerDoes) {
  InputFrame frame = Idle();
  frame.Pad.Connected = true;
  // The stick's length is 0.5, so scaling to length 1 gives (0.6, -0.8), with the stick's y
  // becoming world z.
  frame.Pad.LeftStick = engine::Vector2(0.3f, -0.4f);
  Step(frame);
  const Vector3 direction = joystick->Direction();
  EXPECT_NEAR(direction.x, 0.6f, 1e-5f);
  EXPECT_NEAR(direction.z, -0.8f, 1e-5f);
  // The pad is unplugged: the hero stands.
  Step(Idle());
  // The last stick direction is not kept once the pad is gone.
  EXPECT_EQ(joystick->Direction(), Vector3(0.0f));
}

TEST_F(Joystick_UITest, AFingerOnTheBaseSteersOverThePad) {
  // The finger steers in the very frame it goes down: 50 to the right of the centre gives (1, 0,
  // 0), while the stick, pushed up, would give (0, 0, 1).
  InputFrame frame = Fingers({{0, CentreX + 50, CentreY, TouchPhase::Began}});
  frame.Pad.Connected = true;
  frame.Pad.LeftStick = engine::Vector2(0.0f, 1.0f);
  Step(frame);
  EXPECT_EQ(joystick->Direction(), Vector3(1.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace game
