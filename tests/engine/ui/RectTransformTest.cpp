/*
 * Checks how anchors, offsets, sizes and the canvas scale turn into pixel rectangles and transform
 * positions. The fixture sets up a bare canvas of its own and places each new element at once, so
 * most tests can compare right away. The rest change something afterwards, such as the screen
 * size, the parent or the active state, and check that the element follows, by itself or through a
 * layout pass.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayoutSystem.h"
#include "tests/support/ResetEngineState.h"

namespace engine::ui {
namespace {

class RectTransformTest : public testing::Test {
 protected:
  void SetUp() override {
    // Engine state is reset on both sides of a test, since the window size is published through
    // static input. The tests that set no screen size rely on a canvas of 1280x720.
    testing_support::ResetEngineState();
    GameObject& root = scene.CreateObject("UI");
    canvas = &root.AddComponent<Canvas>();
    canvasObject = &root;
  }
  void TearDown() override { testing_support::ResetEngineState(); }

  RectTransform& AddElement(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offset, Vector2 size) {
    GameObject& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.AnchorMin = anchorMin;
    rect.AnchorMax = anchorMax;
    rect.Offset = offset;
    rect.Size = size;
    // The fields are written after the component was added, so it must be laid out again to use
    // them. It reads its parent's rectangle, so parents have to be added before their children.
    rect.Layout();
    return rect;
  }
  // Equal anchors pin the element to a single point, so its size does not depend on the parent.
  RectTransform& AddElement(const char* name, Vector2 anchor, Vector2 offset, Vector2 size) {
    return AddElement(*canvasObject, name, anchor, anchor, offset, size);
  }

  Scene scene;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// Offset and Size are in unscaled units; Centre and PixelSize are the expected results in screen
// pixels. Between spread anchors, Size is added to the anchored span, so a negative one makes
// margins.
struct LayoutCase {
  const char* Name;
  Vector2 Screen;
  float Scale;
  Vector2 AnchorMin, AnchorMax, Offset, Size;
  Vector2 Centre, PixelSize;
};

class RectTransformLayout : public RectTransformTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayout, TheCentreAndSizeInScreenPixelsFollowAnchorOffsetSizeAndScale) {
  const LayoutCase& c = GetParam();
  canvas->UiScale = c.Scale;
  canvas->SetScreenSize(c.Screen);
  RectTransform& rect = AddElement(*canvasObject, "Element", c.AnchorMin, c.AnchorMax, c.Offset, c.Size);
  EXPECT_EQ(rect.Centre(), c.Centre);
  EXPECT_EQ(rect.Rect().Size, c.PixelSize);
  EXPECT_EQ(rect.GetTransform().Position(), Vector3(c.Centre, 0.0f)) << "the position is the centre";
}

// BottomRightScaled anchors at x 2400 and moves by -150 * 1.5 = -225 to 2175, with 160 * 1.5 = 240
// as its size. StretchedWithMargins has scale 2, so it is 1280 - 80 = 1200 by 720 - 40 = 680.
// BottomBand stretches only across: both y anchors are 0, so its height is simply 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformLayout,
    testing::Values(
        LayoutCase{"Centred", {1280, 720}, 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {640, 360}, {100, 50}},
        LayoutCase{"BottomLeft", {1280, 720}, 1, {0, 0}, {0, 0}, {220, 220}, {280, 280}, {220, 220}, {280, 280}},
        LayoutCase{"BottomRight", {1280, 720}, 1, {1, 0}, {1, 0}, {-150, 150}, {160, 160}, {1130, 150}, {160, 160}},
        LayoutCase{"TopCentre", {1280, 720}, 1, {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 60}, {640, 680}, {300, 60}},
        // The scale multiplies offsets and sizes alike; the anchor point stays where it is.
        LayoutCase{"BottomRightScaled", {2400, 1080}, 1.5f, {1, 0}, {1, 0}, {-150, 150}, {160, 160}, {2175, 225}, {240, 240}},
        LayoutCase{"Stretched", {1280, 720}, 1, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {640, 360}, {1280, 720}},
        LayoutCase{"StretchedWithMargins", {1280, 720}, 2, {0, 0}, {1, 1}, {0, 0}, {-40, -20}, {640, 360}, {1200, 680}},
        LayoutCase{"BottomBand", {1280, 720}, 1, {0, 0}, {1, 0}, {0, 50}, {0, 100}, {640, 50}, {1280, 100}}),
    [](const testing::TestParamInfo<LayoutCase>& testCase) { return testCase.param.Name; });

TEST_F(RectTransformTest, NestedElementsAreLaidOutInTheirParentsRectangle) {
  RectTransform& panel = AddElement(*canvasObject, "Panel", {1, 0}, {1, 0}, {-200, 100}, {400, 200});
  // The panel's centre is (1280 - 200, 100), so it covers x 880..1280 and y 0..200. Its top left
  // corner (880, 200) plus the offset (10, -10) gives (890, 190).
  RectTransform& corner = AddElement(panel.GetGameObject(), "Corner", {0, 1}, {0, 1}, {10, -10}, {20, 20});
  EXPECT_EQ(panel.Centre(), Vector2(1080, 100));
  EXPECT_EQ(corner.Centre(), Vector2(890, 190));
  EXPECT_EQ(corner.GetTransform().Position(), Vector3(890, 190, 0));
}

TEST_F(RectTransformTest, AnObjectWithoutARectangleInBetweenDoesNotShiftItsChildren) {
  GameObject& group = canvasObject->CreateChild("Group");
  // The group has no rectangle, so the button is anchored in the canvas above it. Its world
  // position must come out as (100, 100), with the group's own shift cancelled.
  group.GetTransform().SetLocalPosition(Vector3(37, -12, 0));
  RectTransform& button = AddElement(group, "Button", {0, 0}, {0, 0}, {100, 100}, {50, 50});
  EXPECT_EQ(button.GetTransform().Position(), Vector3(100, 100, 0));
}

TEST_F(RectTransformTest, ResizingTheCanvasMovesAnchoredElements) {
  RectTransform& button = AddElement("Button", {1, 0}, {-150, 150}, {160, 160});
  // No layout call follows: setting the size has to move the button itself, to 1920 - 150 = 1770.
  canvas->SetScreenSize(Vector2(1920, 1080));
  EXPECT_EQ(button.Centre(), Vector2(1770, 150));
}

TEST_F(RectTransformTest, AReferenceHeightScalesTheLayoutWithTheScreenHeight) {
  canvas->ReferenceHeight = 720;
  canvas->SetScreenSize(Vector2(2400, 1080));
  RectTransform& joystick = AddElement("Joystick", {0, 0}, {220, 220}, {280, 280});
  // The factor is the screen height over the reference height, 1080 / 720 = 1.5, so the offset of
  // 220 becomes 330 and the width of 280 becomes 420.
  EXPECT_EQ(canvas->ScaleFactor(), 1.5f);
  EXPECT_EQ(joystick.Centre(), Vector2(330, 330));
  EXPECT_EQ(joystick.Width(), 420);
}

TEST_F(RectTransformTest, TheLayoutSystemFollowsTheWindowSizeThatInputReports) {
  RectTransform& button = AddElement("Button", {1, 1}, {-50, -50}, {40, 40});
  input::InputFrame resized;
  resized.ScreenSize = Vector2(800, 600);
  // The canvas is not told about the new size directly. The layout system picks it up from the
  // published input, and the button moves to (800 - 50, 600 - 50).
  input::Input::Publish(resized);
  UiLayoutSystem layout;
  layout.LayOutUi();
  EXPECT_EQ(canvas->ScreenSize(), Vector2(800, 600));
  EXPECT_EQ(button.GetTransform().Position(), Vector3(750, 550, 0));
}

TEST_F(RectTransformTest, TheFramePassPutsBackAnElementThatWasMovedOrReparented) {
  RectTransform& button = AddElement("Button", {0, 0}, {100, 100}, {50, 50});
  GameObject& other = scene.CreateObject("Elsewhere");
  other.GetTransform().SetPosition(Vector3(500, 500, 0));
  // Under a parent outside the canvas, at (500, 500), the button may be carried away. The return
  // under the list has to undo that.
  button.GetGameObject().SetParent(&other, false);
  GameObject& list = canvasObject->CreateChild("List");
  // The list's size is set without a layout, so the canvas pass has to place the list and then the
  // button in it. The list's lower left corner is the screen's, which keeps the button at (100,
  // 100).
  list.AddComponent<RectTransform>().Size = Vector2(1280, 720);
  button.GetGameObject().SetParent(&list, false);
  canvas->Layout();
  EXPECT_EQ(button.GetTransform().Position(), Vector3(100, 100, 0)) << "anchored in the list, which fills the screen";
}

TEST_F(RectTransformTest, AnElementThatBecomesActiveIsPlacedAtOnce) {
  GameObject& panel = canvasObject->CreateChild("Panel");
  panel.SetActive(false);
  panel.AddComponent<RectTransform>();
  GameObject& row = panel.CreateChild("Row");
  auto& rect = row.AddComponent<RectTransform>();
  rect.Offset = Vector2(0, 30);
  // The screen changes while the panel is hidden, so any earlier placement is out of date.
  canvas->SetScreenSize(Vector2(1000, 500));
  // The row itself was never switched off; showing its parent has to place it as well. The result
  // is the new centre (500, 250) plus the offset (0, 30).
  panel.SetActive(true);
  EXPECT_EQ(row.GetTransform().Position(), Vector3(500, 280, 0));
}

}  // namespace
}  // namespace engine::ui
