#include "game/ui/Setting_UI.h"

#include "game/core/GameFront.h"

namespace game {

void Setting_UI::OnSaveButtonClicked() {
  if (GameFront* game = GameFront::Instance()) game->Save();
  Hide();
}

void Setting_UI::OnQuitButtonClicked() {
  Hide();
  if (GameFront* game = GameFront::Instance()) game->QuitGame();
}

void Setting_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "_myItemButton_UI_Save", _myItemButton_UI_Save);
  engine::Reference(visitor, "_myItemButton_UI_Quit", _myItemButton_UI_Quit);
  VisitPanelFields(visitor);
}

void Setting_UI::Start() {
  Panel_UI::Start();
  if (_myItemButton_UI_Save) _myItemButton_UI_Save->OnItemButtonClicked.Add<&Setting_UI::OnSaveButtonClicked>(this);
  if (_myItemButton_UI_Quit) _myItemButton_UI_Quit->OnItemButtonClicked.Add<&Setting_UI::OnQuitButtonClicked>(this);
}

void Setting_UI::OnDestroy() {
  if (_myItemButton_UI_Save) _myItemButton_UI_Save->OnItemButtonClicked.Remove<&Setting_UI::OnSaveButtonClicked>(this);
  if (_myItemButton_UI_Quit) _myItemButton_UI_Quit->OnItemButtonClicked.Remove<&Setting_UI::OnQuitButtonClicked>(this);
  Panel_UI::OnDestroy();
}

}  // namespace game
