#pragma once
// The bot's walking: steers the hero with the joystick towards a spot on the ground along a
// path that keeps clear of every map exit but the one it means to take (TriggerDetour), lines up
// in front of a gate before walking through it, steps aside to a seeded side when something
// holds it up, and closes a panel left open over the controls (a door walked into, the ally
// list after a fall) as a player would. One walk at a time; Restart begins the next one.

#include <cstdint>
#include <optional>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"
#include "app/bot/TriggerDetour.h"

namespace app {

class Travel {
 public:
  static constexpr std::uint64_t StuckFrames = 120;
  static constexpr std::uint64_t SidestepFrames = 45;
  // About how far a sidestep takes the hero.
  static constexpr float SidestepMetres = 3.0f;
  // Lining up in front of a gate gives up after this long.
  static constexpr std::uint64_t MostApproachFrames = 600;

  // Forgets the last walk (its best distance, a sidestep, the gate lined up for).
  void Restart();
  // One frame of walking to `target`; true once the hero stands within `near` of it (the stick
  // is then let go).
  bool WalkTo(const Sight& sight, BotHand& hand, engine::Vector3 target, float near);
  // One frame of walking into the exit at `exit`, through the gate in front of it when there is one.
  bool WalkToExit(const Sight& sight, BotHand& hand, engine::Vector3 exit);
  // Frames this walk has been under way.
  std::uint64_t Frames() const { return _frames; }
  // The joystick has not been seen for longer than a screen may take.
  bool StickMissing() const { return _stickMissingFrames > 600; }

 private:
  std::optional<engine::Vector3> GateBefore(const Sight& sight, engine::Vector3 exit, engine::Vector3 hero) const;
  engine::Vector2 Way(const Sight& sight, engine::Vector3 hero, engine::Vector3 target);
  // How far `spot` lies from the nearest exit other than the one at `target` (or the one the walk
  // means to take).
  float RoomFromExits(const Sight& sight, engine::Vector3 target, engine::Vector3 spot) const;

  std::uint64_t _frames = 0;
  std::uint64_t _stickMissingFrames = 0;
  float _bestDistance = 0.0f;
  std::uint64_t _bestAt = 0;
  std::uint64_t _sidestepUntil = 0;
  engine::Vector2 _sidestep{0.0f};
  bool _throughGate = false;
  std::uint64_t _approachFrames = 0;
  std::optional<engine::Vector3> _meantExit;  // the exit this walk means to take
  TriggerDetour _detour;
};

}  // namespace app
