#include "app/PanelOpener.h"

#include "engine/base/Log.h"
#include "game/core/MyGameManager.h"

namespace app {
namespace {

using Opener = void (game::MyGameManager::*)();

Opener OpenerOf(const std::string& panelName) {
  if (panelName == "AllyList_UI") return &game::MyGameManager::Show_AllyList_UI;
  if (panelName == "Bag_UI") return &game::MyGameManager::Show_Bag_UI;
  if (panelName == "Hire_UI") return &game::MyGameManager::Show_Hire_UI;
  if (panelName == "Shop_UI") return &game::MyGameManager::Show_Shop_UI;
  if (panelName == "WeaponUpgrade_UI") return &game::MyGameManager::Show_WeaponUpgrade_UI;
  if (panelName == "Setting_UI") return &game::MyGameManager::Show_Setting_UI;
  return nullptr;
}

}  // namespace

bool PanelOpener::Opens(const std::string& panelName) { return OpenerOf(panelName) != nullptr; }

void PanelOpener::Update() {
  game::MyGameManager* manager = game::MyGameManager::Instance;
  // The panels read the saved game, and opening them mid map change would leave the hero's
  // controls to the change.
  if (_opened || manager == nullptr || manager->SavedGame() == nullptr || manager->ChangingMap()) return;
  _opened = true;
  engine::Log::Info("opening {} as asked on the command line", PanelName);
  (manager->*OpenerOf(PanelName))();
}

}  // namespace app
