/*
 * Checks and stores the sphere's radius and builds its Bullet shape; a changed radius is announced
 * through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

namespace engine::physics {

namespace {

void CheckRadius(float radius) {
  // NaN fails this test too; zero passes.
  if (!(radius >= 0.0f)) throw std::invalid_argument("radius must not be negative");
}

}  // namespace

void SphereCollider::SetRadius(float radius) {
  CheckRadius(radius);
  _radius = radius;
  ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& visitor) {
  Collider::VisitFields(visitor);
  const float before = _radius;
  visitor.Field("radius", _radius);
  if (_radius == before) return;
  try {
    CheckRadius(_radius);
  } catch (...) {
    // The old radius returns before the error goes on, so a refused value never reaches MakeShape.
    _radius = before;
    throw;
  }
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
  // Radius 0.5 under scale (1, 3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(_radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine::physics
