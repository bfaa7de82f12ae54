#pragma once
// Opens one of the town's panels over the map once the game manager has started a game and the
// map is live, as the panel's button or building would (--open-panel NAME): a way to look at
// a panel, or take its screenshot, without walking there. Made by the game run on a root of
// the started scene; its Update hook works until it has opened the panel once.

#include <string>

#include "engine/core/Component.h"

namespace app {

class PanelOpener : public engine::Component {
  ENGINE_COMPONENT(PanelOpener)

 public:
  // The panel's type name: AllyList_UI, Bag_UI, Hire_UI, Shop_UI, WeaponUpgrade_UI or Setting_UI.
  std::string PanelName;

  // False for a name that no button or building opens.
  static bool Opens(const std::string& panelName);

 protected:
  void Update() override;

 private:
  bool _opened = false;
};

}  // namespace app
