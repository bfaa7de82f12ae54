/*
 * Taps and drags at points where a modal panel and other controls overlap, and checks by click
 * counters which of them responds. The fixture puts a button on the canvas and then a full-screen
 * panel with a blocker and a button of its own, so sibling order alone decides what lies on top.
 * Tests change the panel's size, alpha, parent or place among its siblings and tap again. The last
 * test checks the draw order itself on a bare scene.
 */
#include "engine/ui/TapBlocker.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiScreen.h"
#include "tests/support/ResetEngineState.h"

namespace engine::ui {
namespace {

using input::InputFrame;
using input::Touch;
using input::TouchPhase;

// The id is 0 in every frame, so successive calls describe one finger going on from phase to
// phase.
InputFrame Finger(Vector2 at, TouchPhase phase) {
  InputFrame frame;
  frame.Touches.push_back(Touch{0, at, Vector2(0.0f), 1.0f, phase});
  return frame;
}

// A screen with a button at the centre ("Below"), and a modal panel drawn after it: a
// full-screen backdrop with a blocker and its own button over the same point ("OnTop").
class TapBlockerTest : public testing_ui::UiScreen {
 protected:
  // Shared engine state is reset before the screen is built and again after it is torn down, so
  // nothing carries over between tests. The panel must be added after the lower button, because
  // later siblings are drawn on top.
  void SetUp() override {
    testing_support::ResetEngineState();
    UiScreen::SetUp();
    below = &AddButton(*root, "Below", belowClicks);
    panel = &Add(*root, "Panel", {0, 0}, {0, 0}).GetGameObject();
    // Anchored from corner to corner with size 0, the panel fills its parent whatever size that
    // has.
    panel->GetComponent<RectTransform>()->AnchorMax = {1, 1};
    blocker = &panel->AddComponent<TapBlocker>();
    onTop = &AddButton(*panel, "OnTop", topClicks);
  }
  void TearDown() override {
    UiScreen::TearDown();
    testing_support::ResetEngineState();
  }

  // The listener keeps a reference to the counter, so the counter has to outlive the button; the
  // fixture's own fields do.
  Button& AddButton(GameObject& parent, const char* name, int& clicks) {
    auto& button = Add(parent, name, {200, 100}).GetGameObject().AddComponent<Button>();
    button.AddClickListener([&clicks] { ++clicks; });
    return button;
  }
  // Press and release are at the same point, so this is never a drag. The empty frame afterwards
  // separates one tap from the next.
  void Tap(Vector2 at) {
    RunFrame(Finger(at, TouchPhase::Began));
    RunFrame(Finger(at, TouchPhase::Ended));
    RunFrame(InputFrame{});
  }

