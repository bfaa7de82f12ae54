#pragma once
// One row of the ally list: a fighter's head icon, attack and defence with weapons, hit points
// as text and as a bar, and the icon of the prop a tap would use; a tap heals the fighter with
// that prop. The component on the root of the pooled "AllyItem_UI" template; the ally list
// redraws it every frame while open.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/RoleData.h"
#include "game/input/MyItemButton_UI.h"

namespace game {

class AllyItem_UI : public engine::Component {
  ENGINE_COMPONENT(AllyItem_UI)

 public:
  static constexpr int NoProp = -1;

  engine::Weak<engine::ui::Text> attackValue;
  engine::Weak<engine::ui::Text> defenseValue;
  engine::Weak<engine::ui::Text> hpValue;
  engine::Weak<engine::ui::Image> propImage;
  engine::Weak<engine::ui::Image> headIcon;
  engine::Weak<MyItemButton_UI> myItemButton_UI;
  engine::Weak<engine::ui::RectTransform> hpBarRectTransform;
  engine::Weak<engine::GameObject> hpBoxTransform;

  // Shows the record; a tap then heals it with `selectedPropID` (NoProp: a tap does nothing).
  void Init(std::shared_ptr<RoleData> roleData, int selectedPropID);
  const RoleData* Shown() const { return _roleData.get(); }
  int SelectedPropID() const { return _selectedPropID; }
  void OnItemButtonClicked();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Uncopied<std::shared_ptr<RoleData>> _roleData;
  int _selectedPropID = NoProp;
};

}  // namespace game
