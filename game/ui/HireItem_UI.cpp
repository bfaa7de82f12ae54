/*
 * Fills one hire row from the role table and the saved hero, and turns a tap into a hire attempt.
 * Init stores the offer that a later tap uses, so a row never filled ignores taps. The tap calls
 * Hire first and the row's listeners second, so a listener that redraws does so after the attempt.
 */
#include "game/ui/HireItem_UI.h"

#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/inventory/CommonFunction.h"
#include "game/ui/PanelText.h"

namespace game {

void HireItem_UI::Init(const MyCommonData::HireData& hireData) {
  const GameView* game = GameView::Instance();
  const GameData* data = game == nullptr ? nullptr : game->SavedGame();
  // Without a saved hero the row keeps its former offer and texts.
  if (data == nullptr || data->PlayerData == nullptr) return;
  const RoleData& hero = *data->PlayerData;
  // The kind comes from the offer but the level from the hero: for a level 3 hero this reads that
  // kind's level 3 row.
  const MyCommonData::RoleData& role = MyCommonData::RoleType_Level_RoleData_Dic().At(hireData.RoleType).At(hero.Level);
  // Stored only after both lookups succeed, so a throw above leaves the old offer in place.
  _hireData = hireData;
  PanelText::SetSprite(headIcon.Get(), role.HeadIconSpritePath);
  PanelText::SetNumber(attackValue.Get(), hero.SwordData().AttackPower + role.AttackPower);
  PanelText::SetNumber(defenseValue.Get(), role.DefensePower + hero.ShieldData().DefensePower);
  PanelText::SetNumber(priceValue.Get(), hireData.Price);
  const EconomyFront* economy = EconomyFront::Instance();
  // With no economy the money counts as 0, so an offer priced at 50 turns red.
  const int money = economy != nullptr ? economy->Money() : 0;
  PanelText::SetPriceColour(priceValue.Get(), money >= hireData.Price);
  PanelText::SetNumber(countValue.Get(), GetCountFromAllyList(hireData.RoleType));
}

int HireItem_UI::GetCountFromAllyList(const std::string& roleType) {
  const GameView* game = GameView::Instance();
  const GameData* data = game == nullptr ? nullptr : game->SavedGame();
  if (data == nullptr) return 0;
  int count = 0;
  for (const auto& ally : data->AllyRoleDataList) count += ally != nullptr && ally->RoleType == roleType ? 1 : 0;
  return count;
}

void HireItem_UI::OnItemButtonClicked() {
  if (!_hireData) return;
  CommonFunction::Hire(*_hireData);
  OnHireButtonClicked.Invoke();
}

void HireItem_UI::Start() {
  if (myItemButton_UI) myItemButton_UI->OnItemButtonClicked.Add<&HireItem_UI::OnItemButtonClicked>(this);
}

void HireItem_UI::OnDestroy() {
  if (myItemButton_UI) myItemButton_UI->OnItemButtonClicked.Remove<&HireItem_UI::OnItemButtonClicked>(this);
}

void HireItem_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "attackValue", attackValue);
  engine::Reference(visitor, "defenseValue", defenseValue);
  engine::Reference(visitor, "priceValue", priceValue);
  engine::Reference(visitor, "countValue", countValue);
  engine::Reference(visitor, "headIcon", headIcon);
  engine::Reference(visitor, "myItemButton_UI", myItemButton_UI);
}

}  // namespace game
