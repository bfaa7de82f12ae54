#pragma once
// A soft round shadow on the ground under its object (fighters, props): a dark disc that
// fades to nothing at its rim, drawn at the object's position (its feet) lifted slightly off
// the ground. Gathered by the renderer each frame with the meshes; all shadows are one draw.

#include "engine/core/Component.h"

namespace engine::render {

class BlobShadow : public Component {
  ENGINE_COMPONENT(BlobShadow)

 public:
  float Radius = 0.6f;
  float Strength = 0.45f;  // darkness at the centre, 0..1

  void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace engine::render
