#pragma once
// Counts seconds towards an interval: tips, the notice countdown and fighters' attack pauses
// feed it their frame's delta time from their update handler. Owned by the object that made it.

namespace game {

class MyCoolingTime {
 public:
  explicit MyCoolingTime(float timeInterval) : _timeInterval(timeInterval) {}

  // Adds the time, then tells whether the interval is reached. It stays reached until Reset,
  // so a user that checks late still sees it.
  bool AddDeltaTime(float deltaTime);
  // Starts counting from zero again; time beyond the interval is not carried over.
  void Reset() { _coolingTime = 0.0f; }

 private:
  float _timeInterval;
  float _coolingTime = 0.0f;
};

}  // namespace game
