/*
 * Plays frames of finger and mouse input against item buttons and counts how often their click
 * handlers run. SetUp places one button whose handler raises the shared taps counter; Play steps
 * the frames in order and returns that counter. A tap needs a press that was seen, a lift inside
 * the visible part of the button, little movement between the two, and a pointer that no scroll
 * view has claimed.
 */
#include "game/input/MyItemButton_UI.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/RectMask.h"
#include "game/input/MyTouchHandler.h"
#include "tests/game/input/ControlsFixture.h"

namespace game {
namespace {

using engine::input::InputFrame;
using engine::input::TouchPhase;
using testing_controls::Fingers;
using testing_controls::Idle;

// The button is centred at (640, 360), 200 wide and 100 high: x 540..740, y 310..410.
class MyItemButton_UITest : public testing_controls::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    button = &AddButton("Save", {640, 360}, {200, 100});
  }

  // Buttons made here all count into the same taps member, so a test that must tell two buttons
  // apart adds the second component itself with its own counter.
  MyItemButton_UI& AddButton(const char* name, engine::Vector2 centre, engine::Vector2 size) {
    auto& added = AddElement(name, centre, size).AddComponent<MyItemButton_UI>();
    added.OnItemButtonClicked.Add([this] { ++taps; });
    return added;
  }

  // Returns the running total since SetUp, not the taps of these frames alone; a second Play in
  // one test includes the result of the first.
  int Play(const std::vector<InputFrame>& frames) {
    for (const InputFrame& frame : frames) Step(frame);
    return taps;
  }

  MyItemButton_UI* button = nullptr;
  int taps = 0;
};

struct TapCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* Name;
  std::vector<InputFrame> Frames;
  int Taps;
};

class MyItemButton_UITaps : public MyItemButton_UITest, public testing::WithParamInterface<TapCase> {};

TEST_P(MyItemButton_UITaps, ALiftInsideNearTheDownPointIsOneTap) { EXPECT_EQ(Play(GetParam().Frames), GetParam().Taps); }

// Only the lift has to be inside: a press at x 770, 30 outside the right edge, still counts when
// lifted at 735, because it moved just 35. The movement limit is exclusive, so 49 pixels tap and
// 50 do not, even within the button. The right edge is exclusive too: a lift at x 740 misses. Two
// fingers lifted in the same frame make one tap, but two when lifted in separate frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyItemButton_UITaps,
    testing::Values(
        TapCase{"DownAndUpInsideWithoutMoving", {Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Ended}}), Idle()}, 1},
        TapCase{"Dragged60PixelsStillInside", {Fingers({{0, 580, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Moved}}), Fingers({{0, 640, 360, TouchPhase::Ended}})}, 0},
        TapCase{"Dragged49Pixels", {Fingers({{0, 600, 360, TouchPhase::Began}}), Fingers({{0, 649, 360, TouchPhase::Ended}})}, 1},
        TapCase{"DraggedExactly50Pixels", {Fingers({{0, 600, 360, TouchPhase::Began}}), Fingers({{0, 650, 360, TouchPhase::Ended}})}, 0},
        TapCase{"Down30PixelsOutsideTheEdgeLiftedInside", {Fingers({{0, 770, 360, TouchPhase::Began}}), Fingers({{0, 735, 360, TouchPhase::Ended}})}, 1},
        TapCase{"LiftedJustOutside", {Fingers({{0, 735, 360, TouchPhase::Began}}), Fingers({{0, 745, 360, TouchPhase::Ended}})}, 0},
        TapCase{"LiftedOnTheEdge", {Fingers({{0, 735, 360, TouchPhase::Began}}), Fingers({{0, 740, 360, TouchPhase::Ended}})}, 0},
        TapCase{"LiftedAboveTheTop", {Fingers({{0, 640, 405, TouchPhase::Began}}), Fingers({{0, 640, 412, TouchPhase::Ended}})}, 0},
        TapCase{"TwoFingersLiftedInOneFrame",
                {Fingers({{0, 600, 350, TouchPhase::Began}, {1, 680, 370, TouchPhase::Began}}),
                 Fingers({{0, 600, 350, TouchPhase::Ended}, {1, 680, 370, TouchPhase::Ended}})},
                1},
        TapCase{"TwoFingersLiftedInTwoFrames",
                {Fingers({{0, 600, 350, TouchPhase::Began}, {1, 680, 370, TouchPhase::Began}}),
                 Fingers({{0, 600, 350, TouchPhase::Ended}, {1, 680, 370, TouchPhase::Stationary}}), Fingers({{1, 680, 370, TouchPhase::Ended}})},
                2},
        TapCase{"Cancelled", {Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Canceled}})}, 0},
        TapCase{"FirstSeenWhenLifted", {Fingers({{0, 640, 360, TouchPhase::Ended}})}, 0},
        TapCase{"HeldWithoutLifting", {Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Stationary}})}, 0},
        TapCase{"MouseClick", {Fingers({{-100, 640, 360, TouchPhase::Began}}), Fingers({{-100, 645, 362, TouchPhase::Ended}})}, 1}),
    [](const testing::TestParamInfo<TapCase>& testCase) { return testCase.param.Name; });

