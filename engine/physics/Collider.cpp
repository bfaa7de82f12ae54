/*
 * Holds the settings shared by the collider shapes and keeps the physics world in step with them.
 * Enabling joins the current world, which sets _world; disabling leaves that same world. While
 * _world is null, ShapeChanged does nothing, and the settings take effect at the next join.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Component(other), _center(other._center), _isTrigger(other._isTrigger), _friction(other._friction) {}

Collider::~Collider() {
  // LeaveQuietly leaves a body without a shape, whereas Leave would search the object's components
  // for a replacement in the middle of destruction.
  if (_world != nullptr) _world->LeaveQuietly(*this);
}

void Collider::SetCenter(Vector3 center) {
  _center = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  if (!(friction >= 0.0f)) throw std::invalid_argument("friction must not be negative");
  _friction = friction;
  ShapeChanged();
}

void Collider::VisitFields(FieldVisitor& visitor) {
  const Vector3 center = _center;
  const bool isTrigger = _isTrigger;
  const float friction = _friction;
  visitor.Field("center", _center);
  visitor.Field("isTrigger", _isTrigger);
  visitor.Field("friction", _friction);
  if (!(_friction >= 0.0f)) {
    _friction = friction;
    throw std::invalid_argument("friction must not be negative");
  }
  if (center != _center || isTrigger != _isTrigger || friction != _friction) ShapeChanged();
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Join(*this);
}

void Collider::OnDisable() {
  if (_world != nullptr) _world->Leave(*this);
}

void Collider::ShapeChanged() {
  // Rebuild keeps the collider's serial, so it stays the same member of its trigger overlaps.
  if (_world != nullptr) _world->Rebuild(*this);
}

}  // namespace engine::physics
