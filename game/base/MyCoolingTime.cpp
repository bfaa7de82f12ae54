/*
 * Accumulates frame time: with interval 1.0, two steps of 0.5 return false, then true.
 */
#include "game/base/MyCoolingTime.h"

namespace game {

bool MyCoolingTime::AddDeltaTime(float deltaTime) {
  _coolingTime += deltaTime;
  return _coolingTime >= _timeInterval;
}

}  // namespace game
