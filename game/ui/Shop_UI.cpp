/*
 * Matches the pooled rows to the tradable props and redraws them around the hero's money. Fill
 * hooks each row's OnClick to RefreshItem, so a purchase updates and reorders the whole list.
 */
#include "game/ui/Shop_UI.h"

#include "game/base/EconomyFront.h"
#include "game/data/MyCommonData.h"
#include "game/ui/PanelText.h"

namespace game {

int Shop_UI::TradableItemCount() {
  // Negative means not counted yet; later calls reuse the first count.
  if (_tradableItemCount < 0) {
    int count = 0;
    for (const auto& [id, prop] : MyCommonData::PropID_PropData_Dic()) count += prop.IsTradable == 1 ? 1 : 0;
    _tradableItemCount = count;
  }
  return _tradableItemCount;
}

engine::Task Shop_UI::Fill() {
  co_await _shopItem_UIList.Match(
      static_cast<std::size_t>(TradableItemCount()), contentTransform.Get(),
      [this](ShopItem_UI& row) { row.OnClick.Add<&Shop_UI::OnItemBuyButtonClick>(this); },
      [this](ShopItem_UI& row) { row.OnClick.Remove<&Shop_UI::OnItemBuyButtonClick>(this); });
  // Waits for Match, since the rows it fills come from there.
  RefreshItem();
}

void Shop_UI::RefreshItem() {
  const EconomyFront* economy = EconomyFront::Instance();
  const int money = economy != nullptr ? economy->Money() : 0;
  PanelText::SetSprite(moneyIcon_Image.Get(), MyCommonData::PropID_PropData_Dic().At(MyCommonData::MoneyPropID).SpritePath);
  PanelText::SetNumber(moneyCount_Glyphpane.Get(), money);
  // Two passes in table order: what the money covers, then what it does not.
  std::size_t row = 0;
  // With 50 money and prices 80, 30, 50 in the table, the rows read 30, 50, 80.
  for (const bool affordable : {true, false}) {
    for (const auto& [id, prop] : MyCommonData::PropID_PropData_Dic()) {
      if (prop.IsTradable != 1 || (prop.BuyPrice <= money) != affordable) continue;
      // The bound lets this run before the rows exist; then only the money is redrawn.
      if (row < RowCount()) Row(row).Init(id);
      ++row;
    }
  }
}

void Shop_UI::VisitFields(engine::FieldVisitor& visitor) {
  VisitPanelFields(visitor);
  engine::Reference(visitor, "contentTransform", contentTransform);
  engine::Reference(visitor, "moneyIcon_Image", moneyIcon_Image);
  engine::Reference(visitor, "moneyCount_Glyphpane", moneyCount_Glyphpane);
}

}  // namespace game
