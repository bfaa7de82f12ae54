#pragma once
// Taps through the store login and the start panel for a run from the command line
// (--start new|continue): once each panel is shown it calls that panel's own button handler,
// as the player's tap would, so the login, the account it remembers, the new-game question
// and the map change all run as in play. A new game over an existing save answers 是 once the
// question's countdown has run out. Made by the game run on a root of the started scene; its
// Update hook works until a game has started, and taps each button at most once, so a refused
// login leaves the login panel up instead of tapping it for ever.

#include <string>

#include "engine/core/Component.h"

namespace app {

class StartTapper : public engine::Component {
  ENGINE_COMPONENT(StartTapper)

 public:
  enum class Choice { NewGame, ContinueGame };
  Choice TheChoice = Choice::NewGame;

  // "new" or "continue"; throws std::invalid_argument for anything else.
  static Choice ParseChoice(const std::string& word);

 protected:
  void Update() override;

 private:
  bool TapLogin();
  bool TapStart();
  bool TapConfirm();

  bool _loginTapped = false;
  bool _startTapped = false;
  bool _confirmTapped = false;
  bool _done = false;
};

}  // namespace app
