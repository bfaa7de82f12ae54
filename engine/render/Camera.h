#pragma once
// A perspective camera on a scene object; the renderer draws the scene through the main one
// (the first enabled camera with `main` set). Its object's transform gives the view in world
// conventions; GlSpace turns that into GL matrices. The clear colour is also the fog colour,
// so far objects melt into the sky.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class Camera : public Component {
  ENGINE_COMPONENT(Camera)

 public:
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClip = 0.3f;
  float FarClip = 500.0f;
  bool Main = true;
  Color BackgroundColor{0.62f, 0.76f, 0.90f, 1.0f};
  float FogStart = 40.0f;  // distance where fog begins; FogEnd <= FogStart turns fog off
  float FogEnd = 160.0f;

  // The main camera of the running scene, or nullptr.
  static Camera* MainCamera();

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Enabled cameras in the order they were enabled.
  static inline std::vector<Camera*> _enabled;
};

}  // namespace engine::render
