/*
 * Checks how an action button turns fingers, the mouse and the pad into one State per id, kept in
 * a static dictionary. The fixture puts one button on the test canvas. Tests push frames through
 * Step, which raises the UI update, and then read the result by id, from the dictionary or through
 * IsActionButtonInState. State carries over from frame to frame, so the order of the frames in a
 * test is part of what it checks.
 */
#include "game/input/ActionButton_UI.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/input/ControlsFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using engine::input::InputFrame;
using engine::input::TouchPhase;
using State = ActionButton_UI::State;
using testing_controls::Fingers;
using testing_controls::Idle;

// "Action_01" is a circle of radius 60 around (1000, 200).
class ActionButton_UITest : public testing_controls::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    // The scene owns the button; this pointer is good until TearDown resets the scene or the
    // object is destroyed.
    button = &AddButton("Action_01", {1000, 200});
  }

  ActionButton_UI& AddButton(const char* id, engine::Vector2 centre) {
    engine::GameObject& object = AddElement(id, centre, {120, 120});
    // As a scene file does it: the id is in place before the button is first enabled.
    object.SetActive(false);
    auto& added = object.AddComponent<ActionButton_UI>();
    added.Id = id;
    // This is the step that enables the button: it writes the "enable" log line and enters the id
    // in the dictionary, both of which tests below look for.
    object.SetActive(true);
    return added;
  }

  // at() throws for an id without an entry, so a test fails instead of reading a made-up state.
  // Tests of disabled ids use contains() for that reason.
  static State StateOf(const char* id) { return ActionButton_UI::IdStateDic().at(id); }

  // Being a member, the capture exists before SetUp runs and so catches the "enable" line of the
  // first button.
  testing_support::LogCapture log;
  ActionButton_UI* button = nullptr;
};

// Expected[i] is the state after Frames[i] has been run, so both lists need the same length.
struct StateCase {
  const char* Name;
  std::vector<InputFrame> Frames;
  std::vector<State> Expected;
};

class ActionButton_UIStates : public ActionButton_UITest, public testing::WithParamInterface<StateCase> {};

TEST_P(ActionButton_UIStates, EachFrameTheButtonPublishesWhatItsFingerDid) {
  // The loop indexes Expected by frame number, so a shorter list would be read past its end.
  ASSERT_EQ(GetParam().Frames.size(), GetParam().Expected.size());
  for (std::size_t i = 0; i < GetParam().Frames.size(); ++i) {
    Step(GetParam().Frames[i]);
    EXPECT_EQ(StateOf("Action_01"), GetParam().Expected[i]) << "frame " << i;
  }
}

// The frames of one case run on the same button with no reset between them. In
// SlidingOffStopsCounting the finger goes down on the centre and moves to x = 1070, which is 70
// away and past the radius of 60. The state drops to None there, and the lift on the next frame
// gives None too, not TouchUp. In Tap the move to (1010, 205) is about 11 away, so the touch goes
// on counting.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionButton_UIStates,
    testing::Values(
        StateCase{"Tap",
                  {Fingers({{0, 1000, 200, TouchPhase::Began}}), Fingers({{0, 1010, 205, TouchPhase::Moved}}),
                   Fingers({{0, 1010, 205, TouchPhase::Stationary}}), Fingers({{0, 1010, 205, TouchPhase::Ended}}), Idle()},
                  {State::TouchIn, State::Touch, State::Touch, State::TouchUp, State::None}},
        StateCase{"MouseClick",
                  {Fingers({{-100, 990, 190, TouchPhase::Began}}), Fingers({{-100, 990, 190, TouchPhase::Stationary}}),
                   Fingers({{-100, 990, 190, TouchPhase::Ended}})},
                  {State::TouchIn, State::Touch, State::TouchUp}},
        StateCase{"SlidingOffStopsCounting",
                  {Fingers({{0, 1000, 200, TouchPhase::Began}}), Fingers({{0, 1070, 200, TouchPhase::Moved}}),
                   Fingers({{0, 1070, 200, TouchPhase::Ended}})},
                  {State::TouchIn, State::None, State::None}},
        StateCase{"StartedElsewhereAndSlidOnIsIgnored",
                  {Fingers({{0, 1100, 200, TouchPhase::Began}}), Fingers({{0, 1000, 200, TouchPhase::Moved}}),
                   Fingers({{0, 1000, 200, TouchPhase::Ended}})},
                  {State::None, State::None, State::None}},
        StateCase{"CancelledIsNone", {Fingers({{0, 1000, 200, TouchPhase::Began}}), Fingers({{0, 1000, 200, TouchPhase::Canceled}})},
                  {State::TouchIn, State::None}},
        StateCase{"FirstSeenMovingIsIgnored", {Fingers({{0, 1000, 200, TouchPhase::Moved}})}, {State::None}},
        // The first finger in table order that qualifies decides; later ones are not looked at.
        StateCase{"TheFirstQualifyingFingerDecides",
                  {Fingers({{0, 1000, 200, TouchPhase::Began}}),
                   Fingers({{0, 1000, 200, TouchPhase::Ended}, {1, 1000, 210, TouchPhase::Began}})},
                  {State::TouchIn, State::TouchUp}}),
    [](const testing::TestParamInfo<StateCase>& testCase) { return testCase.param.Name; });

