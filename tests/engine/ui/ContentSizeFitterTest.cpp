/*
 * Checks that a fitter sets an element's size from the layout group on the same object. Each test
 * builds a small tree under the fixture's root, runs a single canvas layout and compares the
 * resulting size with sums of child sizes, spacing and padding.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

class ContentSizeFitterTest : public testing_ui::UiScreen {};

TEST_F(ContentSizeFitterTest, AListGrowsToHoldItsRowsWithPaddingAndSpacing) {
  RectTransform& list = Add(*root, "List", {10, 10}, {0.5f, 1.0f});
  auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group.Padding = {4, 6, 10, 20};
  group.Spacing = 5;
  auto& fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
  fitter.FitWidth = true;
  // The widest row sets the width: 4 + 200 + 6 = 210. Height adds up instead: 10 + 120 + 10 + 20 =
  // 160, with only two gaps between three rows. Height is fitted although only FitWidth is
  // switched on here.
  for (float width : {120.0f, 200.0f, 80.0f}) Add(list.GetGameObject(), "Row", {width, 40});
  canvas->Layout();
  EXPECT_EQ(list.Size, Vector2(4 + 200 + 6, 10 + 3 * 40 + 2 * 5 + 20));
  EXPECT_EQ(list.Rect().Size, list.Size);
}

TEST_F(ContentSizeFitterTest, FittedRowsAreFittedBeforeTheirListReadsThem) {
  RectTransform& list = Add(*root, "List", {10, 10});
  list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  list.GetGameObject().AddComponent<ContentSizeFitter>().FitWidth = true;
  for (int icons : {2, 5}) {
    // Rows start at 0x0, so a list measured before its rows would come out empty. Fitted, they are
    // 2 * 30 + 10 = 70 and 5 * 30 + 4 * 10 = 190 wide, and the list takes the wider one within the
    // same layout call.
    RectTransform& row = Add(list.GetGameObject(), "Row", {0, 0});
    row.GetGameObject().AddComponent<HorizontalLayoutGroup>().Spacing = 10;
    auto& rowFitter = row.GetGameObject().AddComponent<ContentSizeFitter>();
    rowFitter.FitWidth = true;
    for (int i = 0; i < icons; ++i) Add(row.GetGameObject(), "Icon", {30, 30});
  }
  canvas->Layout();
  EXPECT_EQ(list.Size, Vector2(5 * 30 + 4 * 10, 60));
}

TEST_F(ContentSizeFitterTest, WithoutALayoutGroupTheSizeIsLeftAsItIs) {
  RectTransform& panel = Add(*root, "Panel", {300, 200});
  panel.GetGameObject().AddComponent<ContentSizeFitter>().FitWidth = true;
  Add(panel.GetGameObject(), "Child", {500, 500});
  canvas->Layout();
  EXPECT_EQ(panel.Size, Vector2(300, 200));
}

}  // namespace
}  // namespace engine::ui
