#pragma once
// What every 3D pass of one frame shares: the camera's matrices and position, the light and
// the fog. Filled once per frame by the GlRenderer from the main camera and the light.

#include "engine/core/Math.h"

namespace engine::render {

struct FrameView {
  Matrix4 WorldToClip{1.0f};
  Vector3 CameraPosition{0.0f};
  Quaternion CameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 LightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vector3 LightColor{1.0f};
  Vector3 Ambient{0.4f};
  Vector3 FogColor{0.6f, 0.7f, 0.8f};
  Vector2 FogRange{0.0f, 0.0f};
};

}  // namespace engine::render
