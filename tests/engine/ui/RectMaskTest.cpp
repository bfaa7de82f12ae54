/*
 * Checks which part of an element stays visible under nested masks, both for single points and as
 * a clip rectangle. The fixture nests a picture in two partly overlapping masks and lays them out
 * once, and the tests then query the static mask functions. Disabling a mask or having none above
 * is covered too.
 */
#include "engine/ui/RectMask.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

// An outer mask 400x300 in the middle (x 440..840, y 210..510) holds an inner mask 300x300
// moved 200 right (x 690..990, y 210..510); a large picture fills the screen inside both.
// Only x 690..840 shows the picture.
class RectMaskTest : public testing_ui::UiScreen {
 protected:
  void SetUp() override {
    UiScreen::SetUp();
    RectTransform& outer = Add(*root, "Outer", {400, 300});
    outer.GetGameObject().AddComponent<RectMask>();
    RectTransform& inner = Add(outer.GetGameObject(), "Inner", {300, 300}, {0.5f, 0.5f}, {200, 0});
    inner.GetGameObject().AddComponent<RectMask>();
    // Centred on the inner mask at x 840, the picture spans x 200..1480. The point (10, 10) is
    // therefore outside the element itself, while (500, 360) is inside it and hidden only by the
    // inner mask.
    picture = &Add(inner.GetGameObject(), "Picture", {1280, 720});
    canvas->Layout();
  }
  RectTransform* picture = nullptr;
};

struct PointCase {
  const char* Name;
  Vector2 Point;
  bool Visible;
};

class MaskedPoints : public RectMaskTest, public testing::WithParamInterface<PointCase> {};

TEST_P(MaskedPoints, OnlyWhereAllMasksOverlapIsSeen) { EXPECT_EQ(RectMask::IsVisible(*picture, GetParam().Point), GetParam().Visible); }

// The right edge at x 840 counts as outside, so a point there is not visible although the inner
// mask reaches on to 990.
INSTANTIATE_TEST_SUITE_P(Cases, MaskedPoints,
                         testing::Values(PointCase{"InsideBoth", {750, 360}, true}, PointCase{"InTheOuterOnly", {500, 360}, false},
                                         PointCase{"InTheInnerOnly", {900, 360}, false}, PointCase{"OnTheSharedRightEdge", {840, 360}, false},
                                         PointCase{"AboveBoth", {750, 600}, false}, PointCase{"OutsideTheElementToo", {10, 10}, false}),
                         [](const auto& param) { return param.param.Name; });

TEST_F(RectMaskTest, TheClipOfANestedElementIsTheOverlapOfItsMasks) {
  // The overlap runs over x 690..840 and y 210..510, which as centre and size is (765, 360) and
  // 150x300.
  EXPECT_EQ(RectMask::ClipRectOf(picture->GetGameObject()), (PixelRect{{765, 360}, {150, 300}}));
}

TEST_F(RectMaskTest, ADisabledMaskClipsNothing) {
  // The picture's parent is the inner mask, so only the outer one still clips and x 500 becomes
  // visible.
  picture->GetGameObject().Parent()->GetComponent<RectMask>()->SetEnabled(false);
  EXPECT_TRUE(RectMask::IsVisible(*picture, {500, 360}));
  EXPECT_EQ(RectMask::ClipRectOf(picture->GetGameObject()), (PixelRect{{640, 360}, {400, 300}}));
}

TEST_F(RectMaskTest, AnElementWithNoMaskAboveIsClippedByNothing) {
  RectTransform& free = Add(*root, "Free", {100, 100});
  canvas->Layout();
  // No mask gives an empty optional, not a rectangle as large as the screen, so callers have to
  // check it before use.
  EXPECT_FALSE(RectMask::ClipRectOf(free.GetGameObject()).has_value());
  EXPECT_TRUE(RectMask::IsVisible(free, {640, 360}));
}

}  // namespace
}  // namespace engine::ui
