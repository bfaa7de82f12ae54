/*
 * Copies the hero's saved levels, his sword and shield data and the current money into the labels,
 * and hands clicks on the two buttons to CommonFunction. The click handlers touch no label: the
 * next UI update calls RefreshItem, which reads whatever the upgrade left behind. The update
 * handler lives from enable to disable, the button handlers from Start to OnDestroy, so the
 * buttons stay subscribed while the panel is disabled.
 */
#include "game/ui/WeaponUpgrade_UI.h"

#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/inventory/CommonFunction.h"
#include "game/ui/PanelText.h"

namespace game {

void WeaponUpgrade_UI::OnEnable() {
  Panel_UI::OnEnable();
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&WeaponUpgrade_UI::OnUIUpdate>(this));
}

void WeaponUpgrade_UI::OnDisable() {
  // Removal names the same event key, method and object as the registration in OnEnable; change
  // one and the other must follow, or the disabled panel goes on refreshing.
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&WeaponUpgrade_UI::OnUIUpdate>(this));
}

void WeaponUpgrade_UI::Start() {
  Panel_UI::Start();
  // Either button may be unset in the template; the other then still gets its handler.
  if (myItemButton_UI_Shield) myItemButton_UI_Shield->OnItemButtonClicked.Add<&WeaponUpgrade_UI::UpgradeShield>(this);
  if (myItemButton_UI_Sword) myItemButton_UI_Sword->OnItemButtonClicked.Add<&WeaponUpgrade_UI::UpgradeSword>(this);
}

void WeaponUpgrade_UI::OnDestroy() {
  // The buttons are weak references: one that is already gone tests false, and there is nothing
  // left to unsubscribe from.
  if (myItemButton_UI_Shield) myItemButton_UI_Shield->OnItemButtonClicked.Remove<&WeaponUpgrade_UI::UpgradeShield>(this);
  if (myItemButton_UI_Sword) myItemButton_UI_Sword->OnItemButtonClicked.Remove<&WeaponUpgrade_UI::UpgradeSword>(this);
  Panel_UI::OnDestroy();
}

void WeaponUpgrade_UI::UpgradeSword() { CommonFunction::UpgradeSword(); }
void WeaponUpgrade_UI::UpgradeShield() { CommonFunction::UpgradeShield(); }

void WeaponUpgrade_UI::RefreshItem() {
  const GameView* game = GameView::Instance();
  const GameData* data = game == nullptr ? nullptr : game->SavedGame();
  // Without a game, a save or player data the labels keep what they last showed.
  if (data == nullptr || data->PlayerData == nullptr) return;
  const RoleData& hero = *data->PlayerData;
  const MyCommonData::SwordData& sword = hero.SwordData();
  const MyCommonData::ShieldData& shield = hero.ShieldData();
  const EconomyFront* economy = EconomyFront::Instance();
  // A missing economy counts as no money, so a cost of 50 shows as unaffordable (0 >= 50 is
  // false). The count and both price colours use this one reading and so agree with each other.
  const int money = economy != nullptr ? economy->Money() : 0;
  PanelText::SetNumber(glyphpane_SwordLevel.Get(), hero.SwordLevel);
  PanelText::SetNumber(glyphpane_ShieldLevel.Get(), hero.ShieldLevel);
  PanelText::SetNumber(glyphpane_ShieldUpgradePrice.Get(), shield.UpgradeCost);
  PanelText::SetNumber(glyphpane_SwordUpgradePrice.Get(), sword.UpgradeCost);
  PanelText::SetNumber(glyphpane_Attack.Get(), sword.AttackPower);
  PanelText::SetNumber(glyphpane_Defense.Get(), shield.DefensePower);
  PanelText::SetSprite(moneyIcon_Image.Get(), MyCommonData::PropID_PropData_Dic().At(MyCommonData::MoneyPropID).SpritePath);
  PanelText::SetNumber(moneyCount_Glyphpane.Get(), money);
  // Holding exactly the price is enough: 100 money against a cost of 100 passes, 99 does not.
  PanelText::SetPriceColour(glyphpane_ShieldUpgradePrice.Get(), money >= shield.UpgradeCost);
  PanelText::SetPriceColour(glyphpane_SwordUpgradePrice.Get(), money >= sword.UpgradeCost);
}

void WeaponUpgrade_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "glyphpane_SwordLevel", glyphpane_SwordLevel);
  engine::Reference(visitor, "glyphpane_ShieldLevel", glyphpane_ShieldLevel);
  engine::Reference(visitor, "glyphpane_Attack", glyphpane_Attack);
  engine::Reference(visitor, "glyphpane_Defense", glyphpane_Defense);
  engine::Reference(visitor, "glyphpane_SwordUpgradePrice", glyphpane_SwordUpgradePrice);
  engine::Reference(visitor, "glyphpane_ShieldUpgradePrice", glyphpane_ShieldUpgradePrice);
  engine::Reference(visitor, "myItemButton_UI_Sword", myItemButton_UI_Sword);
  engine::Reference(visitor, "myItemButton_UI_Shield", myItemButton_UI_Shield);
  VisitPanelFields(visitor);
  engine::Reference(visitor, "moneyIcon_Image", moneyIcon_Image);
  engine::Reference(visitor, "moneyCount_Glyphpane", moneyCount_Glyphpane);
}

}  // namespace game
