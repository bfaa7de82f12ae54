/*
 * Keeps the body's settings and velocity, and passes changes to the PhysicsWorld it has joined.
 * While the body is in the simulation, getters read from there; otherwise they fall back on the
 * stored velocity or the object's transform. Setters store the value first, so one made outside a
 * world is just kept. A changed mass, gravity or rotation setting ends in a Rebuild.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {

void CheckMass(float mass) {
  // Negated so that NaN, for which the comparison is false, is refused along with 0 and negative
  // values.
  if (!(mass > 0.0f)) throw std::invalid_argument("mass must be greater than 0");
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Takes the velocity through Velocity(), since a live body holds the current value and the field
// may lag behind it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _useGravity(other._useGravity),
      _freezeRotation(other._freezeRotation),
      _velocity(other.Velocity()) {}

Rigidbody::~Rigidbody() {
  if (_world != nullptr) _world->LeaveQuietly(*this);
}

Vector3 Rigidbody::Velocity() const { return _body ? FromBullet(_body->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  _velocity = velocity;
  if (_body) _body->setLinearVelocity(ToBullet(velocity));
}

Vector3 Rigidbody::Position() const {
  return _world ? _world->PivotPosition(*this) : GetGameObject().GetTransform().Position();
}

void Rigidbody::SetPosition(Vector3 position) {
  GetGameObject().GetTransform().SetPosition(position);
  // Teleport is handed only the body, so the transform must hold the new position first.
  if (_world) _world->Teleport(*this);
}

Quaternion Rigidbody::Rotation() const {
  return _body ? FromBullet(_body->getWorldTransform().getRotation()) : GetGameObject().GetTransform().Rotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
  GetGameObject().GetTransform().SetRotation(rotation);
  if (_world) _world->Teleport(*this);
}

void Rigidbody::SetMass(float mass) {
  CheckMass(mass);
  _mass = mass;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  _useGravity = useGravity;
  SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool freezeRotation) {
  _freezeRotation = freezeRotation;
  SettingsChanged();
}

void Rigidbody::VisitFields(FieldVisitor& visitor) {
  // The visitor may overwrite the members in place; the old values tell whether it did, so one
  // that only reads causes no rebuild.
  const float mass = _mass;
  const bool useGravity = _useGravity;
  const bool freezeRotation = _freezeRotation;
  visitor.Field("mass", _mass);
  visitor.Field("useGravity", _useGravity);
  visitor.Field("freezeRotation", _freezeRotation);
  if (mass == _mass && useGravity == _useGravity && freezeRotation == _freezeRotation) return;
  if (!(_mass > 0.0f)) {
    _mass = mass;
    throw std::invalid_argument("mass must be greater than 0");
  }
  SettingsChanged();
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Join(*this);
}

void Rigidbody::OnDisable() {
  if (_world != nullptr) _world->Leave(*this);
}

void Rigidbody::SettingsChanged() {
  if (_world != nullptr) _world->Rebuild(*this);
}

}  // namespace engine::physics
