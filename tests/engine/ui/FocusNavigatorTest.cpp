/*
 * Drives focus navigation with made-up gamepad, touch and stick input and checks which button has
 * the focus, when the focus frame shows and what gets clicked. Focus is kept in static state, so
 * the fixture resets it before and after each test. Press sends a frame through the screen first
 * and through the navigator second, and the tests then read the static focus or the list of
 * clicks.
 */
#include "engine/ui/FocusNavigator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

using input::InputFrame;
using input::PadButton;
using testing::ElementsAre;

InputFrame PadPress(PadButton button) {
  InputFrame frame;
  frame.Pad.Connected = true;
  frame.Pad.Press(button);
  return frame;
}

// Three buttons in an L on the 1280x720 screen: Left (400, 500), Right (900, 500), Below
// (400, 200); each click is written down by name.
class FocusNavigatorTest : public testing_ui::UiScreen {
 protected:
  void SetUp() override {
    UiScreen::SetUp();
    // The reset comes before any button is added, so focus left by an earlier test cannot leak in.
    // The empty frame at the end gives the buttons their places before the first press.
    FocusNavigator::ResetForTests();
    left = AddButton("Left", {-240, 140});
    right = AddButton("Right", {260, 140});
    below = AddButton("Below", {-240, -160});
    RunFrame({});
  }
  void TearDown() override {
    FocusNavigator::ResetForTests();
    UiScreen::TearDown();
  }

  Button* AddButton(const char* name, Vector2 offset) {
    RectTransform& rect = Add(*root, name, {160, 60}, {0.5f, 0.5f}, offset);
    auto& button = rect.GetGameObject().AddComponent<Button>();
    // The listener keeps the bare pointer, so the name must outlive the button; the callers pass
    // string literals.
    button.AddClickListener([this, name] { clicks.emplace_back(name); });
    return &button;
  }

  // A frame as the run has it: input, layout, navigation, hooks.
  void Press(const InputFrame& frame) {
    RunFrame(frame);
    // Stepping after the screen's frame lets the navigator work with the positions and active
    // states of this frame.
    navigator.Step(frame);
  }

  // Needs a focused button: the pointer is not checked, and it is null once the focus is lost.
  const std::string& FocusedName() const { return FocusNavigator::Focused()->GetGameObject().Name(); }

  FocusNavigator navigator;
  Button* left = nullptr;
  Button* right = nullptr;
  Button* below = nullptr;
  std::vector<std::string> clicks;
};

// The first press only reveals the focus and does not move it: down lands on Left, not Below. Left
// and Right are equally high at y 500, and Left wins with the smaller x.
TEST_F(FocusNavigatorTest, TheFirstDpadPressShowsTheFrameOnTheTopLeftButton) {
  Press(InputFrame{});
  EXPECT_FALSE(FocusNavigator::FrameVisible());
  Press(PadPress(PadButton::DpadDown));
  ASSERT_TRUE(FocusNavigator::FrameVisible());
  EXPECT_EQ(FocusedName(), "Left");
}

TEST_F(FocusNavigatorTest, TheDpadMovesToTheNearestButtonInItsDirectionAndATapsIt) {
  // This press is used up by showing the frame on Left, so the moves below start from there.
  Press(PadPress(PadButton::DpadRight));
  const std::vector<std::pair<PadButton, const char*>> moves{
      {PadButton::DpadRight, "Right"}, {PadButton::DpadRight, "Right"},  // nothing further right
      {PadButton::DpadLeft, "Left"},   {PadButton::DpadDown, "Below"},
      {PadButton::DpadUp, "Left"}};
  for (const auto& [button, expected] : moves) {
    Press(PadPress(button));
    EXPECT_EQ(FocusedName(), expected);
  }
  Press(PadPress(PadButton::DpadRight));
  Press(PadPress(PadButton::A));
  // Exactly one click is expected, which also proves that moving the focus by itself clicks
  // nothing.
  EXPECT_THAT(clicks, ElementsAre("Right"));
}

