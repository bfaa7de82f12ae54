#include "game/core/MyFrameLoop.h"

#include "game/core/MyEvents.h"
#include "game/input/MyTouchHandler.h"
#include "game/ui/BlackScreen_UI.h"

namespace game {

void MyFrameLoop::Step(float deltaTime, float fixedDeltaTime) {
  // Behind a black screen that is not fully clear no tap reaches a control or a panel, and
  // the panels and tips wait with it.
  if (!BlackScreen_UI::BlocksInput()) {
    // Every handler of this frame sees the same touches.
    MyTouchHandler::UpdateTouchedPoints();
    MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {deltaTime});
  }
  if (!_roleUpdateEventCall) return;
  MyEvents::Call(MyEvents::EventKey::OnRoleUpdate, {deltaTime});
  MyEvents::Call(MyEvents::EventKey::OnRoleFixedUpdate, {fixedDeltaTime});
}

}  // namespace game
