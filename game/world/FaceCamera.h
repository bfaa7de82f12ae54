#pragma once
// On a map sign (a world label): turns the label to the main camera's rotation after the camera
// has moved, so it stands upright and reads left to right whichever way its piece is turned.

#include "engine/core/Component.h"

namespace game {

class FaceCamera : public engine::Component {
  ENGINE_COMPONENT(FaceCamera)

 public:
  // Turns the label now; LateUpdate does it every frame.
  void Face();

 protected:
  void OnEnable() override { Face(); }
  void LateUpdate() override { Face(); }
};

}  // namespace game
