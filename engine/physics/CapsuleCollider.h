#pragma once
// A capsule collider: `height` is the full length including both caps, along the local axis
// `direction` (0 = x, 1 = y, 2 = z), with `radius` around it, centred on `center`. The body shape
// of every fighter. See Collider for how colliders join the world.

#include "engine/physics/Collider.h"

namespace engine::physics {

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)

 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  int Direction() const { return _direction; }
  void SetDirection(int direction);  // 0..2, else std::out_of_range

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine::physics
