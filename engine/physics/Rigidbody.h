#pragma once
// A dynamic body: the simulation moves its object by velocity, gravity and contacts. Owned by
// its GameObject; it joins PhysicsWorld::Current() in OnEnable and leaves in OnDisable, taking
// the object's first solid collider as its shape (a trigger only when there is no solid one).
// After every fixed step the world writes the body's position (and its rotation, unless frozen)
// to the object's transform; moving the transform from game code teleports the body.
// Deactivating the object takes the body out and forgets its velocity: it comes back at rest.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine::physics {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody)

 public:
  Rigidbody();
  // A copy has the settings and the velocity, not the place in a world.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  // The object's world position as the simulation has it; setting it teleports the body at once
  // (ray casts see it there in the same frame) and keeps its velocity.
  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);

  float Mass() const { return _mass; }
  void SetMass(float mass);  // > 0, else std::invalid_argument
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);
  // A frozen body never turns by itself (fighters never tip over); game code still turns it.
  bool FreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freezeRotation);

  // The collider that shapes this body, or nullptr (a shapeless body touches nothing).
  Collider* ShapeCollider() const { return _collider; }
  bool IsInWorld() const { return _world != nullptr; }

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  void SettingsChanged();

  float _mass = 1.0f;
  bool _useGravity = true;
  bool _freezeRotation = false;
  Vector3 _velocity{0.0f};  // kept here while the body is out of the world

  // Runtime state, owned and changed by the world only.
  PhysicsWorld* _world = nullptr;
  std::unique_ptr<btRigidBody> _body;
  Collider* _collider = nullptr;
  std::size_t _slot = 0;
  // The object's transform when the world last synced with it, to tell whether game code moved
  // it since. Without a parent the local values alone tell, and no world matrix is computed.
  Matrix4 _syncedMatrix{1.0f};
  const Transform* _syncedParent = nullptr;
  bool _syncedLocally = false;
  Vector3 _syncedPosition{0.0f};
  Quaternion _syncedRotation = math::Identity();
  Vector3 _syncedScale{1.0f};
};

}  // namespace engine::physics
