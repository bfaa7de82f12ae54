/*
 * Checks the hire panel's rows against the table of offers and the hero's own state. ShowAndFill
 * opens the panel and runs frames until there is a row for each offer, after which rows can be
 * read by index. The tests then click a row or change the hero and read the labels back.
 */
#include <gtest/gtest.h>

#include "game/inventory/CommonFunction.h"
#include "game/ui/Hire_UI.h"
#include "game/ui/PanelText.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::Hire_UI;
using game::PanelText;
using namespace trade_testing;

namespace {

class Hire_UITest : public town_testing::TownPanelFixture {
 protected:
  Hire_UITest() : panel(MakePanel<Hire_UI>("Hire", content)) {
    panel.contentTransform = content;
    RunFrames(1);
  }
  void ShowAndFill() {
    panel.Show();
    FramesUntil([this] { return panel.RowCount() == game::MyCommonData::HireData_List().size(); });
  }
  // Must stay declared above panel: members are initialised in declaration order, and this nullptr
  // would otherwise overwrite what MakePanel stores here.
  engine::GameObject* content = nullptr;
  Hire_UI& panel;
};

}  // namespace

TEST_F(Hire_UITest, HiringWithExactlyThePriceCountsTheAllyAndTurnsUnaffordablePricesRed) {
  const auto& offers = game::MyCommonData::HireData_List();
  // Exactly one hire's worth: the first click empties the purse, which turns every price red and
  // makes the second click end in a tip, not an ally.
  Bag().AddPropNode(Money, offers[0].Price);
  ShowAndFill();
  EXPECT_EQ(panel.Row(0).priceValue->TextColor, PanelText::White);
  EXPECT_EQ(panel.Row(0).countValue->GetText(), "0");
  panel.Row(0).OnItemButtonClicked();
  EXPECT_EQ(panel.Row(0).countValue->GetText(), "1");
  for (std::size_t i = 0; i < panel.RowCount(); ++i) EXPECT_EQ(panel.Row(i).priceValue->TextColor, PanelText::Red) << i;
  panel.Row(0).OnItemButtonClicked();
  EXPECT_EQ(Game.Data.AllyRoleDataList.size(), 1u);
  EXPECT_EQ(ShownTips().back(), game::CommonFunction::HireMoneyShortTip);
}

TEST_F(Hire_UITest, TheStrengthShownFollowsTheHerosLevelAndWeaponsOnTheNextShow) {
  ShowAndFill();
  const auto& offer = game::MyCommonData::HireData_List()[0];
  // Worked out anew at each call from the hero's current level and sword, so the same lambda
  // serves before and after the change.
  auto expected = [&] {
    const auto& role = game::MyCommonData::RoleType_Level_RoleData_Dic().At(offer.RoleType).At(Hero().Level);
    return std::to_string(role.AttackPower + Hero().SwordData().AttackPower);
  };
  EXPECT_EQ(panel.Row(0).attackValue->GetText(), expected());
  Hero().Level = 4;
  Hero().SwordLevel = 3;
  panel.Hide();
  panel.Show();
  EXPECT_EQ(panel.Row(0).attackValue->GetText(), expected());
}
