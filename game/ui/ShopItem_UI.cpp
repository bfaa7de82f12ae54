/*
 * Fills one shop row from the prop table and the economy front, and turns a tap into a purchase
 * followed by OnClick. The row does not redraw itself after buying; a listener of OnClick has to
 * call Init again.
 */
#include "game/ui/ShopItem_UI.h"

#include "game/base/EconomyFront.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/CommonFunction.h"
#include "game/ui/PanelText.h"

namespace game {

void ShopItem_UI::Init(int propID) {
  const MyCommonData::PropData& prop = MyCommonData::PropID_PropData_Dic().At(propID);
  _propID = propID;
  PanelText::SetSprite(propIcon.Get(), prop.SpritePath);
  PanelText::SetText(Description.Get(), prop.Description);
  PanelText::SetNumber(priceValue.Get(), prop.BuyPrice);
  // The money and the count come through the one economy front.
  const EconomyFront* economy = EconomyFront::Instance();
  // Without an economy front, money and count show as zero.
  const int money = economy != nullptr ? economy->Money() : 0;
  // Money equal to the price is enough: 30 buys a prop costing 30.
  PanelText::SetPriceColour(priceValue.Get(), money >= prop.BuyPrice);
  PanelText::SetNumber(countValue.Get(), economy != nullptr ? economy->PropCount(propID) : 0);
}

void ShopItem_UI::OnItemButtonClicked() {
  // -1 means Init has not run, so the tap neither buys nor invokes OnClick.
  if (_propID == -1) return;
  CommonFunction::Purchase(_propID, 1);
  OnClick.Invoke();
}

void ShopItem_UI::Start() {
  if (myItemButton_UI) myItemButton_UI->OnItemButtonClicked.Add<&ShopItem_UI::OnItemButtonClicked>(this);
}

void ShopItem_UI::OnDestroy() {
  if (myItemButton_UI) myItemButton_UI->OnItemButtonClicked.Remove<&ShopItem_UI::OnItemButtonClicked>(this);
}

void ShopItem_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "propIcon", propIcon);
  engine::Reference(visitor, "Description", Description);
  engine::Reference(visitor, "priceValue", priceValue);
  engine::Reference(visitor, "countValue", countValue);
  engine::Reference(visitor, "myItemButton_UI", myItemButton_UI);
}

}  // namespace game
