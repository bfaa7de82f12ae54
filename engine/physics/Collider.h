#pragma once
// Base of the collision shapes (box, sphere, capsule): a shape around its object, offset by
// `center` and scaled with the object. Owned by its GameObject; it joins PhysicsWorld::Current()
// in OnEnable and leaves it in OnDisable. On an object with a Rigidbody the collider is that
// body's shape; without one it is a static piece, moved only when game code moves its object.
//
// With `isTrigger` the collider blocks nothing and reports contacts instead: OnTriggerEnter when
// an overlap starts, OnTriggerStay at every later fixed step while it lasts, OnTriggerExit when
// it ends, to every enabled component of both objects (each is given the other collider).
// A pair reports only when at least one side moves with a body: a static volume lying on a
// static wall never reports, nothing there can change. Rules for objects that are deactivated
// inside a volume are on PhysicsWorld.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;
class TriggerContacts;

class Collider : public Component {
 public:
  Collider();
  // A copy has the settings, not the place in a world.
  Collider(const Collider& other);
  ~Collider() override;

  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 center);
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool isTrigger);
  // Sliding friction, 0 by default: fighters move at exactly the velocity their code gives them.
  float Friction() const { return _friction; }
  void SetFriction(float friction);

  // The body this collider shapes, or nullptr for a static piece.
  Rigidbody* AttachedRigidbody() const { return _body; }
  bool IsInWorld() const { return _world != nullptr; }

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // A new shape with the collider's dimensions at this scale of its object (all positive).
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
  // Derived setters call this after a dimension changed, so a collider in the world is rebuilt.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class TriggerContacts;

  Vector3 _center{0.0f};
  bool _isTrigger = false;
  float _friction = 0.0f;

  // Runtime state, owned and changed by the world only.
  PhysicsWorld* _world = nullptr;
  std::uint64_t _serial = 0;  // new on every join: tells a returning pooled object from its past
  std::unique_ptr<btCollisionShape> _shape;
  std::unique_ptr<btCollisionObject> _placed;  // set while the collider is a piece of its own
  Rigidbody* _body = nullptr;                  // set while the collider shapes a body
  std::size_t _placedSlot = 0;
  Vector3 _shapeScale{1.0f};
  Matrix4 _syncedMatrix{1.0f};
};

}  // namespace engine::physics
