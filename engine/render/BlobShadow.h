#pragma once
// A soft round shadow on the ground under its object (fighters, props): a dark disc that
// fades to nothing at its rim, drawn at the object's position (its feet) lifted slightly off
// the ground. Every enabled BlobShadow keeps itself on one list, which the renderer walks each
// frame with the meshes; all shadows are one draw.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"

namespace engine::render {

class BlobShadow : public Component {
  ENGINE_COMPONENT(BlobShadow)

 public:
  float Radius = 0.6f;
  float Strength = 0.45f;  // darkness at the centre, 0..1

  BlobShadow() = default;
  BlobShadow(const BlobShadow&) = default;
  ~BlobShadow() override;

  void VisitFields(FieldVisitor& visitor) override;

  // Every enabled BlobShadow of every scene, in the order they were enabled.
  static const std::vector<BlobShadow*>& AllEnabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static EnabledList<BlobShadow>& EnabledOnes();

  EnabledList<BlobShadow>::Slot _listed{EnabledOnes()};
};

}  // namespace engine::render
