/*
 * Keeps the hire rows in step with the offer table: Fill matches the row count, then
 * RefreshItemsData draws them, and a row's hire callback runs that refresh again.
 */
#include "game/ui/Hire_UI.h"

#include "game/base/EconomyFront.h"
#include "game/data/MyCommonData.h"
#include "game/ui/PanelText.h"

namespace game {

engine::Task Hire_UI::Fill() {
  // The second callback unhooks a row before it returns to the pool, so its next user does not
  // trigger this panel.
  co_await _hireItem_UIList.Match(
      MyCommonData::HireData_List().size(), contentTransform.Get(),
      [this](HireItem_UI& row) { row.OnHireButtonClicked.Add<&Hire_UI::OnHireButtonClicked>(this); },
      [this](HireItem_UI& row) { row.OnHireButtonClicked.Remove<&Hire_UI::OnHireButtonClicked>(this); });
  RefreshItemsData();
}

void Hire_UI::RefreshItemsData() {
  PanelText::SetSprite(moneyIcon_Image.Get(), MyCommonData::PropID_PropData_Dic().At(MyCommonData::MoneyPropID).SpritePath);
  const EconomyFront* economy = EconomyFront::Instance();
  PanelText::SetNumber(moneyCount_Glyphpane.Get(), economy != nullptr ? economy->Money() : 0);
  const auto& offers = MyCommonData::HireData_List();
  // Bounded by both counts: with 4 offers and 2 rows attached, only offers 0 and 1 are drawn.
  for (std::size_t i = 0; i < offers.size() && i < RowCount(); ++i) Row(i).Init(offers[i]);
}

void Hire_UI::VisitFields(engine::FieldVisitor& visitor) {
  VisitPanelFields(visitor);
  engine::Reference(visitor, "contentTransform", contentTransform);
  engine::Reference(visitor, "moneyIcon_Image", moneyIcon_Image);
  engine::Reference(visitor, "moneyCount_Glyphpane", moneyCount_Glyphpane);
}

}  // namespace game
