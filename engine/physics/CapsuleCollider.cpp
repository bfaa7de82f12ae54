/*
 * Checks a capsule's dimensions and turns them into a Bullet shape. A changed value, whether from
 * a setter or a field visitor, must pass CheckDimensions before ShapeChanged runs. That call
 * rebuilds a collider that is in a world, and the rebuild comes back to MakeShape with the
 * object's current scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

namespace engine::physics {

namespace {

void CheckDimensions(float radius, float height, int direction) {
  // The negated comparison also refuses NaN, which a plain "radius < 0" test would let through.
  if (!(radius >= 0.0f)) throw std::invalid_argument("radius must not be negative");
  if (!(height >= 0.0f)) throw std::invalid_argument("height must not be negative");
  if (direction < 0 || direction > 2) throw std::out_of_range("capsule direction must be 0, 1 or 2");
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
  CheckDimensions(radius, _height, _direction);
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  CheckDimensions(_radius, height, _direction);
  _height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  CheckDimensions(_radius, _height, direction);
  _direction = direction;
  ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
  Collider::VisitFields(visitor);
  const float radius = _radius;
  const float height = _height;
  const int direction = _direction;
  visitor.Field("radius", _radius);
  visitor.Field("height", _height);
  visitor.Field("direction", _direction);
  // A visitor that changes none of the three causes no rebuild here.
  if (radius == _radius && height == _height && direction == _direction) return;
  try {
    CheckDimensions(_radius, _height, _direction);
  } catch (...) {
    _radius = radius;
    _height = height;
    _direction = direction;
    throw;
  }
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
  const float axisScale = scale[_direction];
  // The larger cross scale wins because a Bullet capsule is always round. With the default 0.5 by
  // 2 along y and scale (3, 1, 1), the radius becomes 1.5 and 2 - 3 clamps to 0, leaving a sphere.
  const float crossScale = std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
  const float radius = _radius * crossScale;
  // Bullet measures only the straight part between the caps.
  const float straight = std::max(0.0f, _height * axisScale - 2.0f * radius);
  switch (_direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default: return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

}  // namespace engine::physics
