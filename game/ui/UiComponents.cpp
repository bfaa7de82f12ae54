#include "game/ui/UiComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/ui/AllyItem_UI.h"
#include "game/ui/AllyList_UI.h"
#include "game/ui/BagItem_UI.h"
#include "game/ui/Bag_UI.h"
#include "game/ui/HireItem_UI.h"
#include "game/ui/Hire_UI.h"
#include "game/ui/InteractWays_UI.h"
#include "game/ui/PlayerState_UI.h"
#include "game/ui/ShopItem_UI.h"
#include "game/ui/Shop_UI.h"
#include "game/ui/WeaponUpgrade_UI.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/GameTipsItem_UI.h"
#include "game/ui/GameTips_UI.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Setting_UI.h"
#include "game/ui/Start_UI.h"
#include "game/ui/Toast_UI.h"

namespace game::ui {

void RegisterComponents() {
  engine::ComponentRegistry::Register<GameTips_UI>();
  engine::ComponentRegistry::Register<GameTipsItem_UI>();
  engine::ComponentRegistry::Register<BlackScreen_UI>();
  engine::ComponentRegistry::Register<Notice_UI>();
  engine::ComponentRegistry::Register<Toast_UI>();
  engine::ComponentRegistry::Register<Start_UI>();
  engine::ComponentRegistry::Register<Login_UI>();
  engine::ComponentRegistry::Register<Setting_UI>();
  engine::ComponentRegistry::Register<AllyItem_UI>();
  engine::ComponentRegistry::Register<AllyList_UI>();
  engine::ComponentRegistry::Register<BagItem_UI>();
  engine::ComponentRegistry::Register<Bag_UI>();
  engine::ComponentRegistry::Register<HireItem_UI>();
  engine::ComponentRegistry::Register<Hire_UI>();
  engine::ComponentRegistry::Register<InteractWays_UI>();
  engine::ComponentRegistry::Register<PlayerState_UI>();
  engine::ComponentRegistry::Register<ShopItem_UI>();
  engine::ComponentRegistry::Register<Shop_UI>();
  engine::ComponentRegistry::Register<WeaponUpgrade_UI>();
}

}  // namespace game::ui
