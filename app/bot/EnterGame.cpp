/*
 * Walks the stages from login to a running game, with one handler per stage choosing the next from
 * the panels in sight. Step counts a frame, runs the handler and calls Begin when the stage
 * changes, so waits and tap spacing are measured from the start of each stage. InGame and NoLogin
 * stay put until Begin is called again.
 */
#include "app/bot/EnterGame.h"

#include "app/bot/BotRules.h"
#include "engine/base/Log.h"

namespace app {

void EnterGame::Begin(Stage stage) {
  _stage = stage;
  _frames = 0;
}

bool EnterGame::Tap(BotHand& hand, const std::optional<engine::Vector2>& button) const {
  // Step counts before the handlers run, so a stage's first tap can come at frame 20, then at 40,
  // 60 and so on.
  if (!button || !rules::TapTime(_frames)) return false;
  hand.Tap(*button);
  return true;
}

EnterGame::Stage EnterGame::Step(const Sight& sight, BotHand& hand) {
  ++_frames;
  Stage next = _stage;
  switch (_stage) {
    case Stage::LoggingIn: next = LogIn(sight, hand); break;
    case Stage::ChoosingGame: next = ChooseGame(sight, hand); break;
    case Stage::ConfirmingNewGame: next = ConfirmNewGame(sight, hand); break;
    case Stage::InGame:
    case Stage::NoLogin: break;
  }
  if (next != _stage) Begin(next);
  return next;
}

EnterGame::Stage EnterGame::LogIn(const Sight& sight, BotHand& hand) {
  if (sight.PanelUp(Panel::Start)) return Stage::ChoosingGame;
  if (sight.PanelUp(Panel::Login)) {
    Tap(hand, sight.LoginButton);
    return Stage::LoggingIn;
  }
  // A build that starts a game without asking for a login has a map coming or up already.
  if (sight.GameStarted && _frames > 30) {
    _onItsOwn = true;
    return Stage::InGame;
  }
  // With no panel up and no game started, frame 601 ends the wait.
  return _frames > rules::GiveUpFrames ? Stage::NoLogin : Stage::LoggingIn;
}

EnterGame::Stage EnterGame::ChooseGame(const Sight& sight, BotHand& hand) {
  if (sight.PanelUp(Panel::Notice)) return Stage::ConfirmingNewGame;
  if (!sight.PanelUp(Panel::Start)) return Stage::InGame;
  // A player who has saved carries on; one who has not starts afresh.
  const bool saved = sight.SaveExists;
  // The button is tapped again while the panel stays; only the first tap records and logs the
  // choice.
  if (Tap(hand, saved ? sight.ContinueButton : sight.NewGameButton) && !_chose) {
    _chose = true;
    _continued = saved;
    engine::Log::Info("autoplay: {}", saved ? "a save is there: continuing the saved game" : "no save yet: starting a new game");
  }
  return Stage::ChoosingGame;
}

EnterGame::Stage EnterGame::ConfirmNewGame(const Sight& sight, BotHand& hand) {
  if (!sight.PanelUp(Panel::Notice)) return sight.PanelUp(Panel::Start) ? Stage::ChoosingGame : Stage::InGame;
  Tap(hand, sight.ConfirmButton);
  return Stage::ConfirmingNewGame;
}

}  // namespace app
