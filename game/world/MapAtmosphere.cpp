/*
 * Copies this map's sky, fog and light values into the main camera and the active directional
 * light each time the component is enabled. Nothing is written between enables, so a field changed
 * later shows only after the next one.
 */
#include "game/world/MapAtmosphere.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"

namespace game {

void MapAtmosphere::VisitFields(engine::FieldVisitor& visitor) {
  visitor.Field("skyColor", SkyColor);
  visitor.Field("fogStart", FogStart);
  visitor.Field("fogEnd", FogEnd);
  visitor.Field("lightColor", LightColor);
  visitor.Field("lightIntensity", LightIntensity);
  visitor.Field("ambientColor", AmbientColor);
}

void MapAtmosphere::OnEnable() {
  // Camera and light are handled apart: if one is missing, the other still gets its values.
  if (engine::render::Camera* camera = engine::render::Camera::MainCamera()) {
    camera->BackgroundColor = SkyColor;
    camera->FogStart = FogStart;
    camera->FogEnd = FogEnd;
  }
  if (engine::render::DirectionalLight* light = engine::render::DirectionalLight::Active()) {
    light->LightColor = LightColor;
    light->Intensity = LightIntensity;
    light->AmbientColor = AmbientColor;
  }
}

}  // namespace game
