/*
 * Finds the exit whose key matches and steers the hero there, a frame at a time. Step reports a
 * missing exit first, then enemies left, and only then closes a trade panel or walks. The frame
 * count serves to space the closing taps.
 */
#include "app/bot/ExitWalk.h"

#include "app/bot/BotRules.h"
#include "app/bot/Fight.h"

namespace app {

std::optional<engine::Vector3> ExitWalk::ExitTo(const Sight& sight, std::string_view mapKey) {
  for (const Exit& exit : sight.Exits) {
    if (exit.MapKey == mapKey) return exit.Position;
  }
  return std::nullopt;
}

ExitWalk::Progress ExitWalk::Step(const Sight& sight, BotHand& hand, Travel& travel) {
  ++_frames;
  const std::optional<engine::Vector3> exit = ExitTo(sight, _mapKey);
  if (!exit) return Progress::NoExit;
  // An exit on a battle map takes the hero on only once the map is cleared: fight first.
  if (!sight.OnHomeMap() && !sight.MapCleared && sight.Hero && Fight::NearestEnemy(sight, sight.Hero->Position)) {
    return Progress::EnemiesLeft;
  }
  if (const auto open = rules::OpenTradePanel(sight)) {
    rules::Close(sight, hand, *open, _frames);
    return Progress::Going;
  }
  travel.WalkToExit(sight, hand, *exit);
  return Progress::Going;
}

bool RestAtHome::PartyWeak(const Sight& sight) {
  // The hero's limit is lower: at 0.6 an ally sends the party home, the hero does not.
  if (sight.Hero && sight.Hero->Health < rules::WeakHealth) return true;
  for (const Fighter& ally : sight.Allies) {
    if (ally.Health < rules::WoundedHealth) return true;
  }
  return false;
}

}  // namespace app