TEST_F(MyItemButton_UITest, OverlappingButtonsEachFireUnderOneLift) {
  int otherTaps = 0;
  // The overlay spans x 600..800 and shares x 600..740 with the Save button, so the lift at 690
  // lies in both.
  AddElement("Overlay", {700, 360}, {200, 100}).AddComponent<MyItemButton_UI>().OnItemButtonClicked.Add([&] { ++otherTaps; });
  Play({Fingers({{0, 690, 360, TouchPhase::Began}}), Fingers({{0, 690, 360, TouchPhase::Ended}})});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(otherTaps, 1);
}

TEST_F(MyItemButton_UITest, AButtonOnAHiddenPanelNeverFires) {
  button->GetGameObject().SetActive(false);
  EXPECT_EQ(Play({Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Ended}})}), 0);
  button->GetGameObject().SetActive(true);
  // Finger 1 is an id not used before in this test, since no idle frame separates this gesture
  // from the hidden one.
  EXPECT_EQ(Play({Fingers({{1, 640, 360, TouchPhase::Began}}), Fingers({{1, 640, 360, TouchPhase::Ended}})}), 1);
}

TEST_F(MyItemButton_UITest, AHandlerAddedTwiceRunsTwiceAndAnEmptyListIsFine) {
  // Drops the handler that AddButton registered, so the first tap meets an empty list.
  button->OnItemButtonClicked.Clear();
  Play({Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Ended}})});
  EXPECT_EQ(taps, 0);
  auto count = [this] { ++taps; };
  button->OnItemButtonClicked.Add(count);
  button->OnItemButtonClicked.Add(count);
  Play({Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Ended}})});
  EXPECT_EQ(taps, 2);
}

TEST_F(MyItemButton_UITest, OnlyThePartInsideAMaskCanBeTapped) {
  // A list viewport at y 450..550 holds a tall row at y 210..510: only y 450..510 shows.
  engine::GameObject& viewport = AddElement("Viewport", {640, 500}, {400, 100});
  viewport.AddComponent<engine::ui::RectMask>();
  int rowTaps = 0;
  // The row's centre is given from the viewport's lower left corner at (440, 450): 440 + 200 = 640
  // and 450 - 90 = 360, and a height of 300 gives the y range above.
  AddElement("Row", {200, -90}, {200, 300}, &viewport).AddComponent<MyItemButton_UI>().OnItemButtonClicked.Add([&] { ++rowTaps; });
  Play({Fingers({{0, 600, 300, TouchPhase::Began}}), Fingers({{0, 600, 300, TouchPhase::Ended}})});
  EXPECT_EQ(rowTaps, 0) << "clipped away";
  // The idle frame lets finger 0 leave the touch table. Without it the reused id would keep its
  // old start at y 300, and a lift at 480 would count as a drag of 180 pixels.
  Play({Idle(), Fingers({{0, 600, 480, TouchPhase::Began}}), Fingers({{0, 600, 480, TouchPhase::Ended}})});
  EXPECT_EQ(rowTaps, 1);
}

TEST_F(MyItemButton_UITest, AFingerOrMouseThatAScrollViewTookIsNoTap) {
  engine::ui::PointerClaims::Reset();
  engine::ui::PointerClaims::Claim(0);
  // The mouse is claimed under PointerClaims' own constant, while the frames below name it by
  // MyTouchHandler's id; the button has to match the two.
  engine::ui::PointerClaims::Claim(engine::ui::PointerClaims::MousePointer);
  Play({Fingers({{0, 640, 360, TouchPhase::Began}}), Fingers({{0, 640, 360, TouchPhase::Ended}})});
  Play({Fingers({{MyTouchHandler::MouseFingerId, 640, 360, TouchPhase::Began}}), Fingers({{MyTouchHandler::MouseFingerId, 640, 360, TouchPhase::Ended}})});
  EXPECT_EQ(taps, 0);
  Play({Fingers({{1, 640, 360, TouchPhase::Began}}), Fingers({{1, 640, 360, TouchPhase::Ended}})});
  EXPECT_EQ(taps, 1) << "another finger still taps";
  // Claims are static and outlast the fixture's objects; left in place they would block finger 0
  // and the mouse in later tests.
  engine::ui::PointerClaims::Reset();
}

TEST_F(MyItemButton_UITest, ACopiedButtonStartsWithoutHandlers) {
  std::unique_ptr<engine::GameObject> copy = engine::CloneTree(button->GetGameObject());
  // The source button does have a handler at this point, the one from AddButton, so an empty list
  // shows that cloning left it behind.
  EXPECT_TRUE(copy->GetComponent<MyItemButton_UI>()->OnItemButtonClicked.Empty());
}

}  // namespace
}  // namespace game
