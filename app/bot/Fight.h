#pragma once
// Fighting a battle map: keeps the stick on the nearest living enemy (a swing turns the hero to
// the stick as it starts), taps a seeded one of the three attack buttons when the enemy is in
// reach, and when badly hurt in reach raises the shield now and then (not all the time: enemies
// must still fall). Says when the hero wants healing and when the map is won.

#include <cstdint>
#include <optional>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"
#include "app/bot/Travel.h"

namespace app {

class Fight {
 public:
  enum class Progress { Going, Won, WantsHealing };
  static constexpr float SwordReach = 1.6f;
  static constexpr int DefendHoldFrames = 40;
  // A fight asks for healing at most this often, so a hero out of luck still fights. Short: on
  // the last maps a healed hero can be badly hurt again within a few seconds.
  static constexpr std::uint64_t HealPauseFrames = 150;

  void Begin();
  // `mayHeal`: the bag holds something to heal with (and the run heals at all).
  Progress Step(const Sight& sight, BotHand& hand, Travel& travel, bool mayHeal);
  // The ally list was opened for a heal now: the pause before the next starts.
  void Healed() { _sinceHeal = 0; }

  static std::optional<engine::Vector3> NearestEnemy(const Sight& sight, engine::Vector3 from);

 private:
  void Attack(const Sight& sight, BotHand& hand);
  void Defend(const Sight& sight, BotHand& hand, bool hurtInReach);

  int _defendFrames = 0;
  std::uint64_t _sinceHeal = HealPauseFrames + 1;
  bool _saidNoButtons = false;
};

}  // namespace app
