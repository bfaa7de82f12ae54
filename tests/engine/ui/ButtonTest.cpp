/*
 * Plays scripted pointer input against one button and counts the clicks that result. Frame turns a
 * short list of pointers into an InputFrame, and Play publishes each frame and runs the scene's
 * starts and updates, in which the button reads it. A listener added in SetUp raises the count
 * that the tests compare. Presses are followed per pointer id, so most cases mix fingers to show
 * that one does not disturb another. The last tests cover disabled and hidden buttons, the
 * listener list and copying.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ResetEngineState.h"

namespace engine::ui {
namespace {

using input::InputFrame;
using input::MouseState;
using input::Touch;
using input::TouchPhase;

// One frame of pointer input: a finger, or the mouse when the id is the mouse pointer.
struct Pointer {
  // Ties the frames of one press together, so a lift has to carry the id of its press. The cases
  // use -1 for the mouse.
  int Id;
  Vector2 Position;
  TouchPhase Phase;
};

InputFrame Frame(std::initializer_list<Pointer> pointers) {
  InputFrame frame;
  for (const Pointer& pointer : pointers) {
    if (pointer.Id == Button::MousePointerId) {
      // The three flags are true for Began, for every phase but Ended, and for Ended. Stationary
      // therefore means held with no edge. A Canceled mouse would also count as held, which is why
      // the cases cancel only fingers.
      frame.Mouse = MouseState{pointer.Position, pointer.Phase == TouchPhase::Began, pointer.Phase != TouchPhase::Ended,
                               pointer.Phase == TouchPhase::Ended};
    } else {
      frame.Touches.push_back(Touch{pointer.Id, pointer.Position, Vector2(0.0f), 1.0f, pointer.Phase});
    }
  }
  return frame;
}

// The button covers x 540..740, y 310..410 on the default 1280x720 screen.
constexpr Vector2 Inside{600, 350};
// Lies 10 units from the right and bottom edges, so a release here shows that a click may end at
// another point than it began.
constexpr Vector2 AlsoInside{730, 400};
constexpr Vector2 Outside{900, 350};

class ButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetEngineState();
    GameObject& root = scene.CreateObject("UI");
    root.AddComponent<Canvas>();
    GameObject& object = root.CreateChild("Button");
    auto& rect = object.AddComponent<RectTransform>();
    rect.Size = Vector2(200, 100);
    // Called after Size is set, so that the rectangle is worked out from 200 by 100. Centred on
    // 640, 360 it spans 640 - 100 to 640 + 100 across and 360 - 50 to 360 + 50 down.
    rect.Layout();
    button = &object.AddComponent<Button>();
    button->AddClickListener([this] { ++clicks; });
  }
  void TearDown() override { testing_support::ResetEngineState(); }

  // Publishing comes first in each turn, so the updates see that frame's input. The result is the
  // total since SetUp and not the clicks of this call alone, which matters when a test calls Play
  // twice.
  int Play(const std::vector<InputFrame>& frames) {
    for (const InputFrame& frame : frames) {
      input::Input::Publish(frame);
      scene.RunStarts();
      scene.RunUpdates();
    }
    return clicks;
  }

  Scene scene;
  // Points into an object owned by the scene, and is valid only while that object lives.
  Button* button = nullptr;
  int clicks = 0;
};

struct ClickCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* Name;
  std::vector<InputFrame> Frames;
  int Clicks;
};

class ButtonClicks : public ButtonTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, APointerPressedAndReleasedInsideClicksOnce) { EXPECT_EQ(Play(GetParam().Frames), GetParam().Clicks); }

// Clicks is the total after the last frame. In IdReusedWithinAFrame the second frame lists Began
// before Ended for finger 0. The Ended closes the press of frame one, giving 1 click, the Began
// opens a new press, and frame three closes that for 2. In
// FirstFingerPressedOutsideDoesNotBlockTheSecond finger 0 slides in but never began inside, so
// only finger 1 counts. TouchMirroredAsMouse has two ids going down and up together and still
// expects 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClicks,
    testing::Values(
        ClickCase{"FingerTap", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, AlsoInside, TouchPhase::Ended}})}, 1},
        ClickCase{"MouseClick", {Frame({{-1, Inside, TouchPhase::Began}}), Frame({{-1, Inside, TouchPhase::Stationary}}), Frame({{-1, Inside, TouchPhase::Ended}})}, 1},
        ClickCase{"ReleasedOutside", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, Outside, TouchPhase::Ended}})}, 0},
        ClickCase{"PressedOutside", {Frame({{0, Outside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Ended}})}, 0},
        ClickCase{"Cancelled", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Canceled}})}, 0},
        // Another finger's lift does not finish the first finger's press.
        ClickCase{"OtherFingerLifts", {Frame({{0, Inside, TouchPhase::Began}, {1, Outside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Stationary}, {1, Inside, TouchPhase::Ended}})}, 0},
        // Every finger that taps inside clicks, whatever the others do meanwhile.
        ClickCase{"SecondFingerTapsWhileTheFirstHolds", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Stationary}, {1, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Stationary}, {1, Inside, TouchPhase::Ended}}), Frame({{0, Inside, TouchPhase::Ended}})}, 2},
        ClickCase{"TwoFingersLiftInOneFrame", {Frame({{0, Inside, TouchPhase::Began}, {1, AlsoInside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Ended}, {1, AlsoInside, TouchPhase::Ended}})}, 2},
        ClickCase{"FirstFingerPressedOutsideDoesNotBlockTheSecond", {Frame({{0, Outside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Moved}, {1, Inside, TouchPhase::Began}}), Frame({{1, Inside, TouchPhase::Ended}, {0, Inside, TouchPhase::Ended}})}, 1},
        ClickCase{"OneFingerCancelledTheOtherStillClicks", {Frame({{0, Inside, TouchPhase::Began}, {1, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Canceled}, {1, Inside, TouchPhase::Ended}})}, 1},
        // Listed in either order, a lift and a press of one frame each count.
        ClickCase{"PressListedBeforeAnotherFingersLift", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{1, Inside, TouchPhase::Began}, {0, Inside, TouchPhase::Ended}}), Frame({{1, Inside, TouchPhase::Ended}})}, 2},
        ClickCase{"LiftListedBeforeAnotherFingersPress", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Ended}, {1, Inside, TouchPhase::Began}}), Frame({{1, Inside, TouchPhase::Ended}})}, 2},
        // A finger id that ends and begins again in one frame finishes the old press first.
        ClickCase{"IdReusedWithinAFrame", {Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Began}, {0, Inside, TouchPhase::Ended}}), Frame({{0, Inside, TouchPhase::Ended}})}, 2},
        // A touch that also arrives as the mouse is one click.
        ClickCase{"TouchMirroredAsMouse", {Frame({{0, Inside, TouchPhase::Began}, {-1, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Ended}, {-1, Inside, TouchPhase::Ended}})}, 1}),
    [](const testing::TestParamInfo<ClickCase>& testCase) { return testCase.param.Name; });

TEST_F(ButtonTest, AButtonThatIsNotInteractableOrHiddenIgnoresPointers) {
  button->Interactable = false;
  EXPECT_EQ(Play({Frame({{0, Inside, TouchPhase::Began}}), Frame({{0, Inside, TouchPhase::Ended}})}), 0);
  button->Interactable = true;
  // Leaves a press open on purpose: there is no lift yet, so the button is still tracking finger 0
  // when it is hidden.
  Play({Frame({{0, Inside, TouchPhase::Began}})});
  button->GetGameObject().SetActive(false);
  button->GetGameObject().SetActive(true);
  EXPECT_EQ(Play({Frame({{0, Inside, TouchPhase::Ended}})}), 0) << "hiding forgets the press";
}

TEST_F(ButtonTest, ListenersRunInOrderAndARemovedOneNoLongerRuns) {
  std::vector<int> order;
  const auto first = button->AddClickListener([&] { order.push_back(1); });
  button->AddClickListener([&] { order.push_back(2); });
  button->Click();
  button->RemoveClickListener(first);
  button->Click();
  // The first Click adds 1 and 2, and the second adds only 2. The listener from SetUp runs as well
  // but touches only the click counter.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(ButtonTest, ACopiedButtonStartsWithoutTheOriginalsListeners) {
  std::unique_ptr<GameObject> copy = CloneTree(button->GetGameObject());
  Button* copied = copy->GetComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->ClickListenerCount(), 0u);
  copied->Click();
  // The original's listener captures this fixture, so a copied listener would have raised the
  // counter here.
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine::ui
