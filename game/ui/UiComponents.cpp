/*
 * Passes the component types of the UI folder listed here to the component registry, one Register
 * call per type.
 */
#include "game/ui/UiComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/GameTipsItem_UI.h"
#include "game/ui/GameTips_UI.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Setting_UI.h"
#include "game/ui/Start_UI.h"
#include "game/ui/Toast_UI.h"

namespace game::ui {

// Each type is a template argument, so a component added to this list also needs its header
// included above.
void RegisterComponents() {
  engine::ComponentRegistry::Register<GameTips_UI>();
  engine::ComponentRegistry::Register<GameTipsItem_UI>();
  engine::ComponentRegistry::Register<BlackScreen_UI>();
  engine::ComponentRegistry::Register<Notice_UI>();
  engine::ComponentRegistry::Register<Toast_UI>();
  engine::ComponentRegistry::Register<Start_UI>();
  engine::ComponentRegistry::Register<Login_UI>();
  engine::ComponentRegistry::Register<Setting_UI>();
}

}  // namespace game::ui
