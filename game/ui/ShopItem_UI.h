#pragma once
// One shop row: a tradable prop's icon, description, price (white when affordable, red when
// not) and the count the bag holds; a tap buys one piece and then runs OnClick. The component
// on the root of the pooled "ShopItem_UI" template; the shop panel owns it while listed.

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CallbackList.h"
#include "game/input/MyItemButton_UI.h"

namespace game {

class ShopItem_UI : public engine::Component {
  ENGINE_COMPONENT(ShopItem_UI)

 public:
  engine::Weak<engine::ui::Image> propIcon;
  engine::Weak<engine::ui::Text> Description;
  engine::Weak<engine::ui::Text> priceValue;
  engine::Weak<engine::ui::Text> countValue;
  engine::Weak<MyItemButton_UI> myItemButton_UI;

  // Run after every purchase attempt of this row.
  CallbackList<> OnClick;

  void Init(int propID);
  int PropID() const { return _propID; }
  void OnItemButtonClicked();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int _propID = -1;
};

}  // namespace game
