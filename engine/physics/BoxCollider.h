#pragma once
// A box collider: `size` is the full extent along the object's local axes, centred on `center`
// (see Collider for how colliders join the world). Walls, the ground and building volumes.

#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)

 public:
  Vector3 Size() const { return _size; }
  void SetSize(Vector3 size);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

 private:
  Vector3 _size{1.0f};
};

}  // namespace engine::physics
