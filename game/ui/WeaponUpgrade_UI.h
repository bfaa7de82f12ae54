#pragma once
// The forge panel: the hero's sword and shield levels, the sword's attack and the shield's
// defence at those levels, the cost of each next upgrade (white when affordable, red when not)
// and the money; two buttons upgrade the sword or the shield. No list: it redraws every label
// in its UI update handler, registered while enabled. One per scene; the game manager opens it
// while the hero stands at the forge.

#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/MyEvents.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/Panel_UI.h"

namespace game {

class WeaponUpgrade_UI : public PanelOf<WeaponUpgrade_UI> {
  ENGINE_COMPONENT(WeaponUpgrade_UI)

 public:
  engine::Weak<engine::ui::Text> glyphpane_SwordLevel;
  engine::Weak<engine::ui::Text> glyphpane_ShieldLevel;
  engine::Weak<engine::ui::Text> glyphpane_Attack;
  engine::Weak<engine::ui::Text> glyphpane_Defense;
  engine::Weak<engine::ui::Text> glyphpane_SwordUpgradePrice;
  engine::Weak<engine::ui::Text> glyphpane_ShieldUpgradePrice;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Sword;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Shield;
  engine::Weak<engine::ui::Image> moneyIcon_Image;
  engine::Weak<engine::ui::Text> moneyCount_Glyphpane;

  void RefreshItem();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnUIUpdate(MyEvents::Objs /*objs*/) { RefreshItem(); }
  void UpgradeSword();
  void UpgradeShield();
};

}  // namespace game
