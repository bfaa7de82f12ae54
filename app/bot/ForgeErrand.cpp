/*
 * Draws sword or shield once in Opened, so each later Trade call taps the button of the same
 * upgrade.
 */
#include "app/bot/ForgeErrand.h"

#include "engine/base/Random.h"

namespace app {

void ForgeErrand::Opened() { _shield = engine::Random::Range(0, 2) == 1; }

bool ForgeErrand::Trade(const Sight& sight, BotHand& hand) {
  const std::optional<engine::Vector2> button = _shield ? sight.ShieldButton : sight.SwordButton;
  if (!button) return false;
  hand.Tap(*button);
  return true;
}

}  // namespace app
