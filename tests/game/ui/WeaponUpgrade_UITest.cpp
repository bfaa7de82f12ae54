/*
 * Checks the forge panel's sword level, attack, cost and money against the hero's data and the
 * bag. The panel redraws on the UI update event, so a test changes the data or taps the sword,
 * raises one update and then reads the labels.
 */
#include <gtest/gtest.h>

#include "game/inventory/CommonFunction.h"
#include "game/ui/PanelText.h"
#include "game/ui/WeaponUpgrade_UI.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::PanelText;
using game::WeaponUpgrade_UI;
using namespace trade_testing;

namespace {

class WeaponUpgrade_UITest : public town_testing::TownPanelFixture {
 protected:
  WeaponUpgrade_UITest() {
    engine::GameObject& object = Canvas->CreateChild("Forge");
    auto label = [&object](const char* name) { return &object.CreateChild(name).AddComponent<engine::ui::Text>(); };
    panel = &object.AddComponent<WeaponUpgrade_UI>();
    panel->glyphpane_SwordLevel = label("SwordLevel");
    panel->glyphpane_Attack = label("Attack");
    panel->glyphpane_SwordUpgradePrice = label("SwordPrice");
    panel->moneyCount_Glyphpane = label("Money");
    panel->myItemButton_UI_Sword = &object.CreateChild("Sword").AddComponent<game::MyItemButton_UI>();
    RunFrames(1);
  }
  void TapSword() { panel->myItemButton_UI_Sword->OnItemButtonClicked.Invoke(); }
  WeaponUpgrade_UI* panel = nullptr;
};

}  // namespace

TEST_F(WeaponUpgrade_UITest, AnUpgradeWithExactlyItsCostShowsTheNewLevelAttackCostAndMoneyNextFrame) {
  // Exactly the first upgrade's cost, so the price is white. Paying it leaves 0, and the next cost
  // of 80 turns red.
  Bag().AddPropNode(Money, 50);
  UiUpdate();
  EXPECT_EQ(panel->glyphpane_SwordUpgradePrice->GetText(), "50");
  EXPECT_EQ(panel->glyphpane_SwordUpgradePrice->TextColor, PanelText::White);
  EXPECT_EQ(panel->glyphpane_Attack->GetText(), "4") << "the sword's own attack, not the hero's";
  TapSword();
  UiUpdate();
  EXPECT_EQ(panel->glyphpane_SwordLevel->GetText(), "2");
  EXPECT_EQ(panel->glyphpane_Attack->GetText(), "7");
  EXPECT_EQ(panel->glyphpane_SwordUpgradePrice->GetText(), "80");
  EXPECT_EQ(panel->glyphpane_SwordUpgradePrice->TextColor, PanelText::Red);
  EXPECT_EQ(panel->moneyCount_Glyphpane->GetText(), "0");
}

TEST_F(WeaponUpgrade_UITest, AtTheTopLevelTheCostIsStillShownAndATapIsRefusedWithItsTip) {
  // The top level. The bag is empty here, yet the last tip is the one about the top level and not
  // one about money.
  Hero().SwordLevel = 10;
  UiUpdate();
  EXPECT_EQ(panel->glyphpane_SwordUpgradePrice->GetText(), "1000");
  TapSword();
  EXPECT_EQ(Hero().SwordLevel, 10);
  EXPECT_EQ(ShownTips().back(), game::CommonFunction::SwordTopTip);
}

TEST_F(WeaponUpgrade_UITest, AHiddenForgeStopsRedrawing) {
  // Hidden before the test raises any update, so the level label is still empty; it would read "5"
  // if the panel went on redrawing.
  panel->Hide();
  Hero().SwordLevel = 5;
  UiUpdate();
  EXPECT_EQ(panel->glyphpane_SwordLevel->GetText(), "");
}
