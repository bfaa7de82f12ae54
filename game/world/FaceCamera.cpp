/*
 * Copies the main camera's whole rotation to the object, which keeps its own without a camera.
 */
#include "game/world/FaceCamera.h"

#include "engine/render/Camera.h"

namespace game {

void FaceCamera::Face() {
  if (const engine::render::Camera* camera = engine::render::Camera::MainCamera()) {
    GetTransform().SetRotation(camera->GetTransform().Rotation());
  }
}

}  // namespace game
