/*
 * Checks where a grid puts its cells for different column counts, start corners and alignments,
 * and how large it reports itself to be. The fixture builds one grid with an inactive slot among
 * its children; the parameterised test sets the options, lays out the canvas and compares the
 * centres of the active slots. The size test asks the grid directly, without a layout pass.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

// The grid is 400x300 in the middle of the screen (x 440..840, y 210..510), with 100x50
// cells 10 apart across and 5 apart down. It holds five active slots and, third in sibling
// order, an inactive one that takes no cell.
class GridLayoutGroupTest : public testing_ui::UiScreen {
 protected:
  void SetUp() override {
    UiScreen::SetUp();
    RectTransform& area = Add(*root, "Bag", {400, 300});
    grid = &area.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->CellSize = {100, 50};
    grid->Spacing = {10, 5};
    // The 30x30 size differs from the cell size on purpose of the check that every child is
    // resized to 100x50.
    for (int i = 0; i < 6; ++i) slots.push_back(&Add(area.GetGameObject(), "Slot", {30, 30}));
    slots[2]->GetGameObject().SetActive(false);
  }
  // The centres of the active slots, in sibling order.
  std::array<Vector2, 5> Centres() const {
    return {slots[0]->Centre(), slots[1]->Centre(), slots[3]->Centre(), slots[4]->Centre(), slots[5]->Centre()};
  }

  GridLayoutGroup* grid = nullptr;
  std::vector<RectTransform*> slots;
};

// Columns of 0 means as many as fit the width. Centres are expected in sibling order, whichever
// corner the filling starts from.
struct GridCase {
  const char* Name;
  int Columns;
  GridLayoutGroup::Corner Start;
  TextAlignment Alignment;
  std::array<Vector2, 5> Centres;
};

class GridLayouts : public GridLayoutGroupTest, public testing::WithParamInterface<GridCase> {};

TEST_P(GridLayouts, CellsFillRowByRowAndWrap) {
  const GridCase& c = GetParam();
  grid->ColumnCount = c.Columns;
  grid->StartCorner = c.Start;
  grid->ChildAlignment = c.Alignment;
  canvas->Layout();
  EXPECT_EQ(Centres(), c.Centres);
  EXPECT_EQ(slots[0]->Rect().Size, Vector2(100, 50)) << "every child takes the cell size";
}

using C = GridLayoutGroup::Corner;
using A = TextAlignment;
// The first cell's centre is (440 + 50, 510 - 25) = (490, 485), and steps are 110 across and 55
// down. With 0 columns three fit, 320 wide, as a fourth would need 430. A start corner reorders
// cells inside the block, not the whole area: from the upper right the first is at 600. The
// centred block is 210x160, so its left edge is 640 - 105 = 535 and its first centre 585.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayouts,
    testing::Values(
        GridCase{"TwoColumns", 2, C::UpperLeft, A::UpperLeft, {{{490, 485}, {600, 485}, {490, 430}, {600, 430}, {490, 375}}}},
        GridCase{"AsManyColumnsAsFit", 0, C::UpperLeft, A::UpperLeft, {{{490, 485}, {600, 485}, {710, 485}, {490, 430}, {600, 430}}}},
        GridCase{"FromTheUpperRight", 2, C::UpperRight, A::UpperLeft, {{{600, 485}, {490, 485}, {600, 430}, {490, 430}, {600, 375}}}},
        GridCase{"FromTheLowerLeft", 2, C::LowerLeft, A::UpperLeft, {{{490, 375}, {600, 375}, {490, 430}, {600, 430}, {490, 485}}}},
        GridCase{"CentredBlock", 2, C::UpperLeft, A::MiddleCenter, {{{585, 415}, {695, 415}, {585, 360}, {695, 360}, {585, 305}}}},
        GridCase{"FittedColumnsInTheLowerRight", 0, C::UpperLeft, A::LowerRight, {{{570, 290}, {680, 290}, {790, 290}, {570, 235}, {680, 235}}}}),
    [](const auto& param) { return param.param.Name; });

TEST_F(GridLayoutGroupTest, AFixedColumnCountGivesTheBlockItsSize) {
  grid->ColumnCount = 2;
  grid->Padding = {1, 2, 3, 4};
  // Five active children in two columns need three rows: 213 by 167, with padding adding 1 + 2
  // across and 3 + 4 down.
  EXPECT_EQ(grid->PreferredSize({400, 300}), Vector2(2 * 100 + 10 + 3, 3 * 50 + 2 * 5 + 7));
  grid->ColumnCount = 8;
  // Eight columns shrink to the five in use, 543 wide. That is more than the 400 passed in, so a
  // fixed count is not cut down to the available width.
  EXPECT_EQ(grid->PreferredSize({400, 300}), Vector2(5 * 100 + 4 * 10 + 3, 50 + 7)) << "no wider than its children";
}

}  // namespace
}  // namespace engine::ui