  Button* below = nullptr;
  Button* onTop = nullptr;
  GameObject* panel = nullptr;
  TapBlocker* blocker = nullptr;
  int belowClicks = 0;
  int topClicks = 0;
};

TEST_F(TapBlockerTest, OnlyThePanelDrawnOnTopTakesTheTap) {
  Tap({640, 360});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(belowClicks, 0) << "the backdrop drawn over the lower button took the tap";
}

TEST_F(TapBlockerTest, WhatTheBlockerCoversNothingOfStillTakesTaps) {
  RectTransform& backdrop = *panel->GetComponent<RectTransform>();
  backdrop.AnchorMax = {0.5f, 0.5f};
  backdrop.AnchorMin = {0.5f, 0.5f};
  // The left half of the lower button: x 540..640.
  backdrop.Offset = {-50, 0};
  // Centred at x 590, the blocker covers 540..640 of a button that spans 540..740, so 700 is free
  // and 600 is covered.
  backdrop.Size = {100, 100};
  // The panel's own button would move with the panel and reach x 690; hidden, it leaves the
  // blocker as the only thing that can take the tap.
  onTop->GetGameObject().SetActive(false);
  Tap({700, 360});
  EXPECT_EQ(belowClicks, 1) << "outside the blocker's rectangle";
  Tap({600, 360});
  EXPECT_EQ(belowClicks, 1) << "inside it";
}

// Only an alpha of 0 lets the tap through; at 0.05 the panel still blocks. Alpha goes back to 1
// before the panel is hidden, so the last tap passes because of the hiding alone.
TEST_F(TapBlockerTest, AHiddenOrFadedOutBlockerLetsTapsThrough) {
  onTop->GetGameObject().SetActive(false);
  auto& group = panel->AddComponent<CanvasGroup>();
  group.Alpha = 0.0f;
  Tap({640, 360});
  EXPECT_EQ(belowClicks, 1) << "faded out to 0";
  group.Alpha = 0.05f;
  Tap({640, 360});
  EXPECT_EQ(belowClicks, 1) << "not yet clear";
  group.Alpha = 1.0f;
  panel->SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(belowClicks, 2) << "hidden";
}

TEST_F(TapBlockerTest, ABlockerDrawnBeneathAnElementDoesNotCoverIt) {
  // Moved first among the canvas's children: now the panel is drawn before the button.
  std::unique_ptr<GameObject> detached = below->GetGameObject().Detach();
  // Detach hands over ownership and AddChild takes it, appending the button as the last sibling.
  // It is still the same object, so the fixture's pointer to it stays valid.
  GameObject& moved = root->AddChild(std::move(detached));
  ASSERT_TRUE(DrawOrder::DrawsOver(moved, *panel));
  onTop->GetGameObject().SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(belowClicks, 1);
}

// The panel's own button closes the panel: whichever control the frame's hooks run first, the
// tap that closed the panel does not fall through to what lay beneath it.
TEST_F(TapBlockerTest, APanelThatATapClosesStillCoversThatTapWhateverOrderTheControlsRunIn) {
  for (const bool lowerFirst : {false, true}) {
    SCOPED_TRACE(lowerFirst ? "lower button updates first" : "panel button updates first");
    if (lowerFirst) {
      // Enabled again, the lower button's Update runs after the panel's.
      below->GetGameObject().SetActive(false);
      below->GetGameObject().SetActive(true);
    } else {
      onTop->GetGameObject().SetActive(false);
      onTop->GetGameObject().SetActive(true);
    }
    panel->SetActive(true);
    // Both passes share the fixture's counters, so the upper clicks are compared with the count
    // before the tap, while the lower ones must stay at 0 throughout.
    const int topBefore = topClicks;
    onTop->AddClickListener([this] { panel->SetActive(false); });
    Tap({640, 360});
    EXPECT_EQ(topClicks, topBefore + 1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(belowClicks, 0);
    // This removes the counting listener together with the closing one, so the counting one is
    // added back for the next pass.
    onTop->RemoveAllClickListeners();
    onTop->AddClickListener([this] { ++topClicks; });
  }
}

// The panel is opened by the click itself, so that click has already counted for the lower button.
// The second tap at the same point goes to the panel's button.
TEST_F(TapBlockerTest, APanelOpenedByATapDoesNotSwallowThatTap) {
  panel->SetActive(false);
  below->AddClickListener([this] { panel->SetActive(true); });
  Tap({640, 360});
  EXPECT_EQ(belowClicks, 1);
  EXPECT_TRUE(panel->ActiveSelf());
  Tap({640, 360});
  EXPECT_EQ(belowClicks, 1) << "from the next tap on, the panel covers it";
  EXPECT_EQ(topClicks, 1);
}

// The mask spans x 540..640, the left half of the lower button, so the tap at 680 lands beside it
// and the one at 600 within it.
TEST_F(TapBlockerTest, ABlockerInsideAMaskCoversOnlyWhereTheMaskShowsIt) {
  onTop->GetGameObject().SetActive(false);
  RectTransform& clip = Add(*root, "Clip", {100, 100}, {0.5f, 0.5f}, {-50, 0});
  clip.GetGameObject().AddComponent<RectMask>();
  std::unique_ptr<GameObject> detached = panel->Detach();
  clip.GetGameObject().AddChild(std::move(detached));
  Tap({680, 360});
  EXPECT_EQ(belowClicks, 1) << "right of the mask the blocker is clipped away";
  Tap({600, 360});
  EXPECT_EQ(belowClicks, 1) << "inside the mask it covers";
}

// The content is 900 high in a 300-high viewport, so there is room to scroll, and the finger moves
// 120 inside it. Only the panel on top keeps the scroll at 0.
TEST_F(TapBlockerTest, AListBeneathAPanelDoesNotScroll) {
  RectTransform& viewport = Add(*root, "Viewport", {400, 300});
  viewport.GetGameObject().AddComponent<RectMask>();
  RectTransform& content = Add(viewport.GetGameObject(), "Content", {400, 900}, {0.5f, 1.0f}, {0, -450});
  auto& scroll = viewport.GetGameObject().AddComponent<ScrollRect>();
  scroll.Content = &content.GetGameObject();
  // The panel goes back on top of the list.
  std::unique_ptr<GameObject> detached = panel->Detach();
  root->AddChild(std::move(detached));
  onTop->GetGameObject().SetActive(false);
  RunFrame(Finger({640, 300}, TouchPhase::Began));
  RunFrame(Finger({640, 420}, TouchPhase::Moved));
  RunFrame(Finger({640, 420}, TouchPhase::Ended));
  EXPECT_EQ(scroll.ScrollPosition(), Vector2(0.0f));
}

// The overlay is added last and so is drawn over the panel. A frame is run after adding it and
// again after hiding the panel, before the answer is asked for.
TEST_F(TapBlockerTest, AnElementDrawnOverAnOpenPanelKnowsAPanelLiesBeneathIt) {
  GameObject& overlay = Add(*root, "Tips", {100, 100}).GetGameObject();
  RunFrame(InputFrame{});
  EXPECT_TRUE(TapBlocker::AnyBeneath(overlay));
  EXPECT_FALSE(TapBlocker::AnyBeneath(below->GetGameObject()));
  EXPECT_FALSE(TapBlocker::AnyBeneath(onTop->GetGameObject())) << "its own panel is not beneath it";
  panel->SetActive(false);
  RunFrame(InputFrame{});
  EXPECT_FALSE(TapBlocker::AnyBeneath(overlay));
}

// Two objects are ordered by the siblings they descend from under their common parent: SecondChild
// is over FirstChild because Second comes after First. Between an object and its own ancestor the
// answer is false both ways, and a later root is drawn over everything in an earlier one.
TEST(DrawOrderTest, LaterSiblingsAndTheirChildrenDrawOverEarlierOnesButNeverOverTheirOwnParts) {
  Scene scene;
  GameObject& ui = scene.CreateObject("UI");
  GameObject& first = ui.CreateChild("First");
  GameObject& firstChild = first.CreateChild("FirstChild");
  GameObject& second = ui.CreateChild("Second");
  GameObject& secondChild = second.CreateChild("SecondChild");
  EXPECT_TRUE(DrawOrder::DrawsOver(second, first));
  EXPECT_TRUE(DrawOrder::DrawsOver(secondChild, firstChild));
  EXPECT_TRUE(DrawOrder::DrawsOver(second, firstChild));
  EXPECT_FALSE(DrawOrder::DrawsOver(first, second));
  EXPECT_FALSE(DrawOrder::DrawsOver(firstChild, secondChild));
  EXPECT_FALSE(DrawOrder::DrawsOver(first, firstChild)) << "a parent is drawn beneath its children";
  EXPECT_FALSE(DrawOrder::DrawsOver(firstChild, first)) << "a child is part of its parent";
  EXPECT_FALSE(DrawOrder::DrawsOver(first, first));
  GameObject& later = scene.CreateObject("LaterRoot");
  EXPECT_TRUE(DrawOrder::DrawsOver(later, secondChild));
}

}  // namespace
}  // namespace engine::ui
