#pragma once
// The bot's one window on the running game: fills the bot's Sight each frame from what the
// screen shows (panels, their buttons, rows and labels, the controls, through ScreenLook) and
// from the game's published state a player sees as bars, labels and pieces on the map (the
// fighters' places and hit points, the map's name and whether it is cleared, the bag's
// counts). Every read of the game the bot makes is here, so this file pair is the one place of
// the bot that knows the game. Owned by the autoplay driver.

#include "app/autoplay/PlayWatch.h"
#include "app/autoplay/ScreenLook.h"
#include "app/bot/Sight.h"

namespace app {

class GameSight final : public PlayerView {
 public:
  explicit GameSight(const PlayWatch& watch) : _watch(watch) {}

  // Looks at the running application's scene; with none, the sight shows nothing.
  void Look(Sight& sight) override;
  void LookAt(const ScreenLook& look, Sight& sight);

 private:
  static void LookAtPanels(const ScreenLook& look, Sight& sight);
  static void LookAtControls(const ScreenLook& look, Sight& sight);
  static void LookAtRows(const ScreenLook& look, Sight& sight);
  static void LookAtPieces(const ScreenLook& look, Sight& sight);
  void LookAtGame(Sight& sight) const;

  const PlayWatch& _watch;
};

}  // namespace app