TEST_F(FocusNavigatorTest, AHiddenButtonIsSkippedAndLosesTheFocus) {
  Press(PadPress(PadButton::DpadDown));
  right->GetGameObject().SetActive(false);
  // With Right hidden nothing lies to the right of Left, since Below shares its x of 400, so the
  // focus stays put.
  Press(PadPress(PadButton::DpadRight));
  EXPECT_EQ(FocusedName(), "Left");
  left->GetGameObject().SetActive(false);
  // Even a frame without input drops the focus of a hidden button. It becomes null rather than
  // jumping to Below, which is still active, and so A has nothing to tap.
  Press(InputFrame{});
  EXPECT_EQ(FocusNavigator::Focused(), nullptr);
  Press(PadPress(PadButton::A));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigatorTest, ATouchOrTheSteeringStickHidesTheFrameAndAThenTapsNothing) {
  Press(PadPress(PadButton::DpadDown));
  InputFrame touch;
  // The point (50, 50) lies outside all three buttons, so the touch itself cannot add a click and
  // the empty list below speaks for A alone.
  touch.Touches.push_back(input::Touch{0, Vector2(50, 50), Vector2(0.0f), 1.0f, input::TouchPhase::Began});
  Press(touch);
  EXPECT_FALSE(FocusNavigator::FrameVisible());
  Press(PadPress(PadButton::A));
  EXPECT_TRUE(clicks.empty());
  // The frame has to be visible again first, or the stick part would pass without hiding anything.
  Press(PadPress(PadButton::DpadDown));
  InputFrame stick;
  stick.Pad.Connected = true;
  stick.Pad.LeftStick = Vector2(1.0f, 0.0f);
  Press(stick);
  EXPECT_FALSE(FocusNavigator::FrameVisible());
}

// Lives at namespace scope so that the back handler's lambda can set it without a capture.
bool closedByHandler = false;

TEST_F(FocusNavigatorTest, BRunsTheBackHandlerOrTapsACloseButton) {
  Button* close = AddButton("Close", {500, 300});
  // The callback receives a plain Component, and the cast holds because the registered component
  // is the button itself. The last argument makes this the button that B taps when no handler
  // deals with the press.
  FocusNavigator::Register(*close, [](Component& self) { static_cast<Button&>(self).Click(); }, true);
  RunFrame({});
  Press(PadPress(PadButton::B));
  EXPECT_THAT(clicks, ElementsAre("Close"));
  closedByHandler = false;
  // The assignment's value, true, is also the return value, which tells the navigator that the
  // press was handled. Close therefore keeps its single click from the first press.
  FocusNavigator::SetBackHandler([] { return closedByHandler = true; });
  Press(PadPress(PadButton::B));
  EXPECT_TRUE(closedByHandler);
  EXPECT_THAT(clicks, ElementsAre("Close")) << "the handler closed the panel; the button is left alone";
}

TEST_F(FocusNavigatorTest, TheFrameIsDrawnAroundTheFocusedButton) {
  Press(PadPress(PadButton::DpadDown));
  // The frame is an object under the root and is looked up by name. The same object is read again
  // after the focus moves to Right, so it must move along rather than be replaced.
  GameObject* frame = root->FindChild("FocusFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ActiveInHierarchy());
  const PixelRect& drawn = frame->GetComponent<RectTransform>()->Rect();
  const PixelRect& focused = left->GetGameObject().GetComponent<RectTransform>()->Rect();
  EXPECT_EQ(drawn.Centre, focused.Centre);
  EXPECT_GT(drawn.Size.x, focused.Size.x);
  Press(PadPress(PadButton::DpadRight));
  EXPECT_EQ(frame->GetComponent<RectTransform>()->Rect().Centre, right->GetGameObject().GetComponent<RectTransform>()->Rect().Centre);
}

TEST_F(FocusNavigatorTest, AScrollViewScrollsTheFocusedRowIntoView) {
  // The fixture's buttons are switched off so that only the rows can take the focus.
  left->GetGameObject().SetActive(false);
  right->GetGameObject().SetActive(false);
  below->GetGameObject().SetActive(false);
  RectTransform& viewport = Add(*root, "Viewport", {300, 200});
  viewport.GetGameObject().AddComponent<RectMask>();
  // The height of 0 is only a start: the fitter raises it to 20 * 40 = 800, which leaves 800 - 200
  // = 600 to scroll in the 200-high viewport.
  RectTransform& content = Add(viewport.GetGameObject(), "Content", {300, 0}, {0.5f, 1.0f});
  content.GetGameObject().AddComponent<VerticalLayoutGroup>();
  content.GetGameObject().AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 20; ++i) {
    Add(content.GetGameObject(), "Row", {300, 40}).GetGameObject().AddComponent<Button>();
  }
  auto& scroll = viewport.GetGameObject().AddComponent<ScrollRect>();
  scroll.Content = &content.GetGameObject();
  RunFrame({});
  Press(PadPress(PadButton::DpadDown));
  // The press above focuses the first row and these nine go on to the tenth. Its bottom is 10 * 40
  // = 400 below the content's top, so 400 - 200 = 200 is the least scroll that shows it whole,
  // well short of the limit of 600.
  for (int i = 0; i < 9; ++i) Press(PadPress(PadButton::DpadDown));
  // The tenth row (its bottom 400 below the content's top) sits on the viewport's bottom edge.
  EXPECT_FLOAT_EQ(scroll.ScrollPosition().y, 200.0f);
  const PixelRect focused = FocusNavigator::Focused()->GetGameObject().GetComponent<RectTransform>()->Rect();
  EXPECT_GE(focused.Min().y, viewport.Rect().Min().y - 0.01f);
}

}  // namespace
}  // namespace engine::ui
