#pragma once
// The scene's one directional light: it shines along its object's forward axis, with a colour,
// an intensity and the ambient light that lifts the shadowed sides. The renderer uses the first
// enabled one; without any, a soft default light from above and behind the camera is used.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class DirectionalLight : public Component {
  ENGINE_COMPONENT(DirectionalLight)

 public:
  Color LightColor{1.0f, 0.96f, 0.88f, 1.0f};
  float Intensity = 1.0f;
  Color AmbientColor{0.42f, 0.45f, 0.52f, 1.0f};

  static DirectionalLight* Active();

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<DirectionalLight*> _enabled;
};

}  // namespace engine::render
