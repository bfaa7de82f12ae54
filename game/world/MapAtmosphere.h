#pragma once
// A map's light and air: when its map piece is placed (enabled) it gives the scene's main
// camera the map's sky colour and fog distances and the scene's light its colour, strength and
// ambient light, so each map can be a bright morning or a dim, foggy evening. One per map file;
// the values stay until the next map's piece sets its own.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class MapAtmosphere : public engine::Component {
  ENGINE_COMPONENT(MapAtmosphere)

 public:
  engine::Color SkyColor{0.62f, 0.76f, 0.90f, 1.0f};
  float FogStart = 40.0f;
  float FogEnd = 160.0f;
  engine::Color LightColor{1.0f, 0.96f, 0.88f, 1.0f};
  float LightIntensity = 1.0f;
  engine::Color AmbientColor{0.42f, 0.45f, 0.52f, 1.0f};

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
};

}  // namespace game
