#pragma once
// The one place where the world's conventions (+x right, +y up, +z forward, left-handed) meet
// GL's (the camera looks down -z, right-handed): view and projection matrices for a camera
// and the pixel projection of the UI. Nothing outside the renderer sees these matrices.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::render {

class GlSpace {
 public:
  // World to GL eye space: the inverse of the camera's world matrix, then z mirrored so the
  // camera's forward (+z) becomes GL's -z. The mirror flips triangle winding, which is why
  // the renderer treats clockwise triangles as front faces.
  static Matrix4 View(const Transform& camera);
  static Matrix4 Projection(float verticalFovDegrees, float aspect, float nearClip, float farClip);
  // Screen pixels (origin bottom-left, +y up) to clip space.
  static Matrix4 Pixels(Vector2 screenSize);
};

}  // namespace engine::render
