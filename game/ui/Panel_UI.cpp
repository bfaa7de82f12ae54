#include "game/ui/Panel_UI.h"

#include <algorithm>
#include <vector>

#include "engine/tasks/Awaiters.h"

namespace game {
namespace {

std::vector<Panel_UI*>& Registry() {
  static std::vector<Panel_UI*> panels;
  return panels;
}

}  // namespace

void Panel_UI::Show() {
  GetGameObject().SetActive(true);
  // A panel under an inactive parent cannot run tasks; it fills when it is shown again.
  if (!HasFill() || !GetGameObject().ActiveInHierarchy()) return;
  StopAllTasks();
  StartTask(Fill());
}

void Panel_UI::Hide() {
  GetGameObject().SetActive(false);
  if (!OnClose.Empty()) OnClose.Invoke();
}

Panel_UI* Panel_UI::Find(std::string_view typeName) {
  // The latest registered panel of the type wins, as the latest Instance does.
  auto& panels = Registry();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if ((*it)->TypeName() == typeName) return *it;
  }
  return nullptr;
}

engine::Task Panel_UI::Fill() { co_return; }

void Panel_UI::OnEnable() {
  Register();
  Publish(true);
}

void Panel_UI::Start() {
  if (myItemButton_UI_Close) myItemButton_UI_Close->OnItemButtonClicked.Add<&Panel_UI::Hide>(this);
}

void Panel_UI::OnDestroy() {
  if (myItemButton_UI_Close) myItemButton_UI_Close->OnItemButtonClicked.Remove<&Panel_UI::Hide>(this);
  Unregister();
  Publish(false);
}

void Panel_UI::Register() {
  if (_registered) return;
  Registry().push_back(this);
  _registered = true;
}

void Panel_UI::Unregister() {
  if (!_registered) return;
  std::erase(Registry(), this);
  _registered = false;
}

}  // namespace game
