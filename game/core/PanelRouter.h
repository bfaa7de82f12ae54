#pragma once
// The game manager's panel routing: opening a panel turns the hero's control layer off, and
// closing any of the seven routed panels turns it back on. Panels are found by type name
// among those in the scene; opening one the scene lacks changes nothing (and says so in the
// log), so the controls never go off with no panel to bring them back. Owned
// by the game manager; wired once at start-up, unwired when the manager goes.

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

namespace game {

class Panel_UI;

class PanelRouter {
 public:
  // The panels whose close turns the control layer back on, in wiring order.
  static constexpr std::array<std::string_view, 7> RoutedPanels = {
      "AllyList_UI", "Hire_UI", "Bag_UI", "Shop_UI", "Start_UI", "WeaponUpgrade_UI", "Setting_UI"};

  explicit PanelRouter(engine::Weak<engine::GameObject>& controlLayer) : _controlLayer(controlLayer) {}
  ~PanelRouter();
  PanelRouter(const PanelRouter&) = delete;
  PanelRouter& operator=(const PanelRouter&) = delete;

  // Start-up: every routed panel's close turns the layer on; then the panels are hidden in
  // the game's order (the notice deactivated directly, so it runs nothing).
  void WireAndHidePanels();

  // The control layer off, then the panel shown.
  void ShowOverLayer(std::string_view panel);
  // The panel shown, then the control layer off.
  void ShowThenLayerOff(std::string_view panel);
  void Show(std::string_view panel);
  void Hide(std::string_view panel);
  void SetLayerActive(bool active);
  void OnBusinessUIClose() { SetLayerActive(true); }

 private:
  static Panel_UI* Present(std::string_view panel);

  engine::Weak<engine::GameObject>& _controlLayer;
  bool _wired = false;
};

}  // namespace game
