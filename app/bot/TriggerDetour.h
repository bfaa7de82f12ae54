#pragma once
// The bot's walking around the map exits it does not mean to take: an exit's volume starts a
// map change as soon as the hero stands in it, so a straight line to a shop door that passes an
// exit is a trip nobody asked for. Each frame the walker names the exits to keep clear of, then
// asks which way to push the stick; the answer bends around every such exit ahead and pushes
// away from one the hero is already close to. Holds no pointers; owned by the bot.

#include <array>

#include "engine/core/Math.h"

namespace app {

class TriggerDetour {
 public:
  static constexpr int MaxExits = 8;
  // How close to an exit's centre the hero may come without risking its volume (metres).
  static constexpr float KeepOut = 3.0f;

  void Clear() { _count = 0; }
  // An exit to keep clear of this frame; those past MaxExits are not kept.
  void Avoid(engine::Vector3 exit);
  int Count() const { return _count; }

  // The unit ground direction (x, z) from `hero` towards `target`, turned aside from the exits
  // named; an exit the target itself lies in is not avoided (the walk means to take it).
  engine::Vector2 Way(engine::Vector3 hero, engine::Vector3 target) const;

 private:
  std::array<engine::Vector2, MaxExits> _exits{};
  int _count = 0;
};

}  // namespace app
