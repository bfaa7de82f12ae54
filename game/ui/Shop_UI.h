#pragma once
// The shop panel: one row per tradable prop, those the hero can afford first, and the hero's
// money at the top; a tap on a row buys one piece and every row is redrawn. One per scene; the
// game manager opens it while the hero stands at the shop. The first Show fills the rows from
// the pool; later shows only redraw them.

#include <cstddef>

#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel_UI.h"
#include "game/ui/PooledRows.h"
#include "game/ui/ShopItem_UI.h"

namespace game {

class Shop_UI : public PanelOf<Shop_UI> {
  ENGINE_COMPONENT(Shop_UI)

 public:
  static constexpr const char* RowTemplateKey = "ShopItem_UI";

  engine::Weak<engine::GameObject> contentTransform;
  engine::Weak<engine::ui::Image> moneyIcon_Image;
  engine::Weak<engine::ui::Text> moneyCount_Glyphpane;

  std::size_t RowCount() const { return _shopItem_UIList.Count(); }
  ShopItem_UI& Row(std::size_t index) const { return _shopItem_UIList.At(index); }

  // Redraws the money and every row in the order affordable first, then the rest.
  void RefreshItem();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  bool HasFill() const override { return true; }
  engine::Task Fill() override;

 private:
  int TradableItemCount();
  void OnItemBuyButtonClick() { RefreshItem(); }

  PooledRows<ShopItem_UI> _shopItem_UIList{RowTemplateKey};
  engine::Uncopied<int> _tradableItemCount{-1};
};

}  // namespace game
