/*
 * Builds the view, perspective and pixel matrices, clamping degenerate input to values that still
 * give a usable projection.
 */
#include "engine/render/GlSpace.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine::render {

Matrix4 GlSpace::View(const Transform& camera) {
  // Scale is not part of a view: only the camera's position and rotation count.
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), camera.Position()) * glm::mat4_cast(camera.Rotation());
  // With an unrotated camera at z = -10, the world origin gets z = 10 from the inverse and -10
  // after the mirror, in front of GL's camera.
  const Matrix4 mirrorZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  return mirrorZ * glm::inverse(cameraToWorld);
}

Matrix4 GlSpace::Projection(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
  const float fov = std::clamp(verticalFovDegrees, 1.0f, 179.0f);
  const float nearPlane = std::max(nearClip, 1e-4f);
  // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.6.
  const float farPlane = std::max(farClip, nearPlane * 2.0f);
  return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

// For 800 × 600, pixel (400, 300) lands at clip (0, 0). The minimum of 1 avoids dividing by a zero
// extent.
Matrix4 GlSpace::Pixels(Vector2 screenSize) {
  return glm::ortho(0.0f, std::max(screenSize.x, 1.0f), 0.0f, std::max(screenSize.y, 1.0f), -1.0f, 1.0f);
}

}  // namespace engine::render
