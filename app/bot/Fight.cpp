/*
 * Chooses each frame between asking for healing, holding the shield and chasing the nearest enemy
 * with attacks. Defend runs before the walk, and a raised shield stops both stick and attacks. The
 * heal pause is counted in steps and restarted by Healed.
 */
#include "app/bot/Fight.h"

#include <limits>

#include "app/bot/BotRules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace app {

void Fight::Begin() {
  // The heal pause is not reset here, so it runs on from one fight to the next.
  _defendFrames = 0;
}

std::optional<engine::Vector3> Fight::NearestEnemy(const Sight& sight, engine::Vector3 from) {
  std::optional<engine::Vector3> nearest;
  float best = std::numeric_limits<float>::max();
  for (const engine::Vector3& enemy : sight.Enemies) {
    const float distance = rules::GroundDistance(from, enemy);
    if (distance < best) {
      best = distance;
      nearest = enemy;
    }
  }
  return nearest;
}

Fight::Progress Fight::Step(const Sight& sight, BotHand& hand, Travel& travel, bool mayHeal) {
  ++_sinceHeal;
  if (!sight.Hero) return Progress::Going;
  const std::optional<engine::Vector3> enemy = NearestEnemy(sight, sight.Hero->Position);
  if (!enemy) {
    // The last enemy falls a few seconds before the map counts as cleared.
    hand.ReleaseHold();
    hand.ReleaseStick();
    _defendFrames = 0;
    // With nobody left to fight, the hero stands still until the map reports itself cleared.
    return sight.MapCleared ? Progress::Won : Progress::Going;
  }
  const bool hurt = sight.Hero->Health < rules::HurtHealth;
  // Badly hurt with food or medicine in the bag: heal now, then fight on.
  if (hurt && mayHeal && _sinceHeal > HealPauseFrames) return Progress::WantsHealing;
  const bool inReach = rules::GroundDistance(sight.Hero->Position, *enemy) <= SwordReach;
  Defend(sight, hand, hurt && inReach);
  if (_defendFrames > 0) {
    hand.ReleaseStick();
    return Progress::Going;
  }
  // A stopping distance of zero keeps the stick on the enemy even in reach, so swings face it.
  travel.WalkTo(sight, hand, *enemy, 0.0f);
  if (inReach) Attack(sight, hand);
  return Progress::Going;
}

void Fight::Attack(const Sight& sight, BotHand& hand) {
  const std::optional<engine::Vector2> button = sight.ActionButtons[static_cast<std::size_t>(engine::Random::Range(0, 3))];
  if (!button) {
    if (!_saidNoButtons) engine::Log::Warning("autoplay: the attack buttons not reachable");
    _saidNoButtons = true;
    return;
  }
  hand.TapAction(*button);
}

void Fight::Defend(const Sight& sight, BotHand& hand, bool hurtInReach) {
  if (_defendFrames > 0) {
    // Raised with 40, the shield comes down on the 40th step after.
    if (--_defendFrames == 0) hand.ReleaseHold();
    return;
  }
  // Odds of one in 30 per frame, drawn only while hurt in reach.
  if (!hurtInReach || engine::Random::Range(0, 30) != 0) return;
  const std::optional<engine::Vector2> button = sight.ActionButtons[3];
  if (!button) return;
  hand.Hold(*button);
  _defendFrames = DefendHoldFrames;
}

}  // namespace app
