/*
 * Runs the start menu: continue a save, begin a new game or log out. Whether a save file exists
 * decides both if the continue button is shown and if a new game must first be confirmed. Each
 * accepted choice hides the panel and then hands over to GameFront, where GameStart takes false to
 * continue and true to start anew.
 */
#include "game/ui/Start_UI.h"

#include <filesystem>
#include <system_error>

#include "game/core/GameFront.h"
#include "game/data/MyCommonData.h"
#include "game/ui/Notice_UI.h"

namespace game {

bool Start_UI::SaveFileExists() {
  std::error_code error;
  // The overload with an error code returns false on a failed lookup instead of throwing, so an
  // unreadable path counts as no save.
  return !MyCommonData::SaveFilePath.empty() && std::filesystem::is_regular_file(MyCommonData::SaveFilePath, error);
}

void Start_UI::OnContinueGameButtonClicked() {
  // Tested again at the tap, since the file may have gone after the button was shown.
  if (!SaveFileExists()) return;
  Hide();
  if (GameFront* game = GameFront::Instance()) game->GameStart(false);
}

void Start_UI::OnNewGameButtonClicked() {
  // With no save there is nothing to lose, so the question is skipped.
  if (!SaveFileExists()) {
    StartNewGame();
    return;
  }
  Notice_UI* notice = Notice_UI::Instance;
  // Without the question in the scene a save would be replaced unasked: start nothing.
  if (notice == nullptr) return;
  // The panel is hidden only inside StartNewGame, so it stays open while the question is up. The
  // "否" answer has no callback.
  notice->Show(NewGameQuestion, "是", "否", [this] { StartNewGame(); }, nullptr, NewGameConfirmSeconds);
}

void Start_UI::OnLogoutButtonClicked() {
  Hide();
  if (GameFront* game = GameFront::Instance()) game->Logout();
}

void Start_UI::StartNewGame() {
  Hide();
  if (GameFront* game = GameFront::Instance()) game->GameStart(true);
}

// The continue button is offered only when there is a save to continue.
void Start_UI::ShowContinueOnlyWithSave() {
  if (myItemButton_UI_ContinueGame) myItemButton_UI_ContinueGame->GetGameObject().SetActive(SaveFileExists());
}

void Start_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "myItemButton_UI_NewGame", myItemButton_UI_NewGame);
  engine::Reference(visitor, "myItemButton_UI_ContinueGame", myItemButton_UI_ContinueGame);
  engine::Reference(visitor, "myItemButton_UI_Logout", myItemButton_UI_Logout);
  VisitPanelFields(visitor);
}

void Start_UI::OnEnable() {
  Panel_UI::OnEnable();
  // Repeated at each enabling, so a save written since the last time brings the button back.
  ShowContinueOnlyWithSave();
}

void Start_UI::Start() {
  Panel_UI::Start();
  if (myItemButton_UI_ContinueGame) myItemButton_UI_ContinueGame->OnItemButtonClicked.Add<&Start_UI::OnContinueGameButtonClicked>(this);
  if (myItemButton_UI_NewGame) myItemButton_UI_NewGame->OnItemButtonClicked.Add<&Start_UI::OnNewGameButtonClicked>(this);
  if (myItemButton_UI_Logout) myItemButton_UI_Logout->OnItemButtonClicked.Add<&Start_UI::OnLogoutButtonClicked>(this);
}

void Start_UI::OnDestroy() {
  // Mirrors Start: each handler holds this panel and is removed before the base class is torn
  // down.
  if (myItemButton_UI_ContinueGame) myItemButton_UI_ContinueGame->OnItemButtonClicked.Remove<&Start_UI::OnContinueGameButtonClicked>(this);
  if (myItemButton_UI_NewGame) myItemButton_UI_NewGame->OnItemButtonClicked.Remove<&Start_UI::OnNewGameButtonClicked>(this);
  if (myItemButton_UI_Logout) myItemButton_UI_Logout->OnItemButtonClicked.Remove<&Start_UI::OnLogoutButtonClicked>(this);
  Panel_UI::OnDestroy();
}

}  // namespace game
