#pragma once
// Walking off the map through one named exit: RestAtHome takes the way home (返回晨丘镇, where
// the allies are healed) when the party is weak; MoveOn takes the "war" exit on to the next
// battle map, first closing a trade panel the hero stands in and handing back to the fight while
// enemies still stand on an uncleared map (its gate is shut).

#include <optional>
#include <string_view>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"
#include "app/bot/Travel.h"

namespace app {

class ExitWalk {
 public:
  enum class Progress { Going, NoExit, EnemiesLeft };

  explicit ExitWalk(std::string_view mapKey) : _mapKey(mapKey) {}
  Progress Step(const Sight& sight, BotHand& hand, Travel& travel);
  std::string_view MapKey() const { return _mapKey; }

  static std::optional<engine::Vector3> ExitTo(const Sight& sight, std::string_view mapKey);

 private:
  std::string_view _mapKey;
  std::uint64_t _frames = 0;
};

// The way home to rest, and when to take it: the hero below half his hit points, or an ally
// wounded (below rules::WoundedHealth). The trip keeps the battle progress and the allies are
// healed in full at home (and the hire office is there), so a worn ally is not carried into the
// next map.
struct RestAtHome {
  static bool PartyWeak(const Sight& sight);
  ExitWalk Walk{"home"};
};

// The way on to the next battle map.
struct MoveOn {
  ExitWalk Walk{"war"};
};

}  // namespace app
