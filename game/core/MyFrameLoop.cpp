#include "game/core/MyFrameLoop.h"

#include "game/base/MyEvents.h"
#include "game/input/MyTouchHandler.h"

namespace game {

void MyFrameLoop::Step(float deltaTime, float fixedDeltaTime) {
  // Every frame, also behind the black screen of a map change: its tap blocker keeps the taps
  // from what lies beneath it, while tips, the countdown, the panels and the controls run on.
  // Every handler of this frame sees the same touches.
  MyTouchHandler::UpdateTouchedPoints();
  MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {deltaTime});
  if (!_roleUpdateEventCall) return;
  MyEvents::Call(MyEvents::EventKey::OnRoleUpdate, {deltaTime});
  MyEvents::Call(MyEvents::EventKey::OnRoleFixedUpdate, {fixedDeltaTime});
}

}  // namespace game
