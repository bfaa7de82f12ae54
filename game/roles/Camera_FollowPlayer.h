#pragma once
// Keeps the main camera at the saved game's tilt and distance from the hero, always looking
// toward world +z: turning the hero never turns the camera. On the main camera's object,
// published in Instance while enabled; the map change sets the hero as target, and the camera
// is placed in LateUpdate, after the fighters and their animation have moved.

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class Camera_FollowPlayer : public engine::Component {
  ENGINE_COMPONENT(Camera_FollowPlayer)

 public:
  static inline Camera_FollowPlayer* Instance = nullptr;

  void SetTarget(engine::Transform& playerTransform) { _target = &playerTransform.GetGameObject(); }
  // Places the camera now; LateUpdate does it every frame.
  void Follow();

 protected:
  void OnEnable() override { Instance = this; }
  void OnDisable() override {
    if (Instance == this) Instance = nullptr;
  }
  void LateUpdate() override { Follow(); }

 private:
  engine::Weak<engine::GameObject> _target;
};

}  // namespace game