TEST_F(ActionButton_UITest, IsActionButtonInStateAnswersMinusOneForDisabledIdsAndZeroOrOneOtherwise) {
  EXPECT_EQ(ActionButton_UI::IsActionButtonInState("Action_01", {State::TouchUp}), 0);
  EXPECT_EQ(ActionButton_UI::IsActionButtonInState("Action_01", {State::None}), 1);
  // Nothing has added a button with this id, which reads the same as a disabled one.
  EXPECT_EQ(ActionButton_UI::IsActionButtonInState("Action_02", {State::None}), -1);
  Step(Fingers({{0, 1000, 200, TouchPhase::Began}}));
  // The list means "any of these": the state is TouchIn, so the second entry matches.
  EXPECT_EQ(ActionButton_UI::IsActionButtonInState("Action_01", {State::Touch, State::TouchIn}), 1);
  // An empty list matches no state, but the button is enabled, hence 0 and not -1.
  EXPECT_EQ(ActionButton_UI::IsActionButtonInState("Action_01", {}), 0);

  button->GetGameObject().SetActive(false);
  EXPECT_EQ(ActionButton_UI::IsActionButtonInState("Action_01", {State::None}), -1);
  EXPECT_FALSE(ActionButton_UI::IdStateDic().contains("Action_01"));
}

TEST_F(ActionButton_UITest, EnablingAndDisablingWriteTheirLogLines) {
  // The line was written during SetUp, when the first button was enabled.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "enable Action_01"));
  button->GetGameObject().SetActive(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "disable Action_01"));
  button->GetGameObject().SetActive(true);
  EXPECT_EQ(StateOf("Action_01"), State::None) << "enabled again with the state None";
}

TEST_F(ActionButton_UITest, ASecondButtonWithTheSameIdIsRefusedAndTheFirstKeepsWorking) {
  AddButton("Action_01", {300, 500});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "an enabled action button already has the id \"Action_01\""));
  // A finger on the refused button must not overwrite the first one's state.
  Step(Fingers({{0, 300, 500, TouchPhase::Began}, {1, 1000, 200, TouchPhase::Began}}));
  EXPECT_EQ(StateOf("Action_01"), State::TouchIn);
  // The two fingers now differ in phase, which tells whose state is published: the one on the
  // refused button would give Touch, the one on the first button gives TouchUp.
  Step(Fingers({{0, 300, 500, TouchPhase::Stationary}, {1, 1000, 200, TouchPhase::Ended}}));
  EXPECT_EQ(StateOf("Action_01"), State::TouchUp);

  // Child 0 is the button from SetUp, child 1 the refused one. They share an id, so removing the
  // entry by id alone would take away the first button's state.
  scene->Find("UI")->Child(1).SetActive(false);
  EXPECT_TRUE(ActionButton_UI::IdStateDic().contains("Action_01")) << "disabling the refused one leaves the first's entry";
}

TEST_F(ActionButton_UITest, ButtonsWithDifferentIdsKeepSeparateStates) {
  // The centres are 200 apart and the radii 60 each, so one finger cannot be on both.
  AddButton("Action_04", {1000, 400});
  Step(Fingers({{0, 1000, 400, TouchPhase::Began}}));
  EXPECT_EQ(StateOf("Action_04"), State::TouchIn);
  EXPECT_EQ(StateOf("Action_01"), State::None);
}

InputFrame PadFrame(engine::input::PadButton button, bool pressed, bool held, bool released) {
  InputFrame frame;
  frame.Pad.Connected = true;
  const auto index = static_cast<std::size_t>(button);
  frame.Pad.PressedButtons.set(index, pressed);
  // A press counts as held as well, whatever the caller passes for held.
  frame.Pad.HeldButtons.set(index, held || pressed);
  frame.Pad.ReleasedButtons.set(index, released);
  return frame;
}

TEST_F(ActionButton_UITest, ThePadsFaceButtonWorksTheButtonAsAFingerWould) {
  using engine::input::PadButton;
  // The frames below press A, so they mean nothing unless A belongs to this action.
  ASSERT_EQ(ActionButton_UI::PadButtonOf("Action_01"), PadButton::A);
  const std::vector<std::pair<InputFrame, State>> frames{
      {PadFrame(PadButton::A, true, true, false), State::TouchIn},
      {PadFrame(PadButton::A, false, true, false), State::Touch},
      {PadFrame(PadButton::A, false, false, true), State::TouchUp},
      {PadFrame(PadButton::X, true, true, false), State::None},  // another action's button
  };
  for (const auto& [frame, expected] : frames) {
    Step(frame);
    EXPECT_EQ(StateOf("Action_01"), expected);
  }
}

TEST_F(ActionButton_UITest, AFingerOnTheButtonWinsOverThePad) {
  InputFrame frame = Fingers({{0, 1000, 200, TouchPhase::Began}});
  frame.Pad.Connected = true;
  // A is held but not newly pressed, which the test above reads as Touch. The finger gives
  // TouchIn, so the expected value shows which source decided.
  frame.Pad.HeldButtons.set(static_cast<std::size_t>(engine::input::PadButton::A));
  Step(frame);
  EXPECT_EQ(StateOf("Action_01"), State::TouchIn);
}

TEST(ActionButton_UIPad, EachHeroActionHasItsOwnFaceButton) {
  using engine::input::PadButton;
  const std::vector<std::pair<const char*, PadButton>> expected{
      {"Action_01", PadButton::A}, {"Action_02", PadButton::X}, {"Action_03", PadButton::Y}, {"Action_04", PadButton::B}};
  for (const auto& [id, button] : expected) EXPECT_EQ(ActionButton_UI::PadButtonOf(id), button) << id;
  // An id without a pad button gives an empty optional, not some default button.
  EXPECT_FALSE(ActionButton_UI::PadButtonOf("Action_05").has_value());
}

}  // namespace
}  // namespace game
