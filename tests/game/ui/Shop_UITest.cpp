/*
 * The shop panel is filled from the shipped table and checked against a bag whose money the tests
 * set. The first Show needs frames until its five rows exist; afterwards a purchase or another
 * Show redraws the existing rows within the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/PanelText.h"
#include "game/ui/Shop_UI.h"
#include "game/world/MyObject.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::PanelText;
using game::Shop_UI;
using namespace trade_testing;

namespace {

// The shipped shop sells, in table order: cup 10, bread 15, small potion 40, large potion 80,
// elixir 160.
class Shop_UITest : public town_testing::TownPanelFixture {
 protected:
  Shop_UITest() : panel(MakePanel<Shop_UI>("Shop", content)) {
    panel.contentTransform = content;
    panel.moneyCount_Glyphpane = &panel.GetGameObject().CreateChild("Money").AddComponent<engine::ui::Text>();
    RunFrames(1);
  }
  void ShowAndFill() {
    panel.Show();
    // The rows arrive over later frames, so tests must wait for all five before indexing them.
    FramesUntil([this] { return panel.RowCount() == 5; });
  }
  std::vector<int> Order() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < panel.RowCount(); ++i) ids.push_back(panel.Row(i).PropID());
    return ids;
  }
  bool PriceWhite(std::size_t row) const { return panel.Row(row).priceValue->TextColor == PanelText::White; }

  // Must stay declared before panel: members are initialised in this order, and MakePanel fills
  // this pointer while panel is being initialised. The other way round, nullptr would overwrite
  // it.
  engine::GameObject* content = nullptr;
  Shop_UI& panel;
};

}  // namespace

TEST_F(Shop_UITest, AffordablePropsComeFirstAndMoneyEqualToThePriceCountsAsAffordable) {
  // 40 covers the prices 10, 15 and exactly 40, while 80 and 160 stay out of reach.
  Bag().AddPropNode(Money, 40);
  ShowAndFill();
  EXPECT_THAT(Order(), testing::ElementsAre(Cup, Bread, 6, 7, 8));
  EXPECT_TRUE(PriceWhite(2)) << "40 money buys the 40 potion";
  EXPECT_FALSE(PriceWhite(3));
  EXPECT_EQ(panel.moneyCount_Glyphpane->GetText(), "40");
}

TEST_F(Shop_UITest, ABuyTapRedrawsMoneyCountsColoursAndOrderAtOnce) {
  Bag().AddPropNode(Money, 50);
  ShowAndFill();
  ASSERT_EQ(panel.Row(2).PropID(), 6);
  // Pays 40 of the 50, which leaves 10: enough for the cup but not for the bread at 15.
  panel.Row(2).OnItemButtonClicked();
  EXPECT_EQ(panel.moneyCount_Glyphpane->GetText(), "10");
  EXPECT_THAT(Order(), testing::ElementsAre(Cup, Bread, 6, 7, 8)) << "same order: only the cup is affordable now";
  EXPECT_TRUE(PriceWhite(0));
  EXPECT_FALSE(PriceWhite(1));
  EXPECT_EQ(panel.Row(2).countValue->GetText(), "1");
  panel.Row(1).OnItemButtonClicked();
  EXPECT_EQ(Bag().GetPropCount(Bread), 0) << "too little money buys nothing";
  // The cup costs exactly the remaining 10, so the purchase goes through and leaves 0.
  panel.Row(0).OnItemButtonClicked();
  EXPECT_THAT(Order(), testing::ElementsAre(Cup, Bread, 6, 7, 8));
  EXPECT_FALSE(PriceWhite(0)) << "with 0 money every price is red";
}

TEST_F(Shop_UITest, ASecondShowAsksForNoRowsAndRedrawsAtOnce) {
  ShowAndFill();
  panel.Hide();
  const int made = game::MyObject::MadeCount();
  Bag().AddPropNode(Money, 500);
  panel.Show();
  // No frame has run since Show, so the kept rows and the new amount must already be there.
  EXPECT_EQ(game::MyObject::MadeCount(), made);
  EXPECT_EQ(panel.RowCount(), 5u);
  EXPECT_EQ(panel.moneyCount_Glyphpane->GetText(), "500");
}
