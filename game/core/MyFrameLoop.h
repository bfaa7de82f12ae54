#pragma once
// The first steps of the game's frame loop, which the game manager runs each frame before its
// own (dropping dead allies, the cleared check, saving on Q): refresh the touch table, raise
// the UI update (every frame, also behind the black screen, whose tap blocker holds the taps),
// and, only while role updates are on, the role update and the role fixed update. Every event gets a fresh one-element list on the stack. An exception from a handler
// ends the step; the next frame starts again at the touch table.

namespace game {

class MyFrameLoop {
 public:
  // Role updates are off until the first map has been built (the map change turns them on).
  bool RoleUpdatesEnabled() const { return _roleUpdateEventCall; }
  void SetRoleUpdatesEnabled(bool enabled) { _roleUpdateEventCall = enabled; }

  // One frame of `deltaTime` seconds; `fixedDeltaTime` is the physics step.
  void Step(float deltaTime, float fixedDeltaTime);

 private:
  bool _roleUpdateEventCall = false;
};

}  // namespace game
