#pragma once
// Getting into a game as a player does: taps the login panel's button, then on the start panel
// continues the saved game when there is one or starts a new one, and confirms the notice a
// new game asks for (its button is held back a few seconds; taps before then are ignored).
// Done once a map is coming; a build that starts a game without the panels is done too.

#include <cstdint>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"

namespace app {

class EnterGame {
 public:
  enum class Stage { LoggingIn, ChoosingGame, ConfirmingNewGame, InGame, NoLogin };

  // Starts again at the login panel (the game logged out).
  void Begin(Stage stage);
  Stage Step(const Sight& sight, BotHand& hand);
  // Whether the bot chose the start panel's continue button (a save was there) over a new game.
  bool ContinuedSavedGame() const { return _continued; }
  // The game started without a login panel.
  bool StartedOnItsOwn() const { return _onItsOwn; }

 private:
  Stage LogIn(const Sight& sight, BotHand& hand);
  Stage ChooseGame(const Sight& sight, BotHand& hand);
  Stage ConfirmNewGame(const Sight& sight, BotHand& hand);
  bool Tap(BotHand& hand, const std::optional<engine::Vector2>& button) const;

  Stage _stage = Stage::LoggingIn;
  std::uint64_t _frames = 0;
  bool _continued = false;
  bool _chose = false;
  bool _onItsOwn = false;
};

}  // namespace app
