/*
 * Tracks enabled cameras in a static list that OnEnable and OnDisable maintain, and picks the main
 * one from it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine::render {

Camera* Camera::MainCamera() {
  // Main is read at each call, so changing the flag takes effect at the next lookup.
  for (Camera* camera : _enabled) {
    if (camera->Main) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() { _enabled.push_back(this); }

void Camera::OnDisable() { std::erase(_enabled, this); }

void Camera::VisitFields(FieldVisitor& visitor) {
  visitor.Field("fieldOfView", FieldOfView);
  visitor.Field("nearClip", NearClip);
  visitor.Field("farClip", FarClip);
  visitor.Field("main", Main);
  visitor.Field("backgroundColor", BackgroundColor);
  visitor.Field("fogStart", FogStart);
  visitor.Field("fogEnd", FogEnd);
}

}  // namespace engine::render
