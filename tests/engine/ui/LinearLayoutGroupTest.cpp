/*
 * Checks how vertical and horizontal groups line up their active children, and when they do so.
 * MakeList builds the same four children under either kind of group; the parameterised cases then
 * cover padding, spacing, alignment and expansion after a canvas layout. The later tests cover
 * timing: children that are activated or moved in must be placed without a full pass or by the
 * late one, and an unchanged screen must cost no work.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

// The list is 400x300 in the middle of the screen: x 440..840, y 210..510. Its children are
// 100x50, 60x30, an inactive 80x80 and 100x20, in that order.
class LinearLayoutGroupTest : public testing_ui::UiScreen {
 protected:
  // Call it once in a test: each call adds another list under the root and overwrites list and
  // rows. The third child is inactive and takes no room, which is why ActiveCentres skips index 2.
  template <class Group>
  Group& MakeList() {
    list = &Add(*root, "List", {400, 300});
    Group& group = list->GetGameObject().AddComponent<Group>();
    rows = {&Add(list->GetGameObject(), "A", {100, 50}), &Add(list->GetGameObject(), "B", {60, 30}),
            &Add(list->GetGameObject(), "Hidden", {80, 80}), &Add(list->GetGameObject(), "C", {100, 20})};
    rows[2]->GetGameObject().SetActive(false);
    return group;
  }
  std::array<Vector2, 3> ActiveCentres() const { return {rows[0]->Centre(), rows[1]->Centre(), rows[3]->Centre()}; }

  RectTransform* list = nullptr;
  std::vector<RectTransform*> rows;
};

// Centres holds A, B and C, without the hidden child; FirstSize is the size of A, which shows
// whether ExpandAcross stretched it.
struct LinearCase {
  const char* Name;
  bool Vertical;
  Vector4 Padding;  // left, right, top, bottom
  float Spacing;
  TextAlignment Alignment;
  bool ExpandAcross;
  std::array<Vector2, 3> Centres;
  Vector2 FirstSize;
};

class LinearLayouts : public LinearLayoutGroupTest, public testing::WithParamInterface<LinearCase> {};

TEST_P(LinearLayouts, ActiveChildrenLineUpInSiblingOrder) {
  const LinearCase& c = GetParam();
  // Only the chosen list is built. The casts give both branches the common base type, without
  // which the conditional would not compile.
  LinearLayoutGroup& group = c.Vertical ? static_cast<LinearLayoutGroup&>(MakeList<VerticalLayoutGroup>())
                                        : static_cast<LinearLayoutGroup&>(MakeList<HorizontalLayoutGroup>());
  group.Padding = c.Padding;
  group.Spacing = c.Spacing;
  group.ChildAlignment = c.Alignment;
  group.ExpandAcross = c.ExpandAcross;
  canvas->Layout();
  EXPECT_EQ(ActiveCentres(), c.Centres);
  EXPECT_EQ(rows[0]->Rect().Size, c.FirstSize);
}

using A = TextAlignment;
// With padding {10, 20, 30, 40} and spacing 5, A starts at x 450 and y 480, so its centre is (500,
// 455); B's top is 430 - 5 = 425 and its centre y 410. The centred block is 50 + 30 + 20 + 2 * 10
// = 120 high, so it starts at 360 + 60 = 420. Expanding replaces only the size across the line:
// 400 - 10 - 20 = 370 for a vertical list, 300 - 10 - 30 = 260 for a horizontal one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearLayouts,
    testing::Values(
        LinearCase{"VerticalFromTheTopLeft", true, {0, 0, 0, 0}, 0, A::UpperLeft, false, {{{490, 485}, {470, 445}, {490, 420}}}, {100, 50}},
        LinearCase{"VerticalPaddingAndSpacing", true, {10, 20, 30, 40}, 5, A::UpperLeft, false, {{{500, 455}, {480, 410}, {500, 380}}}, {100, 50}},
        LinearCase{"VerticalCentredBlock", true, {0, 0, 0, 0}, 10, A::MiddleCenter, false, {{{640, 395}, {640, 345}, {640, 310}}}, {100, 50}},
        LinearCase{"VerticalFromTheBottomRight", true, {0, 0, 0, 0}, 0, A::LowerRight, false, {{{790, 285}, {810, 245}, {790, 220}}}, {100, 50}},
        LinearCase{"VerticalExpandedToTheInnerWidth", true, {10, 20, 0, 0}, 0, A::UpperRight, true, {{{635, 485}, {635, 445}, {635, 420}}}, {370, 50}},
        LinearCase{"HorizontalFromTheTopLeft", false, {0, 0, 0, 0}, 10, A::UpperLeft, false, {{{490, 485}, {580, 495}, {670, 500}}}, {100, 50}},
        LinearCase{"HorizontalFromTheRightMiddle", false, {0, 0, 0, 0}, 0, A::MiddleRight, false, {{{630, 360}, {710, 360}, {790, 360}}}, {100, 50}},
        LinearCase{"HorizontalCentredAtTheBottom", false, {0, 0, 0, 0}, 0, A::LowerCenter, false, {{{560, 235}, {640, 225}, {720, 220}}}, {100, 50}},
        LinearCase{"HorizontalExpandedToTheInnerHeight", false, {0, 0, 10, 30}, 0, A::UpperLeft, true, {{{490, 370}, {570, 370}, {650, 370}}}, {100, 260}}),
    [](const auto& param) { return param.param.Name; });

TEST_F(LinearLayoutGroupTest, PaddingAndSpacingGrowWithTheCanvasScale) {
  canvas->ReferenceHeight = 360.0f;  // scale 2 on the 720-high screen
  auto& group = MakeList<VerticalLayoutGroup>();
  group.Padding = {5, 0, 10, 0};
  group.Spacing = 5;
  canvas->Layout();
  // The 800x600 list spans x 240..1040, y 60..660; rows are twice their size.
  EXPECT_EQ(rows[0]->Rect(), (PixelRect{{350, 590}, {200, 100}}));
  // B's left edge is 240 + 2 * 5 = 250, so its centre x is 310. A ends at y 540, the doubled
  // spacing takes 10, and half of B's height of 60 gives 530 - 30 = 500.
  EXPECT_EQ(rows[1]->Rect(), (PixelRect{{310, 500}, {120, 60}}));
}

TEST_F(LinearLayoutGroupTest, AChildThatComesOrGoesMovesItsSiblings) {
  MakeList<VerticalLayoutGroup>();
  canvas->Layout();
  rows[0]->GetGameObject().SetActive(false);
  canvas->Layout();
  EXPECT_EQ(rows[1]->Centre(), Vector2(470, 495)) << "B moves up into A's place";
  // No layout call follows, so activation alone has to rearrange the list. B ends at y 480, the
  // 80-high child is centred at 440, and C moves below it to 400 - 10 = 390.
  rows[2]->GetGameObject().SetActive(true);
  EXPECT_EQ(rows[2]->Centre(), Vector2(480, 440)) << "placed below B as soon as it is active";
  EXPECT_EQ(rows[3]->Centre(), Vector2(490, 390));
}

TEST_F(LinearLayoutGroupTest, APooledRowMadeTheLastChildIsPlacedAtTheEndAtOnce) {
  MakeList<VerticalLayoutGroup>();
  canvas->Layout();
  // As the pools do: an inactive object from elsewhere, moved under the list, then shown.
  GameObject& pool = scene.CreateObject("Pool");
  GameObject& pooled = pool.CreateChild("Tip");
  pooled.AddComponent<RectTransform>().Size = Vector2(100, 40);
  // It has to be inactive before it changes parent, so that the later activation is what places
  // it. The three active rows fill 100 from the top at 510, so a 40-high row is centred at 410 -
  // 20 = 390.
  pooled.SetActive(false);
  pooled.SetParent(&list->GetGameObject(), false);
  pooled.SetActive(true);
  EXPECT_EQ(pooled.GetComponent<RectTransform>()->Centre(), Vector2(490, 390));
}

TEST_F(LinearLayoutGroupTest, AnActiveRowMovedInDuringTheFrameIsInPlaceBeforeDrawing) {
  MakeList<VerticalLayoutGroup>();
  // The list is already laid out for this frame when the new row arrives. That row is active all
  // along, so no activation can place it, and the late pass has to notice it.
  RunFrame({});
  GameObject& moved = scene.CreateObject("Row");
  moved.AddComponent<RectTransform>().Size = Vector2(100, 40);
  moved.SetParent(&list->GetGameObject(), false);
  layout.Render(scene);  // the late pass, right before the renderer
  EXPECT_EQ(moved.GetComponent<RectTransform>()->Centre(), Vector2(490, 390));
}

TEST_F(LinearLayoutGroupTest, AStillScreenIsNotLaidOutAgain) {
  MakeList<VerticalLayoutGroup>();
  canvas->Layout();
  // Counting starts after the first layout, so only the repeated one is measured.
  LayoutStats::Reset();
  canvas->Layout();
  EXPECT_EQ(LayoutStats::Placements(), 0u);
  EXPECT_EQ(LayoutStats::Arrangements(), 0u);
  // B grows from 30 to 60, so it ends at 460 - 60 = 400 and C is centred at 390. The change is a
  // plain field write, and the next layout has to detect it by itself.
  rows[1]->Size.y = 60;
  canvas->Layout();
  EXPECT_EQ(LayoutStats::Arrangements(), 1u);
  EXPECT_EQ(LayoutStats::Placements(), 2u) << "B grew and C moved down; A stayed";
  EXPECT_EQ(rows[3]->Centre(), Vector2(490, 390));
}

}  // namespace
}  // namespace engine::ui
