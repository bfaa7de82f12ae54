/*
 * Keeps the hero's control layer in step with the panels and hides the panels at start-up. Panels
 * are looked up afresh through Panel_UI::Find on each use, so no pointer to one is kept and a
 * missing one is skipped. Closing a wired panel reaches OnBusinessUIClose, which ends in
 * SetLayerActive.
 */
#include "game/core/PanelRouter.h"

#include "engine/base/Log.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Panel_UI.h"

namespace game {

PanelRouter::~PanelRouter() {
  if (!_wired) return;
  for (std::string_view name : RoutedPanels) {
    // The subscription holds this router's address, so it is removed before that address dies; a
    // panel already gone is skipped.
    if (Panel_UI* panel = Panel_UI::Find(name)) panel->OnClose.Remove<&PanelRouter::OnBusinessUIClose>(this);
  }
}

void PanelRouter::WireAndHidePanels() {
  for (std::string_view name : RoutedPanels) {
    if (Panel_UI* panel = Panel_UI::Find(name)) panel->OnClose.Add<&PanelRouter::OnBusinessUIClose>(this);
  }
  // Set even if some panels were missing, because the destructor looks each one up again.
  _wired = true;
  for (std::string_view name : {"AllyList_UI", "Bag_UI", "Hire_UI", "Shop_UI", "WeaponUpgrade_UI"}) Hide(name);
  if (Notice_UI* notice = Notice_UI::Instance) notice->GetGameObject().SetActive(false);
  for (std::string_view name : {"Start_UI", "Setting_UI", "Login_UI"}) Hide(name);
}

void PanelRouter::ShowOverLayer(std::string_view panel) {
  Panel_UI* found = Present(panel);
  if (found == nullptr) return;
  SetLayerActive(false);
  found->Show();
}

void PanelRouter::ShowThenLayerOff(std::string_view panel) {
  Panel_UI* found = Present(panel);
  if (found == nullptr) return;
  found->Show();
  SetLayerActive(false);
}

Panel_UI* PanelRouter::Present(std::string_view panel) {
  Panel_UI* found = Panel_UI::Find(panel);
  // Without the panel nothing would turn the layer back on: the controls stay as they are.
  if (found == nullptr) engine::Log::Warning("{} is not in this scene: nothing opens", panel);
  return found;
}

void PanelRouter::Show(std::string_view panel) {
  if (Panel_UI* found = Panel_UI::Find(panel)) found->Show();
}

void PanelRouter::Hide(std::string_view panel) {
  if (Panel_UI* found = Panel_UI::Find(panel)) found->Hide();
}

void PanelRouter::SetLayerActive(bool active) {
  if (_controlLayer) _controlLayer->SetActive(active);
}

}  // namespace game
