/*
 * Keeps a box's size valid and builds its Bullet shape from it; both ways of changing the size
 * check it before calling ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

#include "engine/physics/BulletMath.h"

namespace engine::physics {

namespace {

// Written as a negated test so that NaN is refused too; zero is allowed.
void CheckSize(Vector3 size) {
  if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) throw std::invalid_argument("box size must not be negative");
}

}  // namespace

void BoxCollider::SetSize(Vector3 size) {
  CheckSize(size);
  _size = size;
  ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
  Collider::VisitFields(visitor);
  const Vector3 before = _size;
  visitor.Field("size", _size);
  // A visitor that leaves the size alone causes no shape change.
  if (_size == before) return;
  try {
    CheckSize(_size);
  } catch (...) {
    // Puts the last valid size back before the error goes on to the caller.
    _size = before;
    throw;
  }
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
  const Vector3 half = _size * scale * 0.5f;
  auto shape = std::make_unique<btBoxShape>(ToBullet(half));
  // Bullet keeps its margin inside the box; a thin box needs a thinner margin to keep its size.
  const float thinnest = std::min({half.x, half.y, half.z});
  // A thinnest half extent of 0.02 gives a margin of 0.01; from 0.08 up it stays at 0.04.
  shape->setMargin(std::min(0.04f, thinnest * 0.5f));
  return shape;
}

}  // namespace engine::physics
