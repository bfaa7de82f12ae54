#pragma once
// A sphere collider of `radius` around `center` (see Collider for how colliders join the
// world). Under a non-uniform scale the largest axis scales the radius, as a sphere stays round.

#include "engine/physics/Collider.h"

namespace engine::physics {

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)

 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine::physics
