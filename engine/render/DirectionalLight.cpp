/*
 * Keeps enabled lights in a static list, in enabling order, and offers the first as the active
 * one.
 */
#include "engine/render/DirectionalLight.h"

#include <algorithm>

namespace engine::render {

DirectionalLight* DirectionalLight::Active() { return _enabled.empty() ? nullptr : _enabled.front(); }

void DirectionalLight::OnEnable() { _enabled.push_back(this); }

// Removing the front light makes the next one active.
void DirectionalLight::OnDisable() { std::erase(_enabled, this); }

void DirectionalLight::VisitFields(FieldVisitor& visitor) {
  visitor.Field("color", LightColor);
  visitor.Field("intensity", Intensity);
  visitor.Field("ambientColor", AmbientColor);
}

}  // namespace engine::render
