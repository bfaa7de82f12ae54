#include "app/StartTapper.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "game/core/MyGameManager.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Start_UI.h"

namespace app {
namespace {

template <class Panel>
bool Shown() {
  return Panel::Instance != nullptr && Panel::Instance->IsShown();
}

}  // namespace

StartTapper::Choice StartTapper::ParseChoice(const std::string& word) {
  if (word == "new") return Choice::NewGame;
  if (word == "continue") return Choice::ContinueGame;
  throw std::invalid_argument("--start " + word + ": expected new or continue");
}

void StartTapper::Update() {
  if (_done) return;
  game::MyGameManager* manager = game::MyGameManager::Instance;
  // A started game has its saved game: nothing is left to tap, and a later login panel (the
  // play-time policy's) is the player's.
  if (manager != nullptr && manager->SavedGame() != nullptr) {
    _done = true;
    return;
  }
  if (TapConfirm() || TapStart()) return;
  TapLogin();
}

bool StartTapper::TapLogin() {
  if (_loginTapped || !Shown<game::Login_UI>()) return false;
  _loginTapped = true;
  engine::Log::Info("tapping the login button as asked on the command line");
  game::Login_UI::Instance->OnLoginButtonClicked();
  return true;
}

bool StartTapper::TapStart() {
  if (_startTapped || !Shown<game::Start_UI>()) return false;
  _startTapped = true;
  if (TheChoice == Choice::NewGame) {
    engine::Log::Info("tapping 新游戏 as asked on the command line");
    game::Start_UI::Instance->OnNewGameButtonClicked();
    return true;
  }
  if (!game::Start_UI::Instance->CanContinue()) {
    engine::Log::Error("--start continue: there is no save to continue; the start panel stays");
    _done = true;
    return true;
  }
  engine::Log::Info("tapping 继续游戏 as asked on the command line");
  game::Start_UI::Instance->OnContinueGameButtonClicked();
  return true;
}

// The question a new game asks over an existing save: its 是 takes a tap only after the
// countdown, so the tap waits for it.
bool StartTapper::TapConfirm() {
  if (!_startTapped || _confirmTapped || !Shown<game::Notice_UI>()) return false;
  game::Notice_UI* notice = game::Notice_UI::Instance;
  if (notice->ConfirmButtonWaitTime() != 0) return true;
  _confirmTapped = true;
  engine::Log::Info("tapping 是 to replace the save, as asked on the command line");
  notice->OnConfirm();
  return true;
}

}  // namespace app
