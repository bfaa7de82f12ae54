/*
 * Places the camera behind its target along its own view line, with the tilt and distance read
 * from the saved game on each call.
 */
#include "game/roles/Camera_FollowPlayer.h"

#include "game/base/GameView.h"
#include "game/data/GameData.h"

namespace game {

void Camera_FollowPlayer::Follow() {
  engine::GameObject* target = _target.Get();
  if (target == nullptr) return;
  const GameView* game = GameView::Instance();
  const GameData* data = game != nullptr ? game->SavedGame() : nullptr;
  if (data == nullptr) return;  // no game loaded: nothing tells where to stand
  engine::Transform& transform = GetTransform();
  transform.SetRotation(engine::math::FromEuler({data->CameraAngle, 0.0f, 0.0f}));
  engine::Vector3 forward = transform.Forward();
  const float length = glm::length(forward);
  forward = length > 1e-5f ? forward / length : engine::Vector3(0.0f);
  // With forward (0, 0, 1), distance 10 and the target at z 5, the camera stands at z -5.
  transform.SetPosition(target->GetTransform().Position() - forward * data->CameraDistance);
}

}  // namespace game
