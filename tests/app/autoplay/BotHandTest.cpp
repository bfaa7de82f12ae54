/*
 * Drives the bot's hand one frame at a time and looks both at the touches it writes and at what
 * the game's controls make of them. Each gesture is only a request until Frame writes it into the
 * input frame and steps the controls, so the tests count frames exactly: a finger begins in one,
 * may move or rest, and ends in a later one.
 */
#include "app/bot/BotHand.h"

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyItemButton_UI.h"
#include "tests/game/input/ControlsFixture.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::input::InputFrame;
using engine::input::Key;
using engine::input::TouchPhase;
using game::ActionButton_UI;

// The hand plays on the game's own controls: a button at (640, 360), the joystick at (220, 220)
// with a 280-pixel base, and two action buttons, as the main scene lays them out.
class BotHandTest : public game::testing_controls::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    AddElement("Save", {640, 360}, {200, 100}).AddComponent<game::MyItemButton_UI>().OnItemButtonClicked.Add([this] { ++taps; });
    joystick = &AddElement("Joystick", {220, 220}, {280, 280}).AddComponent<game::Joystick_UI>();
    AddActionButton("Action_01", {1130, 150}, {160, 160});
    AddActionButton("Action_04", {950, 110}, {120, 120});
  }

  // The id is set before the button is enabled, as a scene file sets it.
  void AddActionButton(const char* id, engine::Vector2 centre, engine::Vector2 size) {
    auto button = std::make_unique<game::ActionButton_UI>();
    button->Id = id;
    AddElement(id, centre, size).AddComponent(std::move(button));
  }

  // One frame of the hand's gestures through the touch table and the controls.
  const InputFrame& Frame() {
    // The same frame object is reused, so a test can go on reading its touches and keys after the
    // call, until the next Frame.
    hand.Write(frame);
    Step(frame);
    return frame;
  }

  // Throws when no button with this id is known, so a mistyped id cannot pass as an idle button.
  static ActionButton_UI::State StateOf(const char* id) { return ActionButton_UI::IdStateDic().at(id); }

  BotHand hand;
  InputFrame frame;
  game::Joystick_UI* joystick = nullptr;
  int taps = 0;
};

TEST_F(BotHandTest, ATapGoesDownAndUpOnTheSamePointAndClicksTheButtonOnce) {
  hand.Tap({640, 360});
  ASSERT_EQ(Frame().Touches.size(), 1u);
  EXPECT_EQ(frame.Touches[0].Phase, TouchPhase::Began);
  EXPECT_TRUE(hand.Tapping());
  hand.Tap({100, 100});  // ignored: the first tap is still under way
  ASSERT_EQ(Frame().Touches.size(), 1u);
  EXPECT_EQ(frame.Touches[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(frame.Touches[0].Position, Vector2(640, 360));
  // The lifted finger is reported once as Ended and is gone from the next frame.
  EXPECT_TRUE(Frame().Touches.empty());
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(hand.Tapping());
}

struct SteerCase {
  const char* Name;
  Vector2 Offset;
  Vector3 Direction;
};

class BotHandSteering : public BotHandTest, public testing::WithParamInterface<SteerCase> {};

TEST_P(BotHandSteering, TheStickFingerGoesDownOnTheBaseThenMovesAndTheJoystickSteersThatWay) {
  // Three frames cover the finger's course: down on the base, moved to the offset, then held
  // still, which is the Stationary phase expected below.
  for (int frameIndex = 0; frameIndex < 3; ++frameIndex) {
    hand.Steer({220, 220}, GetParam().Offset);
    Frame();
  }
  // The offset's length drops out and its y becomes the world's z: (-60,-60) gives about -0.707 on
  // both x and z. The tolerance covers the rounding.
  EXPECT_LT(glm::distance(joystick->Direction(), GetParam().Direction), 1e-4f)
      << joystick->Direction().x << "," << joystick->Direction().z;
  EXPECT_EQ(frame.Touches.at(0).Phase, TouchPhase::Stationary) << "a finger held still after moving";
  hand.ReleaseStick();
  EXPECT_EQ(Frame().Touches.at(0).Phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(joystick->Direction(), Vector3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, BotHandSteering,
                         testing::Values(SteerCase{"Right", {100, 0}, {1, 0, 0}}, SteerCase{"Up", {0, 100}, {0, 0, 1}},
                                         SteerCase{"DownLeft", {-60, -60}, {-0.70710678f, 0, -0.70710678f}}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(BotHandTest, SteeringDefendingAndAttackingAtOnceAreThreeFingersWithTheirOwnIds) {
  hand.Steer({220, 220}, {100, 0});
  hand.Hold({950, 110});
  Frame();
  // Steer is asked for again in each frame, while Hold was given once and keeps its finger down.
  hand.Steer({220, 220}, {100, 0});
  hand.TapAction({1130, 150});
  Frame();
  ASSERT_EQ(frame.Touches.size(), 3u);
  EXPECT_NE(frame.Touches[0].FingerId, frame.Touches[1].FingerId);
  EXPECT_NE(frame.Touches[1].FingerId, frame.Touches[2].FingerId);
  // The attack finger came down in this frame and reads TouchIn; the defending one has been down
  // since the frame before and reads Touch.
  EXPECT_EQ(StateOf("Action_01"), ActionButton_UI::State::TouchIn);
  EXPECT_EQ(StateOf("Action_04"), ActionButton_UI::State::Touch);
  hand.Steer({220, 220}, {100, 0});
  Frame();
  EXPECT_EQ(StateOf("Action_01"), ActionButton_UI::State::TouchUp) << "the attack lands when its finger lifts";
  EXPECT_EQ(joystick->Direction(), Vector3(1, 0, 0));
  // Lifts the stick and the held finger together: one frame reports the release, and the next has
  // no touches.
  hand.LetGo();
  Frame();
  EXPECT_EQ(StateOf("Action_04"), ActionButton_UI::State::TouchUp);
  EXPECT_TRUE(Frame().Touches.empty());
}

TEST_F(BotHandTest, AKeyIsPressedForOneFrameOnly) {
  EXPECT_FALSE(hand.PressingKey());
  hand.PressKey(Key::Q);
  EXPECT_TRUE(hand.PressingKey()) << "the press waits for the frame";
  EXPECT_TRUE(Frame().Pressed(Key::Q));
  EXPECT_FALSE(hand.PressingKey());
  // The press frame counts the key as both pressed and held; one frame later it is no longer held.
  EXPECT_TRUE(frame.Held(Key::Q));
  EXPECT_FALSE(Frame().Held(Key::Q));
}

TEST_F(BotHandTest, AFingerLiftedBeforeItReachedTheScreenNeverTouches) {
  // No Frame runs between the two calls, so the hold is withdrawn before any touch is written and
  // the button's state never changes.
  hand.Hold({950, 110});
  hand.ReleaseHold();
  EXPECT_TRUE(Frame().Touches.empty());
  EXPECT_EQ(StateOf("Action_04"), ActionButton_UI::State::None);
}

}  // namespace
}  // namespace app
