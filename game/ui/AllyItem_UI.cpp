/*
 * Fills one ally row from a fighter's record and turns a tap on it into healing. Init draws the
 * values and keeps the shared record with the prop id; OnItemButtonClicked later spends exactly
 * that pair through CommonFunction. The button is hooked up in Start and unhooked in OnDestroy, so
 * the row can be redrawn many times without registering twice.
 */
#include "game/ui/AllyItem_UI.h"

#include <algorithm>

#include "game/data/MyCommonData.h"
#include "game/inventory/CommonFunction.h"
#include "game/ui/HealthBar.h"
#include "game/ui/PanelText.h"

namespace game {

void AllyItem_UI::Init(std::shared_ptr<RoleData> roleData, int selectedPropID) {
  if (roleData == nullptr) return;
  const RoleData& role = *roleData;
  const MyCommonData::RoleData& row = MyCommonData::RoleType_Level_RoleData_Dic().At(role.RoleType).At(role.Level);
  // Weapon attack is added to the fighter's own, so 12 with a sword of 5 is shown as 17; defence
  // adds the shield the same way.
  PanelText::SetNumber(attackValue.Get(), role.AttackPower() + role.SwordData().AttackPower);
  PanelText::SetNumber(defenseValue.Get(), role.DefensePower() + role.ShieldData().DefensePower);
  const int maxHP = role.MaxHP();
  // The text clamps negative hit points, so -5 of 100 reads as 0 of 100; the bar below is handed
  // the raw value.
  PanelText::SetFraction(hpValue.Get(), std::max(role.HP, 0), maxHP);
  // NoProp is not a key of the prop table, so it must skip the lookup and passes an empty path.
  PanelText::SetSprite(propImage.Get(),
                       selectedPropID == NoProp ? std::string_view{}
                                                : std::string_view(MyCommonData::PropID_PropData_Dic().At(selectedPropID).SpritePath));
  PanelText::SetSprite(headIcon.Get(), row.HeadIconSpritePath);
  HealthBar::Place(hpBarRectTransform.Get(), role.HP, maxHP);
  // Comes last because `role` refers to the record; a redraw with the same record leaves the
  // pointer as it is.
  if (_roleData.get() != roleData.get()) _roleData = std::move(roleData);
  _selectedPropID = selectedPropID;
}

void AllyItem_UI::OnItemButtonClicked() {
  // Covers a tap before the first Init, and one while no healing prop exists.
  if (_roleData == nullptr || _selectedPropID == NoProp) return;
  CommonFunction::RecoverHPByProp(_selectedPropID, *_roleData);
}

void AllyItem_UI::Start() {
  if (myItemButton_UI) myItemButton_UI->OnItemButtonClicked.Add<&AllyItem_UI::OnItemButtonClicked>(this);
}

void AllyItem_UI::OnDestroy() {
  // Must name the same method and object as the Add in Start to match it.
  if (myItemButton_UI) myItemButton_UI->OnItemButtonClicked.Remove<&AllyItem_UI::OnItemButtonClicked>(this);
}

void AllyItem_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "attackValue", attackValue);
  engine::Reference(visitor, "defenseValue", defenseValue);
  engine::Reference(visitor, "hpValue", hpValue);
  engine::Reference(visitor, "propImage", propImage);
  engine::Reference(visitor, "headIcon", headIcon);
  engine::Reference(visitor, "myItemButton_UI", myItemButton_UI);
  engine::Reference(visitor, "hpBarRectTransform", hpBarRectTransform);
  engine::Reference(visitor, "hpBoxTransform", hpBoxTransform);
}

}  // namespace game
